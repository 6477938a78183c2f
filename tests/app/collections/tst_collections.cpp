// Whole collections: the browsers' own stores read as they are on disk, and conversions between
// a folder of link files, a bookmark file and a folder again, each written file read back by
// the program's one reader.
#include "BookmarkFile.h"
#include "BookmarkTreeText.h"
#include "CollectionConvert.h"
#include "LinkFolder.h"
#include "TWK_DLL.h"
#include "TestFiles.h"
#include "component/ComRuntime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <thread>

using bookmarks::Node;
using testsupport::describe;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// The path is joined from adjacent string literals at compile time, so TWK_BIN_DIR has to be
// defined as a quoted string.
const QString LibraryPath = QStringLiteral(TWK_BIN_DIR "/libTWK_DLL.so");

// Chromium's file as it writes it: numbers as strings, dates in microseconds since 1601.
const QByteArray ChromiumFile = R"json({
   "checksum": "0123456789abcdef0123456789abcdef",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13300000000000000", "date_last_used": "0", "guid": "a", "id": "5",
            "name": "Chromium & co", "type": "url", "url": "https://www.chromium.org/"
         }, {
            "children": [ {
               "date_added": "13300000001000000", "guid": "c", "id": "7",
               "name": "Bookmarklet", "type": "url", "url": "javascript:void(0)"
            } ],
            "date_added": "13300000002000000", "date_modified": "13300000003000000",
            "guid": "b", "id": "6", "name": "Tools", "type": "folder"
         } ],
         "date_added": "13200000000000000", "date_modified": "0", "guid": "r1", "id": "1",
         "name": "Bookmarks bar", "type": "folder"
      },
      "other": {
         "children": [ {
            "date_added": "13300000004000000", "guid": "d", "id": "8",
            "name": "", "type": "url", "url": "https://other.example/page"
         } ],
         "date_added": "13200000000000000", "guid": "r2", "id": "2",
         "name": "Other bookmarks", "type": "folder"
      },
      "synced": {
         "children": [ ], "date_added": "13200000000000000", "guid": "r3", "id": "3",
         "name": "Mobile bookmarks", "type": "folder"
      }
   },
   "version": 1
})json";

// 13300000000000000 microseconds since 1601 in seconds since 1970.
constexpr qint64 ChromiumSecond = 13300000000 - 11644473600;

// Firefox's tables as its schema has them (the columns the reader asks and the ones around
// them), filled as a profile holds them: the roots with their GUIDs, tags as folders under the
// tags root, a place: query, a separator. The database is left in WAL mode with Firefox's
// exclusive lock held until stdin closes, the last link still in the log.
const char* PlacesScript = R"py(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute('PRAGMA journal_mode=WAL')
db.execute('PRAGMA wal_autocheckpoint=0')
db.executescript('''
CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,
  rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,
  typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,
  last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT,
  origin_id INTEGER);
CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL,
  parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT,
  dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0,
  syncChangeCounter INTEGER NOT NULL DEFAULT 1);
''')
P = [(1, 'https://www.mozilla.org/'), (2, 'place:sort=8&maxResults=10'),
     (3, 'https://tagged.example/'), (4, 'https://toolbar.example/a?b=1&c=2')]
db.executemany('INSERT INTO moz_places (id, url) VALUES (?, ?)', P)
us = 1000000
B = [
 (1, 2, None, 0, 0, '', 'root________', 0),
 (2, 2, None, 1, 0, 'menu', 'menu________', 1500000000),
 (3, 2, None, 1, 1, 'toolbar', 'toolbar_____', 1500000000),
 (4, 2, None, 1, 2, 'tags', 'tags________', 1500000000),
 (5, 2, None, 1, 3, 'unfiled', 'unfiled_____', 1500000000),
 (6, 2, None, 1, 4, 'mobile', 'mobile______', 1500000000),
 # the menu, out of order by id: position decides
 (12, 1, 2, 2, 2, 'Recent Tags', 'q', 1600000002),
 (10, 1, 1, 2, 0, 'Mozilla', 'm', 1600000000),
 (11, 3, None, 2, 1, None, 's', 1600000001),
 (13, 2, None, 2, 3, 'Sub <folder>', 'f', 1600000003),
 (14, 1, 3, 13, 0, 'Tagged', 't', 1600000004),
 # a tag: a folder under the tags root holding the same link again
 (20, 2, None, 4, 0, 'news', 'tg', 1600000005),
 (21, 1, 3, 20, 0, None, 'tl', 1600000005),
]
db.executemany('INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid,'
               ' dateAdded, lastModified) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
               [b[:7] + (b[7] * us, (b[7] + 10) * us) for b in B])
db.execute('PRAGMA wal_checkpoint(TRUNCATE)')
db.execute('PRAGMA locking_mode=EXCLUSIVE')
db.execute('INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, guid, dateAdded,'
           ' lastModified) VALUES (30, 1, 4, 3, 0, "In the log", "w", ?, ?)',
           (1600000006 * us, 1600000006 * us))
print('ready', flush=True)
sys.stdin.read()
)py";

// Serves two ends: makeFavorites writes it as input, and neverOverwritesAndReportsWhatItSkips
// compares a converted file with it byte for byte. A change to the line ends or the header here
// therefore changes what the converter is required to write.
QByteArray shortcut(const QString& url) {
    return "[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n";
}

// A Favorites folder as people own them: shortcuts, other desktops' links, a play list,
// folders in folders, names a file manager sorts by number.
void makeFavorites(const QString& root) {
    // mkpath makes the parents too, so Links comes into being here. The tree ends up with four
    // folders (Links, Deeper 10, Deeper 9, Empty) and five links, the counts
    // folderToBookmarkFileAndBack expects; add a file here and those numbers must follow.
    QDir().mkpath(root + "/Links/Deeper 10");
    QDir().mkpath(root + "/Links/Deeper 9");
    QDir().mkpath(root + "/Empty");
    writeBytes(root + "/Windows Update.url", shortcut("http://windowsupdate.example/"));
    // The accented letter, the ampersand and the apostrophe are in the name, and the address has
    // an ampersand as well, so the trip through HTML has to escape and restore both titles and
    // addresses.
    writeBytes(root + QString::fromUtf8("/Caf\u00E9 & Bar's.url"),
               shortcut("https://caf\u00E9.example/?a=1&b=2"));
    writeBytes(root + "/Links/Pinned.website", shortcut("https://pinned.example/"));
    writeBytes(root + "/Links/Deeper 10/Desk.desktop",
               "[Desktop Entry]\nType=Link\nName=D\nURL=ftp://ftp.example.org/pub/\n");
    writeBytes(root + "/Links/Deeper 9/Radio.ram", "rtsp://radio.example/live.rm\r\n");
}

// Gives the paths below `root`, folders and hidden entries included, relative to it. `root` must
// come without a trailing slash, since its length plus one character is cut off: "/t/out/A/x.url"
// under "/t/out" becomes "A/x.url".
QStringList fileNamesUnder(const QString& root) {
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().sliced(root.size() + 1);
    // QDirIterator promises no order, so the list is sorted to be comparable. The sort goes by
    // character code: a space comes before a slash, and capitals before small letters, which is
    // the order the expected lists are written in.
    names.sort();
    return names;
}

// Condenses a tree to one value from its relative names and the bytes of its files. A folder adds
// its name alone, so empty folders count too; dates are not part of it. The sorted names make the
// result independent of the order on disk.
QByteArray treeHash(const QString& root) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : fileNamesUnder(root)) {
        hash.addData(name.toUtf8());
        if (QFileInfo(root + '/' + name).isFile())
            hash.addData(readBytes(root + '/' + name));
    }
    return hash.result();
}

} // namespace

// The tests share nothing but the component entry made in initTestCase: each works in a temporary
// folder of its own, so they can run singly or in any order. Most follow one path: build a source,
// call collection::convert or readSource, then compare the Outcome (counts, skipped items, exit
// status) and what lies on disk. Across them the exit status is 0 for a complete conversion, 2 for
// one that wrote something but skipped items or was cancelled, and 1 when nothing was written.
class tst_Collections : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsChromiumsFile();
    void refusesWhatIsNoCollection_data();
    void refusesWhatIsNoCollection();
    void readsFirefoxWithoutDisturbingIt();
    void folderToBookmarkFileAndBack_data();
    void folderToBookmarkFileAndBack();
    void neverOverwritesAndReportsWhatItSkips();
    void bookmarkFileIsWrittenWholeOrNotAtAll();
    void cancelKeepsWhatWasWritten();
    void runsOnThreadsOfTheirOwn();
};

void tst_Collections::initTestCase() {
    // Qt Test runs this slot before the tests, so the class is already mapped to the built library
    // when the first conversion needs its component.
    com::addManifestEntry(CLSID_TWK_Class, LibraryPath);
}

// Checks the reader against a hand-written file, dates included. The stored 13300000001000000
// microseconds are 13300000001 seconds since 1601; less 11644473600 that is 1655526401, or
// ChromiumSecond + 1, the date expected of the bookmarklet.
void tst_Collections::readsChromiumsFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Bookmarks");
    QVERIFY(writeBytes(path, ChromiumFile));
    QVERIFY(collection::isCollection(path));
    const collection::Read read = collection::readSource(path);
    QCOMPARE(read.failure, QString());
    // The synced root is empty and left out; an unnamed link keeps its empty title.
    QCOMPARE(describe(read.root, true),
             (QStringList{
                 "F Bookmarks bar",
                 QString("  L Chromium & co | https://www.chromium.org/ | %1").arg(ChromiumSecond),
                 "  F Tools",
                 QString("    L Bookmarklet | javascript:void(0) | %1").arg(ChromiumSecond + 1),
                 "F Other bookmarks",
                 QString("  L  | https://other.example/page | %1").arg(ChromiumSecond + 4),
             }));
    // The first root is the bookmarks bar and its second child is Tools. The text from describe
    // shows no dates for folders, so the two dates of this one are compared directly.
    const Node& tools = read.root.children.at(0).children.at(1);
    QCOMPARE(tools.added, ChromiumSecond + 2);
    QCOMPARE(tools.modified, ChromiumSecond + 3);
}

// The name does more than label the file: it leads the reader to the format it tries, and two
// names steer the test itself. One beginning with "pipe/" becomes a FIFO, and "gone.html" is never
// created.
void tst_Collections::refusesWhatIsNoCollection_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The length is given because the data begins with a NUL byte; without it QByteArray would
    // stop there and the file would be empty. The nine bytes are two control characters and the
    // seven letters of "garbage".
    QTest::newRow("Bookmarks not JSON")
        << "Bookmarks" << QByteArray("\x00\x01garbage", 9) << "not a Chromium bookmarks file";
    QTest::newRow("Bookmarks without roots")
        << "Bookmarks" << QByteArray("{\"version\": 1}") << "not a Chromium bookmarks file";
    QTest::newRow("places.sqlite not a database")
        << "places.sqlite" << QByteArray("just text, no SQLite header at all")
        << "could not be read";
    // SQLite takes a file of no bytes for a valid, empty database. Unlike the row before, it has
    // no wrong header to stumble on, only the absence of the bookmark tables.
    QTest::newRow("places.sqlite another database")
        << "places.sqlite" << QByteArray() << "could not be read";
    QTest::newRow("html without the doctype")
        << "page.html" << QByteArray("<html><body>hello</body></html>") << "not a bookmark file";
    QTest::newRow("missing") << "gone.html" << QByteArray() << "no such file";
    // Turned away at once, never waited on.
    QTest::newRow("a pipe") << "pipe/Bookmarks" << QByteArray() << "a pipe (FIFO), not a file";
}

void tst_Collections::refusesWhatIsNoCollection() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name.startsWith("pipe/")) {
        QVERIFY(QDir().mkdir(dir.filePath("pipe")));
        // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does
        // here. The reader must look at the kind of file before opening it, or this row would hang
        // instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (name != "gone.html") {
        QVERIFY(writeBytes(path, bytes));
    }
    const QString target = dir.filePath("out");
    const collection::Outcome outcome = collection::convert({path, target, nullptr});
    // The message has to begin with the path of the source, so that a user converting several
    // collections can tell which one was refused.
    QVERIFY2(outcome.failure.startsWith(path + ": "), qPrintable(outcome.failure));
    QVERIFY2(outcome.failure.contains(reason, Qt::CaseInsensitive), qPrintable(outcome.failure));
    QCOMPARE(outcome.exitStatus(), 1);
    // A refused source must not leave so much as an empty target folder behind, so the source has
    // to be read before the target is made.
    QVERIFY(!QFileInfo::exists(target));
}

// A Python process stands in for a running browser: it fills the database, takes the exclusive
// lock, prints "ready" and then waits on its standard input. The read happens while that lock is
// held; the conversion further down happens after the process has ended.
void tst_Collections::readsFirefoxWithoutDisturbingIt() {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath("places.sqlite");
    // Declared after `dir`, so on an early return from a failed check it is destroyed first:
    // QProcess kills the script before the folder holding its database is removed.
    QProcess firefox;
    firefox.start(python, {"-c", PlacesScript, path});
    // The script flushes its "ready" line on purpose. Python buffers output to a pipe, so
    // otherwise the line would stay in the buffer while the script waits for input, and this wait
    // would run out.
    QVERIFY(firefox.waitForReadyRead(20000));
    QCOMPARE(firefox.readLine().trimmed(), "ready");
    const QStringList before = fileNamesUnder(dir.path());
    const QByteArray database = readBytes(path);
    // Makes sure the setup is what the test needs. The script empties the log with a checkpoint
    // and inserts one more link afterwards, so a log with bytes in it means that link has not
    // reached the main file. A reader that ignored the log would miss "In the log".
    QVERIFY(QFileInfo(path + "-wal").size() > 0);

    const collection::Read read = collection::readSource(path);
    QCOMPARE(read.failure, QString());
    // The roots by the names Firefox shows, the tags left out, empty roots too; the link still
    // in the log is there.
    QCOMPARE(describe(read.root, true), (QStringList{
                                            "F Bookmarks Menu",
                                            "  L Mozilla | https://www.mozilla.org/ | 1600000000",
                                            "  S",
                                            "  L Recent Tags | place:sort=8&maxResults=10 | "
                                            "1600000002",
                                            "  F Sub <folder>",
                                            "    L Tagged | https://tagged.example/ | 1600000004",
                                            "F Bookmarks Toolbar",
                                            "  L In the log | https://toolbar.example/a?b=1&c=2 | "
                                            "1600000006",
                                        }));
    // The script stores lastModified ten seconds after dateAdded, so 1600000000 becomes
    // 1600000010. The gap shows that the two dates are not mixed up, and the file date checked at
    // the end of this test must be this later one.
    QCOMPARE(read.root.children.at(0).children.at(0).modified, 1600000010);
    // Nothing was written beside Firefox's files, and its database is as it was.
    QCOMPARE(fileNamesUnder(dir.path()), before);
    QCOMPARE(readBytes(path), database);

    // End of input lets the script's read return, so it leaves by itself with status 0 and gives
    // up the lock.
    firefox.closeWriteChannel();
    QVERIFY(firefox.waitForFinished(20000));
    QCOMPARE(firefox.exitCode(), 0);

    // Into a folder: the query is skipped and named, so is the separator.
    const QString target = dir.filePath("out");
    const collection::Outcome outcome = collection::convert({path, target, nullptr});
    QCOMPARE(outcome.failure, QString());
    // The three links are Mozilla, Tagged and In the log; the three folders are Bookmarks Menu,
    // Sub folder and Bookmarks Toolbar. Roots without content and the tag folder are not counted.
    QCOMPARE(outcome.links, 3);
    QCOMPARE(outcome.folders, 3);
    QCOMPARE(outcome.skipped.size(), 2);
    // Skipped items come in the order of the collection, each with its folder path. The separator
    // has position 1 in the menu and the query position 2, although the query's row was inserted
    // first.
    QCOMPARE(outcome.skipped.at(0).item, "Bookmarks Menu/(separator)");
    QCOMPARE(outcome.skipped.at(1).item, "Bookmarks Menu/Recent Tags");
    QVERIFY(outcome.skipped.at(1).reason.contains("place:"));
    QCOMPARE(outcome.exitStatus(), 2);
    QCOMPARE(outcome.summary(), "3 links, 3 folders, 2 skipped");
    // The title "Sub <folder>" loses its angle brackets, which Windows file names cannot hold. No
    // kind was named in the request, and the links come out as .url files.
    QCOMPARE(fileNamesUnder(target),
             (QStringList{"Bookmarks Menu", "Bookmarks Menu/Mozilla.url",
                          "Bookmarks Menu/Sub folder", "Bookmarks Menu/Sub folder/Tagged.url",
                          "Bookmarks Toolbar", "Bookmarks Toolbar/In the log.url"}));
    // The bookmark's date is the file's.
    QCOMPARE(QFileInfo(target + "/Bookmarks Menu/Mozilla.url").lastModified().toSecsSinceEpoch(),
             1600000010);
}

void tst_Collections::folderToBookmarkFileAndBack_data() {
    QTest::addColumn<QString>("kind");
    // The rows come from the program's own list of kinds, so a kind added there is tested without
    // a change here. Each ending includes its dot, which the test relies on.
    for (const linkfilekinds::FileKind* kind : linkfilekinds::folderKinds())
        QTest::newRow(qPrintable(kind->ending)) << kind->ending;
}

// Folder -> bookmark file -> folder gives the same tree, names and links, in any kind.
void tst_Collections::folderToBookmarkFileAndBack() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString favorites = dir.filePath("Favorites");
    makeFavorites(favorites);
    const QString html = dir.filePath("bookmarks.html");

    // The target decides the direction: a path ending in .html that is not a folder gives a
    // bookmark file, where "Back" below gives a folder of link files.
    const collection::Outcome out = collection::convert({favorites, html, nullptr});
    QCOMPARE(out.failure, QString());
    QCOMPARE(out.exitStatus(), 0);
    QCOMPARE(out.links, 5);
    // Empty is among the four, so a folder without links has to survive in the bookmark file as
    // well.
    QCOMPARE(out.folders, 4);
    // The file is compared with a fresh reading of the source folder rather than with a fixed
    // list. The description includes the links' dates, so these must pass through the HTML
    // unchanged.
    const Node written = bookmarkfile::read(readBytes(html));
    const Node original = linkfolder::read(favorites).root;
    QCOMPARE(describe(written, true), describe(original, true));

    const QString back = dir.filePath("Back");
    // The kinds are looked up without the dot, so ".url" is passed as "url". Whatever the five
    // sources were, all links are now written in this one kind.
    const collection::Outcome in =
        collection::convert({html, back, linkfilekinds::folderKindNamed(kind.sliced(1))});
    QCOMPARE(in.failure, QString());
    QCOMPARE(in.exitStatus(), 0);
    QCOMPARE(in.links, 5);
    QCOMPARE(in.folders, 4);
    // Read back through the program's reader: the same tree, titles (names) and dates.
    QCOMPARE(describe(linkfolder::read(back).root, true), describe(original, true));
    // Only files are held to the ending; the list also contains the folders, which keep their
    // plain names.
    for (const QString& name : fileNamesUnder(back))
        if (QFileInfo(back + '/' + name).isFile())
            QVERIFY2(name.endsWith(kind), qPrintable(name));
}

// Gathers the awkward cases in one tree: names that clash, names Windows does not allow, and links
// that cannot become files. None of them may stop the conversion or cost an existing file; each
// link is either written under a changed name or listed as skipped.
void tst_Collections::neverOverwritesAndReportsWhatItSkips() {
    QTemporaryDir dir;
    Node root;
    const auto link = [](const QString& title, const QString& url) {
        Node node;
        node.type = Node::Type::Link;
        node.title = title;
        node.url = url;
        return node;
    };
    // No type is set because a Node starts out as a folder; links and separators have to say what
    // they are.
    Node folder;
    folder.title = "News";
    // Each title takes another way to a file name. "same" differs from "Same" by case alone, which
    // is a clash on Windows, and becomes "same (2)". CON is a reserved device name and becomes
    // "CON_". The link without a title is named after its host.
    folder.children = {link("Same", "http://1.example/"), link("same", "http://2.example/"),
                       link("CON", "http://3.example/"), link("", "https://host.example/x")};
    // "a/b:c" turns into "a b c" and then meets the file of that name put there below, so it ends
    // as "a b c (2)". The other three are to be skipped: a script, an address with a control
    // character, and no address at all.
    root.children = {folder, link("a/b:c", "http://4.example/"), link("Run", "javascript:alert(1)"),
                     link("Bad", "http://a.example/\x01"), link("Nothing", "")};
    Node separator;
    separator.type = Node::Type::Separator;
    root.children.push_back(separator);
    const QString html = dir.filePath("in.html");
    QVERIFY(writeBytes(html, bookmarkfile::write(root)));

    // What is there already stays as it is.
    const QString target = dir.filePath("Target");
    // The News folder already in the target is not merged into: the converted one becomes "News
    // (2)" and its files go there.
    QVERIFY(QDir().mkpath(target + "/News"));
    QVERIFY(writeBytes(target + "/News/keep.txt", "mine"));
    QVERIFY(writeBytes(target + "/a b c.url", "old"));
    const collection::Outcome outcome = collection::convert({html, target, nullptr});
    QCOMPARE(outcome.failure, QString());
    // Four links from News and "a/b:c" make five; the three unusable links and the separator are
    // not counted.
    QCOMPARE(outcome.links, 5);
    QCOMPARE(outcome.folders, 1);
    QCOMPARE(readBytes(target + "/News/keep.txt"), "mine");
    QCOMPARE(readBytes(target + "/a b c.url"), "old");
    QCOMPARE(fileNamesUnder(target),
             (QStringList{"News", "News (2)", "News (2)/CON_.url", "News (2)/Same.url",
                          "News (2)/host.example.url", "News (2)/same (2).url", "News/keep.txt",
                          "a b c (2).url", "a b c.url"}));
    // Of two clashing links the later one gets the number, so this file must hold the second
    // address.
    QCOMPARE(readBytes(target + "/News (2)/same (2).url"), shortcut("http://2.example/"));
    QStringList items;
    for (const collection::Skipped& skipped : outcome.skipped) {
        items << skipped.item;
        QVERIFY2(!skipped.reason.isEmpty(), qPrintable(skipped.item));
    }
    // Items at the top level are named without a path, and they appear in the order of the
    // collection.
    QCOMPARE(items, (QStringList{"Run", "Bad", "Nothing", "(separator)"}));
    QCOMPARE(outcome.exitStatus(), 2);
}

void tst_Collections::bookmarkFileIsWrittenWholeOrNotAtAll() {
    QTemporaryDir dir;
    const QString favorites = dir.filePath("Favorites");
    makeFavorites(favorites);
    // A target in a folder that is not there: nothing written, one failure naming it.
    const QString missing = dir.filePath("no/such/folder/b.html");
    collection::Outcome outcome = collection::convert({favorites, missing, nullptr});
    QVERIFY2(outcome.failure.startsWith(missing + ": "), qPrintable(outcome.failure));
    QCOMPARE(outcome.links, 0);
    QCOMPARE(outcome.exitStatus(), 1);
    // An existing bookmark file is replaced whole.
    const QString html = dir.filePath("b.html");
    // A bookmark file as target is replaced, unlike link files in a folder, which step aside with
    // a number.
    QVERIFY(writeBytes(html, "old"));
    outcome = collection::convert({favorites, html, nullptr});
    QCOMPARE(outcome.exitStatus(), 0);
    QVERIFY(bookmarkfile::looksLikeBookmarkFile(readBytes(html)));
    // The target as a folder's name when it is one.
    QVERIFY(QDir().mkpath(dir.filePath("dir.html")));
    // The source is the bookmark file written just above. The ending .html would ask for a
    // bookmark file, but an existing folder of that name takes precedence and receives the link
    // files.
    outcome = collection::convert({html, dir.filePath("dir.html"), nullptr});
    QCOMPARE(outcome.exitStatus(), 0);
    QVERIFY(QFileInfo::exists(dir.filePath("dir.html/Windows Update.url")));
}

void tst_Collections::cancelKeepsWhatWasWritten() {
    QTemporaryDir dir;
    Node root;
    for (int i = 0; i < 300; ++i) {
        Node link;
        link.type = Node::Type::Link;
        link.title = QString("L%1").arg(i);
        link.url = QString("http://%1.example/").arg(i);
        root.children.push_back(link);
    }
    const QString html = dir.filePath("in.html");
    QVERIFY(writeBytes(html, bookmarkfile::write(root)));
    const QString target = dir.filePath("out");
    std::atomic<bool> cancel = false;
    int reports = 0;
    const collection::Outcome outcome = collection::convert(
        {html, target, nullptr},
        [&](const collection::Progress& progress) {
            // The flag is raised from within the report, at the first one that counts 64 links or
            // more. Exactly 64 files are expected, so a report must come at that count and the
            // flag must be looked at before link 65. Changing how often progress is reported
            // changes the numbers below.
            if (progress.links >= 64)
                cancel = true;
            ++reports;
        },
        &cancel);
    QVERIFY(outcome.cancelled);
    QVERIFY(reports > 0);
    QCOMPARE(outcome.links, 64);
    QCOMPARE(fileNamesUnder(target).size(), 64);
    // The 64 files stay on disk, so the run counts as partly done, not as failed.
    QCOMPARE(outcome.exitStatus(), 2);
    // Cancelled before anything: nothing written, and the status says so.
    cancel = true;
    // An empty progress callback is passed together with the raised flag, so the converter has to
    // do without reports and look at the flag before it writes its first link.
    const collection::Outcome none =
        collection::convert({html, dir.filePath("none"), nullptr}, {}, &cancel);
    QVERIFY(none.cancelled);
    QCOMPARE(none.exitStatus(), 1);
}

// Each thread's conversion makes its own component object; two at once write what one would.
void tst_Collections::runsOnThreadsOfTheirOwn() {
    QTemporaryDir dir;
    const QString favorites = dir.filePath("Favorites");
    makeFavorites(favorites);
    const QString html = dir.filePath("b.html");
    // The bookmark file has to be complete before the threads start, because one of them reads it.
    QCOMPARE(collection::convert({favorites, html, nullptr}).exitStatus(), 0);
    const QString chromium = dir.filePath("Bookmarks");
    QVERIFY(writeBytes(chromium, ChromiumFile));

    // Each thread fills an Outcome of its own and writes to its own folder, and both results are
    // read only after the joins, so no lock is needed.
    collection::Outcome first, second;
    // No check may stand between here and the joins. A failed QCOMPARE returns from the function,
    // and destroying a std::thread that has not been joined ends the whole program.
    std::thread a([&] { first = collection::convert({html, dir.filePath("A"), nullptr}); });
    std::thread b([&] { second = collection::convert({chromium, dir.filePath("B"), nullptr}); });
    a.join();
    b.join();
    QCOMPARE(first.failure, QString());
    QCOMPARE(second.failure, QString());
    // The yardstick is made by a third conversion of the same file, run alone after both threads
    // are done. Names and contents must agree; treeHash does not look at the dates.
    QCOMPARE(treeHash(dir.filePath("A")), [&] {
        collection::convert({html, dir.filePath("C"), nullptr});
        return treeHash(dir.filePath("C"));
    }());
    // Chromium's file has three links, but the bookmarklet is a javascript: address and is
    // skipped. The untitled link gets its file name from its host, other.example.
    QCOMPARE(second.links, 2);
    QVERIFY(QFileInfo::exists(dir.filePath("B/Other bookmarks/other.example.url")));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc output
// is included after it because the Q_OBJECT class is defined in this source file and must be known
// there.
QTEST_GUILESS_MAIN(tst_Collections)
#include "tst_collections.moc"

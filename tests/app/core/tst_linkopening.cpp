// Which links go to the desktop's default handler, exactly what it gets, and which are kept back
// with a reason; what a link file given to --open-link hands on; what a drop means. Plain code,
// no display. The file cases run again as the user nobody, through a probe, where owners and
// folders decide.
#include "LinkDrop.h"
#include "LinkOpening.h"
#include "LinkReader.h"
#include "Nobody.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::writeBytes;
using DropKind = linkdrop::Drop::Kind;

// Lets drops_data() keep a DropKind in a table column and drops() fetch it back. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(DropKind)

namespace {

// A judgement as one line: "handed: LINK" or "refused: REASON" (the probe prints the same).
QString verdict(const linkopen::Judgement& judgement) {
    // A judgement carries either a link or a reason, and handsOn() says which of the two counts.
    // Putting both into one string lets a single comparison serve the calls made here and the
    // output read back from the probe.
    return judgement.handsOn() ? "handed: " + judgement.link : "refused: " + judgement.reason;
}

// Whether `got` is what `expected` asks for: an exact hand-over, or a refusal whose reason
// holds the given words.
bool meets(const QString& got, const QString& expected) {
    // The hand-over is compared whole, so one added escape, a decoded one or a changed capital
    // fails the row.
    if (expected.startsWith("handed: "))
        return got == expected;
    // sizeof counts the closing NUL, so it gives 10 for "refused: " and mid(9) leaves just the
    // words: "refused: names no host." looks for "names no host." anywhere in the reason. With no
    // words after the prefix any refusal would pass, which is why linkFiles() treats that case
    // apart.
    return got.startsWith("refused: ") && got.contains(expected.mid(int(sizeof "refused: ") - 1));
}

QString handed(const QString& link) {
    return "handed: " + link;
}

// The words may be any part of the reason, so a row can pin the telling piece and leave the rest
// of the sentence free.
QString refused(const QString& words) {
    return "refused: " + words;
}

// The first 64 bytes of an x86-64 ELF executable.
QByteArray elfHeader() {
    QByteArray header(64, '\0');
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of ELF is one. Seven bytes replace seven, so the header stays 64 bytes long.
    header.replace(0, 7,
                   QByteArray("\x7f"
                              "ELF\x02\x01\x01",
                              7));
    // This field and the next are two bytes wide with the low byte first, so setting bytes 16 and
    // 18 is enough; 17 and 19 stay zero.
    header[16] = 2; // ET_EXEC
    header[18] = 0x3e;
    return header;
}

} // namespace

// Each test is a table with one function that checks a row. initTestCase() builds the files once,
// and the rows then refer to them by name. Qt Test runs the slots in the order they are declared,
// and linkFilesAsNobody() needs that: it judges files that linkFiles() has written just before.
// The AsNobody tests reuse the tables of their partners but ask the probe, run as another user,
// instead of calling linkopen directly.
class LinkOpeningTest : public QObject {
    Q_OBJECT

private:
    // The folder and all in it are removed when the test object goes, so no test has to clean up
    // after itself.
    QTemporaryDir m_dir;
    // Differs from m_dir.path() where the temporary folder is reached through a symbolic link.
    // Rows write links with m_dir.path() and expect hand-overs with this one, as judge() resolves
    // the file first.
    QString m_real;        // the folder's real path
    bool m_owners = false; // files and folders of nobody's could be made (we are root)
    // Filled by initTestCase(). The AsNobody tests skip while usable is false; uid and gid serve
    // to give fixtures away.
    testsupport::Nobody m_nobody;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A file link as a user writes it: the name as it stands, blanks and all.
    QString fileUrl(const QString& name) const { return "file://" + path(name); }
    // What the desktop gets for a file of the folder, `escaped` being its name as escaped.
    QString fileLink(const QString& escaped) const {
        return "file://" + QString::fromLatin1(QFile::encodeName(m_real).toPercentEncoding("/")) +
               '/' + escaped;
    }
    // Kept out of the slots, since Qt Test would otherwise run it as a test of its own. Both file
    // link tests fill their tables from it.
    void fileCases();

private slots:
    void initTestCase();

    void exactLinks_data();
    void exactLinks();
    void fileLinks_data() { fileCases(); }
    void fileLinks();
    void fileLinksAsNobody_data() { fileCases(); }
    void fileLinksAsNobody();
    void unreadableFileAsNobody();
    void linkFiles_data();
    void linkFiles();
    // The content column comes along too, but the run as nobody does not fetch it and writes
    // nothing.
    void linkFilesAsNobody_data() { linkFiles_data(); }
    void linkFilesAsNobody();
    void drops_data();
    void drops();
};

// Qt Test calls this once, before any table is filled, so the _data functions can rely on m_real
// and m_owners. QTemporaryDir makes its folder for the owner alone; it is opened to 0755 so that
// nobody can get in, but not to writing by others, because that would have every file in it
// refused.
void LinkOpeningTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Must follow the check above: canonicalFilePath() gives an empty string for a folder that
    // does not exist, and every expected file link would then be wrong.
    m_real = QFileInfo(m_dir.path()).canonicalFilePath();
    m_nobody = testsupport::findNobody();
    // Settles two things that must agree: whether fixtures are given to nobody below, and whether
    // the tables hold rows about them.
    m_owners = m_nobody.usable;
    // Another user must reach the fixtures.
    QVERIFY(QFile::setPermissions(
        m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(writeBytes(path("page.html"), "<p>hello</p>\n"));
    QVERIFY(writeBytes(path("song.mp3"), "ID3"));
    QVERIFY(writeBytes(path("with blank.txt"), "text\n"));
    QVERIFY(writeBytes(path("café.txt"), "text\n"));
    QVERIFY(writeBytes(path("5 €.txt"), "text\n"));
    QVERIFY(writeBytes(path("100%#1.txt"), "text\n"));
    QVERIFY(writeBytes(path("run.sh"), "#!/bin/sh\necho run\n"));
    // Mode 0704: the owner may run it, others may only read it. The row expects the same refusal
    // when nobody judges it, so the execute bit of any class counts, not whether the current user
    // could run the file.
    QVERIFY(QFile::setPermissions(path("run.sh"), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther));
    QVERIFY(writeBytes(path("other.sh"), "echo run\n"));
    // Mode 0401: nobody may run this file but not read it. The refusal expected in both runs is
    // about running it, so the mode has to be looked at before the contents.
    QVERIFY(QFile::setPermissions(path("other.sh"), QFile::ReadOwner | QFile::ExeOther));
    // The halves a NUL would split a name into, the second one runnable.
    QVERIFY(writeBytes(path("run"), "text\n"));
    QVERIFY(writeBytes(path("runme"), "#!/bin/sh\necho run\n"));
    QVERIFY(QFile::setPermissions(path("runme"), QFile::ReadOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    QVERIFY(writeBytes(path("x.desk"), "text\n"));
    // Partner of x.desk, as runme is of run: the name cut at the NUL is harmless text, while the
    // name with the NUL left out is something to launch.
    QVERIFY(writeBytes(path("x.desktop"), "[Desktop Entry]\nType=Application\nExec=sh\n"));

    QVERIFY(writeBytes(path("home.url"), "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    // Differs from home.url in case alone, so the two are separate files only on a file system
    // that tells case apart. It shows that the ending is matched without regard to case.
    QVERIFY(writeBytes(path("HOME.URL"), "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    QVERIFY(writeBytes(path("song.ram"), "http://example.org/a.ra\r\n"));
    QVERIFY(writeBytes(path("launcher.desktop"), "[Desktop Entry]\nType=Application\nExec=sh\n"));
    QVERIFY(writeBytes(path("mac.webloc"), "bplist00"));

    // What a desktop takes for a desktop entry or a shortcut, whatever the name says.
    QVERIFY(writeBytes(path("entry.txt"),
                       "# made elsewhere\n\n[Desktop Entry]\nType=Application\nExec=sh\n"));
    QVERIFY(writeBytes(path("bom-entry.txt"),
                       "\xEF\xBB\xBF[Desktop Entry]\nType=Application\nExec=sh\n"));
    // Bare CR line ends: a reader that splits at LF alone would see one long line and miss the
    // group header.
    QVERIFY(writeBytes(path("cr-entry.txt"), "[Desktop Entry]\rType=Application\rExec=sh\r"));
    QVERIFY(writeBytes(path("kde-entry.txt"), "[KDE Desktop Entry]\nType=Application\nExec=sh\n"));
    QVERIFY(writeBytes(path("action-first.txt"),
                       "\n[Desktop Action Go]\nExec=sh\n\n[Desktop Entry]\nType=Application\n"));
    // The group that matters comes second here and in small letters, so the search may neither
    // stop at the first group nor insist on the usual capitals.
    QVERIFY(writeBytes(path("other-group-first.txt"),
                       "; written by hand\n[Extras]\n[desktop entry]\nType=Application\n"));
    QVERIFY(writeBytes(path("shortcut.txt"), "[InternetShortcut]\nURL=http://example.org/\n"));
    // Two bytes for the byte-order mark and 27 UTF-16 units of two bytes each: 18 for the header,
    // 5 for URL=x and 2 for each of the two line ends. The length must be given, since every
    // second byte of such text is zero and would end a C string. The u literal is in the machine's
    // own byte order, so it agrees with the mark on little-endian machines.
    QVERIFY(writeBytes(
        path("utf16-shortcut.txt"),
        QByteArray("\xFF\xFE", 2) +
            QByteArray::fromRawData(
                reinterpret_cast<const char*>(u"[InternetShortcut]\r\nURL=x\r\n"), 2 * 27)));
    // "Some text" and its line end take 10 bytes, so the group name starts well within the first
    // 32. In mentions-late.txt the line before it takes 43 bytes, which puts the group name past
    // them; that file is expected to be handed on.
    QVERIFY(writeBytes(path("mentions.txt"), "Some text\n[Desktop Entry]\n"));
    QVERIFY(writeBytes(path("mentions-late.txt"),
                       "These notes say how a launcher is written:\n[Desktop Entry]\n"));

    // What a desktop would run or launch, told by content or by name.
    QVERIFY(writeBytes(path("script.txt"), "#!/bin/sh\necho run\n"));
    QVERIFY(writeBytes(path("program.dat"), elfHeader()));
    // The length is given because the bytes hold NULs; without it the array would stop after the
    // third byte.
    QVERIFY(writeBytes(path("dos.txt"), QByteArray("MZ\x90\x00\x03\x00", 6)));
    QVERIFY(writeBytes(path("tool.jar"), QByteArray("PK\x03\x04", 4)));
    // From here the contents of some files are plain text, so only the name can give the type
    // away. The script, the ELF header and the DOS file above are the opposite case, with names
    // that promise something else.
    QVERIFY(writeBytes(path("setup.exe"), "text\n"));
    QVERIFY(writeBytes(path("setup.msi"), "text\n"));
    QVERIFY(writeBytes(path("Tool.AppImage"), "text\n"));
    QVERIFY(writeBytes(path("tool.py"), "print('run')\n"));
    QVERIFY(writeBytes(path("tool.deb"), "!<arch>\n"));
    QVERIFY(writeBytes(path("app.flatpakref"), "[Flatpak Ref]\n"));

    // link(target, name) makes a symbolic link. The link names mostly end in .txt or .html
    // whatever the target is, so judging the link's own name instead of the file it leads to would
    // let the rows about launchers and programs fail.
    QVERIFY(QFile::link(path("page.html"), path("to-page.txt")));
    QVERIFY(QFile::link(path("launcher.desktop"), path("to-launcher.txt")));
    QVERIFY(QFile::link(path("entry.txt"), path("to-entry.html")));
    QVERIFY(QFile::link(path("run.sh"), path("to-run.txt")));
    QVERIFY(QFile::link(path("script.txt"), path("to-script.html")));
    // No fixture is ever made under the name nowhere, so this link stays dangling.
    QVERIFY(QFile::link(path("nowhere"), path("dangling.txt")));
    QVERIFY(QFile::link(m_dir.path(), path("to-folder")));
    QVERIFY(QDir().mkpath(path("folder")));
    // An ordinary open of a pipe for reading waits until someone writes to it. The judging
    // therefore has to settle what kind of file this is before it reads, or the test would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);

    // Folders by who may change them.
    for (const auto& [name, mode] : {std::pair{"open", 0777}, std::pair{"sticky", 01777},
                                     std::pair{"group", 0775}, std::pair{"theirs", 0755}}) {
        QVERIFY(QDir().mkpath(path(name)));
        QVERIFY(writeBytes(path(QString(name) + "/page.html"), "<p>hello</p>\n"));
        QVERIFY(writeBytes(path(QString(name) + "/list.ram"), "http://example.org/a.ra\r\n"));
        // The mode is set by chmod afterwards because the umask would cut down the one a new
        // folder is made with, and because Qt's permission flags have no sticky bit.
        QCOMPARE(::chmod(QFile::encodeName(path(name)).constData(), mode_t(mode)), 0);
    }
    QVERIFY(writeBytes(path("their.html"), "<p>hello</p>\n"));
    QVERIFY(writeBytes(path("their.ram"), "http://example.org/a.ra\r\n"));
    // Only root can give files away. The page and the list inside theirs stay with root, so a
    // refusal there is about the folder and not about the file.
    if (m_owners) {
        for (const char* name : {"theirs", "their.html", "their.ram"})
            QCOMPARE(::chown(QFile::encodeName(path(name)).constData(), m_nobody.uid, m_nobody.gid),
                     0);
    }
}

// ---------------------------------------------------------------------------------------------
// A link text: handed on exactly as it stands (the marker and surrounding blanks gone), or kept
// back

void LinkOpeningTest::exactLinks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // One plain link for each scheme that is let through, file links aside; those have a table of
    // their own because they are checked against the disk.
    for (const char* link : {"http://example.org/a?b=c#d", "https://example.org/",
                             "ftp://ftp.example.org/pub/", "rtsp://media.example.org/a.rm",
                             "pnm://media.example.org/a.ra", "mms://media.example.org/a",
                             "telnet://bbs.example.org:23", "gopher://gopher.example.org/"})
        QTest::newRow(link) << link << handed(link);
    // Exactly as written: no escape added, none decoded, nothing put in lower case.
    for (const char* link : {
             "https://example.com/search?q=caf%C3%A9&d=100%", // a stray '%' beside escapes
             "https://example.com/?q=%41",                    // an escaped plain letter
             "https://example.com/a%2Fb%2fc",                 // escapes in either case
             "http://example.org/%zz/100%",                   // no escape at all
             "https://example.org/a b?c d",                   // blanks
             "https://example.org/café?q=Straße#über",        // non-ASCII
             "https://bücher.example/",                       // a name that is no ASCII
             "http://example.org/b#c#d",                      // a fragment holding '#'
             "http://example.org/{x}|^`\"<>\\",               // what a URL would escape
             "HTTP://Example.org/",                           // capitals
         })
        QTest::newRow(link) << QString::fromUtf8(link) << handed(QString::fromUtf8(link));
    // Two rules in one row: the marker in front goes, while the escape and the stray '%' at the
    // end stay as they are.
    QTest::newRow("RealAudio marker dropped") << "( RealAudio ) pnm://example.org/a%20b.ra?x=%"
                                              << handed("pnm://example.org/a%20b.ra?x=%");
    QTest::newRow("blanks around") << "  https://example.org/  " << handed("https://example.org/");

    // What cannot go on the command line unchanged.
    const QString control = "holds a control character";
    QTest::newRow("a tab") << "http://example.org/a\tb" << refused(control);
    // The reason quotes the link with its line end shown as %0A, so the message itself stays on
    // one line.
    QTest::newRow("a line end") << "http://example.org/a\nhttp://evil.example/"
                                << refused("\"http://example.org/a%0Ahttp://evil.example/\" " +
                                           control);
    QTest::newRow("a CR") << "http://example.org/a\rb" << refused(control);
    QTest::newRow("DEL") << "http://example.org/a\x7f" << refused(control);
    // Built from a QChar because a lone byte 0x85 in the literal would not be valid UTF-8. Control
    // characters do not end at DEL: U+0080 to U+009F count as well.
    QTest::newRow("a C1 control") << QString("http://example.org/a") + QChar(0x85) + 'b'
                                  << refused(control);
    // A high surrogate without its partner has no UTF-8 form, so it could not reach a command line
    // unchanged.
    QTest::newRow("half a character")
        << QString("http://example.org/a") + QChar(0xD800) << refused("holds half of a character");

    const QString onlyThese = "Tarnwick opens only http, https, ftp, rtsp, pnm, mms, telnet, "
                              "gopher and file links, and ";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << refused(onlyThese + "\"javascript:\" is none of them.");
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>"
                          << refused(onlyThese + "\"data:\" is none of them.");
    QTest::newRow("gother") << "gother://example.org/" << refused("\"gother:\" is none of them.");
    QTest::newRow("mailto") << "mailto:a@example.org" << refused("\"mailto:\" is none of them.");
    // The drive letter stands where a scheme would and is taken for one. The message names it in
    // small letters although it was typed as a capital.
    QTest::newRow("a drive letter") << "C:\\links\\a.url" << refused("\"c:\" is none of them.");
    QTest::newRow("empty") << "" << refused("There is no link to open.");
    QTest::newRow("blanks only") << "   " << refused("There is no link to open.");
    QTest::newRow("marker alone") << "( RealAudio ) " << refused("There is no link to open.");
    QTest::newRow("relative") << "www.example.org/page"
                              << refused("\"www.example.org/page\" is not a whole link");
    // Handed on, this would be read as an option by the program that gets it. Having no scheme is
    // enough to keep it back.
    QTest::newRow("an option") << "--help" << refused("names no scheme");
    QTest::newRow("relative path") << "../page.html" << refused("names no scheme");
    QTest::newRow("untouched http://") << "http://" << refused("\"http://\" names no host.");
    QTest::newRow("rtsp without host") << "rtsp:/a.rm" << refused("names no host.");
    QTest::newRow("invalid") << "http://exa mple.org/" << refused("is not a valid link");
    // The marker is only taken off in front, exactly.
    QTest::newRow("marker in lower case")
        << "( realaudio ) http://example.org/" << refused("is not a valid link");
}

void LinkOpeningTest::exactLinks() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = verdict(linkopen::judge(text));
    QVERIFY2(meets(got, expected), qPrintable(got));
}

// ---------------------------------------------------------------------------------------------
// A file link: the real file goes on, and only one that the desktop would neither run nor
// launch, and that no one else could swap

void LinkOpeningTest::fileCases() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Most cells are empty because who judges makes no difference there. The fixtures belong to
    // root in that run, so those rows also show that a file owned by root is acceptable to another
    // user.
    QTest::addColumn<QString>("asNobody"); // empty: as `expected`

    // The return type is spelled out because a lambda would otherwise return by value, and the
    // cells have to be added to the row that the table keeps.
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    const QString page = handed(fileLink("page.html"));
    row("a page") << fileUrl("page.html") << page << "";
    row("localhost") << "file://localhost" + path("song.mp3") << handed(fileLink("song.mp3")) << "";
    row("one slash") << "file:" + path("page.html") << page << "";
    row("the scheme in capitals") << "FILE://" + path("page.html") << page << "";
    // The query and the fragment are dropped for a file, whereas a web link keeps both. A '#' or
    // '?' that belongs to a file name must therefore be escaped in the link.
    row("a fragment and a query") << fileUrl("page.html") + "?a=1#top" << page << "";
    row("a blank") << fileUrl("with blank.txt") << handed(fileLink("with%20blank.txt")) << "";
    // A blank and %20 lead to the same hand-over: the name is decoded to find the file and then
    // escaped afresh.
    row("an escaped blank") << fileUrl("with%20blank.txt") << handed(fileLink("with%20blank.txt"))
                            << "";
    row("non-ASCII") << fileUrl("café.txt") << handed(fileLink("caf%C3%A9.txt")) << "";
    // The euro sign is E2 82 AC in UTF-8, and 82 lies in the range of the C1 controls. A check
    // made byte by byte would refuse this harmless name.
    row("a character with bytes of C1's values")
        << fileUrl("5 €.txt") << handed(fileLink("5%20%E2%82%AC.txt")) << "";
    row("non-ASCII escaped") << fileUrl("caf%C3%A9.txt") << handed(fileLink("caf%C3%A9.txt")) << "";
    // 100%25%231.txt decodes to the name 100%#1.txt. Decoding twice or not at all would miss the
    // file, and leaving the '#' bare in the hand-over would cut the name short.
    row("an escaped '%' and '#'") << fileUrl("100%25%231.txt") << handed(fileLink("100%25%231.txt"))
                                  << "";
    row("the file a link leads to") << fileUrl("to-page.txt") << page << "";
    row("through a linked folder") << fileUrl("to-folder/page.html") << page << "";
    row("text naming a group late")
        << fileUrl("mentions-late.txt") << handed(fileLink("mentions-late.txt")) << "";

    const QString control = "holds a control character";
    row("a NUL before the rest of a program's name")
        << fileUrl("run%00me") << refused(control) << "";
    row("a NUL hiding .desktop") << fileUrl("x.desk%00top") << refused(control) << "";
    // No file has this name, yet the reason expected is the control character and not a missing
    // file, so the decoded name is checked before the disk is asked.
    row("an escaped line end") << fileUrl("run%0Ame") << refused(control) << "";
    row("an escaped ESC") << fileUrl("run%1Bme") << refused(control) << "";
    row("an escaped DEL") << fileUrl("run%7Fme") << refused(control) << "";
    // C2 85 is the UTF-8 form of the single character U+0085. Together with the euro row it fixes
    // that the check works on decoded characters.
    row("an escaped C1 control") << fileUrl("run%C2%85me") << refused(control) << "";

    row("missing") << fileUrl("nowhere.html") << refused("does not exist") << "";
    row("a dangling link") << fileUrl("dangling.txt") << refused("link to nothing") << "";
    row("a folder") << fileUrl("folder") << refused("is not an ordinary file") << "";
    row("a link to a folder") << fileUrl("to-folder") << refused("is not an ordinary file") << "";
    row("a pipe") << fileUrl("pipe") << refused("is not an ordinary file") << "";
    row("a device") << "file:///dev/null" << refused("is not an ordinary file") << "";
    const QString program = "may be run as a program";
    row("a program") << fileUrl("run.sh") << refused(program) << "";
    row("runnable by others only") << fileUrl("other.sh") << refused(program) << "";
    row("a link to a program") << fileUrl("to-run.txt") << refused(program) << "";

    // These files merely lead on to something else, which the desktop would follow without its
    // being judged. Even a .ram is refused here, although judgeLinkFile() hands on the same kind
    // of file whole.
    const QString linkFile = "is a link file itself";
    row(".url") << fileUrl("home.url") << refused(linkFile) << "";
    row(".URL") << fileUrl("HOME.URL") << refused(linkFile) << "";
    row(".ram") << fileUrl("song.ram") << refused(linkFile) << "";
    row(".desktop") << fileUrl("launcher.desktop") << refused(linkFile) << "";
    row(".webloc") << fileUrl("mac.webloc") << refused(linkFile) << "";
    row("a desktop entry after a comment") << fileUrl("entry.txt") << refused(linkFile) << "";
    row("a desktop entry after a byte-order mark")
        << fileUrl("bom-entry.txt") << refused(linkFile) << "";
    row("a desktop entry in CR lines") << fileUrl("cr-entry.txt") << refused(linkFile) << "";
    row("a KDE desktop entry") << fileUrl("kde-entry.txt") << refused(linkFile) << "";
    row("a desktop action first") << fileUrl("action-first.txt") << refused(linkFile) << "";
    row("another group first") << fileUrl("other-group-first.txt") << refused(linkFile) << "";
    row("a shortcut") << fileUrl("shortcut.txt") << refused(linkFile) << "";
    row("a shortcut in UTF-16") << fileUrl("utf16-shortcut.txt") << refused(linkFile) << "";
    // The shared MIME database sees a desktop entry in the first 32 bytes, whatever precedes.
    row("text naming a group early")
        << fileUrl("mentions.txt") << refused("application/x-desktop") << "";
    row("a link to a .desktop") << fileUrl("to-launcher.txt") << refused(linkFile) << "";
    row("a link to an entry by content") << fileUrl("to-entry.html") << refused(linkFile) << "";

    const QString runs = "of a type the desktop would run or launch";
    // The words include the bracket and the comma around the type, so the row pins the exact MIME
    // name in the message and not just the fact of a refusal.
    row("a shell script by content")
        << fileUrl("script.txt") << refused(", application/x-shellscript), and Tarnwick") << "";
    row("a link to a script") << fileUrl("to-script.html") << refused(runs) << "";
    row("an ELF program by content") << fileUrl("program.dat") << refused(runs) << "";
    row("a DOS program by content")
        << fileUrl("dos.txt") << refused(", application/x-ms-dos-executable), and Tarnwick") << "";
    row("a Java archive") << fileUrl("tool.jar")
                          << refused(", application/x-java-archive), and Tarnwick") << "";
    row("a Windows program by name") << fileUrl("setup.exe") << refused(runs) << "";
    row("a Windows installer") << fileUrl("setup.msi")
                               << refused(", application/x-msi), and Tarnwick") << "";
    row("an AppImage") << fileUrl("Tool.AppImage") << refused(runs) << "";
    row("a Python script") << fileUrl("tool.py") << refused(runs) << "";
    row("a Debian package") << fileUrl("tool.deb") << refused(runs) << "";
    row("a Flatpak reference") << fileUrl("app.flatpakref") << refused(runs) << "";

    const QString others = "Other users may change the folder";
    row("in a folder anyone may write") << fileUrl("open/page.html") << refused(others) << "";
    row("in a folder its group may write") << fileUrl("group/page.html") << refused(others) << "";
    // Anyone may write in this folder too, but its sticky bit keeps others from removing or
    // renaming a file that is not theirs, so the page cannot be swapped.
    row("in a sticky folder") << fileUrl("sticky/page.html") << handed(fileLink("sticky/page.html"))
                              << "";
    // The answer depends on who asks: for root the owner is someone else, while for nobody these
    // are its own, so the third cell asks for a hand-over.
    if (m_owners) {
        row("in another user's folder")
            << fileUrl("theirs/page.html") << refused("\"" + m_real + "/theirs\"")
            << handed(fileLink("theirs/page.html"));
        row("another user's file")
            << fileUrl("their.html") << refused("belongs to another user, who could put")
            << handed(fileLink("their.html"));
    }

    // The path does exist here, so it is the host that decides. Dropping the host and opening the
    // local file would hand on something the link never named.
    row("another host") << "file://server.example.org" + path("page.html")
                        << refused("names no file on this computer") << "";
    row("a port") << "file://localhost:80" + path("page.html")
                  << refused("names no file on this computer") << "";
    row("a relative file link") << "file:page.html" << refused("names no file on this computer")
                                << "";
}

void LinkOpeningTest::fileLinks() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString got = verdict(linkopen::judge(text));
    QVERIFY2(meets(got, expected), qPrintable(got));
}

void LinkOpeningTest::fileLinksAsNobody() {
    if (!m_nobody.usable)
        QSKIP("needs root, the user nobody and runuser");
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, asNobody);
    // The probe is a separate program, since only another process can judge with another user's
    // rights. Its path comes from the build as a macro, and it prints the form that verdict()
    // gives.
    const QString got =
        testsupport::outputAsNobody(QStringLiteral(TWK_LINKOPENING_PROBE), {"--judge", text});
    QVERIFY2(meets(got, asNobody.isEmpty() ? expected : asNobody), qPrintable(got));
}

void LinkOpeningTest::unreadableFileAsNobody() {
    if (!m_nobody.usable)
        QSKIP("needs root, the user nobody and runuser");
    const QString secret = path("secret.txt");
    QVERIFY(writeBytes(secret, "for root's eyes\n"));
    // Mode 0600. This is set only in this test, so the file plays no part in the tables.
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    // Root reads it; nobody cannot, and is told so rather than handing on what it cannot check.
    QCOMPARE(linkopen::whyNotOpenFile(secret), QString());
    QCOMPARE(testsupport::outputAsNobody(QStringLiteral(TWK_LINKOPENING_PROBE), {secret}),
             QString("The file \"%1\" cannot be read.").arg(secret));
    // The counterpart: a readable file in the same folder gets an empty answer, so nobody does
    // reach the folder and the refusal above is about that one file. Given a bare path, the probe
    // prints the reason alone, without the prefix.
    QCOMPARE(
        testsupport::outputAsNobody(QStringLiteral(TWK_LINKOPENING_PROBE), {path("page.html")}),
        QString());
}

// ---------------------------------------------------------------------------------------------
// --open-link: what a link file hands on

void LinkOpeningTest::linkFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written unless empty
    QTest::addColumn<QString>("expected");   // "refused: " alone: what the reader says
    QTest::addColumn<QString>("asNobody");

    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("a shortcut") << "a.url"
                      << QByteArray("[InternetShortcut]\r\nURL=https://example.org/x\r\n")
                      << handed("https://example.org/x") << "";
    row("a shortcut to a RealPlayer link")
        << "b.url" << QByteArray("[InternetShortcut]\r\nURL=( RealAudio ) pnm://example.org/a\r\n")
        << handed("pnm://example.org/a") << "";
    row("a shortcut as written")
        << "exact.url"
        << QByteArray("[InternetShortcut]\r\nURL=https://example.com/?q=caf%C3%A9&d=100%\r\n")
        << handed("https://example.com/?q=caf%C3%A9&d=100%") << "";
    // A metafile is handed on as a file, not as the addresses in it, so a list of several streams
    // stays complete. A .url is the other way round: it is read, and the link inside goes on.
    row("a metafile goes whole") << "c.ram"
                                 << QByteArray("http://example.org/1.ra\r\n"
                                               "http://example.org/2.ra\r\n")
                                 << handed(fileLink("c.ram")) << "";
    row("a single stream goes whole too")
        << "d ram.ram" << QByteArray("( RealAudio ) http://example.org/1.ra\r\n")
        << handed(fileLink("d%20ram.ram")) << "";
    // Leans on c.ram, written by the row "a metafile goes whole"; run alone on a fresh folder,
    // this row would find a dangling link.
    row("a metafile through a link: the real one")
        << "via-link.ram" << QByteArray() << handed(fileLink("c.ram")) << "";
    row("a metafile one may run") << "runnable.ram" << QByteArray("http://example.org/1.ra\r\n")
                                  << refused("may be run as a program") << "";
    row("a metafile that is a link to a program")
        << "to-program.ram" << QByteArray() << refused("may be run as a program") << "";
    // The target is script.txt, so the name of the real file decides whether this is a metafile,
    // and the .ram of the link does not help.
    row("a metafile that is a link to a script's text")
        << "to-script.ram" << QByteArray() << refused("is not named as a RealPlayer metafile")
        << "";
    row("a metafile holding a desktop entry")
        << "entry.ram" << QByteArray("[Desktop Entry]\nType=Application\nExec=sh\n")
        << refused("is a link file itself") << "";
    // Made by initTestCase() in folders whose modes are already set, so the content is left empty
    // and linkFiles() writes nothing.
    row("a metafile in a folder anyone may write")
        << "open/list.ram" << QByteArray() << refused("Other users may change the folder") << "";
    row("a metafile in a sticky folder")
        << "sticky/list.ram" << QByteArray() << handed(fileLink("sticky/list.ram")) << "";
    if (m_owners)
        row("another user's metafile")
            << "their.ram" << QByteArray() << refused("belongs to another user")
            << handed(fileLink("their.ram"));
    row("a shortcut to script") << "e.url"
                                << QByteArray("[InternetShortcut]\r\nURL=javascript:x\r\n")
                                << refused("\"javascript:\" is none of them") << "";
    row("a shortcut to gother") << "f.url"
                                << QByteArray("[InternetShortcut]\r\nURL=gother://x/\r\n")
                                << refused("\"gother:\" is none of them") << "";
    // The link inside is judged like any other and names a .url, which is refused. A chain of link
    // files therefore ends after one step instead of going round for ever.
    row("a shortcut to itself") << "g.url" << QByteArray() << refused("is a link file itself")
                                << "";
    // No words are given because the reader's own text is wanted; linkFiles() recognises this bare
    // prefix and asks the reader for it.
    row("missing") << "missing.url" << QByteArray() << "refused: "
                   << "";
}

void LinkOpeningTest::linkFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString file = path(name);
    // Each row makes its own file just before judging it. Empty content means that the file comes
    // from initTestCase(), needs special making in a branch below, or is meant to be missing.
    if (!content.isEmpty()) {
        QVERIFY(writeBytes(file, content));
        if (name == "runnable.ram")
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther));
    } else if (name == "g.url") {
        // The content holds the file's own address, which is known only once the temporary folder
        // exists, so it cannot stand in the table.
        QVERIFY(writeBytes(
            file, "[InternetShortcut]\r\nURL=" + QUrl::fromLocalFile(file).toEncoded() + "\r\n"));
    } else if (name == "via-link.ram" && !QFileInfo(file).isSymLink()) {
        // Making a link fails where the name is already taken, hence the isSymLink() test before
        // it. That test looks at the link itself and holds even if the target is gone.
        QVERIFY(QFile::link(path("c.ram"), file));
    } else if (name == "to-program.ram" && !QFileInfo(file).isSymLink()) {
        QVERIFY(QFile::link(path("runme"), file));
    } else if (name == "to-script.ram" && !QFileInfo(file).isSymLink()) {
        QVERIFY(QFile::link(path("script.txt"), file));
    }

    const QString got = verdict(linkopen::judgeLinkFile(file));
    // Compared exactly and apart from meets(), which would accept any refusal for an empty string
    // of words.
    if (expected == "refused: ") // a reading that fails says what the reader says
        QCOMPARE(got, "refused: " + linkfile::whyNotRead(file));
    else
        QVERIFY2(meets(got, expected), qPrintable(got));
}

// The same files, as they were written by the run above.
void LinkOpeningTest::linkFilesAsNobody() {
    if (!m_nobody.usable)
        QSKIP("needs root, the user nobody and runuser");
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(QString, asNobody);
    const QString got = testsupport::outputAsNobody(QStringLiteral(TWK_LINKOPENING_PROBE),
                                                    {"--link-file", path(name)});
    // Here it is enough that the file is refused; the reader's wording is checked only in the run
    // above.
    if (expected == "refused: ")
        QVERIFY2(got.startsWith("refused: "), qPrintable(got));
    else
        QVERIFY2(meets(got, asNobody.isEmpty() ? expected : asNobody), qPrintable(got));
}

// ---------------------------------------------------------------------------------------------
// Drops

void LinkOpeningTest::drops_data() {
    QTest::addColumn<QList<QUrl>>("urls"); // set as text/uri-list unless empty
    // Null and empty differ: QString() leaves the drop without any text, while "" gives it a text
    // that is empty. Both must come out as Nothing.
    QTest::addColumn<QString>("text");     // set as plain text unless null
    QTest::addColumn<DropKind>("kind");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("file");

    const auto local = [this](const QString& name) { return QUrl::fromLocalFile(path(name)); };
    QTest::newRow("one web link") << QList<QUrl>{QUrl("https://example.org/a")} << QString()
                                  << DropKind::Link << "https://example.org/a"
                                  << "";
    QTest::newRow("uri-list wins over text")
        << QList<QUrl>{QUrl("https://example.org/a")} << "https://example.org/b" << DropKind::Link
        << "https://example.org/a"
        << "";
    // For a link file both fields are filled: the address as text and the local path, from which
    // the file can be read. A plain file such as song.mp3 gives the address alone.
    QTest::newRow("a shortcut file")
        << QList<QUrl>{local("home.url")} << QString() << DropKind::LinkFile
        << local("home.url").toString() << path("home.url");
    QTest::newRow("a metafile") << QList<QUrl>{local("song.ram")} << QString() << DropKind::LinkFile
                                << local("song.ram").toString() << path("song.ram");
    QTest::newRow("a .desktop") << QList<QUrl>{local("launcher.desktop")} << QString()
                                << DropKind::LinkFile << local("launcher.desktop").toString()
                                << path("launcher.desktop");
    QTest::newRow("a .webloc") << QList<QUrl>{local("mac.webloc")} << QString()
                               << DropKind::LinkFile << local("mac.webloc").toString()
                               << path("mac.webloc");
    QTest::newRow("any other file is a link to it")
        << QList<QUrl>{local("song.mp3")} << QString() << DropKind::Link
        << local("song.mp3").toString() << "";
    // More than one item is never narrowed down to the first; the whole drop means nothing.
    QTest::newRow("two files") << QList<QUrl>{local("home.url"), local("song.ram")} << QString()
                               << DropKind::Nothing << ""
                               << "";
    QTest::newRow("two links") << QList<QUrl>{QUrl("http://a.example/"), QUrl("http://b.example/")}
                               << QString() << DropKind::Nothing << ""
                               << "";
    QTest::newRow("a folder") << QList<QUrl>{local("folder")} << QString() << DropKind::Nothing
                              << ""
                              << "";
    // The blanks and the line end around the text are gone from the result, and a line end at the
    // close does not count as a second line.
    QTest::newRow("one line of text") << QList<QUrl>{} << "  ftp://example.org/pub\n"
                                      << DropKind::Link << "ftp://example.org/pub"
                                      << "";
    // Kind Link says only that there was one line of text, not that the text is a link that could
    // be opened.
    QTest::newRow("any one line") << QList<QUrl>{} << "not a link" << DropKind::Link << "not a link"
                                  << "";
    QTest::newRow("two lines") << QList<QUrl>{} << "http://a.example/\nhttp://b.example/"
                               << DropKind::Nothing << ""
                               << "";
    QTest::newRow("lines split by CR")
        << QList<QUrl>{} << "http://a.example/\rmore" << DropKind::Nothing << ""
        << "";
    QTest::newRow("empty text") << QList<QUrl>{} << "" << DropKind::Nothing << ""
                                << "";
    QTest::newRow("neither") << QList<QUrl>{} << QString() << DropKind::Nothing << ""
                             << "";
}

void LinkOpeningTest::drops() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(DropKind, kind);
    QFETCH(QString, link);
    QFETCH(QString, file);
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    // Tested for null and not for emptiness, so that the row with the empty text really puts a
    // text into the drop.
    if (!text.isNull())
        data.setText(text);
    const linkdrop::Drop drop = linkdrop::classify(&data);
    QCOMPARE(drop.kind, kind);
    QCOMPARE(drop.link, link);
    QCOMPARE(drop.path, file);
}

// Makes a main() with a core application instead of a graphical one, so the test needs no display;
// QMimeData works without one. The .moc include after it is needed because the class with Q_OBJECT
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(LinkOpeningTest)
#include "tst_linkopening.moc"

// A folder tree of link files read as one collection: every kind through the program's reader,
// in a file manager's order, what is no link file named with its reason, links to folders not
// followed.
#include "BookmarkTreeText.h"
#include "LinkFolder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using testsupport::describe;
using testsupport::writeBytes;

namespace {

QByteArray shortcut(const char* url) {
    return QByteArray("[InternetShortcut]\r\nURL=") + url + "\r\n";
}

} // namespace

// Qt Test pairs a slot with its _data slot by name, so the two must be renamed together. The tests
// that touch the disk build a temporary folder of their own and share no state.
class tst_LinkFolder : public QObject {
    Q_OBJECT

private slots:
    void sortsAsAFileManager_data();
    void sortsAsAFileManager();
    void readsEveryKindItKnows();
    void namesWhatItSkips();
    void cancels();
};

void tst_LinkFolder::sortsAsAFileManager_data() {
    QTest::addColumn<QStringList>("names"); // in the order expected
    QTest::newRow("numbers by value") << QStringList{"a2", "a10", "a100"};
    QTest::newRow("case does not count") << QStringList{"apple", "Banana", "cherry"};
    // As plain text "02" would come before "1"; by value it is 2 and belongs between 1 and 3.
    QTest::newRow("leading zeros") << QStringList{"1", "02", "3"};
    QTest::newRow("prefix first") << QStringList{"News", "News 2", "Newsletter"};
    // With case ignored these two are equal, so a last comparison has to settle them, or their
    // order could change from one listing to the next.
    QTest::newRow("same but for case: one order") << QStringList{"A", "a"};
}

void tst_LinkFolder::sortsAsAFileManager() {
    QFETCH(QStringList, names);
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        QVERIFY2(linkfolder::sortsBefore(names[i], names[i + 1]), qPrintable(names[i]));
        // The pair is asked the other way round too: sorting needs a strict order, and one that
        // said yes both ways would not be strict.
        QVERIFY2(!linkfolder::sortsBefore(names[i + 1], names[i]), qPrintable(names[i]));
    }
}

void tst_LinkFolder::readsEveryKindItKnows() {
    QTemporaryDir dir;
    // A named folder inside the temporary one, because the title checked below is the folder's
    // name and the temporary name is random.
    const QString root = dir.filePath("Favorites");
    QVERIFY(QDir().mkpath(root + "/Links"));
    QVERIFY(QDir().mkpath(root + "/Empty 10"));
    // Plain text order would put "Empty 10" first, by its capital and by its digit 1. Both folders
    // stay empty and are still expected in the tree.
    QVERIFY(QDir().mkpath(root + "/empty 9"));
    QVERIFY(writeBytes(root + "/Links/Windows.url", shortcut("http://windows.example/")));
    QVERIFY(writeBytes(root + "/Pinned.WEBSITE",
                       "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n"
                       "[InternetShortcut]\r\nURL=https://pinned.example/\r\nIconIndex=0\r\n"));
    QVERIFY(writeBytes(root + "/Desk.desktop",
                       "[Desktop Entry]\nType=Link\nName=x\nURL=https://desk.example/\n"));
    QVERIFY(writeBytes(root + "/Mac.webloc",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                       "\"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist "
                       "version=\"1.0\"><dict><key>URL</key><string>https://mac.example/"
                       "</string></dict></plist>\n"));
    QVERIFY(writeBytes(root + "/one.ram", "rtsp://one.example/a.rm\r\n"));
    // Two links in one file become two entries numbered from 1, and the comment line takes no
    // number. The single link of one.ram keeps the bare name.
    QVERIFY(writeBytes(root + "/list.ram", "rtsp://l.example/1.rm\r\n# a comment\r\n"
                                           "rtsp://l.example/2.rm\r\n"));
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1500000000);
    QFile dated(root + "/Links/Windows.url");
    // ReadWrite leaves the content in place, where WriteOnly would empty the file; the time can be
    // set only while the file is open.
    QVERIFY(dated.open(QIODevice::ReadWrite));
    QVERIFY(dated.setFileTime(when, QFileDevice::FileModificationTime));
    dated.close();

    QStringList entered;
    const linkfolder::Walk walk =
        linkfolder::read(root, [&](const QString& folder) { entered << folder; });
    QCOMPARE(walk.root.title, "Favorites");
    QVERIFY(walk.skipped.isEmpty());
    // Folders come before files, each group in its own sorted order. Titles are file names without
    // the ending, so Name=x in Desk.desktop plays no part.
    QCOMPARE(describe(walk.root), (QStringList{
                                      "F empty 9",
                                      "F Empty 10",
                                      "F Links",
                                      "  L Windows | http://windows.example/",
                                      "L Desk | https://desk.example/",
                                      "L list (1) | rtsp://l.example/1.rm",
                                      "L list (2) | rtsp://l.example/2.rm",
                                      "L Mac | https://mac.example/",
                                      "L one | rtsp://one.example/a.rm",
                                      "L Pinned | https://pinned.example/",
                                  }));
    // Four calls: the root, the two empty folders and Links.
    QCOMPARE(entered.size(), 4);
    QCOMPARE(entered.first(), root);
    const bookmarks::Node& windows = walk.root.children.at(2).children.at(0);
    QCOMPARE(windows.added, 1500000000);
    QCOMPARE(windows.file, root + "/Links/Windows.url");
}

void tst_LinkFolder::namesWhatItSkips() {
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(writeBytes(root + "/notes.txt", "hello"));
    QVERIFY(writeBytes(root + "/desktop.ini", "[.ShellClassInfo]\r\n"));
    QVERIFY(writeBytes(root + "/empty.url", ""));
    QVERIFY(writeBytes(root + "/app.desktop", "[Desktop Entry]\nType=Application\nExec=true\n"));
    // Expected in neither list below: a hidden file is passed over without a reason.
    QVERIFY(writeBytes(root + "/.hidden.url", shortcut("http://hidden.example/")));
    QVERIFY(writeBytes(root + "/ok.url", shortcut("http://ok.example/")));
    QVERIFY(QDir().mkpath(root + "/real"));
    QVERIFY(writeBytes(root + "/real/in.url", shortcut("http://in.example/")));
    // A link back up would loop; one to a file is read as the file.
    QVERIFY(QFile::link(root, root + "/real/loop"));
    QVERIFY(QFile::link(root + "/ok.url", root + "/alias.url"));
    // gone.url does not exist, but a symbolic link can be made without its target. The ending is a
    // known one, so the failure comes from reading it.
    QVERIFY(QFile::link(root + "/gone.url", root + "/dangling.url"));

    const linkfolder::Walk walk = linkfolder::read(root);
    QCOMPARE(describe(walk.root),
             (QStringList{"F real", "  L in | http://in.example/", "L alias | http://ok.example/",
                          "L ok | http://ok.example/"}));
    // The map sorts its keys, so the check does not depend on the order of the walk. Cutting
    // root.size() + 1 characters removes the root and its slash, leaving "real/loop" for the
    // nested one.
    QMap<QString, QString> reasons;
    for (const bookmarks::Skipped& skipped : walk.skipped)
        reasons.insert(skipped.item.sliced(root.size() + 1), skipped.reason);
    QCOMPARE(reasons.keys(), (QStringList{"app.desktop", "dangling.url", "desktop.ini", "empty.url",
                                          "notes.txt", "real/loop"}));
    QVERIFY2(reasons["notes.txt"].startsWith("Not a link file"), qPrintable(reasons["notes.txt"]));
    QVERIFY2(reasons["real/loop"].contains("symbolic link"), qPrintable(reasons["real/loop"]));
    // The reader's own reasons.
    for (const char* file : {"app.desktop", "dangling.url", "empty.url"})
        QVERIFY2(!reasons[file].isEmpty() && !reasons[file].startsWith("Not a link file"), file);
}

void tst_LinkFolder::cancels() {
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i)
        QVERIFY(writeBytes(dir.filePath(QString("l%1.url").arg(i)), shortcut("http://a/")));
    // Set before the call, so the walk has to look at it before it adds a node; the five readable
    // files make an empty tree mean something.
    std::atomic<bool> cancel = true;
    const linkfolder::Walk walk = linkfolder::read(dir.path(), {}, &cancel);
    QVERIFY(walk.cancelled);
    QVERIFY(walk.root.children.empty());
}

QTEST_GUILESS_MAIN(tst_LinkFolder)
#include "tst_linkfolder.moc"

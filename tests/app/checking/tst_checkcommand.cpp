// tarnwick --check as a process with no display, against the suite's web server on loopback
// addresses: the lines on standard output, the summary and the exit status; a link named in two
// files asked once; a source that cannot be read; --timeout; the progress line only on a
// terminal; and --update-moved, which changes only the moved link of each file (a browser-made
// shortcut keeps every other byte) and never a file whose link did not move.
#include "CheckServer.h"
#include "Nobody.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

QProcessEnvironment bareEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QLatin1String(name));
    for (const char* name : testsupport::ProxyVariables)
        env.remove(QLatin1String(name));
    return env;
}

Run runProgram(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setProcessEnvironment(bareEnvironment());
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

Run tarnwick(const QStringList& arguments, const QString& folder) {
    return runProgram(QStringLiteral(TWK_TARNWICK), arguments, folder);
}

QByteArray shortcut(const QString& link) {
    return "[InternetShortcut]\r\nURL=" + link.toUtf8() + "\r\n";
}

// The lines of standard output, sorted, as they come in the order links are found.
QStringList sortedLines(const QString& out) {
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

} // namespace

class TestCheckCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_server =
            std::make_unique<testsupport::CheckServer>(QStringList{"127.0.0.1", "127.0.0.2"});
        QVERIFY2(m_server->running(), "the suite's web server did not start");
    }
    void cleanupTestCase() { m_server.reset(); }

    void init() { QVERIFY(m_folder.isValid()); }

    // One line a link: result, code, source, link, new address or reason; the summary on
    // standard error; 2 when a link is not alive. A link in two files is asked once.
    void linesAndStatus() {
        m_server->reset();
        const auto& s = *m_server;
        const QString dir = m_folder.path();
        const QString shared = s.http("ok?shared");
        writeBytes(dir + "/alive.url", shortcut(shared));
        writeBytes(dir + "/twice.url", shortcut(shared));
        writeBytes(dir + "/moved.url", shortcut(s.http("moved301")));
        writeBytes(dir + "/dead.desktop",
                   "[Desktop Entry]\nType=Link\nName=x\nURL=" + s.http("gone410").toUtf8() + "\n");
        writeBytes(dir + "/list.ram",
                   "rtsp://r.example/a.rm\r\n" + s.http("found302").toUtf8() + "\r\n");
        const Run run = tarnwick(
            {"--check", "alive.url", "twice.url", "moved.url", "dead.desktop", "list.ram"}, dir);
        QCOMPARE(run.exitCode, 2);
        const QStringList expected{
            "alive\t200\talive.url\t" + shared + "\t-",
            "alive\t200\ttwice.url\t" + shared + "\t-",
            "dead\t410\tdead.desktop\t" + s.http("gone410") + "\tGone",
            "moved\t301\tmoved.url\t" + s.http("moved301") + "\t" + s.http("ok"),
            "not-checked\t-\tlist.ram\trtsp://r.example/a.rm\trtsp: links are not checked",
            "redirected\t302\tlist.ram\t" + s.http("found302") + "\t" + s.http("ok"),
        };
        QCOMPARE(sortedLines(run.out), expected);
        QVERIFY2(run.err.contains("6 links: 2 alive, 1 moved, 1 redirected, 1 dead, "
                                  "0 unreachable, 0 with a certificate problem, 1 not checked"),
                 qPrintable(run.err));
        // Not a terminal: no progress line.
        QVERIFY(!run.err.contains(u'\r'));
        QCOMPARE(m_server->stats().value("seen").toObject().value("HEAD /ok?shared").toInt(), 1);
    }

    // Every checked link alive is 0 (links that are not checked do not count); a source that
    // cannot be read is 1, named on standard error, and the other sources are still checked.
    void exitStatus_data() {
        QTest::addColumn<QStringList>("files"); // name=link
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("lines");
        QTest::newRow("all alive") << QStringList{"a.url=ok", "b.url=ftp://f.example/"} << 0 << 2;
        QTest::newRow("one unreadable")
            << QStringList{"a.url=ok", "missing.url", "c.url=gone404"} << 1 << 2;
        QTest::newRow("nothing readable") << QStringList{"missing.url"} << 1 << 0;
    }
    void exitStatus() {
        QFETCH(QStringList, files);
        QFETCH(int, status);
        QFETCH(int, lines);
        QTemporaryDir dir;
        QStringList names;
        for (const QString& file : files) {
            const QString name = file.section(u'=', 0, 0);
            const QString link = file.section(u'=', 1);
            if (!link.isEmpty())
                writeBytes(dir.filePath(name),
                           shortcut(link.contains(u':') ? link : m_server->http(link)));
            names << name;
        }
        const Run run = tarnwick(QStringList{"--check"} + names, dir.path());
        QCOMPARE(run.exitCode, status);
        QCOMPARE(run.out.count(u'\n'), lines);
        if (status == 1)
            QVERIFY2(run.err.contains("tarnwick: missing.url: "), qPrintable(run.err));
    }

    // A folder is checked with its subfolders, each link under its own file; a bookmark file
    // with each bookmark under its path of folders; what holds no link is named on standard
    // error and changes nothing of the status.
    void collections() {
        const auto& s = *m_server;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("Favorites/Sub"));
        writeBytes(dir.filePath("Favorites/a.url"), shortcut(s.http("ok")));
        writeBytes(dir.filePath("Favorites/Sub/b.url"), shortcut(s.http("ok?b")));
        writeBytes(dir.filePath("Favorites/desktop.ini"), "[.ShellClassInfo]\r\n");
        writeBytes(dir.filePath("bookmarks.html"), bookmarkFile());
        const Run run = tarnwick({"--check", "Favorites", "bookmarks.html"}, dir.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(sortedLines(run.out),
                 (QStringList{
                     "alive\t200\tFavorites/Sub/b.url\t" + s.http("ok?b") + "\t-",
                     "alive\t200\tFavorites/a.url\t" + s.http("ok") + "\t-",
                     "alive\t200\tbookmarks.html > Tools > Same title\t" + s.http("ok") + "\t-",
                     "moved\t301\tbookmarks.html > Tools > Old home\t" + s.http("moved301") + "\t" +
                         s.http("ok"),
                     "not-checked\t-\tbookmarks.html > Script\tjavascript:void(0)\tjavascript: "
                     "links are not checked",
                 }));
        QVERIFY2(run.err.contains("desktop.ini"), qPrintable(run.err));
    }

    // In a bookmark file the moved link's bookmarks get the new address, the file is written
    // again whole, and every other bookmark keeps its address and attributes.
    void updateMovedInBookmarkFile() {
        const auto& s = *m_server;
        QTemporaryDir dir;
        writeBytes(dir.filePath("bookmarks.html"), bookmarkFile());
        const Run run = tarnwick({"--check", "--update-moved", "bookmarks.html"}, dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("bookmarks.html: moved links updated"), qPrintable(run.err));
        const QByteArray after = readBytes(dir.filePath("bookmarks.html"));
        QVERIFY2(!after.contains(s.http("moved301").toUtf8()), after.constData());
        QCOMPARE(after.count("HREF=\"" + s.http("ok").toUtf8() + "\""), 2);
        QVERIFY(after.contains("javascript:void(0)"));
        QVERIFY(after.contains("ICON_URI=\"http://icons.example/i.ico\""));
        QVERIFY(after.contains("<H3"));
        const Run again = tarnwick({"--check", "bookmarks.html"}, dir.path());
        QVERIFY2(!again.out.contains("moved"), qPrintable(again.out));
    }

    void timeout() {
        writeBytes(m_folder.filePath("slow.url"), shortcut(m_server->http("slow")));
        const Run run = tarnwick({"--check", "--timeout", "0.5", "slow.url"}, m_folder.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.out.startsWith("unreachable\t-\tslow.url\t"), qPrintable(run.out));
        QVERIFY2(run.out.contains("timed out after 0.5 s"), qPrintable(run.out));
    }

    // On a terminal standard error shows how far the check has come.
    void progressOnTerminal() {
        if (QStandardPaths::findExecutable("script").isEmpty())
            QSKIP("script(1) is not installed");
        writeBytes(m_folder.filePath("p.url"), shortcut(m_server->http("ok")));
        QProcess process;
        process.setProcessEnvironment(bareEnvironment());
        process.setWorkingDirectory(m_folder.path());
        process.start("script",
                      {"-qec", QStringLiteral(TWK_TARNWICK " --check p.url"), "/dev/null"});
        QVERIFY(process.waitForFinished(30000));
        const QString all = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(all.contains("\r1 of 1 links checked"), qPrintable(all));
    }

    // --update-moved writes the new address of each moved link and nothing else: a shortcut a
    // browser made keeps its other keys, sections, line ends and byte order mark; a desktop
    // entry its other keys; a play list its other streams. Files whose links did not move (a
    // temporary redirect, a dead link) are not touched.
    void updateMoved() {
        const auto& s = *m_server;
        const QString dir = m_folder.path();
        const QByteArray browserMade =
            "\xEF\xBB\xBF[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n"
            "[InternetShortcut]\r\nIDList=\r\nURL=" +
            s.http("moved308").toUtf8() + "\r\nIconFile=" + s.http("favicon.ico").toUtf8() +
            "\r\nIconIndex=1\r\nHotKey=0\r\nModified=20F06BA06D07BD014D\r\n";
        writeBytes(dir + "/browser.url", browserMade);
        const QByteArray desktop = "[Desktop Entry]\nType=Link\nName=Home\nName[de]=Heim\nURL=" +
                                   s.http("moved301").toUtf8() + "\nIcon=text-html\n";
        writeBytes(dir + "/home.desktop", desktop);
        const QByteArray temporary = shortcut(s.http("found302"));
        writeBytes(dir + "/temporary.url", temporary);
        const QByteArray dead = shortcut(s.http("gone404"));
        writeBytes(dir + "/dead.url", dead);

        const Run run = tarnwick({"--check", "--update-moved", "browser.url", "home.desktop",
                                  "temporary.url", "dead.url"},
                                 dir);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("tarnwick: browser.url: moved links updated"),
                 qPrintable(run.err));

        QByteArray expected = browserMade;
        expected.replace("URL=" + s.http("moved308").toUtf8(), "URL=" + s.http("ok").toUtf8());
        QCOMPARE(readBytes(dir + "/browser.url"), expected);
        QByteArray expectedDesktop = desktop;
        expectedDesktop.replace(s.http("moved301").toUtf8(), s.http("ok").toUtf8());
        QCOMPARE(readBytes(dir + "/home.desktop"), expectedDesktop);
        QCOMPARE(readBytes(dir + "/temporary.url"), temporary);
        QCOMPARE(readBytes(dir + "/dead.url"), dead);

        // Checked again, the links are alive and nothing is written.
        const Run again =
            tarnwick({"--check", "--update-moved", "browser.url", "home.desktop"}, dir);
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(readBytes(dir + "/browser.url"), expected);
    }

    // Root passes the permission checks: as nobody, moved links in files that user may read but
    // not write are reported with the system's reason, file by file, and every file stays as it
    // was with nothing left beside it, whether its folder takes new files or not.
    void updateMovedAsNobody() {
        const testsupport::Nobody nobody = testsupport::findNobody();
        if (!nobody.usable)
            QSKIP("needs root, the user nobody and runuser");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto readAndEnter = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                  QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(dir.path(), readAndEnter));
        const QByteArray link = shortcut(m_server->http("moved301"));
        const QByteArray bookmarks = bookmarkFile();
        const QStringList folders{"closed", "open"};
        QStringList arguments{"-u",      "nobody",        "--", QStringLiteral(TWK_TARNWICK),
                              "--check", "--update-moved"};
        for (const QString& folder : folders) {
            QVERIFY(QDir(dir.path()).mkdir(folder));
            QVERIFY(QFile::setPermissions(dir.filePath(folder),
                                          folder == "open" ? readAndEnter | QFile::WriteOther
                                                           : readAndEnter));
            QVERIFY(writeBytes(dir.filePath(folder + "/link.url"), link));
            QVERIFY(writeBytes(dir.filePath(folder + "/bookmarks.html"), bookmarks));
            arguments << folder + "/link.url" << folder + "/bookmarks.html";
        }
        const Run run = runProgram(nobody.runuser, arguments, dir.path());
        QCOMPARE(run.exitCode, 1);
        for (const QString& folder : folders) {
            for (const QString& file : {QString("link.url"), QString("bookmarks.html")}) {
                const QString named = "tarnwick: " + folder + "/" + file + ": ";
                const qsizetype at = run.err.indexOf(named);
                QVERIFY2(at >= 0, qPrintable(run.err));
                QVERIFY2(run.err.mid(at).section(u'\n', 0, 0).contains("Permission denied"),
                         qPrintable(run.err));
            }
            QCOMPARE(readBytes(dir.filePath(folder + "/link.url")), link);
            QCOMPARE(readBytes(dir.filePath(folder + "/bookmarks.html")), bookmarks);
            QCOMPARE(QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                     (QStringList{"bookmarks.html", "link.url"}));
        }
        QVERIFY2(!run.err.contains("moved links updated"), qPrintable(run.err));
    }

private:
    QByteArray bookmarkFile() const {
        return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
               "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
               "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
               "    <DT><H3 ADD_DATE=\"1600000000\">Tools</H3>\n    <DL><p>\n"
               "        <DT><A HREF=\"" +
               m_server->http("moved301").toUtf8() +
               "\" ADD_DATE=\"1600000001\" ICON_URI=\"http://icons.example/i.ico\">Old "
               "home</A>\n"
               "        <DT><A HREF=\"" +
               m_server->http("ok").toUtf8() +
               "\">Same title</A>\n    </DL><p>\n"
               "    <DT><A HREF=\"javascript:void(0)\">Script</A>\n</DL><p>\n";
    }

    std::unique_ptr<testsupport::CheckServer> m_server;
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"

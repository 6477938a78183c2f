// "tarnwick --open-link FILE" as a desktop runs it: read from the command line, run as the real
// program on a real X server (Xvfb) with a stand-in xdg-open first on PATH that writes down what
// it was handed and answers with the exit status it is told, and without a display or on a
// platform nobody sees, where a failure is one line on standard error. Once through the real
// xdg-open, with handlers of the test's own made the defaults in a private data folder.
#include "CommandLine.h"
#include "LinkReader.h"
#include "Nobody.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Action = cmdline::Request::Action;
using testsupport::writeBytes;

Q_DECLARE_METATYPE(Action)

namespace {

struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray err;
    qint64 ms = 0;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    Run result;
    result.finished = process.waitForFinished(30000);
    result.ms = clock.elapsed();
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.err = process.readAllStandardError();
    return result;
}

// The error output without what Qt itself says about the environment.
QByteArray ownLines(const QByteArray& err) {
    QByteArray own;
    for (const QByteArray& line : err.split('\n'))
        if (line.startsWith("tarnwick: "))
            own += line + '\n';
    return own;
}

} // namespace

class OpenLinkCommandTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_record;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The `file:` link the desktop gets for a file of the test's folder.
    QString fileLink(const QString& escaped) const {
        const QString real = QFileInfo(m_dir.path()).canonicalFilePath();
        return "file://" + QString::fromLatin1(QFile::encodeName(real).toPercentEncoding("/")) +
               '/' + escaped;
    }
    QProcessEnvironment environment(const QString& platform, bool display) const;
    QStringList recorded(const QString& record = {}) const;

private slots:
    void initTestCase();
    void init() { QFile::remove(m_record); }

    void parsing_data();
    void parsing();
    void handsOnWithoutAWindow_data();
    void handsOnWithoutAWindow();
    void failuresAreOneLine_data();
    void failuresAreOneLine();
    void handOverResult_data();
    void handOverResult();
    void stillRunningCountsAsTaken();
    void realXdgOpen_data();
    void realXdgOpen();
    void unreadableAsNobody();
};

void OpenLinkCommandTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::setPermissions(
        m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    m_record = path("handed");
    QVERIFY(QDir().mkpath(path("bin")));
    // Writes down its arguments, waits and answers as the environment tells it.
    QVERIFY(writeBytes(path("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"" +
                                                 QFile::encodeName(m_record) +
                                                 "\"\nsleep \"${STANDIN_SLEEP:-0}\"\n"
                                                 "echo done >> \"" +
                                                 QFile::encodeName(m_record) +
                                                 "\"\nexit \"${STANDIN_STATUS:-0}\"\n"));
    QVERIFY(QFile::setPermissions(path("bin/xdg-open"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(writeBytes(path("page.html"), "<p>hi</p>\n"));
    QVERIFY(QFile::link(path("page.html"), path("to page")));
}

QProcessEnvironment OpenLinkCommandTest::environment(const QString& platform, bool display) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", path("bin") + ':' + env.value("PATH"));
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    if (!display) {
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
    }
    if (platform.isEmpty())
        env.remove("QT_QPA_PLATFORM");
    else
        env.insert("QT_QPA_PLATFORM", platform);
    return env;
}

// The arguments the handler was given, one line each, once it has ended ("done").
QStringList OpenLinkCommandTest::recorded(const QString& record) const {
    const QString file = record.isEmpty() ? m_record : record;
    if (!QTest::qWaitFor([file] { return testsupport::readBytes(file).endsWith("done\n"); }, 10000))
        return {testsupport::readBytes(file)};
    QStringList lines = QString::fromUtf8(testsupport::readBytes(file)).split('\n');
    lines.removeAll("done");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void OpenLinkCommandTest::parsing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("output");

    const QString mistake = "tarnwick: %1\nTry 'tarnwick --help' for more information.\n";
    QTest::newRow("--open-link FILE")
        << QStringList{"--open-link", "a b.url"} << Action::OpenLink << "a b.url"
        << "";
    QTest::newRow("--open-link=FILE")
        << QStringList{"--open-link=x.ram"} << Action::OpenLink << "x.ram"
        << "";
    QTest::newRow("no file") << QStringList{"--open-link"} << Action::Error << ""
                             << mistake.arg("Missing value after '--open-link'.");
    QTest::newRow("a file besides")
        << QStringList{"--open-link", "a.url", "b.url"} << Action::Error << ""
        << mistake.arg("--open-link opens one file, and no other file is named with it.");
    QTest::newRow("twice")
        << QStringList{"--open-link", "a.url", "--open-link", "b.url"} << Action::Error << ""
        << mistake.arg("--open-link opens one file, and no other file is named with it.");
    QTest::newRow("help wins") << QStringList{"--open-link", "a.url", "--help"} << Action::Help
                               << ""
                               << "";
    // After "--" every argument is a file, the one --open-link opens too.
    QTest::newRow("a name like options after --")
        << QStringList{"--open-link", "--", "-name.url"} << Action::OpenLink << "-name.url"
        << "";
    QTest::newRow("a name like an option of its own after --")
        << QStringList{"--open-link", "--", "--help"} << Action::OpenLink << "--help"
        << "";
    QTest::newRow("--open-link=FILE, then --")
        << QStringList{"--open-link=-a.url", "--"} << Action::OpenLink << "-a.url"
        << "";
    QTest::newRow("nothing after --") << QStringList{"--open-link", "--"} << Action::Error << ""
                                      << mistake.arg("Missing value after '--open-link'.");
    QTest::newRow("two files after --")
        << QStringList{"--open-link", "--", "-a.url", "b.url"} << Action::Error << ""
        << mistake.arg("--open-link opens one file, and no other file is named with it.");
    QTest::newRow("a file before, one after --")
        << QStringList{"a.url", "--open-link", "--", "b.url"} << Action::Error << ""
        << mistake.arg("--open-link opens one file, and no other file is named with it.");
}

void OpenLinkCommandTest::parsing() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, file);
    QFETCH(QString, output);
    const cmdline::Request request = cmdline::parse(QStringList{"tarnwick"} + arguments, "1.0");
    QCOMPARE(request.action, action);
    QCOMPARE(request.file, file);
    QCOMPARE(request.output, output);
}

void OpenLinkCommandTest::handsOnWithoutAWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("handed"); // as xdg-open gets it: one argument

    // The link exactly as the file holds it.
    QTest::newRow("a shortcut") << "home page.url"
                                << QByteArray("[InternetShortcut]\r\nURL=https://example.org/a "
                                              "b?c=caf%C3%A9&d=100%#\xC3\xBC\r\n")
                                << QString::fromUtf8(
                                       "https://example.org/a b?c=caf%C3%A9&d=100%#ü");
    QTest::newRow("a shortcut to a RealPlayer link")
        << "radio.url"
        << QByteArray("[InternetShortcut]\r\nURL=( RealAudio ) rtsp://r.example/s\r\n")
        << "rtsp://r.example/s";
    // A page on disk goes by its real path, escaped.
    QTest::newRow("a shortcut to a page on disk")
        << "local.url"
        << "[InternetShortcut]\r\nURL=file://" + path("to page").toUtf8() + "\r\n"
        << fileLink("page.html");
    // The player gets the play list itself, not its first line.
    QTest::newRow("a play list") << "my list.ram"
                                 << QByteArray("http://a.example/1.ra\r\nhttp://a.example/2.ra\r\n")
                                 << fileLink("my%20list.ram");
}

void OpenLinkCommandTest::handsOnWithoutAWindow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, handed);
    const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
    if (xvfbRun.isEmpty())
        QSKIP("xvfb-run is not installed");
    QVERIFY(writeBytes(path(name), content));
    const Run r = run(xvfbRun, {"-a", QStringLiteral(TWK_TARNWICK), "--open-link", path(name)},
                      environment({}, false));
    // A window, a message box above all, would keep it from ending.
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(ownLines(r.err), QByteArray());
    QCOMPARE(recorded(), (QStringList{"1", handed}));
}

void OpenLinkCommandTest::failuresAreOneLine_data() {
    QTest::addColumn<QString>("platform"); // "": no display at all
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // not written when empty
    QTest::addColumn<QString>("reason");

    const QByteArray script("[InternetShortcut]\r\nURL=javascript:alert(1)\r\n");
    const QString notScript = "Tarnwick opens only http, https, ftp, rtsp, pnm, mms, telnet, "
                              "gopher and file links, and \"javascript:\" is none of them.";
    QTest::newRow("a script, no display") << ""
                                          << "s.url" << script << notScript;
    QTest::newRow("a script, offscreen") << "offscreen"
                                         << "s.url" << script << notScript;
    QTest::newRow("gother, no display")
        << ""
        << "g.url" << QByteArray("[InternetShortcut]\r\nURL=gother://x.example/\r\n")
        << "Tarnwick opens only http, https, ftp, rtsp, pnm, mms, telnet, gopher and file "
           "links, and \"gother:\" is none of them.";
    QTest::newRow("a link to a link file")
        << ""
        << "l.url"
        << "[InternetShortcut]\r\nURL=" + QUrl::fromLocalFile(path("s.url")).toEncoded() + "\r\n"
        << "The file \"" + path("s.url") +
               "\" is a link file itself; open it in Tarnwick to see "
               "where it leads.";
    QTest::newRow("missing") << ""
                             << "missing.url" << QByteArray() << "WHY";
    QTest::newRow("missing, offscreen") << "offscreen"
                                        << "missing.url" << QByteArray() << "WHY";
    // Nothing wrong with the link: the missing display is the reason.
    QTest::newRow("a good link, no display")
        << ""
        << "good.url" << QByteArray("[InternetShortcut]\r\nURL=http://example.org/\r\n")
        << "NODISPLAY";
    // What a desktop would run, as the reader of the shortcut finds it.
    QTest::newRow("a shortcut to a script")
        << "offscreen"
        << "sh.url"
        << "[InternetShortcut]\r\nURL=file://" + path("script.txt").toUtf8() + "\r\n"
        << "The file \"" + path("script.txt") +
               "\" is of a type the desktop would run or launch (shell script, "
               "application/x-shellscript), and Tarnwick does not start programs.";
    QTest::newRow("a play list one may run") << "offscreen"
                                             << "run.ram" << QByteArray("RUNNABLE")
                                             << "The file \"" + path("run.ram") +
                                                    "\" may be run as a program, and Tarnwick "
                                                    "does not start programs.";
}

void OpenLinkCommandTest::failuresAreOneLine() {
    QFETCH(QString, platform);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QVERIFY(writeBytes(path("script.txt"), "#!/bin/sh\necho hi\n"));
    if (content == "RUNNABLE") {
        QVERIFY(writeBytes(path(name), "http://a.example/1.ra\r\n"));
        QVERIFY(QFile::setPermissions(path(name), QFile::ReadOwner | QFile::ExeOwner));
    } else if (!content.isEmpty()) {
        QVERIFY(writeBytes(path(name), content));
    }
    const Run r = run(QStringLiteral(TWK_TARNWICK), {"--open-link", path(name)},
                      environment(platform.isEmpty() ? "xcb" : platform, false));
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 1);
    if (reason == "NODISPLAY") {
        QCOMPARE(ownLines(r.err), QByteArray("tarnwick: no display could be opened (DISPLAY is "
                                             "not set)\n"));
    } else {
        if (reason == "WHY")
            reason = linkfile::whyNotRead(path(name));
        QCOMPARE(ownLines(r.err), QString("tarnwick: cannot open the link in \"%1\": %2\n")
                                      .arg(path(name), reason)
                                      .toLocal8Bit());
    }
    QVERIFY(!QFile::exists(m_record));
}

// The hand-over's own result: xdg-open's exit status, told as the manual page of xdg-open
// lists them; on a platform nobody sees, one line on standard error.
void OpenLinkCommandTest::handOverResult_data() {
    QTest::addColumn<QString>("status"); // what the stand-in exits with; empty: no xdg-open
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason"); // empty: none

    const QString link = "\"http://example.org/a b\"";
    QTest::newRow("taken") << "0" << 0 << "";
    QTest::newRow("no program for it")
        << "3" << 1 << "The desktop has no program that opens " + link + ".";
    QTest::newRow("the program failed")
        << "4" << 1 << "The program the desktop chose for " + link + " failed.";
    QTest::newRow("another status")
        << "1" << 1 << "xdg-open could not hand " + link + " on (exit status 1).";
    QTest::newRow("no xdg-open") << "" << 1
                                 << "xdg-open, which hands links to the desktop, is not installed "
                                    "(it comes with the package xdg-utils).";
}

void OpenLinkCommandTest::handOverResult() {
    QFETCH(QString, status);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    const QString file = path("good.url");
    QVERIFY(writeBytes(file, "[InternetShortcut]\r\nURL=http://example.org/a b\r\n"));
    QProcessEnvironment env = environment("offscreen", false);
    env.insert("STANDIN_STATUS", status);
    if (status.isEmpty())
        env.insert("PATH", path("nothing"));
    const Run r = run(QStringLiteral(TWK_TARNWICK), {"--open-link", file}, env);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(
        ownLines(r.err),
        reason.isEmpty()
            ? QByteArray()
            : QString("tarnwick: cannot open the link in \"%1\": %2\n").arg(file, reason).toUtf8());
    if (!status.isEmpty())
        QCOMPARE(recorded(), (QStringList{"1", "http://example.org/a b"}));
}

// A hand-over still going after a few seconds counts as taken (xdg-open waits there for a
// handler it started), and goes on after the program has ended.
void OpenLinkCommandTest::stillRunningCountsAsTaken() {
    const QString file = path("slow.url");
    QVERIFY(writeBytes(file, "[InternetShortcut]\r\nURL=http://example.org/slow\r\n"));
    QProcessEnvironment env = environment("offscreen", false);
    env.insert("STANDIN_SLEEP", "6");
    env.insert("STANDIN_STATUS", "3");
    const Run r = run(QStringLiteral(TWK_TARNWICK), {"--open-link", file}, env);
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(ownLines(r.err), QByteArray());
    QVERIFY2(r.ms < 6000, qPrintable(QString::number(r.ms)));
    QVERIFY(!testsupport::readBytes(m_record).contains("done"));
    // Not killed with the program: it ends its own way.
    QCOMPARE(recorded(), (QStringList{"1", "http://example.org/slow"}));
}

// The real xdg-open, in a session of the test's own, with a recording handler as the default
// for web links and pages and a failing one for play lists: what the handler gets is byte for
// byte what was meant. The session is a generic desktop, so that xdg-open asks the defaults of
// mimeapps.list without first probing for a session bus and an X server's properties, and it
// names a display nobody serves, as xdg-open hands files to handlers only where one is named;
// the handlers need none. No X server is started: xvfb-run's own status (5 when its cleanup is
// upset) and its choice of display number among the suites running at once would stand in for
// the program's.
void OpenLinkCommandTest::realXdgOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("received"); // as the handler gets it ("PATH:" a file's real
                                           // path); empty: nothing
    QTest::addColumn<QString>("reason");   // on standard error; empty: none

    QTest::newRow("a web link as written")
        << "web.url"
        << QByteArray("[InternetShortcut]\r\nURL=http://example.com/search?q=caf%C3%A9&d=100% "
                      "x#\xC3\xBC\r\n")
        << QString::fromUtf8("http://example.com/search?q=caf%C3%A9&d=100% x#ü") << "";
    // xdg-open hands a file on by its path, escapes undone.
    QTest::newRow("a page by its real path")
        << "page.url"
        << "[InternetShortcut]\r\nURL=file://" + path("journey/to page é").toUtf8() + "\r\n"
        << QString::fromUtf8("PATH:journey/a page é.html") << "";
    QTest::newRow("a play list whose player fails")
        << "pl.ram" << QByteArray("http://example.org/1.ra\r\n") << ""
        << "The program the desktop chose for \"" + fileLink("pl.ram") + "\" failed.";
}

void OpenLinkCommandTest::realXdgOpen() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, received);
    QFETCH(QString, reason);
    if (QStandardPaths::findExecutable("xdg-open").isEmpty())
        QSKIP("xdg-open is not installed (package xdg-utils)");

    const QString home = path("journey");
    const QString record = path("journey/received");
    QFile::remove(record);
    QVERIFY(QDir().mkpath(home + "/data/applications"));
    QVERIFY(QDir().mkpath(home + "/config"));
    QVERIFY(QDir().mkpath(home + "/system"));
    QVERIFY(writeBytes(home + "/record.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" done > \"" +
                                                QFile::encodeName(record) + "\"\n"));
    QVERIFY(QFile::setPermissions(home + "/record.sh", QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(writeBytes(home + "/data/applications/recorder.desktop",
                       "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                           QFile::encodeName(home) + "/record.sh %u\n"));
    QVERIFY(writeBytes(home + "/data/applications/failing.desktop",
                       "[Desktop Entry]\nType=Application\nName=Failing\nExec=false %f\n"));
    QVERIFY(writeBytes(home + "/config/mimeapps.list", "[Default Applications]\n"
                                                       "x-scheme-handler/http=recorder.desktop\n"
                                                       "text/html=recorder.desktop\n"
                                                       "text/plain=failing.desktop\n"
                                                       "application/ram=failing.desktop\n"));
    QVERIFY(writeBytes(home + "/a page é.html", "<!DOCTYPE html>\n<html><p>hi</p></html>\n"));
    QFile::remove(home + "/to page é");
    QVERIFY(QFile::link(home + "/a page é.html", home + "/to page é"));
    QVERIFY(writeBytes(path(name), content));
    if (received.startsWith("PATH:"))
        received = QFileInfo(path(received.mid(5))).canonicalFilePath();

    QProcessEnvironment env;
    env.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_DIRS", home + "/system");
    env.insert("XDG_RUNTIME_DIR", m_dir.path());
    env.insert("LANG", "C.UTF-8");
    // No browser to fall back on: the handlers above are all there is.
    env.insert("BROWSER", "false");
    env.insert("XDG_CURRENT_DESKTOP", "X-Generic");
    env.insert("WAYLAND_DISPLAY", "nowhere");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const Run r = run(QStringLiteral(TWK_TARNWICK), {"--open-link", path(name)}, env);
    QVERIFY(r.finished);
    QVERIFY2(r.exitCode == (reason.isEmpty() ? 0 : 1),
             qPrintable(QString("exit status %1 after %2 ms: %3")
                            .arg(r.exitCode)
                            .arg(r.ms)
                            .arg(QString::fromLocal8Bit(r.err))));
    QCOMPARE(
        QString::fromUtf8(ownLines(r.err)),
        reason.isEmpty()
            ? QString()
            : QString("tarnwick: cannot open the link in \"%1\": %2\n").arg(path(name), reason));
    if (!received.isEmpty())
        QCOMPARE(recorded(record), (QStringList{"1", received}));
    else
        QVERIFY(!QFile::exists(record));
}

void OpenLinkCommandTest::unreadableAsNobody() {
    const testsupport::Nobody nobody = testsupport::findNobody();
    if (!nobody.usable)
        QSKIP("needs root, the user nobody and runuser");
    const QString file = path("private.url");
    QVERIFY(writeBytes(file, "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    const QString why = testsupport::outputAsNobody(QStringLiteral(TWK_WHYNOTREAD_PROBE), {file});
    QVERIFY2(!why.isEmpty() && !why.startsWith('<'), qPrintable(why));
    const Run r = run(nobody.runuser,
                      {"-u", "nobody", "--", QStringLiteral(TWK_TARNWICK), "--open-link", file},
                      environment("offscreen", false));
    QVERIFY(r.finished);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(
        ownLines(r.err),
        QString("tarnwick: cannot open the link in \"%1\": %2\n").arg(file, why).toLocal8Bit());
}

QTEST_GUILESS_MAIN(OpenLinkCommandTest)
#include "tst_openlinkcommand.moc"

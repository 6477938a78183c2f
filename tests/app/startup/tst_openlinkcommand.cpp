// "tarnwick --open-link FILE" as a desktop runs it: read from the command line, run as the real
// program on a real X server (Xvfb) with a stand-in xdg-open first on PATH that writes down what
// it was handed (Qt's services on X hand links to xdg-open), and without a display or on a
// platform nobody sees, where a failure is one line on standard error.
#include "CommandLine.h"
#include "LinkReader.h"
#include "Nobody.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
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
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run result;
    result.finished = process.waitForFinished(30000);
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
    QProcessEnvironment environment(const QString& platform, bool display) const;
    QStringList recorded() const;

private slots:
    void initTestCase();
    void init() { QFile::remove(m_record); }

    void parsing_data();
    void parsing();
    void handsOnWithoutAWindow_data();
    void handsOnWithoutAWindow();
    void failuresAreOneLine_data();
    void failuresAreOneLine();
    void unreadableAsNobody();
};

void OpenLinkCommandTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(QFile::setPermissions(
        m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    m_record = path("handed");
    QVERIFY(QDir().mkpath(path("bin")));
    QVERIFY(writeBytes(path("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> \"" +
                                                 QFile::encodeName(m_record) + "\"\n"));
    QVERIFY(QFile::setPermissions(path("bin/xdg-open"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(writeBytes(path("page.html"), "<p>hi</p>\n"));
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

// The arguments xdg-open was given, one line each; the stand-in runs detached, so it is waited
// for.
QStringList OpenLinkCommandTest::recorded() const {
    if (!QTest::qWaitFor([this] { return QFile::exists(m_record); }, 10000))
        return {};
    // Let the stand-in finish its one write.
    QTest::qWait(100);
    QStringList lines = QString::fromUtf8(testsupport::readBytes(m_record)).split('\n');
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

    QTest::newRow("a shortcut") << "home page.url"
                                << QByteArray(
                                       "[InternetShortcut]\r\nURL=https://example.org/a b?c\r\n")
                                << "https://example.org/a%20b?c";
    QTest::newRow("a shortcut to a RealPlayer link")
        << "radio.url"
        << QByteArray("[InternetShortcut]\r\nURL=( RealAudio ) rtsp://r.example/s\r\n")
        << "rtsp://r.example/s";
    QTest::newRow("a shortcut to a page on disk")
        << "local.url"
        << "[InternetShortcut]\r\nURL=" + QUrl::fromLocalFile(path("page.html")).toEncoded() +
               "\r\n"
        << QString::fromLatin1(QUrl::fromLocalFile(path("page.html")).toEncoded());
    // The player gets the play list itself, not its first line.
    QTest::newRow("a play list") << "my list.ram"
                                 << QByteArray("http://a.example/1.ra\r\nhttp://a.example/2.ra\r\n")
                                 << QString::fromLatin1(
                                        QUrl::fromLocalFile(path("my list.ram")).toEncoded());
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
    // Qt's offscreen platform has no desktop to hand links to.
    QTest::newRow("a good link, offscreen")
        << "offscreen"
        << "good.url" << QByteArray("[InternetShortcut]\r\nURL=http://example.org/\r\n")
        << "The desktop has no program that opens \"http://example.org/\", or that program could "
           "not be started.";
}

void OpenLinkCommandTest::failuresAreOneLine() {
    QFETCH(QString, platform);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    if (!content.isEmpty())
        QVERIFY(writeBytes(path(name), content));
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

// The library in a host program that has no Qt application object: it makes its own for as
// long as it needs one, says on stderr what it cannot show, and never takes the host down.

#include "NoDisplay.h"
#include "TestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

struct Run {
    int exitCode = -1; // -2: crashed or aborted
    QString out;
    QString err;
};

const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");

} // namespace

class AnyHostTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_registry; // empty hives: the tool is never found

    Run host(const QStringList& extra, const QMap<QString, QString>& set,
             const QStringList& unset = {}, const QString& wrapper = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_REGISTRY_DIR"), m_registry.path());
        // For a build with the address sanitizer: what the system's D-Bus library keeps.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=" TWK_TEST_SOURCE_DIR "/../sanitize/lsan.supp"));
        for (auto it = set.begin(); it != set.end(); ++it)
            env.insert(it.key(), it.value());
        for (const QString& name : unset)
            env.remove(name);
        QProcess p;
        p.setProcessEnvironment(env);
        const QString program = QStringLiteral(TWK_TEST_BIN_DIR "/host_without_app");
        QStringList args = QStringList{builtLibrary()} + extra;
        if (wrapper.isEmpty()) {
            p.start(program, args);
        } else {
            args.prepend(program);
            args = QStringList{QStringLiteral("-a"), QStringLiteral("-s"),
                               QStringLiteral("-screen 0 1024x768x24 -noreset")} +
                   args;
            p.start(wrapper, args);
        }
        if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
                QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

private slots:
    void initTestCase() { QVERIFY(m_registry.isValid()); }

    // Offscreen nobody could answer a box: the message goes to stderr and the call fails, the
    // library's application object is gone after each call, and the host may then make its own.
    void offscreenSaysOnStderrAndLeavesNoApplication() {
        const Run r = host({QStringLiteral("--own-app-after")},
                           {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("StartSysInfo failed\napplication gone\n"
                                       "by name failed: %1 (no message box can be shown in this "
                                       "program)\napplication gone\nown application offscreen 0\n")
                            .arg(unavailable));
        const QString said = QStringLiteral("Tarnwick DLL: %1 (the \"offscreen\" platform shows no "
                                            "windows)")
                                 .arg(unavailable);
        QCOMPARE(r.err.count(said), 2);
    }

    // A display that cannot be opened is no abort (Qt would otherwise end the host in qFatal).
    void noDisplayIsNoAbort() {
        const Run r = host({}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}},
                           {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("StartSysInfo failed\napplication gone\n")),
                 qPrintable(r.out));
        QVERIFY2(
            r.err.contains(
                QStringLiteral("Tarnwick DLL: %1 (no display could be opened)").arg(unavailable)),
            qPrintable(r.err));
    }

    // Without any display the library makes no application at all (Qt would try its platforms
    // and end the host in an abort, or come up on one that shows nothing): both methods that
    // need a window fail, through the method table and by name, and say why on stderr.
    void noDisplayFailsWithTheReason_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("kind");
        for (const char* method : {"StartSysInfo", "Show_Help"})
            for (const NoDisplayCase& c : noDisplayCases)
                QTest::addRow("%s, %s", method, c.name) << method << c.kind;
    }

    void noDisplayFailsWithTheReason() {
        QFETCH(QString, method);
        QFETCH(QString, kind);
        QTemporaryDir runtime;
        const EnvironmentChange change = withoutDisplay(kind, runtime.path());
        const bool help = method == QLatin1String("Show_Help");
        const Run r = host(help ? QStringList{QStringLiteral("--show-help")} : QStringList{},
                           change.set, change.unset);
        QCOMPARE(r.exitCode, 0);
        const QString description =
            help ? QStringLiteral("The help windows cannot be shown in this program: it has no "
                                  "window system on this thread, or no display could be opened")
                 : unavailable + QStringLiteral(" (no message box can be shown in this program)");
        QCOMPARE(r.out, QStringLiteral("%1 failed\napplication gone\nby name failed: %2\n"
                                       "application gone\n")
                            .arg(method, description));
        QCOMPARE(r.err.count(QStringLiteral("(no display could be opened)")), 2);
        QVERIFY2(!r.err.contains(QStringLiteral("qt.qpa")), qPrintable(r.err)); // nothing tried
    }

    // A platform asked for by name is not probed: where Qt cannot start its plugin, the host
    // still lives on and the call fails with the reason.
    void missingPlatformPluginIsNoAbort() {
        const Run r = host({QStringLiteral("--show-help")},
                           {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform")}},
                           {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("Show_Help failed\napplication gone\n")),
                 qPrintable(r.out));
        QVERIFY2(r.err.contains(QStringLiteral("no Qt platform plugin for \"nosuchplatform\" could "
                                               "be started")),
                 qPrintable(r.err));
    }

    // On a real display the box is shown on the library's own application object, answered,
    // and the object is gone again before the call returns; twice in a row, then the host's own.
    void realDisplayShowsTheBox() {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed");
        const Run r = host({QStringLiteral("--answer-boxes"), QStringLiteral("--own-app-after")},
                           {}, {QStringLiteral("QT_QPA_PLATFORM")}, xvfbRun);
        QCOMPARE(r.exitCode, 0);
        const QString box = QStringLiteral("box: Tarnwick DLL: %1\n").arg(unavailable);
        QCOMPARE(r.out,
                 box + QStringLiteral("StartSysInfo ok\napplication gone\n") + box +
                     QStringLiteral("by name ok\napplication gone\nown application xcb 0\n"));
    }

    // The library's own application object speaks the user's language, from the translations
    // beside the library: the host installed none. Each object the library makes again gets
    // them again.
    void ownApplicationSpeaksTheUsersLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("German") << "de_DE.UTF-8"
                                << "Die Systeminformationen sind zurzeit nicht verf\u00fcgbar";
        QTest::newRow("French") << "fr_FR.UTF-8"
                                << "Les informations syst\u00e8me ne sont pas disponibles pour le "
                                   "moment";
    }

    void ownApplicationSpeaksTheUsersLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, message);
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed");
        const Run r = host({QStringLiteral("--answer-boxes")}, {{QStringLiteral("LANG"), language}},
                           {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("LANGUAGE"),
                            QStringLiteral("LC_ALL"), QStringLiteral("LC_MESSAGES")},
                           xvfbRun);
        QCOMPARE(r.exitCode, 0);
        const QString box = QStringLiteral("box: Tarnwick DLL: %1\n").arg(message);
        QCOMPARE(r.out, box + QStringLiteral("StartSysInfo ok\napplication gone\n") + box +
                            QStringLiteral("by name ok\napplication gone\n"));
    }
};

QTEST_GUILESS_MAIN(AnyHostTest)
#include "tst_anyhost.moc"

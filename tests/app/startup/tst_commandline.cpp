// The command line: --help and --version from the built program (also without a display), and a
// file named on it opened after the splash in place of the tip of the day and the startup
// wizard, through the real windows. What the arguments ask for is read in the core's
// tst_commandlineparsing.
#include "AppWindows.h"
#include "CommandLine.h"
#include "MainForm.h"
#include "NoDisplay.h"
#include "Nobody.h"
#include "StartupFile.h"
#include "StoredSettingsKit.h"
#include "TestFiles.h"
#include "WatchedFlow.h"
#include "frmOpening.h"
#include "frmRAList.h"
#include "frmStart.h"
#include "frmTip.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using forms::FormInstance;
using testsupport::AppWindows;
using testsupport::writeBytes;
using Action = cmdline::Request::Action;

Q_DECLARE_METATYPE(Action)

using namespace settingskit;

namespace {

const QString Version = QStringLiteral(TWK_PROJECT_VERSION);

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool finished = false;
};

// Runs the built program in `env`, from `folder` when one is given.
Run runProgram(const QStringList& arguments, const QProcessEnvironment& env,
               const QString& folder = {}) {
    QProcess process;
    process.setProcessEnvironment(env);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(TWK_TARNWICK), arguments);
    Run run;
    run.finished = process.waitForFinished(20000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Runs the built program with no display at all: a program that tried to open a window would
// fail here.
// `platform` "offscreen" lets a case go as far as the application object.
Run runProgram(const QStringList& arguments, const QString& platform = "xcb") {
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", platform);
    return runProgram(arguments, env);
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    QString m_workingFolder;
    int m_wizardOpenings = 0;
    std::unique_ptr<WatchedFlow> m_flow;

    // Starts as main() does with `arguments` after the program's name, and fires the splash's
    // timer.
    MainForm* startWith(const QStringList& arguments);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionFromTheProgram_data();
    void versionFromTheProgram();
    void helpFromTheProgram_data();
    void helpFromTheProgram();
    void mistakesFromTheProgram_data();
    void mistakesFromTheProgram();
    void noDisplayIsOneLine_data();
    void noDisplayIsOneLine();
    void missingPlatformPluginIsNoAbort();
    void terminalSpeaksTheUsersLanguage_data();
    void terminalSpeaksTheUsersLanguage();

    void fileOpensAfterTheSplash_data();
    void fileOpensAfterTheSplash();
    void unreadableFile_data();
    void unreadableFile();
    void unreadableAsAnotherUser();
    void noFileStartsAsEver();
    void optionLikeNamesAfterDoubleDashAreOpened_data();
    void optionLikeNamesAfterDoubleDashAreOpened();
};

void CommandLineTest::initTestCase() {
    QVERIFY(m_app.setUp());
    m_workingFolder = QDir::currentPath();
}

void CommandLineTest::init() {
    QVERIFY(m_app.begin());
    frmTip::setTipsFolder(m_app.files->path());
    QVERIFY(writeBytes(m_app.path("tod.dat"), "A tip.\r\n"));
    m_wizardOpenings = 0;
}

void CommandLineTest::cleanup() {
    m_app.end();
    frmTip::setTipsFolder({});
    QDir::setCurrent(m_workingFolder);
    m_flow.reset();
}

MainForm* CommandLineTest::startWith(const QStringList& arguments) {
    const cmdline::Request request = cmdline::parse(QStringList{"tarnwick"} + arguments, Version);
    if (request.action != Action::Run)
        return nullptr;
    // Count the wizard's openings, and open it as the program does.
    m_flow = std::make_unique<WatchedFlow>(request, [this] { ++m_wizardOpenings; });
    frmStart* splash = m_flow->showSplash();
    if (!QTest::qWaitForWindowExposed(splash))
        return nullptr;
    splash->Timer_Timer();
    AppWindows::settle();
    return MainForm::loaded();
}

// ---------------------------------------------------------------------------------------------
// The built program on a terminal

void CommandLineTest::versionFromTheProgram_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("--version") << "--version";
    QTest::newRow("-v") << "-v";
}

void CommandLineTest::versionFromTheProgram() {
    QFETCH(QString, option);
    const Run run = runProgram({option});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("tarnwick 4.0.0\n"));
    QCOMPARE(QString::fromLatin1(run.out), "tarnwick " + Version + "\n");
    QCOMPARE(run.err, QByteArray());
}

void CommandLineTest::helpFromTheProgram_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("all");
    QTest::newRow("--help") << "--help" << false;
    QTest::newRow("-h") << "-h" << false;
    QTest::newRow("--help-all") << "--help-all" << true;
}

void CommandLineTest::helpFromTheProgram() {
    QFETCH(QString, option);
    QFETCH(bool, all);
    // --help needs no display; --help-all lists the toolkit's options, so it goes as far as the
    // application object (which here needs no display either).
    const Run run = runProgram({option}, all ? "offscreen" : "xcb");
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromLocal8Bit(run.out);
    QVERIFY2(out.startsWith("Usage: ") && out.contains("tarnwick [options] [file]"),
             qPrintable(out));
    for (const char* expected : {"Internet Shortcuts (.url)", "-h, --help", "-v, --version",
                                 "file ", "A link file (.url or .ram)"})
        QVERIFY2(out.contains(QLatin1String(expected)), expected);
    // --help-all adds the toolkit's own options.
    QCOMPARE(out.contains("-platform <platformName"), all);
    QCOMPARE(out.contains("--reverse"), all);
}

void CommandLineTest::mistakesFromTheProgram_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "xcb"
                                    << "Unknown option 'bogus'.";
    QTest::newRow("-?") << QStringList{"-?"} << "xcb"
                        << "Unknown option '?'.";
    QTest::newRow("two files") << QStringList{"a.url", "b.url"} << "xcb"
                               << "one file at a time, not 2.";
    // Read again after the toolkit took its own options out: what remains is still wrong.
    QTest::newRow("toolkit option and a mistake")
        << QStringList{"-platform", "offscreen", "--bogus"} << "offscreen"
        << "Unknown option 'bogus'.";
    QTest::newRow("toolkit option and two files")
        << QStringList{"-reverse", "a.url", "b.url"} << "offscreen"
        << "one file at a time, not 2.";
}

// A mistake is found before any window opens: the message on standard error, failure status.
// (Here without a display: the program must say what is wrong; the toolkit's failure to reach
// a display would be the wrong message.)
void CommandLineTest::mistakesFromTheProgram() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, message);
    const Run run = runProgram(arguments, platform);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.startsWith("tarnwick: " + message + "\n"), qPrintable(err));
    QVERIFY2(err.contains("tarnwick --help"), qPrintable(err));
}

// Without a display the program says so in one line and fails, instead of Qt's abort; with a
// file named too, as a desktop's "Open With" would.
void CommandLineTest::noDisplayIsOneLine_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QStringList>("arguments");
    for (const testsupport::NoDisplayCase& c : testsupport::noDisplayCases) {
        QTest::addRow("%s", c.name) << c.kind << c.cause << QStringList{};
        QTest::addRow("%s, a file named", c.name) << c.kind << c.cause << QStringList{"a.url"};
    }
}

void CommandLineTest::noDisplayIsOneLine() {
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QFETCH(QStringList, arguments);
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    testsupport::withoutDisplay(kind, runtime.path()).applyTo(env);
    const Run run = runProgram(arguments, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromLocal8Bit(run.err);
    QCOMPARE(err.count(u'\n'), 1);
    QVERIFY2(err.startsWith("tarnwick: no display could be opened (") && err.endsWith(")\n"),
             qPrintable(err));
    QVERIFY2(err.contains(cause), qPrintable(err));
}

// A platform asked for by name is not probed; where Qt cannot start its plugin the program
// still ends with the one line (after Qt's own warning), not in Qt's abort.
void CommandLineTest::missingPlatformPluginIsNoAbort() {
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    testsupport::withoutDisplay("unset", runtime.path()).applyTo(env);
    env.insert("QT_QPA_PLATFORM", "nosuchplatform");
    const Run run = runProgram({}, env);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(err.endsWith("\ntarnwick: no display could be opened (no Qt platform plugin could be "
                          "started)\n"),
             qPrintable(err));
}

// What the program says on the terminal is in the language of the locale it starts in, Qt's
// own words of --help too; English where the user puts English first or no translation exists.
void CommandLineTest::terminalSpeaksTheUsersLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language"); // LANGUAGE, the list that comes before LANG
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("onStderr");
    QTest::addColumn<QStringList>("said"); // each appears in what the program wrote

    QTest::newRow("German help") << "de_DE.UTF-8"
                                 << "" << QStringList{"--help"} << 0 << false
                                 << QStringList{
                                        "Optionen:", "--open-link <Datei>",
                                        "Tarnwick schreibt Internet-Verkn\u00fcpfungen von Hand"};
    QTest::newRow("French mistake")
        << "fr_FR.UTF-8"
        << "" << QStringList{"--open-link", "a", "b"} << 1 << true
        << QStringList{"tarnwick: --open-link ouvre un seul fichier, et aucun autre fichier ne "
                       "l'accompagne.\nEssayez \u00ab tarnwick --help \u00bb pour plus "
                       "d'informations.\n"};
    QTest::newRow("German conversion")
        << "de_DE.UTF-8"
        << "" << QStringList{"--convert", "missing.url", "copy.url"} << 1 << true
        << QStringList{": Diese Datei gibt es nicht.\n"};
    QTest::newRow("German without a display")
        << "de_DE.UTF-8"
        << "" << QStringList{} << 1 << true
        << QStringList{"tarnwick: es lie\u00df sich keine Anzeige \u00f6ffnen (DISPLAY ist nicht "
                       "gesetzt)\n"};
    QTest::newRow("English listed first")
        << "de_DE.UTF-8"
        << "en:de" << QStringList{"--open-link", "a", "b"} << 1 << true
        << QStringList{"Try 'tarnwick --help' for more information."};
    QTest::newRow("no translation for it")
        << "it_IT.UTF-8"
        << "" << QStringList{"--help"} << 0 << false
        << QStringList{"Options:", "Tarnwick writes Internet link files by hand"};
}

void CommandLineTest::terminalSpeaksTheUsersLanguage() {
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, onStderr);
    QFETCH(QStringList, said);
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    testsupport::withoutDisplay("unset", runtime.path()).applyTo(env);
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.insert("LANG", lang);
    if (language.isEmpty())
        env.remove("LANGUAGE");
    else
        env.insert("LANGUAGE", language);
    const Run run = runProgram(arguments, env, m_workingFolder);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    const QString text = QString::fromUtf8(onStderr ? run.err : run.out);
    for (const QString& part : said)
        QVERIFY2(text.contains(part), qPrintable(text));
}

// ---------------------------------------------------------------------------------------------
// A file named at start

void CommandLineTest::fileOpensAfterTheSplash_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("rows"); // the play list editor's; empty: not opened
    QTest::addColumn<QString>("showTips"); // the preferences, which have no say here
    QTest::addColumn<QString>("showOpening");

    QTest::newRow("Internet Shortcut, first run")
        << "home.url" << QByteArray("[InternetShortcut]\r\nURL=http://example.org/\r\n") << false
        << "http://example.org/"
        << "Tarnwick - home.url" << QStringList{} << Absent << Absent;
    QTest::newRow("named from the working folder")
        << "my link.url" << QByteArray("[InternetShortcut]\r\nURL=gopher://old.example/\r\n")
        << true << "gopher://old.example/"
        << "Tarnwick - my link.url" << QStringList{} << "0"
        << "1";
    QTest::newRow("one-line .ram") << "song.ram" << QByteArray("rtsp://media.example/song.rm\r\n")
                                   << false << "( RealAudio ) rtsp://media.example/song.rm"
                                   << "Tarnwick" << QStringList{} << "True"
                                   << "True";
    QTest::newRow("play list")
        << "list.ram" << QByteArray("http://a/1.rm\r\nhttp://a/2.rm\r\nhttp://a/3.rm\r\n") << false
        << "( RealAudio ) http://a/1.rm"
        << "Tarnwick" << QStringList{"http://a/1.rm", "http://a/2.rm", "http://a/3.rm", "", "", ""}
        << "0"
        << "0";
    QTest::newRow("desktop link, as an Internet Shortcut")
        << "home.desktop" << QByteArray("[Desktop Entry]\nType=Link\nURL=https://d.example/\n")
        << false << "https://d.example/"
        << "Tarnwick - home.desktop" << QStringList{} << Absent << Absent;
    QTest::newRow("web location")
        << "home.webloc"
        << QByteArray("<plist version=\"1.0\"><dict><key>URL</key><string>https://w.example/"
                      "</string></dict></plist>")
        << false << "https://w.example/"
        << "Tarnwick - home.webloc" << QStringList{} << Absent << Absent;
}

void CommandLineTest::fileOpensAfterTheSplash() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, relative);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);
    QFETCH(QString, showTips);
    QFETCH(QString, showOpening);
    QSettings settings("Tarnwick", "Tarnwick");
    if (showTips != Absent)
        settings.setValue("Options/Show Tips at Startup", showTips);
    if (showOpening != Absent)
        settings.setValue("Options/Show Opening at Startup", showOpening);
    settings.sync();

    const QString path = m_app.path(name);
    QVERIFY(writeBytes(path, bytes));
    if (relative)
        QVERIFY(QDir::setCurrent(m_app.files->path()));
    MainForm* main = startWith({relative ? name : path});
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QVERIFY(!FormInstance<frmStart>::loaded());

    // The user already said what to do: no tip, no wizard, and neither stored anything.
    QVERIFY(!FormInstance<frmTip>::loaded());
    QVERIFY(!FormInstance<frmOpening>::loaded());
    QCOMPARE(m_wizardOpenings, 0);
    QCOMPARE(stored("Show Tips at Startup"), showTips);
    QCOMPARE(stored("Show Opening at Startup"), showOpening);

    QCOMPARE(main->URLtxt->text(), text);
    QCOMPARE(main->OURL(), text);
    QCOMPARE(main->FN(), path); // the full path, also for a name given from the working folder
    QCOMPARE(main->FT(), name);
    QCOMPARE(main->windowTitle(), caption);
    QVERIFY(m_app.seam->asked().isEmpty());

    frmRAList* editor = FormInstance<frmRAList>::loaded();
    QCOMPARE(editor != nullptr, !rows.isEmpty());
    // As File, Open: the editor disables the main window while it is open.
    QCOMPARE(main->isEnabled(), rows.isEmpty());
    if (editor) {
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->windowTitle(),
                 QString("Tarnwick - RealAudio Link ( with Playing List ) Editor - ") + name);
        QStringList shown;
        for (QLineEdit* row : editor->txtRA)
            shown << row->text();
        QCOMPARE(shown, rows);
        m_app.seam->queueAnswer(forms::Answer::No);
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
        AppWindows::settle();
        QVERIFY(main->isEnabled());
    }
}

void CommandLineTest::unreadableFile_data() {
    QTest::addColumn<QString>("name"); // "" names no file at all
    QTest::addColumn<QString>("kind"); // how the file stands on disk
    QTest::addColumn<QString>("why");

    QTest::newRow("missing") << "nothing.url"
                             << "none"
                             << "There is no such file.";
    QTest::newRow("a folder") << "folder.url"
                              << "folder"
                              << "It is a folder, not a file.";
    QTest::newRow("a pipe") << "pipe.ram"
                            << "fifo"
                            << "It is not an ordinary file.";
    QTest::newRow("a device") << "zero.url"
                              << "link to /dev/zero"
                              << "It is not an ordinary file.";
    QTest::newRow("empty .ram") << "empty.ram"
                                << "empty"
                                << "The file is empty.";
    QTest::newRow("shortcut of one line")
        << "short.url"
        << "one line"
        << "It holds no Internet link that Tarnwick can read: an Internet Shortcut has its link "
           "on a line that starts with \"URL=\".";
    QTest::newRow("an empty name") << ""
                                   << "none"
                                   << "No file was named.";
}

void CommandLineTest::unreadableFile() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString path = name.isEmpty() ? QString() : m_app.path(name);
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "link to /dev/zero")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (kind == "empty")
        QVERIFY(writeBytes(path, ""));
    else if (kind == "one line")
        QVERIFY(writeBytes(path, "[InternetShortcut]\r\n"));

    MainForm* main = startWith({path});
    QVERIFY(main);

    // One message, titled "Tarnwick", naming the file and why; then a fresh document.
    QCOMPARE(m_app.seam->asked().size(), 1);
    const forms::MessageRequest message = m_app.seam->asked().first().message;
    QCOMPARE(m_app.seam->asked().first().kind, forms::ScriptedModalSeam::Asked::Message);
    QCOMPARE(message.title, QString("Tarnwick"));
    QCOMPARE(message.buttons, forms::Buttons::OK);
    QCOMPARE(message.text, QString("Tarnwick cannot open the file \"%1\".\n\n%2\n\nTarnwick "
                                   "starts with a new link instead.")
                               .arg(path, why));
    QVERIFY(main->isVisible());
    QVERIFY(main->isEnabled());
    // The document as a plain start leaves it.
    QCOMPARE(main->URLtxt->text(), QString("http://"));
    QVERIFY(main->OURL().isEmpty());
    QVERIFY(main->FN().isEmpty());
    QVERIFY(main->FT().isEmpty());
    QCOMPARE(main->windowTitle(), QString("Tarnwick"));
    QVERIFY(!FormInstance<frmTip>::loaded());
    QVERIFY(!FormInstance<frmOpening>::loaded());
    QVERIFY(!FormInstance<frmRAList>::loaded());
    QCOMPARE(m_wizardOpenings, 0);
    QCOMPARE(stored("Show Tips at Startup"), Absent);
    if (kind == "folder")
        QVERIFY(QFileInfo(path).isDir());
}

// A file the user may not read. Root reads every file, so then the case runs as nobody through
// a small probe program; an empty readable file asked the same way shows the probe works.
void CommandLineTest::unreadableAsAnotherUser() {
    const QString readable = m_app.path("open.url");
    const QString locked = m_app.path("private.url");
    QVERIFY(writeBytes(readable, ""));
    QVERIFY(writeBytes(locked, "[InternetShortcut]\r\nURL=http://secret.example/\r\n"));
    QVERIFY(QFile::setPermissions(locked, {}));
    QVERIFY(QFile::setPermissions(m_app.files->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadOther |
                                                           QFile::ExeOther));
    const QString denied = QStringLiteral("It cannot be read: Permission denied.");
    if (::geteuid() != 0) {
        QCOMPARE(linkfile::whyNotRead(locked), denied);
        QCOMPARE(linkfile::whyNotRead(readable), QString("The file is empty."));
        return;
    }
    const auto asNobody = [](const QString& file) {
        return testsupport::outputAsNobody(QStringLiteral(TWK_WHYNOTREAD_PROBE), {file});
    };
    const QString control = asNobody(readable);
    if (control.startsWith("<probe did not run"))
        QSKIP(qPrintable("cannot run as nobody here: " + control));
    if (control != "The file is empty.")
        QSKIP(qPrintable("nobody cannot reach the build or the fixtures here: " + control));
    QCOMPARE(asNobody(locked), denied);
}

void CommandLineTest::noFileStartsAsEver() {
    MainForm* main = startWith({});
    QVERIFY(main);
    QVERIFY(FormInstance<frmTip>::loaded());
    QVERIFY(!main->isEnabled());
    QVERIFY(m_app.seam->asked().isEmpty());
    QCOMPARE(stored("Show Tips at Startup"), QString("1"));
}

// After "--" a name that looks like one of the toolkit's options is a file name like any other:
// the built program opens the file of that name after the splash, and the toolkit never acts on
// it (it would read evil.qss as the program's style sheet). What the program opens is seen
// through the preloaded tracer of file calls.
void CommandLineTest::optionLikeNamesAfterDoubleDashAreOpened_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("-stylesheet=evil.qss") << "-stylesheet=evil.qss";
    QTest::newRow("-reverse") << "-reverse";
}

void CommandLineTest::optionLikeNamesAfterDoubleDashAreOpened() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    QTemporaryDir config;
    QTemporaryDir runtime;
    const QString linkFile = folder.filePath(name);
    const QString styleSheet = folder.filePath("evil.qss");
    QVERIFY(writeBytes(linkFile, "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    QVERIFY(writeBytes(styleSheet, "* { background: red; color: red; font-size: 40pt; }\n"));
    const QString log = folder.filePath("trace.log");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("LD_PRELOAD", TWK_IOTRACE_LIBRARY);
    env.insert("TWK_IOTRACE_LOG", log);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(TWK_TARNWICK), {"--", name});
    QVERIFY(process.waitForStarted(10000));

    // The file is read once the splash has gone, three seconds after the start.
    const QString opened = "open " + QFileInfo(linkFile).canonicalFilePath();
    const auto calls = [&] { return QString::fromLocal8Bit(testsupport::readBytes(log)); };
    QDeadlineTimer deadline(20000);
    while (!calls().split(u'\n').contains(opened) && !deadline.hasExpired() &&
           process.state() == QProcess::Running)
        QTest::qWait(100);
    process.kill();
    process.waitForFinished();

    const QStringList traced = calls().split(u'\n');
    QVERIFY2(traced.contains(opened), qPrintable(process.readAllStandardError()));
    QVERIFY(!traced.contains("open " + QFileInfo(styleSheet).canonicalFilePath()));
}

QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"

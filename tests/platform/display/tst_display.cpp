// Whether a display can be opened, found out before Qt tries: which platforms the probe hands to
// Qt and why the others cannot come up, from the environment and the toolkit's options as a
// user's session gives them (nothing named, an X display with and without a server, a Wayland
// socket with and without a compositor behind it); and the guard that turns Qt's fatal end into
// one line, in a program started as tarnwick starts.
#include "NoDisplay.h"
#include "display/Display.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The variables the probe reads; each case starts with none of them set.
constexpr const char* SessionVariables[] = {"QT_QPA_PLATFORM",  "DISPLAY",
                                            "WAYLAND_DISPLAY",  "WAYLAND_SOCKET",
                                            "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

// An X server of the suite's own (Xvfb): on the first display of TWK_XVFB_DISPLAYS ("60-69")
// that is free where that is set, else on whichever display is free. No name where none could
// be started.
class OwnXServer {
public:
    // Tries the displays in turn until one Xvfb reports its number. Name and process are set
    // together at the end, so an empty name means that no server is running.
    OwnXServer() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        for (const QString& display : displaysToTry()) {
            auto server = std::make_unique<QProcess>();
            // With no display argument, -displayfd makes Xvfb pick a free number itself.
            QStringList arguments;
            if (!display.isEmpty())
                arguments << display;
            // Xvfb writes the display's number on standard output once it takes connections.
            arguments << QStringLiteral("-displayfd") << QStringLiteral("1")
                      << QStringLiteral("-nolisten") << QStringLiteral("tcp")
                      << QStringLiteral("-noreset") << QStringLiteral("-screen")
                      << QStringLiteral("0") << QStringLiteral("640x480x24");
            server->setProcessChannelMode(QProcess::SeparateChannels);
            server->setStandardErrorFile(QProcess::nullDevice());
            server->start(xvfb, arguments);
            QByteArray number;
            // Each display tried gets its own 15 seconds.
            const QDeadlineTimer deadline(15000);
            // The number may arrive in pieces ("6", then "0\n"), so reading goes on to the line
            // end. An Xvfb that quits, as when its display is taken, ends the wait early.
            while (!number.contains('\n') && server->state() != QProcess::NotRunning &&
                   !deadline.hasExpired()) {
                server->waitForReadyRead(100);
                number += server->readAllStandardOutput();
            }
            if (number.trimmed().isEmpty()) {
                server->kill();
                server->waitForFinished();
                continue;
            }
            // "60\n" becomes ":60", the form DISPLAY takes.
            m_name = ':' + QString::fromLatin1(number.trimmed());
            m_server = std::move(server);
            return;
        }
    }
    // Asks Xvfb to end and gives it 5 seconds to remove its lock and socket; if it is still
    // running then, QProcess kills it when destroyed.
    ~OwnXServer() {
        if (m_server) {
            m_server->terminate();
            m_server->waitForFinished(5000);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const QString& name() const { return m_name; }

private:
    // "60-69" gives ":60" to ":69", and "60" alone gives just ":60". Unset or blank gives one
    // empty entry rather than an empty list, so the caller still makes one attempt. A range that
    // runs backwards gives no displays, hence no server.
    static QStringList displaysToTry() {
        const QString wanted = qEnvironmentVariable("TWK_XVFB_DISPLAYS").trimmed();
        if (wanted.isEmpty())
            return {QString()};
        const int first = wanted.section(u'-', 0, 0).toInt();
        const QString lastText = wanted.section(u'-', 1, 1);
        const int last = lastText.isEmpty() ? first : lastText.toInt();
        QStringList displays;
        for (int n = first; n <= last; ++n)
            displays << QStringLiteral(":%1").arg(n);
        return displays;
    }

    std::unique_ptr<QProcess> m_server;
    QString m_name;
};

// A Unix socket that takes connections, as a compositor's does; closed with the object.
class ListeningSocket {
public:
    // Any failure leaves the descriptor at -1, which isListening() reports. Binding creates the
    // socket's file at the path; the destructor closes the descriptor but leaves that file to the
    // folder's owner.
    explicit ListeningSocket(const QString& path) {
        const QByteArray bytes = QFile::encodeName(path);
        // Zeroed first, so the path copied in below is followed by its terminating zero.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path of exactly the array's size is refused too, as it would leave no room for the
        // zero: with Linux's 108 bytes, 107 is the longest.
        if (static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Nothing here accepts connections. A client's connect succeeds as soon as the kernel has
        // queued it, which is enough to look like a compositor that answers.
        if (m_fd >= 0 &&
            (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
             ::listen(m_fd, 4) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~ListeningSocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool isListening() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace

// The socket, the X server and the saved variables are set up once and shared by all tests, while
// the environment is emptied before each row. The choice is tested in this process; the guard
// needs a child process, since it ends the program it works in.
class DisplayTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_runtime; // the session's XDG_RUNTIME_DIR, where a Wayland socket would be
    // Declared after the folder that holds its socket, so it is destroyed, and closed, before the
    // folder is removed.
    std::unique_ptr<ListeningSocket> m_compositor;
    std::unique_ptr<OwnXServer> m_xServer;
    QString m_noServer;
    // Null means the variable was unset, which differs from set but empty when it is put back.
    QMap<QByteArray, std::optional<QByteArray>> m_saved;

    // The placeholders of the data rows, filled in: {runtime}, {compositor} (the name of a
    // listening socket in it), {server} (an X display with a server) and {noserver} (one without).
    QString filled(QString text) const {
        // Works on its own copy of the text; "{runtime}/{compositor}" becomes the full path of the
        // listening socket. Without Xvfb, {server} becomes empty, so a row using it must set
        // needsServer.
        return text.replace(QLatin1String("{runtime}"), m_runtime.path())
            .replace(QLatin1String("{compositor}"), QLatin1String("wayland-up"))
            .replace(QLatin1String("{server}"), m_xServer->name())
            .replace(QLatin1String("{noserver}"), m_noServer);
    }
    QStringList filled(const QStringList& texts) const {
        QStringList out;
        for (const QString& text : texts)
            out << filled(text);
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_runtime.isValid());
        m_compositor =
            std::make_unique<ListeningSocket>(m_runtime.filePath(QStringLiteral("wayland-up")));
        QVERIFY(m_compositor->isListening());
        m_xServer = std::make_unique<OwnXServer>();
        // Asked for once Xvfb is up: a name picked earlier could turn into that server's own
        // display.
        m_noServer = testsupport::displayWithoutServer();
        // Saved here because initTestCase runs before the first init(), which clears them.
        for (const char* name : SessionVariables)
            m_saved.insert(name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt);
    }
    // Runs before each data row, not just each test function, so what one row puts in the
    // environment can't reach the next.
    void init() {
        for (const char* name : SessionVariables)
            qunsetenv(name);
    }
    void cleanupTestCase() {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        m_xServer.reset();
    }

    void choosesThePlatformsThatComeUp_data();
    void choosesThePlatformsThatComeUp();
    void messageSaysWhyInOneLine();
    void platformsThatShowNothing();
    void applicationArgumentsEndWithThePlatforms();
    void guardEndsAProgramWithOneLine_data();
    void guardEndsAProgramWithOneLine();
};

void DisplayTest::choosesThePlatformsThatComeUp_data() {
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE, with the placeholders
    QTest::addColumn<QStringList>("arguments");   // the toolkit's, the program's name first
    QTest::addColumn<QByteArray>("platforms");
    // The reasons of the platforms that failed, joined by "; ". They are expected even when
    // another platform came up.
    QTest::addColumn<QString>("why");
    QTest::addColumn<bool>("needsServer");

    const QStringList none;
    const QStringList program{QStringLiteral("tarnwick")};
    // Given when no candidate failed, so it goes with full success as well as with an empty list.
    const QString noReason = QStringLiteral("no platform is named");
    const QString noX = QStringLiteral("DISPLAY is not set");

    // X is tried even when nothing asks for it; Wayland is not, so it adds no reason.
    QTest::newRow("nothing named") << none << program << QByteArray() << noX << false;
    QTest::newRow("DISPLAY naming no server")
        << QStringList{"DISPLAY={noserver}"} << program << QByteArray()
        << "the X display \"{noserver}\" cannot be reached" << false;
    QTest::newRow("DISPLAY naming a server")
        << QStringList{"DISPLAY={server}"} << program << QByteArray("xcb") << noReason << true;
    // The working server in DISPLAY must not be fallen back on. Without a real server there, the
    // row could not show which of the two was used.
    QTest::newRow("-display before DISPLAY")
        << QStringList{"DISPLAY={server}"} << QStringList{"tarnwick", "-display", "{noserver}"}
        << QByteArray() << "the X display \"{noserver}\" cannot be reached" << true;
    QTest::newRow("--display naming a server, DISPLAY unset")
        << none << QStringList{"tarnwick", "--display", "{server}"} << QByteArray("xcb") << noReason
        << true;

    // A plain name is looked up in XDG_RUNTIME_DIR. Both platforms fail here, and Wayland's reason
    // comes first.
    QTest::newRow("WAYLAND_DISPLAY naming no compositor")
        << QStringList{"WAYLAND_DISPLAY=nowhere", "XDG_RUNTIME_DIR={runtime}"} << program
        << QByteArray() << "no Wayland compositor answers at \"{runtime}/nowhere\"; " + noX
        << false;
    QTest::newRow("a compositor, no X")
        << QStringList{"WAYLAND_DISPLAY={compositor}", "XDG_RUNTIME_DIR={runtime}"} << program
        << QByteArray("wayland") << noX << false;
    // The order matters: Qt tries a list's platforms from left to right.
    QTest::newRow("a compositor and an X server")
        << QStringList{"WAYLAND_DISPLAY={compositor}", "XDG_RUNTIME_DIR={runtime}",
                       "DISPLAY={server}"}
        << program << QByteArray("wayland;xcb") << noReason << true;
    // The session type alone makes Wayland a candidate, under the default name wayland-0.
    QTest::newRow("a Wayland session, the default socket missing")
        << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR={runtime}"} << program
        << QByteArray() << "no Wayland compositor answers at \"{runtime}/wayland-0\"; " + noX
        << false;
    QTest::newRow("WAYLAND_DISPLAY without XDG_RUNTIME_DIR")
        << QStringList{"WAYLAND_DISPLAY=nowhere"} << program << QByteArray()
        << "XDG_RUNTIME_DIR is not set, where the Wayland display \"nowhere\" would be; " + noX
        << false;
    // An absolute path stands by itself, so XDG_RUNTIME_DIR stays unset in this row.
    QTest::newRow("WAYLAND_DISPLAY as a whole path")
        << QStringList{"WAYLAND_DISPLAY={runtime}/{compositor}"} << program << QByteArray("wayland")
        << noX << false;
    // 201 bytes, well over the 108 a Unix socket address holds on Linux.
    const QString longPath = QLatin1Char('/') + QString(200, u'w');
    QTest::newRow("a socket path too long")
        << QStringList{"WAYLAND_DISPLAY=" + longPath} << program << QByteArray()
        << "the Wayland socket path \"" + longPath + "\" is too long; " + noX << false;
    // The row sets up no descriptor 3, and Wayland is expected all the same: the variable's
    // presence decides.
    QTest::newRow("a connection handed down in WAYLAND_SOCKET")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_SOCKET=3"} << program
        << QByteArray("wayland") << noX << false;

    QTest::newRow("QT_QPA_PLATFORM naming offscreen")
        << QStringList{"QT_QPA_PLATFORM=offscreen"} << program << QByteArray("offscreen")
        << noReason << false;
    // xcb fails for want of DISPLAY, the blank entry is dropped without a reason, and vnc is
    // passed on with its options intact.
    QTest::newRow("QT_QPA_PLATFORM's list, its first down")
        << QStringList{"QT_QPA_PLATFORM=xcb; ;vnc:size=800x600"} << program
        << QByteArray("vnc:size=800x600") << noX << false;
    // Names match in any case, so both entries fail alike and the shared reason appears once.
    QTest::newRow("one reason said once")
        << QStringList{"QT_QPA_PLATFORM=xcb;XCB"} << program << QByteArray() << noX << false;
    // A list with no names in it does not lead to the default candidates: that would give the
    // reason about DISPLAY.
    QTest::newRow("QT_QPA_PLATFORM naming nothing")
        << QStringList{"QT_QPA_PLATFORM=;"} << program << QByteArray() << noReason << false;
    QTest::newRow("-platform before QT_QPA_PLATFORM")
        << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList{"tarnwick", "-platform", "minimal"}
        << QByteArray("minimal") << noReason << false;
    QTest::newRow("--platform too") << none << QStringList{"tarnwick", "--platform", "minimal"}
                                    << QByteArray("minimal") << noReason << false;
    // The argument is ignored and the defaults are tried, giving the same result as the first row.
    QTest::newRow("-platform=VALUE is no option of Qt's")
        << none << QStringList{"tarnwick", "-platform=minimal"} << QByteArray() << noX << false;
    QTest::newRow("-platform without its value")
        << none << QStringList{"tarnwick", "-platform"} << QByteArray() << noX << false;
}

void DisplayTest::choosesThePlatformsThatComeUp() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platforms);
    QFETCH(QString, why);
    QFETCH(bool, needsServer);
    // Skips only the rows that need a real server; the rest still run where Xvfb is missing.
    if (needsServer && m_xServer->name().isEmpty())
        QSKIP("no X server of the suite's own could be started (Xvfb)");
    // The value is everything after the first '=', so "QT_QPA_PLATFORM=xcb; ;vnc:size=800x600"
    // keeps its "=800x600".
    for (const QString& entry : filled(environment))
        qputenv(entry.section(u'=', 0, 0).toLatin1().constData(),
                QFile::encodeName(entry.section(u'=', 1)));

    const display::Choice choice = display::choose(filled(arguments));
    QCOMPARE(choice.platforms, platforms);
    QCOMPARE(choice.found(), !platforms.isEmpty());
    QCOMPARE(choice.why(), filled(why));
    // The X connection the probe made is held exactly when X came up.
    QCOMPARE(bool(choice.probeConnection), platforms.split(';').contains("xcb"));
}

void DisplayTest::messageSaysWhyInOneLine() {
    qputenv("DISPLAY", m_noServer.toLatin1());
    qputenv("WAYLAND_DISPLAY", "nowhere");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    // Without arguments the environment alone decides, and both candidates it names are down.
    const display::Choice choice = display::choose();
    QVERIFY(!choice.found());
    QCOMPARE(display::noDisplayMessage(choice),
             QStringLiteral("no display could be opened (no Wayland compositor answers at "
                            "\"%1/nowhere\"; the X display \"%2\" cannot be reached)")
                 .arg(m_runtime.path(), m_noServer));
}

void DisplayTest::platformsThatShowNothing() {
    QVERIFY(display::showsNothing(u"offscreen"));
    QVERIFY(display::showsNothing(u"minimal"));
    // The empty name counts as a platform that shows something.
    for (const char16_t* shows : {u"xcb", u"wayland", u"vnc", u""})
        QVERIFY2(!display::showsNothing(shows), qPrintable(QString::fromUtf16(shows)));
}

// The two given arguments are followed by "-platform" and the list, which makes four. The null
// after them is not counted but must be there, as in main's own argv.
void DisplayTest::applicationArgumentsEndWithThePlatforms() {
    display::ApplicationArguments arguments({"tarnwick", "--reverse"}, "wayland;xcb");
    QCOMPARE(arguments.argc(), 4);
    QCOMPARE(QByteArray(arguments.argv()[0]), QByteArray("tarnwick"));
    QCOMPARE(QByteArray(arguments.argv()[1]), QByteArray("--reverse"));
    QCOMPARE(QByteArray(arguments.argv()[2]), QByteArray("-platform"));
    QCOMPARE(QByteArray(arguments.argv()[3]), QByteArray("wayland;xcb"));
    QCOMPARE(arguments.argv()[4], nullptr);
}

void DisplayTest::guardEndsAProgramWithOneLine_data() {
    QTest::addColumn<QString>("platforms");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("a platform that comes up") << "offscreen" << 0 << QByteArray("up\n");
    // The name passes straight to Qt, which finds no such plugin. "up" is never printed, as the
    // program ends while the application is being made.
    QTest::newRow("a platform with no plugin") << "nosuchplatform" << 1 << QByteArray();
}

void DisplayTest::guardEndsAProgramWithOneLine() {
    QFETCH(QString, platforms);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QProcess probe;
    probe.start(QStringLiteral(TWK_DISPLAY_PROBE), {platforms});
    QVERIFY(probe.waitForFinished(30000));
    // Qt's own fatal end is an abort, which QProcess reports as CrashExit; this tells it from the
    // guard's orderly exit with 1.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), exitCode);
    QCOMPARE(probe.readAllStandardOutput(), out);
    const QByteArray err = probe.readAllStandardError();
    const QByteArray line =
        "display_probe: no display could be opened (no Qt platform plugin could be started)\n";
    // A start that works may still write warnings of Qt's, so just the guard's line is ruled out.
    if (exitCode == 0) {
        QVERIFY2(!err.contains(line), err.constData());
    } else {
        // Its one line last, in place of Qt's abort and its fatal message.
        QVERIFY2(err.endsWith(line), err.constData());
        QVERIFY2(!err.contains("This application failed to start"), err.constData());
    }
}

// Guiless, because a QGuiApplication here would itself need a platform before any test could run.
QTEST_GUILESS_MAIN(DisplayTest)
#include "tst_display.moc"

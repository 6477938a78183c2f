#include "Display.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace display {
namespace {

struct Probe {
    bool up = false;
    Reason why;                  // when not up
    std::shared_ptr<void> holds; // the connection made, when it is kept
};

Probe answered(std::shared_ptr<void> holds = {}) {
    return {true, {}, std::move(holds)};
}

Probe failed(const char* text, const QString& detail = {}) {
    return {false, {text, detail}, {}};
}

// The value of Qt's option `-name VALUE` (also `--name VALUE`), the last one given, as Qt reads
// it: the value is the next argument, never "-name=VALUE".
QByteArray toolkitOption(const QStringList& arguments, QLatin1String name) {
    QByteArray value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        QStringView argument = arguments.at(i);
        if (argument.startsWith(u"--"))
            argument = argument.sliced(1);
        if (argument.startsWith(u'-') && argument.sliced(1) == name)
            value = arguments.at(++i).toLocal8Bit();
    }
    return value;
}

// The platforms Qt tries, in order, each with its own arguments ("xcb", "vnc:size=800x600").
QByteArrayList wantedPlatforms(const QStringList& arguments) {
    QByteArray wanted = toolkitOption(arguments, QLatin1String("platform"));
    if (wanted.isEmpty())
        wanted = qgetenv("QT_QPA_PLATFORM");
    if (wanted.isEmpty()) {
        QByteArrayList session;
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
            qgetenv("XDG_SESSION_TYPE") == "wayland")
            session << "wayland";
        session << "xcb";
        return session;
    }
    QByteArrayList platforms;
    for (const QByteArray& entry : wanted.split(';'))
        if (!entry.trimmed().isEmpty())
            platforms << entry.trimmed();
    return platforms;
}

QByteArray pluginName(const QByteArray& entry) {
    return entry.split(':').first().trimmed().toLower();
}

// An X connection made as Qt's xcb platform makes its own: the server must be there and must let
// us in. It is kept open for the caller (see Choice::probeConnection).
Probe probeX(const QByteArray& displayOption) {
    const QByteArray name = displayOption.isEmpty() ? qgetenv("DISPLAY") : displayOption;
    if (name.isEmpty())
        return failed(QT_TRANSLATE_NOOP("Display", "DISPLAY is not set"));
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(connection) == 0)
        return answered(std::shared_ptr<void>(
            connection, [](void* c) { xcb_disconnect(static_cast<xcb_connection_t*>(c)); }));
    xcb_disconnect(connection);
    return failed(QT_TRANSLATE_NOOP("Display", "the X display \"%1\" cannot be reached"),
                  QString::fromLocal8Bit(name));
}

// A Wayland client's connection is its socket; the compositor takes it or nobody is there.
Probe probeWayland() {
    // A connection made for us by whoever started us; trying it would use it up.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return answered();
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0"; // the Wayland client library's own default
    QByteArray path = name;
    if (!name.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return failed(QT_TRANSLATE_NOOP("Display",
                                            "XDG_RUNTIME_DIR is not set, where the Wayland display "
                                            "\"%1\" would be"),
                          QString::fromLocal8Bit(name));
        path = runtime + '/' + name;
    }
    const QString shown = QString::fromLocal8Bit(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return failed(QT_TRANSLATE_NOOP("Display", "the Wayland socket path \"%1\" is too long"),
                      shown);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return failed(nullptr, QString::fromLocal8Bit(std::strerror(errno)));
    int rc = 0;
    do {
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    ::close(fd);
    if (rc == 0)
        return answered();
    return failed(QT_TRANSLATE_NOOP("Display", "no Wayland compositor answers at \"%1\""), shown);
}

Probe probe(const QByteArray& entry, const QByteArray& displayOption) {
    const QByteArray name = pluginName(entry);
    if (name == "xcb")
        return probeX(displayOption);
    if (name.startsWith("wayland"))
        return probeWayland();
    return answered(); // asked for by name: whoever named it knows what it is
}

QByteArray guardPrefix;
QtMessageHandler previousHandler = nullptr;

// Qt's fatal message when none of the platforms it tried could be started.
bool isPlatformFailure(const QString& message) {
    return message.contains(QLatin1String("Qt platform plugin")) ||
           message.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && isPlatformFailure(message)) {
        const QByteArray line =
            guardPrefix + "no display could be opened (no Qt platform plugin could be started)\n";
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
        std::fflush(stderr);
        // Inside QApplication's constructor: nothing half made may run its
        // clean-up.
        ::_exit(1);
    }
    previousHandler(type, context, message);
}

} // namespace

Choice choose(const QStringList& toolkitArguments) {
    const QByteArray displayOption = toolkitOption(toolkitArguments, QLatin1String("display"));
    Choice choice;
    QByteArrayList up;
    for (const QByteArray& entry : wantedPlatforms(toolkitArguments)) {
        Probe p = probe(entry, displayOption);
        if (!p.up) {
            if (!choice.reasons.contains(p.why))
                choice.reasons << p.why;
            continue;
        }
        up << entry;
        if (!choice.probeConnection)
            choice.probeConnection = std::move(p.holds);
    }
    choice.platforms = up.join(';');
    return choice;
}

QString Reason::translated() const {
    if (!text)
        return detail;
    const QString shown = QCoreApplication::translate("Display", text);
    return shown.contains(QLatin1String("%1")) ? shown.arg(detail) : shown;
}

bool Reason::operator==(const Reason& other) const {
    return qstrcmp(text, other.text) == 0 && detail == other.detail;
}

QString Choice::why() const {
    if (reasons.isEmpty())
        return QCoreApplication::translate("Display", "no platform is named");
    QStringList shown;
    for (const Reason& reason : reasons)
        shown << reason.translated();
    return shown.join(QStringLiteral("; "));
}

QString noDisplayMessage(const Choice& choice) {
    return QCoreApplication::translate("Display", "no display could be opened (%1)")
        .arg(choice.why());
}

bool showsNothing(QStringView platformName) {
    return platformName == u"offscreen" || platformName == u"minimal";
}

ApplicationArguments::ApplicationArguments(const QByteArrayList& leading,
                                           const QByteArray& platforms)
    : m_strings(leading) {
    m_strings << QByteArrayLiteral("-platform") << platforms;
    for (QByteArray& s : m_strings)
        m_argv.push_back(s.data());
    m_argc = static_cast<int>(m_argv.size());
    m_argv.push_back(nullptr);
}

FatalPlatformGuard::FatalPlatformGuard(const QByteArray& prefix) {
    guardPrefix = prefix;
    previousHandler = qInstallMessageHandler(onMessage);
}

FatalPlatformGuard::~FatalPlatformGuard() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace display

#include "GuiHost.h"

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace twk::gui {
namespace {

// The application object the library made; null while the host has its own, or none.
QApplication* ownApplication = nullptr;

// Tried after every other platform: it always comes up, so Qt never reaches its qFatal for a
// display that cannot be opened, and seeing it in use tells us that none could be.
constexpr char lastResortPlatform[] = "minimal";

// The platform list the host's environment asks for, as Qt itself would choose it.
QByteArray wantedPlatforms() {
    QByteArray wanted = qgetenv("QT_QPA_PLATFORM");
    if (wanted.isEmpty())
        wanted = qgetenv("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
    return wanted + ';' + lastResortPlatform;
}

bool requested(const QByteArray& platforms, const QString& name) {
    for (const QByteArray& entry : platforms.split(';')) {
        const QByteArray entryName = entry.split(':').first().trimmed().toLower();
        if (!entryName.isEmpty() && QString::fromLatin1(entryName) == name)
            return true;
    }
    return false;
}

// Platforms that draw nowhere a person could see: a window there would wait for an answer
// nobody can give.
bool seenByNobody(const QString& platform) {
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

bool onMainThread() {
    return ::gettid() == ::getpid();
}

// QApplication keeps references to argc and argv for its whole life, and may take the
// options it understands out of them: they live here and are set afresh for each object.
struct ApplicationArguments {
    int argc = 0;
    QByteArray program = "TWK_DLL";
    QByteArray platformOption = "-platform";
    QByteArray platforms;
    char* argv[4] = {};

    void set(const QByteArray& wanted) {
        platforms = wanted;
        argv[0] = program.data();
        argv[1] = platformOption.data();
        argv[2] = platforms.data();
        argv[3] = nullptr;
        argc = 3;
    }
};
ApplicationArguments arguments;

void deleteOwnApplication() {
    // Windows must go before the application object they belong to.
    // Deleting one may delete others (its child windows): hold them by guarded pointers.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    delete ownApplication;
    ownApplication = nullptr;
}

} // namespace

ApplicationScope::ApplicationScope() {
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing) {
        if (!qobject_cast<QApplication*>(existing))
            m_reason = QStringLiteral("the program has no widget application");
        else if (existing->thread() != QThread::currentThread())
            m_reason = QStringLiteral("called outside the program's window thread");
        else
            m_allowed = true;
        return;
    }
    if (!onMainThread()) {
        m_reason = QStringLiteral("called outside the program's main thread");
        return;
    }

    arguments.set(wantedPlatforms());
    ownApplication = new QApplication(arguments.argc, arguments.argv);
    const QString platform = QGuiApplication::platformName();
    if (seenByNobody(platform)) {
        m_reason =
            requested(arguments.platforms.left(arguments.platforms.lastIndexOf(';')), platform)
                ? QStringLiteral("the \"%1\" platform shows no windows").arg(platform)
                : QStringLiteral("no display could be opened");
        deleteOwnApplication();
        return;
    }
    m_allowed = true;
    m_outermostOwner = true;
}

ApplicationScope::~ApplicationScope() {
    if (!m_outermostOwner || !ownApplication)
        return;
    // A host without Qt runs no event loop: the library's windows run here until the user has
    // closed the last of them.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); })) {
        QApplication::setQuitOnLastWindowClosed(true);
        QApplication::exec();
    }
    deleteOwnApplication();
}

void reportOnStderr(const QString& title, const QString& text, const QString& reason) {
    const QByteArray line = (title + QStringLiteral(": ") + text + QStringLiteral(" (") + reason +
                             QStringLiteral(")\n"))
                                .toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace twk::gui

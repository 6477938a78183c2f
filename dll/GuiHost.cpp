#include "GuiHost.h"

#include "Server.h"
#include "display/Display.h"
#include "forms/Translations.h"

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace twk::gui {
namespace {

// The application object the library made; null while the host has its own, or none.
QApplication* ownApplication = nullptr;

// Behind the probed platforms only as a guard: a plugin the probe cannot judge (missing or
// broken) would otherwise end the host in qFatal. It always comes up, shows nothing, and seeing it
// in use when nobody asked for it means the wanted platforms failed: no window is shown then.
constexpr char lastResortPlatform[] = "minimal";

bool requested(const QByteArray& platforms, const QString& name) {
    for (const QByteArray& entry : platforms.split(';')) {
        const QByteArray entryName = entry.split(':').first().trimmed().toLower();
        if (!entryName.isEmpty() && QString::fromLatin1(entryName) == name)
            return true;
    }
    return false;
}

bool onMainThread() {
    return ::gettid() == ::getpid();
}

// QApplication keeps references to argc and argv for its whole life: they live here, made
// afresh for each application object.
std::unique_ptr<display::ApplicationArguments> arguments;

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
    arguments.reset();
}

// The library's texts in the user's language, from the translations beside the library: the
// program that loaded it installed them already where it is Tarnwick, and an application
// object the library made itself starts without them.
void installLibraryTranslations() {
    const QString library = twk::server::libraryPath();
    if (!library.isEmpty())
        forms::installTranslations(forms::translationsFolder(QFileInfo(library).absolutePath()));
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
        if (m_allowed)
            installLibraryTranslations();
        return;
    }
    if (!onMainThread()) {
        m_reason = QStringLiteral("called outside the program's main thread");
        return;
    }

    // Qt would end the host in qFatal for a display that cannot be opened: it is probed first,
    // and no application is made without one.
    const display::Choice screen = display::choose();
    if (!screen.found()) {
        m_reason = QStringLiteral("no display could be opened");
        return;
    }
    arguments = std::make_unique<display::ApplicationArguments>(
        QByteArrayList{QByteArrayLiteral("TWK_DLL")}, screen.platforms + ';' + lastResortPlatform);
    ownApplication = new QApplication(arguments->argc(), arguments->argv());
    const QString platform = QGuiApplication::platformName();
    if (display::showsNothing(platform)) {
        m_reason = requested(screen.platforms, platform)
                       ? QStringLiteral("the \"%1\" platform shows no windows").arg(platform)
                       : QStringLiteral("no display could be opened: no Qt platform plugin for "
                                        "\"%1\" could be started")
                             .arg(QString::fromLocal8Bit(screen.platforms));
        deleteOwnApplication();
        return;
    }
    m_allowed = true;
    m_outermostOwner = true;
    installLibraryTranslations();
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

// Whether a display can be opened, found out before the toolkit tries.
//
// When none of the platforms Qt tries comes up (no X server at DISPLAY, no compositor at
// WAYLAND_DISPLAY), QGuiApplication ends the whole process in qFatal, an abort. A program should
// say in one line that there is no display instead, and a library must not take its host down
// at all. So the platforms Qt would try are probed first, as Qt's own platforms connect:
//
// - "xcb": an X connection to the display named by -display or DISPLAY, with the X library Qt
//   uses, authentication included; it is held until the application has made its own.
// - "wayland" (and its variants): the compositor's socket, WAYLAND_DISPLAY ("wayland-0" when
//   unset) in XDG_RUNTIME_DIR, or the connection handed down in WAYLAND_SOCKET.
// - Every other platform (offscreen, minimal, vnc, eglfs, ...) is never one Qt tries on its own:
//   whoever names it asked for it, and gets it unprobed.
//
// The platforms that came up are then handed to Qt as its -platform list, in their order, so
// that Qt tries exactly those.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

namespace display {

// Why a platform cannot come up. The displays are looked for before any application object
// exists, so before the user's language is installed: the reason keeps its English source text
// (of the "Display" translation context) and is translated when it is shown.
struct Reason {
    const char* text = nullptr; // source text with at most one %1; null: `detail` alone says it
    QString detail;             // what %1 names, or the whole reason when `text` is null

    QString translated() const;
    bool operator==(const Reason& other) const;
};

struct Choice {
    // For QGuiApplication's -platform: the platforms wanted that can come up, in order, separated
    // by ';'. Empty when none can.
    QByteArray platforms;
    // When none can: why not, one reason for each platform tried, no reason twice.
    QList<Reason> reasons;
    // The X connection the probe made, held until the toolkit has made its own: an X server
    // left without clients even for a moment resets itself (slowly, and whatever it held is
    // gone) before the toolkit connects. Drop it once the application object is made.
    std::shared_ptr<void> probeConnection;

    bool found() const { return !platforms.isEmpty(); }
    // The reasons in the running application's language: "DISPLAY is not set; ...".
    QString why() const;
};

// Probes the platforms Qt would try for a QGuiApplication given `toolkitArguments` (the program's
// name first; only -platform and -display count here). Without those it goes by QT_QPA_PLATFORM,
// else by the session: Wayland first where WAYLAND_DISPLAY is set or XDG_SESSION_TYPE says
// "wayland", then X.
Choice choose(const QStringList& toolkitArguments = {});

// "no display could be opened (WHY)", for a program's message on stderr.
QString noDisplayMessage(const Choice& choice);

// Platforms that draw nowhere a person could see: a window there would wait for an answer
// nobody can give.
bool showsNothing(QStringView platformName);

// The arguments to make a QApplication with: `leading` (the program's name first), then
// "-platform" and `platforms`. QApplication keeps references to argc and argv for its whole life
// and takes out the options it reads: the object must outlive the application.
class ApplicationArguments {
public:
    ApplicationArguments(const QByteArrayList& leading, const QByteArray& platforms);
    ApplicationArguments(const ApplicationArguments&) = delete;
    ApplicationArguments& operator=(const ApplicationArguments&) = delete;

    int& argc() { return m_argc; }
    char** argv() { return m_argv.data(); }

private:
    QByteArrayList m_strings;
    std::vector<char*> m_argv;
    int m_argc = 0;
};

// While it lives, Qt's fatal message that no platform plugin could be started (a plugin that is
// missing or broken: the probe cannot see that) ends the program with `prefix` and "no display
// could be opened (...)" on stderr and status 1, in place of Qt's abort. It ends the process, so
// it is for programs, never for a library in someone else's.
class FatalPlatformGuard {
public:
    explicit FatalPlatformGuard(const QByteArray& prefix);
    ~FatalPlatformGuard();
    FatalPlatformGuard(const FatalPlatformGuard&) = delete;
    FatalPlatformGuard& operator=(const FatalPlatformGuard&) = delete;
};

} // namespace display

// Handing a link to the desktop's default handler for it (the browser for a web page, a player
// for a stream): the one way the program opens anything outside itself. The link goes on as one
// argument, exactly as given. Tests install a recorder in place of the desktop.
#pragma once

#include <QString>

namespace forms {

class DesktopHandler {
public:
    virtual ~DesktopHandler() = default;
    // Hands `link` on, exactly as it is; whether the desktop took it. When it did not, `why`
    // says why where the desktop told (empty where it did not).
    virtual bool open(const QString& link, QString& why) = 0;
};

// Through xdg-open, run with the link as its one argument (never through a shell), which asks
// the desktop in use (GIO, KDE, the portal in a sandbox, the handlers of mimeapps.list) and ends
// with the hand-over's own result. A hand-over still going after HandOverWaitMs counts as taken:
// xdg-open then waits for a handler it started in the foreground (a browser's first window,
// a program in a terminal), which runs; it goes on after this program ends. Qt's platform plugin
// plays no part: xdg-open finds the session from the environment, as any program started there.
class XdgOpenHandler : public DesktopHandler {
public:
    static constexpr int HandOverWaitMs = 3000;
    bool open(const QString& link, QString& why) override;
};

// The handler in force: the installed one, else xdg-open.
DesktopHandler& desktopHandler();
// Installs `handler` (not owned); nullptr goes back to xdg-open.
void setDesktopHandler(DesktopHandler* handler);

} // namespace forms

// Handing a link to the desktop's default handler for it (the browser for a web page, a player
// for a stream): the one way the program opens anything outside itself. Tests install a
// recorder in place of the desktop.
#pragma once

#include <QList>
#include <QUrl>

namespace forms {

class DesktopHandler {
public:
    virtual ~DesktopHandler() = default;
    // Hands `url` on; whether the desktop took it.
    virtual bool open(const QUrl& url) = 0;
};

// Through QDesktopServices::openUrl (the portal or xdg-open; never a shell).
class QtDesktopHandler : public DesktopHandler {
public:
    bool open(const QUrl& url) override;
};

// Records what it was handed, and answers as told.
class RecordingDesktopHandler : public DesktopHandler {
public:
    bool open(const QUrl& url) override {
        opened << url;
        return succeeds;
    }

    QList<QUrl> opened;
    bool succeeds = true;
};

// The handler in force: the installed one, else the Qt one.
DesktopHandler& desktopHandler();
// Installs `handler` (not owned); nullptr goes back to the Qt one.
void setDesktopHandler(DesktopHandler* handler);

} // namespace forms

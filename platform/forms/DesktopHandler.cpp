#include "DesktopHandler.h"

#include <QDesktopServices>

namespace forms {

namespace {

DesktopHandler*& installed() {
    static DesktopHandler* handler = nullptr;
    return handler;
}

} // namespace

bool QtDesktopHandler::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

DesktopHandler& desktopHandler() {
    static QtDesktopHandler qt;
    DesktopHandler* handler = installed();
    return handler ? *handler : qt;
}

void setDesktopHandler(DesktopHandler* handler) {
    installed() = handler;
}

} // namespace forms

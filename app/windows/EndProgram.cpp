#include "EndProgram.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace program {

namespace {

bool ended = false;

EventLoopExit* installedExit = nullptr;

} // namespace

void endProgram() {
    if (ended)
        return;
    ended = true;

    // An open menu or pop-up first: it belongs to a window that is about to go.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->hide();
        if (QApplication::activePopupWidget() == popup)
            break;
    }

    // Every window without a parent: the application's, the library's help windows, dialogs
    // left open. Not close(): that would run their close handlers. Hidden now so that they
    // vanish together, destroyed later because the caller (the main window's own handler, a
    // menu's click) is still on the stack. Their destructors release the component objects.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget())
            windows << window;
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->hide();
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->deleteLater();

    // exit(), not quit(): quit() would send every window a close request first. The event
    // loop deletes the windows above as it returns.
    if (installedExit)
        installedExit->exit();
    else
        QCoreApplication::exit(0);
}

bool hasEnded() {
    return ended;
}

void installEventLoopExit(EventLoopExit* exit) {
    installedExit = exit;
    ended = false;
}

} // namespace program

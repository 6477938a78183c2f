// Windows of the library in any host: one that has a QApplication, and one that has none.
//
// The library is loaded into programs it does not know. A host built on Qt Widgets has its
// application object and its event loop, and the library's windows simply join them. A host
// without one (a script engine, a command-line tool, a program using another toolkit) would
// abort at the library's first widget ("Must construct a QApplication before a QWidget"). So
// every call that may show a window holds an ApplicationScope for its whole length:
//
// - When a QApplication exists, the scope uses it and changes nothing: the host runs the
//   windows and owns their lifetime, as with any of its own windows.
// - When none exists, the scope makes one of the library's own, with arguments that live in
//   static storage (QApplication keeps references to argc and argv for its whole life). Qt ends
//   the whole process in qFatal when no platform comes up, so the platforms the host's
//   environment asks for (QT_QPA_PLATFORM, else the session's Wayland or X display) are probed
//   first (display/Display.h); where none can be opened, no application is made at all, and the
//   caller says on stderr what it would have shown, and fails. Otherwise the application asks
//   for the platforms that answered, with "minimal" behind them only as a guard against a plugin
//   that cannot be loaded. A platform nobody sees (offscreen, minimal) shows no window: the
//   caller fails the same way, whether the host asked for it in QT_QPA_PLATFORM or only the
//   guard came up.
// - The library's own application object lives exactly as long as the outermost scope, plus
//   the library's windows: a window outlives the call that opened it (the help browser), but a
//   host without Qt runs no event loop, so those windows would never paint or answer. The
//   scope therefore, when it ends, runs an event loop until the last of the library's visible
//   windows is closed, deletes the windows that remain, and then deletes the application
//   object. For such a host the call that opens a window returns when the user has closed it.
//   Nothing of Qt's application state is left behind, so the host may later create its own
//   QApplication (or call the library again, which then makes a new one).
// - Widgets belong to the thread of the application object: a call from another thread gets
//   no windows, and a host with only a QCoreApplication or QGuiApplication (no widgets
//   possible, and a second application object is not allowed) gets none either.
#pragma once

#include <QString>

namespace twk::gui {

class ApplicationScope {
public:
    ApplicationScope();
    ~ApplicationScope();
    ApplicationScope(const ApplicationScope&) = delete;
    ApplicationScope& operator=(const ApplicationScope&) = delete;

    // Whether widgets may be created and shown to a person now. When false, `reason()` says why
    // in a few words, for a message on stderr.
    bool windowsAllowed() const { return m_allowed; }
    QString reason() const { return m_reason; }

private:
    bool m_allowed = false;
    bool m_outermostOwner = false;
    QString m_reason;
};

// What a message box of the library would have said, on stderr, for a host where no window can
// be shown: "<title>: <text>", with the reason in parentheses.
void reportOnStderr(const QString& title, const QString& text, const QString& reason);

} // namespace twk::gui

// Ending the whole program from the main window (File, Exit and closing it): every window goes
// at once and nothing more is asked.
#pragma once

namespace program {

// Ends the program at once. Every top-level window of the application goes, the component
// library's help windows and any open message box included: each is hidden now and destroyed
// without being closed, so no window's close handler runs and no window asks anything. Each
// window releases its own component object as it is destroyed. Then the event loop is left.
//
// The caller returns at once: code after a nested event loop still runs when that loop ends.
// Later calls do nothing.
void endProgram();

// Whether endProgram has run.
bool hasEnded();

// How endProgram leaves the event loop.
class EventLoopExit {
public:
    virtual ~EventLoopExit() = default;
    virtual void exit() = 0;
};

// Installs `exit` (not owned) as the way endProgram leaves the event loop; nullptr goes back to
// the program's own, QCoreApplication::exit(0) (never quit(), which would ask every window to
// close). A test installs one to watch the end without leaving its own process. Installing one
// also clears the ended state, so that the program can end again.
void installEventLoopExit(EventLoopExit* exit);

} // namespace program

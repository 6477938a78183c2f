// Link, Check Link: the main window's one link checked on the event loop, the window responsive
// meanwhile, and what was found said in a message box. The menu item waits while a check runs;
// closing the window ends the check with it.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace checklink {

// Checks `text` (a RealPlayer link without its marker) for `window`, with `item` unavailable
// until the message is shown.
void start(const QString& text, QWidget* window, QAction* item);

} // namespace checklink

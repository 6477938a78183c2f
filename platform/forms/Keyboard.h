// The keyboard as the desktop's dialogs have it, for windows that are plain widgets.
#pragma once

class QKeyEvent;
class QWidget;

namespace forms {

// Enter (Return or the keypad's) on a focused command button of `window` presses it, as Space
// does. Qt does this only for a dialog's buttons or for auto-default ones, which are drawn as
// the default while they have the focus; these windows keep their look. True when the key was
// taken.
bool enterPressesFocusedButton(QWidget* window, QKeyEvent* event);

} // namespace forms

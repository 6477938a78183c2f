/*
 * Checks key, modifiers and focus in turn before it clicks a button.
 */
#include "Keyboard.h"

#include <QKeyEvent>
#include <QPushButton>

namespace forms {

bool enterPressesFocusedButton(QWidget* window, QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter arrives with KeypadModifier set, so only other modifiers refuse the key.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    if (!button || button->window() != window || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace forms

// The question New, Exit and the close box ask about unsaved work.
#pragma once

#include "forms/Modal.h"

#include <QString>

class QWidget;

namespace savequestion {

inline constexpr char SavePromptSource[] = QT_TRANSLATE_NOOP(
    "SaveQuestion", "Your Internet Shortcut haven't been saved. Do you want to save it now ?");
inline const QString SavePromptText = QString::fromLatin1(SavePromptSource);

// Asks SavePromptText under the title "Tarnwick" with Yes, No and Cancel (Yes the default, no
// icon). Escape or closing the box answers Cancel.
forms::Answer askToSave(QWidget* parent);

} // namespace savequestion

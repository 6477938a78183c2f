// The test for unsaved work that New, Exit and closing the main window make before they leave
// the link being edited, and the question they then ask.
#pragma once

#include "forms/Modal.h"

#include <QString>

class QWidget;

namespace linkdoc {

// Whether the RealAudio exemption applies: Exit and closing the window allow it, New does not.
enum class RealAudioExemption { No, Yes };

// No unsaved work when the link text equals OURL, when it is exactly "http://" (where a fresh
// document and the HTTP kind start), or, with the exemption, when it is the RealAudio marker
// followed by OURL (a RealPlayer file read back and saved again). Every comparison is exact
// and case-sensitive; texts shorter than the marker are simply not exempt.
bool hasUnsavedWork(const QString& linkText, const QString& savedText,
                    RealAudioExemption exemption);

inline const QString SavePromptText =
    QStringLiteral("Your Internet Shortcut haven't been saved. Do you want to save it now ?");

// Asks SavePromptText under the title "Tarnwick" with Yes, No and Cancel (Yes the default, no
// icon). Escape or closing the box answers Cancel.
forms::Answer askToSave(QWidget* parent);

} // namespace linkdoc

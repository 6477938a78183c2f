// The test for unsaved work that New, Exit and closing the main window make before they leave
// the link being edited.
#pragma once

#include <QString>

namespace linkdoc {

// Whether the RealAudio exemption applies: Exit and closing the window allow it, New does not.
enum class RealAudioExemption { No, Yes };

// No unsaved work when the link text equals OURL, when it is exactly "http://" (where a fresh
// document and the HTTP kind start), or, with the exemption, when it is the RealAudio marker
// followed by OURL (a RealPlayer file read back and saved again). Every comparison is exact
// and case-sensitive; texts shorter than the marker are simply not exempt.
bool hasUnsavedWork(const QString& linkText, const QString& savedText,
                    RealAudioExemption exemption);

} // namespace linkdoc

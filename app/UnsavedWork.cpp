/*
 * Compares the link text with the saved text and asks the user what to do with a difference; the
 * caller acts on the answer.
 */
#include "UnsavedWork.h"

#include "LinkDocument.h"

namespace linkdoc {

bool hasUnsavedWork(const QString& linkText, const QString& savedText,
                    RealAudioExemption exemption) {
    if (linkText == savedText)
        return false;
    if (linkText == QStringLiteral("http://"))
        return false;
    // The rest after the marker must equal the saved text: with "abc" saved, "( RealAudio ) abc"
    // is exempt and "( RealAudio ) abd" is not.
    if (exemption == RealAudioExemption::Yes && linkText.startsWith(RealAudioMarker) &&
        QStringView(linkText).mid(RealAudioMarker.size()) == savedText)
        return false;
    return true;
}

forms::Answer askToSave(QWidget* parent) {
    const forms::Answer answer = forms::msgBox(SavePromptText, forms::Buttons::YesNoCancel,
                                               BareTitle, forms::Icon::None, parent);
    // Anything but Yes or No is a Cancel.
    return answer == forms::Answer::Yes || answer == forms::Answer::No ? answer
                                                                       : forms::Answer::Cancel;
}

} // namespace linkdoc

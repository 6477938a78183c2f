/*
 * Tells by exact comparison whether leaving the link would lose work: each exempt case returns
 * false early, and whatever fits none counts as unsaved.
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
    if (exemption == RealAudioExemption::Yes && linkText.startsWith(RealAudioMarker) &&
        QStringView(linkText).mid(RealAudioMarker.size()) == savedText)
        return false;
    return true;
}

} // namespace linkdoc

/*
 * Pure text rules that keep no state, so the caller stores each result itself.
 */
#include "LinkDocument.h"

namespace linkdoc {

QString captionWithFile(const QString& fileTitle) {
    return BareTitle + QStringLiteral(" - ") + fileTitle;
}

bool captionShowsFile(const QString& caption) {
    return caption.size() > BareTitle.size();
}

bool wantsRealPlayerFilter(const QString& linkText) {
    // chopped(1) drops the trailing blank, so a text that is only "( RealAudio )" matches too.
    const QString markerWithoutBlank = RealAudioMarker.chopped(1);
    return linkText.left(markerWithoutBlank.size()) == markerWithoutBlank;
}

QString filterForSave(const QString& currentFilter, const QString& linkText) {
    return wantsRealPlayerFilter(linkText) ? RealPlayerFilter : currentFilter;
}

} // namespace linkdoc

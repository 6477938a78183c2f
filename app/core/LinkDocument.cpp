/*
 * Keeps a link document's saved text, file and caption in step, and works out which filter a save
 * puts into the file dialog. Readings and saves under a new name both go through belongTo, which
 * sets path, title and kind together. The caption doubles as state: hasFile goes by its length, so
 * a caption that shows a file must stay longer than the bare title.
 */
#include "LinkDocument.h"

namespace linkdoc {

// The descriptions of the filters above, translated where the dialog shows them.
[[maybe_unused]] constexpr const char* FilterDescriptions[] = {
    QT_TRANSLATE_NOOP("FileFilter", "Internet Link ( *.url )"),
    QT_TRANSLATE_NOOP("FileFilter", "RealPlayer Link ( *.ram )"),
    QT_TRANSLATE_NOOP("FileFilter", "All Files ( *.* )"),
    QT_TRANSLATE_NOOP("FileFilter", "RealAudio Link ( *.ram )")};

QString captionWithFile(const QString& fileTitle) {
    return BareTitle + QStringLiteral(" - ") + fileTitle;
}

bool captionShowsFile(const QString& caption) {
    return caption.size() > BareTitle.size();
}

bool wantsRealPlayerFilter(const QString& linkText) {
    const QString markerWithoutBlank = RealAudioMarker.chopped(1);
    return linkText.left(markerWithoutBlank.size()) == markerWithoutBlank;
}

QString filterForSave(const QString& currentFilter, const QString& linkText) {
    return wantsRealPlayerFilter(linkText) ? RealPlayerFilter : currentFilter;
}

void LinkDocument::wasRead(const QString& path, const QString& title, Caption caption,
                           const std::optional<QString>& text,
                           std::optional<linkformats::Format> format) {
    belongTo(path, title, caption, format);
    if (text)
        m_savedText = *text;
}

void LinkDocument::wasSaved(const QString& text) {
    m_savedText = text;
}

void LinkDocument::wasSavedAs(const QString& path, const QString& title, const QString& text) {
    m_savedText = text;
    // The nullopt drops a .desktop or .webloc kind remembered from an earlier reading.
    belongTo(path, title, Caption::ShowTitle, std::nullopt);
}

void LinkDocument::newWasChosen() {
    // After a reading with Caption::Keep the file is set while the caption may still be bare; this
    // brings the title in, and hasFile turns true.
    m_caption = m_fileName.isEmpty() ? BareTitle : captionWithFile(m_fileTitle);
}

void LinkDocument::belongTo(const QString& path, const QString& title, Caption caption,
                            std::optional<linkformats::Format> format) {
    m_fileName = path;
    m_fileTitle = title;
    m_format = format;
    if (caption == Caption::ShowTitle)
        m_caption = captionWithFile(title);
}

} // namespace linkdoc

// The link document without its window: what was last read from or written to a file (OURL),
// that file (FN, FT), the caption that follows them, and the rules around them (the RealAudio
// marker, the file dialog's filters).
#pragma once

#include "LinkFormats.h"
#include "TWK_DLL.h"

#include <QString>
#include <optional>

namespace linkdoc {

// The caption of a document without a file.
inline const QString BareTitle = QStringLiteral("Tarnwick");

// Marks a link text as a single RealPlayer link; the stream address follows it. Part of the
// component's contract, which writes such a link as a RealPlayer metafile.
inline const QString RealAudioMarker = QString::fromLatin1(TWK_RealAudioMarker);

// The main window's file dialog starts with this filter.
inline const QString StartingFilter = QStringLiteral(
    "Internet Link ( *.url )|*.url|RealPlayer Link ( *.ram )|*.ram|All Files ( *.* )|*.*");
// Once a RealPlayer link has been saved, this one, for as long as the window lives.
inline const QString RealPlayerFilter =
    QStringLiteral("RealAudio Link ( *.ram )|*.ram|Internet Link ( *.url )|*.url");

// "Tarnwick - " followed by the file title.
QString captionWithFile(const QString& fileTitle);

// Whether a caption says that the document has a file: it is longer than the bare title.
// Nothing but the length counts.
bool captionShowsFile(const QString& caption);

// Whether saving this text puts the RealPlayer filter into the dialog: the text begins with
// the marker without its trailing blank (exact, case-sensitive).
bool wantsRealPlayerFilter(const QString& linkText);

// The filter the dialog holds after a save of `linkText` began: switched to the RealPlayer
// filter where the text wants it, else left as it was. Never switched back.
QString filterForSave(const QString& currentFilter, const QString& linkText);

// The document's state. Its text lives in the main window's text box; this holds what that text
// is compared with, where it goes and in which kind. It changes only by the transitions below,
// each named after what happened to the document, so the caption cannot fall out of step with
// the file.
class LinkDocument {
public:
    // What a change of file does to the caption.
    enum class Caption {
        ShowTitle, // "Tarnwick - " and the file title
        Keep,      // as it was (a RealPlayer file read back keeps it)
    };

    const QString& OURL() const { return m_savedText; } // the text as last read or written
    const QString& FN() const { return m_fileName; }    // full path of the document's file
    const QString& FT() const { return m_fileTitle; }   // that file's name without its folder
    const QString& caption() const { return m_caption; }

    // The kind of the document's file where it is another desktop's link file (.desktop,
    // .webloc): Save writes that kind over it. nullopt: the component's own kinds, which it
    // tells from the text (an Internet Shortcut or a RealPlayer metafile).
    const std::optional<linkformats::Format>& format() const { return m_format; }

    // Whether the document has a file to save to: the caption shows one (its length alone
    // decides, so a RealPlayer file read into a fresh document still asks where to save).
    bool hasFile() const { return captionShowsFile(m_caption); }

    // Every completed reading: the document was read from the file at `path`, titled `title`, of
    // the kind `format`. `text` is the link it gave, which now counts as saved; nullopt leaves
    // the saved text as it was.
    void wasRead(const QString& path, const QString& title, Caption caption,
                 const std::optional<QString>& text, std::optional<linkformats::Format> format);
    // `text` was written over the document's own file, which keeps its kind and caption.
    void wasSaved(const QString& text);
    // `text` was written to the file at `path`, titled `title`, which the component wrote (Save
    // As, Create and a save that asked for a file): the document now belongs to it, in the
    // component's kinds, and the caption shows its title.
    void wasSavedAs(const QString& path, const QString& title, const QString& text);
    // New was chosen, whatever it went on to do: the caption goes back in step with the file,
    // the file's title or the bare title when there is none.
    void newWasChosen();

private:
    // The document now belongs to the file at `path`, of the kind `format`.
    void belongTo(const QString& path, const QString& title, Caption caption,
                  std::optional<linkformats::Format> format);

    QString m_savedText;
    QString m_fileName;
    QString m_fileTitle;
    QString m_caption = BareTitle;
    std::optional<linkformats::Format> m_format;
};

} // namespace linkdoc

// The rules of the link document that need no window: the caption rule, the RealAudio marker
// and the file dialog's filters.
#pragma once

#include <QString>

namespace linkdoc {

// The caption of a document without a file.
inline const QString BareTitle = QStringLiteral("Tarnwick");

// Marks a link text as a single RealPlayer link; the stream address follows it.
inline const QString RealAudioMarker = QStringLiteral("( RealAudio ) ");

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

} // namespace linkdoc

// The link file forms TWK_Class writes: Internet Shortcut files, single-link RealPlayer
// metafiles and RealPlayer play lists. Plain 8-bit text in the locale's encoding; every line,
// the last included, ends in CR LF; texts go out exactly as given.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace twk::links {

// A link text that begins with this is a single RealPlayer link to a web stream; the metafile
// holds the text without the marker's 14 characters.
inline constexpr QStringView realAudioHttpPrefix = u"( RealAudio ) http://";
inline constexpr qsizetype realAudioMarkerLength = 14; // "( RealAudio ) "

// What Create_File writes for a link text: a one-line metafile for a RealPlayer web stream
// (the exact, case-sensitive prefix above), else an Internet Shortcut file.
QByteArray linkFileBytes(QStringView urlText);

// What Create_RAList writes: each entry that is not the empty string, in order, one a line.
QByteArray playListBytes(const QStringList& entries);

} // namespace twk::links

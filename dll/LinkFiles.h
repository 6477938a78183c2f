// The link file forms TWK_Class writes: Internet Shortcut files, single-link RealPlayer
// metafiles and RealPlayer play lists. Plain 8-bit text in the locale's encoding; every line,
// the last included, ends in CR LF; texts go out exactly as given.
#pragma once

#include "TWK_DLL.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace twk::links {

// What Create_File writes for a link text: a one-line metafile, the text without its RealAudio
// marker, for a RealPlayer web stream (a text that begins with the marker and "http://", exactly
// and case-sensitively), else an Internet Shortcut file.
QByteArray linkFileBytes(QStringView urlText);

// What in a file name or a link text cannot reach the disk exactly as given. Names and files are
// written in UTF-8, where an unpaired surrogate has no form (it would become U+FFFD: another name,
// another text); a NUL would end a file name early; and in a text a CR or LF would start a line
// of its own (another key or section in a shortcut, another stream in a metafile).
enum class Flaw { None, Nul, CarriageReturn, LineFeed, UnpairedSurrogate };

struct FoundFlaw {
    Flaw flaw = Flaw::None;
    qsizetype position = 0; // of the first flawed UTF-16 unit, counted from 1
    char16_t unit = 0;      // that unit

    explicit operator bool() const { return flaw != Flaw::None; }
};

// A NUL or an unpaired surrogate; line breaks are ordinary characters of a name.
FoundFlaw flawInName(QStringView name);

// A NUL, an unpaired surrogate, a CR or an LF.
FoundFlaw flawInText(QStringView text);

// What Create_RAList writes: each entry that is not the empty string, in order, one a line.
QByteArray playListBytes(const QStringList& entries);

} // namespace twk::links

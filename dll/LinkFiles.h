// The link file forms TWK_Class writes: Internet Shortcut files, single-link RealPlayer
// metafiles and RealPlayer play lists. Plain 8-bit text in the locale's encoding; every line,
// the last included, ends in CR LF; texts go out exactly as given. A shortcut written over one
// that other programs made keeps what they stored in it (see the second linkFileBytes).
#pragma once

#include "TWK_DLL.h"
#include "text/ShortcutSection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace twk::links {

// What Create_File writes for a link text: a one-line metafile, the text without its RealAudio
// marker, for a RealPlayer web stream (a text that begins with the marker and "http://", exactly
// and case-sensitively), else an Internet Shortcut file.
QByteArray linkFileBytes(QStringView urlText);

// Whether Create_File makes an Internet Shortcut of the text (rather than a metafile).
bool makesShortcut(QStringView urlText);

// The most of an existing file Create_File looks at to keep what it holds: as much as the
// section rule looks at (text/ShortcutSection.h). A larger file is no shortcut to keep.
inline constexpr qsizetype MaxKeptFileBytes = shortcut::MaxShortcutBytes;

// What Create_File writes over `existing`, the bytes of the file it replaces (nullopt: none).
// An Internet Shortcut that other programs wrote keeps every byte but the link: the value of
// each link line of its "[InternetShortcut]" section is replaced (by the section rule the reader
// goes by, text/ShortcutSection.h), or, where that section has no link line, "URL=" and the link
// are added after the section's last line that is not blank. Every other line, its end and the
// order stay as they were. A file that holds nothing but "[InternetShortcut]" and a "URL=" line, no
// file, a file with no
// "[InternetShortcut]" section, one holding a NUL byte (binary) and a metafile text all give
// linkFileBytes(urlText).
QByteArray linkFileBytes(QStringView urlText, const std::optional<QByteArray>& existing);

// What in a file name or a link text cannot reach the disk exactly as given. Names and files are
// written in UTF-8, where an unpaired surrogate has no form (it would become U+FFFD: another name,
// another text); a NUL would end a file name early; and a text holds none of the characters that
// no link file of any kind holds (text/LinkText.h): a CR or LF would start a line of its own
// (another key or section in a shortcut, another stream in a metafile), and the other controls
// and two non-characters are refused as the other desktops' link files refuse them.
enum class Flaw { None, Nul, CarriageReturn, LineFeed, Control, NonCharacter, UnpairedSurrogate };

struct FoundFlaw {
    Flaw flaw = Flaw::None;
    qsizetype position = 0; // of the first flawed UTF-16 unit, counted from 1
    char16_t unit = 0;      // that unit

    explicit operator bool() const { return flaw != Flaw::None; }
};

// A NUL or an unpaired surrogate; line breaks are ordinary characters of a name.
FoundFlaw flawInName(QStringView name);

// The first character of text/LinkText.h's rule.
FoundFlaw flawInText(QStringView text);

// What Create_RAList writes: each entry that is not the empty string, in order, one a line.
QByteArray playListBytes(const QStringList& entries);

} // namespace twk::links

// The names of the files and folders a collection is written into: made from bookmark titles,
// which may hold anything, so that the folder can travel to any desktop (Windows above all)
// and come back the same.
#pragma once

#include <QString>
#include <functional>

namespace filenames {

// The longest name most file systems take, in bytes of UTF-8.
inline constexpr qsizetype MaxNameBytes = 255;

// Which desktops' rules a name keeps.
enum class Rules {
    Everywhere,         // no '/', NUL or control characters, none of <>:"\|?*, no leading dot
    AlsoWindowsDevices, // and not one of Windows' device names (CON, NUL, COM1, ...): for .url
};

// The name without its ending that a bookmark titled `title` gets: the characters no desktop
// takes become spaces, runs of blanks one space, leading dots and blanks and trailing dots and
// blanks go; a device name gets an underscore. An empty result becomes `fallback` (the link's
// host, for a link; see fallbackFor), made safe the same way.
QString safeStem(const QString& title, const QString& fallback, Rules rules);

// What an empty title stands for: the host of `url`, else "Link".
QString fallbackFor(const QString& url);

// Whether `stem` (the part before the first dot counts) is one of Windows' device names.
bool isWindowsDeviceName(const QString& stem);

// `stem` + `ending`, or for the second and later "stem (2)" + `ending`, "stem (3)" + ..., the
// first one that `taken` does not claim; the stem is cut at a character boundary so that the
// whole name fits in MaxNameBytes.
QString unusedName(const QString& stem, const QString& ending,
                   const std::function<bool(const QString&)>& taken);

// `text` cut at a character boundary to at most `bytes` bytes of UTF-8.
QString cutToBytes(const QString& text, qsizetype bytes);

} // namespace filenames

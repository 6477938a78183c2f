// The link files of other desktops: freedesktop `.desktop` entries of Type=Link (KDE, GNOME and
// the rest) and macOS `.webloc` files (a property list, in XML or in Apple's binary form).
// Plain code on bytes: reading takes a file's content, writing gives the content to write; the
// callers open files and write them through the one safe writer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace linkformats {

enum class Format { DesktopLink, Webloc };

// The format a name claims by its ending: exactly ".desktop" or ".webloc" (case-sensitive, as
// the .ram rule is); nullopt for every other name.
std::optional<Format> formatOf(const QString& path);

// The most of such a file that is read: a link of the reader's longest line, escaped, and room
// around it. A larger file is no link file.
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

// What a reading of a file's content found: the link, or why there is none, in a sentence for
// the user.
struct Parsed {
    std::optional<QString> url;
    QString problem;
};

// The URL key of the [Desktop Entry] group of a desktop entry of Type=Link, unescaped
// (\s \n \t \r \\). Localised keys (URL[de]) and other groups do not count. UTF-8; a line that
// is neither a group header, a key nor a comment makes the content no desktop entry.
Parsed parseDesktopLink(QByteArrayView content);

// The "URL" string of a property list's top dictionary: the XML form, or the binary one
// ("bplist00") told by its first bytes.
Parsed parseWebloc(QByteArrayView content);
Parsed parseXmlPlist(QByteArrayView content);
Parsed parseBinaryPlist(QByteArrayView content);

// Reads `content` as the format says.
Parsed parse(Format format, QByteArrayView content);

// What to write for a link: the bytes, or why the link cannot be written in the format.
struct Written {
    QByteArray bytes;
    QString problem; // empty when `bytes` is the file
};

// A desktop entry of Type=Link: Name (the link's host, or the link itself when it has none),
// URL, and an icon every icon theme has for web pages. UTF-8, lines end in LF.
Written desktopLinkBytes(const QString& url);

// An XML property list with the one key "URL", as macOS writes a .webloc. UTF-8, LF.
Written weblocBytes(const QString& url);

Written bytesFor(Format format, const QString& url);

} // namespace linkformats

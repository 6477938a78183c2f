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

// The kinds of this file, as a document read from one remembers its kind for Save
// (LinkFileKinds.h holds what else there is to know of each).
enum class Format { DesktopLink, Webloc };

// The format a name claims by its ending: ".desktop" or ".webloc", in any case (a file copied
// from a system that ignores case may come as LINK.WEBLOC); nullopt for every other name.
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

// The "URL" string of a property list's top dictionary (the last "URL" key, as a dictionary
// built from the list keeps it): the XML form, or the binary one ("bplist00") told by its first
// bytes. White space and controls around it are dropped, as browsers drop them from an address;
// a list whose URL is then empty (an external entity that was not resolved, say) holds no link.
// Reading a binary list costs time in proportion to its size: keys are told by their length
// before their characters are looked at, and only the one value taken is decoded.
Parsed parseWebloc(QByteArrayView content);
Parsed parseXmlPlist(QByteArrayView content);
Parsed parseBinaryPlist(QByteArrayView content);

// Reads `content` as the format says.
Parsed parse(Format format, QByteArrayView content);

// Why no link file of any kind can hold `url`, in a sentence for the user; empty when it holds
// no such character (text/LinkText.h). Every writer refuses the same characters with this.
QString flawIn(const QString& url);

// What to write for a link: the bytes, or why the link cannot be written in the format.
struct Written {
    QByteArray bytes;
    QString problem; // empty when `bytes` is the file
};

// A desktop entry of Type=Link: Name (the link's host, or the link itself when it has none),
// URL, and an icon every icon theme has for web pages. UTF-8, lines end in LF.
Written desktopLinkBytes(const QString& url);
// The same named `name`, which file managers show in place of the file's own name (a bookmark's
// title); a blank name is taken as none.
Written desktopLinkBytes(const QString& url, const QString& name);

// An XML property list with the one key "URL", as macOS writes a .webloc. UTF-8, LF. The link
// goes without the blanks around it, which no reader would keep.
Written weblocBytes(const QString& url);

Written bytesFor(Format format, const QString& url);

// The writers over an existing file, as bytesFor below describes them for each format.
Written desktopLinkBytes(const QString& url, const std::optional<QByteArray>& existing);
Written weblocBytes(const QString& url, const std::optional<QByteArray>& existing);

// What to write over `existing`, the bytes of the file the write replaces (nullopt: none to go
// by), so that the file keeps what it held and only its link changes:
//   - a desktop entry of Type=Link gets the new value in each URL key of its [Desktop Entry]
//     group (or one URL key after the group's last line that is not blank); every other line,
//     key, group and line end stays, a byte order mark too;
//   - a property list whose top object is a dictionary gets the link as the value of each "URL"
//     key of that dictionary (or one such key more): an XML list has only that text changed, in
//     its own encoding; a binary list stays binary, every other object as it was, with the link
//     as a new string object.
// Anything else (no file, another kind of content, a list that does not fit its own trailer)
// gets bytesFor(format, url). The problem is the same as bytesFor's, whatever `existing` holds.
Written bytesFor(Format format, const QString& url, const std::optional<QByteArray>& existing);

} // namespace linkformats

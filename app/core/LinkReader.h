// Reading a link file back into the link document: the one reading that File, Open and the
// startup wizard share. Plain code with no window: it returns what the reading found, and the
// main window's one open operation (MainForm::openFile) applies it to the document.
//
// The reading goes by line position, as the writers lay files out:
//   - a name whose last four characters are exactly ".ram" is a RealPlayer metafile: line 1 is
//     the link (after the RealAudio marker); when line 2 is there and not empty the file is a
//     play list of up to six lines. Lines whose first character is '#' are comments and do not
//     count.
//   - every other name is an Internet Shortcut: the link is the value of the first "URL" line of
//     its "[InternetShortcut]" section, by the rule its writer goes by (text/ShortcutSection.h),
//     so that a save changes the line that was read; where the file has no such line (within
//     twk::shortcut::MaxShortcutBytes), line 1 is skipped unseen and the link is line 2 without
//     its first four characters. The program's own two-line files read the same either way.
//   - but a name ending in ".desktop" or ".webloc" (in any case) is another desktop's link file,
//     read whole (up to linkformats::MaxFileBytes) by its content (LinkFormats.h), and taken
//     into the window as an Internet Shortcut is. Content that is not such a link fails the
//     reading.
//
// Lines end at CR LF, LF or CR and are decoded from the locale's 8-bit encoding, whole and
// untrimmed. Only the lines needed are read, never the whole file, and within bounds: a line
// longer than MaxLineBytes, or a reading that would go past MaxReadBytes, fails as a line that
// cannot be read would; nothing is kept of an ignored line but its end.
#pragma once

#include "LinkFileKinds.h"
#include "LinkFormats.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace linkfile {

// The longest line taken as a link (a data: address of a few megabytes still fits; QLineEdit
// grows slow long before this).
inline constexpr qint64 MaxLineBytes = 4 * 1024 * 1024;
// The most of a file one reading looks at: six longest lines plus room for comments.
inline constexpr qint64 MaxReadBytes = 32 * 1024 * 1024;

inline const QString PlayListCaptionPrefix =
    QStringLiteral("Tarnwick - RealAudio Link ( with Playing List ) Editor - ");

using Kind = linkfilekinds::Reads;

// The kind by the name, as the table of kinds has it: exactly ".ram" (case-sensitive) is a
// RealPlayer metafile, anything else an Internet Shortcut.
Kind kindOf(const QString& path);

// What a reading found. A failed reading changes nothing of the document: every field but
// `completed`, `kind` and `problem` is left at its empty default. A completed one always sets
// FN and FT and, by the kind, the rest.
struct Reading {
    bool completed = false;
    Kind kind = Kind::InternetShortcut;
    // The kind of file a completed reading came from, where it is another desktop's link file:
    // a save over it writes that kind again. nullopt for Internet Shortcuts and RealPlayer files.
    std::optional<linkformats::Format> format;
    // Why a failed reading gave no link, in a sentence for the user (whyNotRead's).
    QString problem;

    QString fileName;  // FN: the chosen full path
    QString fileTitle; // FT: the chosen file title

    // The new text of URLtxt, and OURL with it; nullopt leaves both as they were.
    std::optional<QString> linkText;
    // The main window's new caption; nullopt leaves it as it was (every RealPlayer file).
    std::optional<QString> caption;

    // A play list: the editor's six boxes get `playList` (a row not read is empty, not the
    // editor's starting text), its caption becomes `playListCaption`, and it is shown.
    bool opensPlayList = false;
    std::array<QString, 6> playList;
    QString playListCaption;
};

// Reads the file at `path`; `fileTitle` is the title the file dialog reported with it.
// Never shows anything and never throws; the file is closed on every way out.
Reading readLinkFile(const QString& path, const QString& fileTitle);

// Why the file at `path` gives no link: a sentence for the user. It reads the file again; after
// a failed reading, its `problem` says the same without that.
QString whyNotRead(const QString& path);

// The readers of the table of kinds (linkfilekinds::Reader), each for an opened file of its
// kind, as readLinkFile above describes them.
namespace readers {
Reading internetShortcut(QFile& file, qint64 size, Reading reading, QString& problem);
Reading realPlayer(QFile& file, qint64 size, Reading reading, QString& problem);
// The other desktops' kinds, read whole within linkformats::MaxFileBytes.
Reading desktopEntry(QFile& file, qint64 size, Reading reading, QString& problem);
Reading webLocation(QFile& file, qint64 size, Reading reading, QString& problem);
} // namespace readers

} // namespace linkfile

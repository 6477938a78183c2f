// The kinds of link file the program reads and writes, in one table: the ending that names a
// kind, the file dialog's description of it, what may be done with it, and its reader and
// writer. Everything that deals in kinds (the reader, Export As..., Save over another desktop's
// file, --convert, the command line's help, the rule for files handed to the desktop) asks the
// rows, never a kind by name: a new kind is a row with its reader and its writer.
//
// Internet Shortcuts and RealPlayer metafiles are written by the component library through its
// interface (Create_File, Create_RAList), never by the core: their rows name the call, and the
// windows and --convert make it. The core writes the other kinds' bytes itself.
#pragma once

#include "LinkFormats.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <span>

class QFile;

namespace linkfile {
struct Reading;
}

namespace linkfilekinds {

// How a reading goes on: as the one link the file holds (an Internet Shortcut's way, which the
// other desktops' kinds share), or as a RealPlayer metafile, whose streams may fill the play
// list editor and whose file itself goes to the desktop's player.
enum class Reads { InternetShortcut, RealPlayer };

// Reads an opened file of the kind into `reading` (whose file name and title are set), the file
// being `size` bytes long. A completed reading sets `completed` and the link; a failed one
// leaves the link alone and may say why in `problem` (empty: the reader lets the general reason
// stand).
using Reader = linkfile::Reading (*)(QFile& file, qint64 size, linkfile::Reading reading,
                                     QString& problem);

// The bytes of a file of the kind that holds `url`, written over `existing` (the bytes of the
// file the write replaces; nullopt: none), or why the kind cannot hold `url`.
using Writer = linkformats::Written (*)(const QString& url,
                                        const std::optional<QByteArray>& existing);

// The component library's call that writes a kind the core does not write.
enum class ComponentCall {
    None,          // the core writes the kind
    CreateFile,    // Create_File: one link
    CreatePlayList // Create_RAList: up to six streams
};

struct FileKind {
    QString ending;                 // with its dot: ".url"
    Qt::CaseSensitivity endingCase; // how the ending names a file to read and a target to write
    // The file dialog's description (context "FileFilter"), as in "Desktop Link ( *.desktop )".
    const char* filterDescription;
    Reads reads;
    Reader read;
    // The core's writer; nullptr where the component writes the kind (componentCall says how).
    Writer write;
    ComponentCall componentCall;
    // How many streams of a play list a file of the kind keeps: the rest are not written.
    int streams;
    // The name a document read from such a file remembers, for Save to write the kind over it
    // again (keeping all but its link); nullopt where Save goes by the link text and writes an
    // Internet Shortcut or a metafile through the component, whatever the file was.
    std::optional<linkformats::Format> savedInItsKind;
    // What Save says where the kind cannot hold a RealPlayer link, which only a metafile holds
    // (context "MainForm", with %1 the file): for the kinds saved in their kind.
    const char* holdsNoRealPlayerLink;
    // The kind of every name no row's ending claims, for the reader (the Internet Shortcut,
    // read by its section or by line position as ever).
    bool readsUnclaimedNames;
    // The desktop opens such a file as the link it holds: it is never handed on as a file link.
    bool followedByDesktop;

    bool writtenByCore() const { return write != nullptr; }
    bool writtenByComponent() const { return componentCall != ComponentCall::None; }
    bool writable() const { return writtenByCore() || writtenByComponent(); }
    // Whether `path` ends as this kind's files do, by the kind's own rule for case.
    bool names(const QString& path) const;
    // The dialog's filter item: "Description|*.ending".
    QString filterItem() const;
};

// Every kind, in the order the help and the dialogs list them.
std::span<const FileKind> table();

// The kind a name claims by its ending (nullopt: none does).
const FileKind* named(const QString& path);

// The kind the reader takes a file for: the one its name claims, else the one that reads every
// other name.
const FileKind& forReading(const QString& path);

// The kind a document remembers for Save (FileKind::savedInItsKind).
const FileKind& savedAs(linkformats::Format format);

// The kinds Export As... offers: those the core writes, in table order.
QList<const FileKind*> exportable();

// The Export As... dialog's filter: each exportable kind's item, joined by '|'.
QString exportFilter();

// Where Export As... writes a name chosen in its dialog and in which kind: the exportable kind
// the name ends in, else the kind of the filter chosen (1 for the first), whose ending the name
// then gets.
struct ExportTarget {
    QString path;
    const FileKind* kind;
};
ExportTarget exportTarget(const QString& chosen, int filterIndex);

// Why a file of `kind` cannot hold these streams (a play list's, or a single link first),
// whatever the file holds now: empty when it can. Only the streams the kind keeps count; the
// core's kinds refuse what their writer refuses, the component's what no link file holds.
QString whyCannotHold(const FileKind& kind, std::span<const QString> streams);

// Whole collections of links, the other rows of the table: a bookmark file, which is read and
// written, and the browsers' own stores, which are only read. (A folder of link files is a
// collection too; it needs no row, being known as a folder.)
enum class Collection { BookmarkFile, FirefoxPlaces, ChromiumBookmarks };

struct CollectionKind {
    Collection collection;
    // The file dialog's description (context "FileFilter") and its patterns, split by ';'.
    const char* filterDescription;
    QString patterns;
    // What names such a file: one of these endings (in any case), or exactly this file name.
    QStringList endings;
    QString fileName;
    bool writable; // a conversion's target too

    bool names(const QString& path) const;
    // The dialog's filter item: "Description|patterns".
    QString filterItem() const;
};

std::span<const CollectionKind> collections();
// The collection a name claims (nullopt: none does).
const CollectionKind* collectionNamed(const QString& path);
const CollectionKind& collection(Collection which);
// The Import Bookmarks... dialog's filter: every collection that is a file, in table order.
QString collectionSourceFilter();

// The kinds a collection is written into one file a link: those that hold one link and are
// written, in table order (.url first, as by default).
QList<const FileKind*> folderKinds();
// The one of them whose ending without its dot is `name` ("url", "desktop"), in any case.
const FileKind* folderKindNamed(const QString& name);

// The endings of the kinds that pass `which`, in table order, for the help's lists: "a, b, c".
QString endingsJoined(bool (*which)(const FileKind&));
// The same, the last two joined by the translated "or" (context "LinkFileKinds").
QString endingsAsAlternatives(bool (*which)(const FileKind&));

} // namespace linkfilekinds

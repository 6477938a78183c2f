// Whole collections of links moved in one go: a folder tree of link files, a bookmark file
// (the "NETSCAPE-Bookmark-file-1" HTML every browser imports and exports) and a browser's own
// store (a Firefox profile's places.sqlite, a Chromium-family "Bookmarks" file) into a bookmark
// file or a folder tree of link files of one kind. tarnwick --convert and the File menu's
// Import Bookmarks... and Export Folder as Bookmarks... all run this; it needs no window and no
// display, and may run on a thread of its own.
#pragma once

#include "BookmarkTree.h"
#include "LinkFileKinds.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace collection {

// An item that was not converted, and why: a file that is no link file or cannot be read, a
// bookmarklet, a browser's query, a link a kind cannot hold, a file that could not be written.
// (The readers in the core report theirs in the same shape.)
using Skipped = bookmarks::Skipped;

// How far a conversion has come, reported as it goes (from the thread it runs on).
struct Progress {
    qsizetype links = 0;   // links written (or put in the bookmark file) so far
    qsizetype folders = 0; // folders so far
    QString folder;        // the folder being read or written now
};

struct Outcome {
    qsizetype links = 0;
    qsizetype folders = 0;
    QList<Skipped> skipped;
    // Why the conversion stopped short or wrote nothing at all (the source could not be read,
    // the target could not be written): empty when it ran to its end.
    QString failure;
    bool cancelled = false;

    // 0 when every item was converted, 2 when some were skipped, 1 when nothing could be
    // written (a failure or a cancel that wrote nothing).
    int exitStatus() const;
    // "N links, M folders, K skipped"
    QString summary() const;
};

struct Request {
    QString source; // a folder, a bookmark file, a places.sqlite or a Chromium "Bookmarks" file
    QString target; // a bookmark file (.html, .htm) or a folder
    // The kind of link file written into a folder target (.url when none is given).
    const linkfilekinds::FileKind* kind = nullptr;
};

// A source read whole: its tree (the root is a folder titled by the source), and what could
// not be read (files that are no link files, bookmarklets, a browser's queries), or why the
// source as a whole could not be read (`failure` of the outcome).
struct Read {
    bookmarks::Node root;
    QList<Skipped> skipped;
    QString failure;
};
Read readSource(const QString& source, const std::atomic<bool>* cancel = nullptr);

// Whether `path` names a whole collection rather than one link file: a folder, a bookmark
// file, or a browser's store.
bool isCollection(const QString& path);

using ProgressReport = std::function<void(const Progress&)>;

// Converts `request.source` into `request.target`. A bookmark file target is written whole
// through the safe writer or not at all; a folder target keeps what was written before a
// failure or a cancel, and nothing existing in it is ever overwritten. `progress` (may be
// empty) hears of each folder and every few links; `cancel` (may be null) is looked at between
// items.
Outcome convert(const Request& request, const ProgressReport& progress = {},
                const std::atomic<bool>* cancel = nullptr);

} // namespace collection

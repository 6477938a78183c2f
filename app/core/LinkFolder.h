// A folder tree of link files read as a collection: every file the table of kinds reads, by the
// program's one reader (LinkReader.h), each folder a bookmark folder of the same name, each file
// a bookmark titled by its name without its ending, in the order a file manager shows them
// (folders first, then files, names compared without case and numbers by their value).
#pragma once

#include "BookmarkTree.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

namespace linkfolder {

struct Walk {
    bookmarks::Node root; // titled by the folder's name
    // Files that are no link files or cannot be read, symbolic links to folders (never
    // followed, so no loop is possible) and folders that cannot be listed, with the reason.
    QList<bookmarks::Skipped> skipped;
    bool cancelled = false;
};

// Reads the tree under `folder`. `entering` (may be empty) hears of each folder as it is read;
// `cancel` (may be null) is looked at between files. Hidden files (a leading dot) are passed
// over without a word: they are the desktops' own (.directory, .DS_Store) or unfinished writes.
// A play list gives one link per stream, titled "name (1)", "name (2)", ...
Walk read(const QString& folder, const std::function<void(const QString&)>& entering = {},
          const std::atomic<bool>* cancel = nullptr);

// The order a file manager shows names in.
bool sortsBefore(const QString& a, const QString& b);

} // namespace linkfolder

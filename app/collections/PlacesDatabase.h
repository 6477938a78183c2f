// A Firefox profile's bookmarks, in its places.sqlite: moz_bookmarks holds the tree (type 1 a
// link, 2 a folder, 3 a separator; parent and position give the order), moz_places the links'
// addresses. Read without disturbing a running Firefox, which keeps the database open, locked
// and with its latest changes in a write-ahead log beside it: the database and its log are
// copied to a private folder and the copy is read; where no copy can be made, the original is
// read in SQLite's immutable mode, which takes no lock and writes nothing (changes still in
// the log are then not seen).
#pragma once

#include "BookmarkTree.h"

#include <QString>

namespace places {

struct Bookmarks {
    bookmarks::Node root;
    QString failure; // why the file holds no bookmarks we can read; empty when read
};

// The menu, the toolbar, the other and the mobile bookmarks, each a folder of the root when it
// holds anything; the tags are left out (they hold the same links again). Safe to call from
// any thread, at the same time too: each call opens its own connection.
Bookmarks read(const QString& path);

} // namespace places

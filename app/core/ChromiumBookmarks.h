// The "Bookmarks" file of Chromium and its kin (Chrome, Edge, Brave, Vivaldi, Opera): JSON, its
// "roots" the bookmark bar, the other bookmarks and the synced (mobile) ones, each a folder of
// "url" and "folder" nodes. Dates are microseconds since 1601, as Windows counts.
#pragma once

#include "BookmarkTree.h"

#include <QByteArray>
#include <QString>

namespace chromium {

struct Bookmarks {
    bookmarks::Node root;
    QString failure; // why the bytes hold no bookmarks; empty when read
};

// The roots that hold anything become folders of `root`, titled as the browser names them.
Bookmarks read(const QByteArray& json);

// Seconds since 1970 from Chromium's microseconds since 1601 (a string or a number); 0 for
// none.
qint64 secondsFromWindowsMicroseconds(qint64 microseconds);

} // namespace chromium

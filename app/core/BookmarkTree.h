// A collection of links as a tree: folders holding links, separators and folders, in order.
// Every source of a collection (a folder of link files, a bookmark file, a browser's store) is
// read into one, and every target is written from one.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace bookmarks {

struct Node {
    enum class Type { Folder, Link, Separator };
    Type type = Type::Folder;
    QString title;
    QString url; // a link's address
    // Seconds since the epoch; 0 where the source does not say.
    qint64 added = 0;
    qint64 modified = 0;
    QString description; // a bookmark file's <DD> text
    // A bookmark file's other attributes of a link or folder (ICON, ICON_URI, TAGS,
    // SHORTCUTURL, ...), names in capitals, kept so that a bookmark file read and written keeps
    // them.
    QList<std::pair<QString, QString>> attributes;
    // Where the node was read: the link file of a folder source; empty for a bookmark file or a
    // browser's store, whose nodes are found by their path of folder titles.
    QString file;
    std::vector<Node> children; // a folder's
};

// An item of a collection that was not read or written, and why.
struct Skipped {
    QString item;   // the source file, or the bookmark's path of folders and title
    QString reason; // a sentence for the user
};

// How many links and folders `folder` holds, at every depth (itself not counted).
struct Count {
    qsizetype links = 0;
    qsizetype folders = 0;
};
inline Count countOf(const Node& folder) {
    Count count;
    for (const Node& child : folder.children) {
        if (child.type == Node::Type::Link) {
            ++count.links;
        } else if (child.type == Node::Type::Folder) {
            const Count inner = countOf(child);
            count.links += inner.links;
            count.folders += inner.folders + 1;
        }
    }
    return count;
}

} // namespace bookmarks

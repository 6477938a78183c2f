// A bookmark tree as lines of text, one a node, indented by depth, for comparing trees in the
// collection suites and with what a peer reads: "F title", "L title | url | added", "S".
#pragma once

#include "BookmarkTree.h"

#include <QStringList>

namespace testsupport {

inline void describeInto(QStringList& lines, const bookmarks::Node& folder, int depth,
                         bool withDates) {
    const QString indent(2 * depth, u' ');
    for (const bookmarks::Node& node : folder.children) {
        switch (node.type) {
        case bookmarks::Node::Type::Separator:
            lines << indent + "S";
            break;
        case bookmarks::Node::Type::Link:
            lines << indent + "L " + node.title + " | " + node.url +
                         (withDates ? " | " + QString::number(node.added) : QString());
            break;
        case bookmarks::Node::Type::Folder:
            lines << indent + "F " + node.title;
            describeInto(lines, node, depth + 1, withDates);
            break;
        }
    }
}

inline QStringList describe(const bookmarks::Node& root, bool withDates = false) {
    QStringList lines;
    describeInto(lines, root, 0, withDates);
    return lines;
}

} // namespace testsupport

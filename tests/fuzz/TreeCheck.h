// Checks on a collection's tree shared by the collection fuzz targets: its shape, and whether two
// trees are the same node for node.
#pragma once

#include "BookmarkTree.h"
#include "FuzzCheck.h"

namespace fuzztree {

// Only folders hold anything; a separator carries nothing but its place.
inline void checkShape(const bookmarks::Node& node) {
    if (node.type != bookmarks::Node::Type::Folder)
        FUZZ_CHECK(node.children.empty());
    if (node.type == bookmarks::Node::Type::Separator)
        FUZZ_CHECK(node.title.isEmpty() && node.url.isEmpty() && node.attributes.isEmpty() &&
                   node.description.isEmpty());
    FUZZ_CHECK(node.added >= 0 && node.modified >= 0);
    for (const bookmarks::Node& child : node.children)
        checkShape(child);
}

// Every field a target can hold, at every depth (the root's title is the caller's to compare).
inline void checkSame(const bookmarks::Node& a, const bookmarks::Node& b) {
    FUZZ_CHECK(a.type == b.type);
    FUZZ_CHECK(a.url == b.url);
    FUZZ_CHECK(a.added == b.added);
    FUZZ_CHECK(a.modified == b.modified);
    FUZZ_CHECK(a.description == b.description);
    FUZZ_CHECK(a.attributes == b.attributes);
    FUZZ_CHECK(a.children.size() == b.children.size());
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        FUZZ_CHECK(a.children[i].title == b.children[i].title);
        checkSame(a.children[i], b.children[i]);
    }
}

} // namespace fuzztree

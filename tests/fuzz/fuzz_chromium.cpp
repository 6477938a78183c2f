// libFuzzer target for Chromium's "Bookmarks" file (ChromiumBookmarks.h): the fuzz bytes read
// as one. Besides not crashing (any JSON value where a name, a date or a list of children
// belongs, dates out of any range, nesting as deep as the JSON reader takes):
//   - a reading gives a tree or a reason, never both: a reason leaves the root empty, a tree is
//     "Bookmarks" holding only folders, one a root of the file that holds anything;
//   - the tree has the shape of a collection and no date before 1970;
//   - written as a bookmark file it reads back as the same tree, with what that file cannot
//     hold taken away first: blanks around a link, runs of blanks in a title, and halves of
//     UTF-16 pairs that JSON may escape alone but UTF-8 cannot carry.

#include "BookmarkFile.h"
#include "ChromiumBookmarks.h"
#include "TreeCheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

// The tree as a bookmark file holds it.
void asBookmarkFileHolds(bookmarks::Node& node) {
    node.title = QString::fromUtf8(node.title.toUtf8()).simplified();
    node.url = QString::fromUtf8(node.url.toUtf8()).trimmed();
    for (bookmarks::Node& child : node.children)
        asBookmarkFileHolds(child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    chromium::Bookmarks read = chromium::read(bytes);
    if (!read.failure.isEmpty()) {
        FUZZ_CHECK(read.root.children.empty() && read.root.title.isEmpty());
        return 0;
    }
    FUZZ_CHECK(read.root.title == QStringLiteral("Bookmarks"));
    for (const bookmarks::Node& root : read.root.children)
        FUZZ_CHECK(root.type == bookmarks::Node::Type::Folder && !root.children.empty() &&
                   !root.title.isEmpty());
    fuzztree::checkShape(read.root);
    asBookmarkFileHolds(read.root);
    const bookmarks::Node back = bookmarkfile::read(bookmarkfile::write(read.root));
    FUZZ_CHECK(back.title == read.root.title);
    fuzztree::checkSame(read.root, back);
    return 0;
}

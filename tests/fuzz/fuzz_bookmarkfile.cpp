// libFuzzer target for the bookmark file (BookmarkFile.h): the fuzz bytes read as a bookmark
// file. Besides not crashing and not reading outside the bytes (every tag, attribute and
// character reference may be cut off anywhere):
//   - the tree read has the shape of a collection (only folders hold anything);
//   - what the writer writes from it is a bookmark file, and reads back as the same tree:
//     every folder, link and separator in its place, titles, links, dates, descriptions and
//     the other attributes; the root titled as it was, or "Bookmarks" where it had no title;
//   - written again, that tree gives the same bytes.

#include "BookmarkFile.h"
#include "TreeCheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bookmarks::Node tree = bookmarkfile::read(bytes);
    fuzztree::checkShape(tree);
    const QByteArray written = bookmarkfile::write(tree);
    FUZZ_CHECK(bookmarkfile::looksLikeBookmarkFile(written));
    const bookmarks::Node back = bookmarkfile::read(written);
    FUZZ_CHECK(back.title == (tree.title.isEmpty() ? QStringLiteral("Bookmarks") : tree.title));
    fuzztree::checkSame(tree, back);
    FUZZ_CHECK(bookmarkfile::write(back) == written);
    return 0;
}

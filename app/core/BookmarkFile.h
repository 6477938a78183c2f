// The bookmark file every browser imports and exports: the "NETSCAPE-Bookmark-file-1" HTML.
// Not really HTML: a flat run of tags in which <DL> opens the folder that the <H3> before it
// names, <DT><A> is a link, <DD> the text of what comes before it and <HR> a separator. Each
// browser writes its own dialect (upper- or lower-case tags, <p> and <DT> never closed, a
// <DD> here and there, attributes of its own), so the reader goes by the few tags that carry
// the tree and ignores the rest, in one pass over the bytes.
#pragma once

#include "BookmarkTree.h"

#include <QByteArray>
#include <QByteArrayView>

namespace bookmarkfile {

// The tree a bookmark file holds: the root is titled by the file's <H1> (else its <TITLE>).
// Never fails: what is not a bookmark file reads as a root without children. The bytes are
// UTF-8 unless they are not valid UTF-8, as in old exports in the system's 8-bit code page,
// which are then read as Windows-1252. Folders nested deeper than any browser nests them (200
// levels) are read into the folder at that depth, so that a damaged file's tree can still be
// walked.
bookmarks::Node read(QByteArrayView bytes);

// Whether `bytes` begin as a bookmark file does (its doctype line, in any case, after blanks).
bool looksLikeBookmarkFile(QByteArrayView bytes);

// The bookmark file of `root`'s children, in the form browsers import: the doctype line, a
// UTF-8 META, TITLE and H1 (the root's title, "Bookmarks" when it has none), and the tree as
// DL, DT, H3 and A, with ADD_DATE and LAST_MODIFIED where known, the other attributes read
// with the node kept, and <DD> for a description. Text and attribute values are escaped.
QByteArray write(const bookmarks::Node& root);

} // namespace bookmarkfile

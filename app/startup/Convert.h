// tarnwick --convert SOURCE TARGET: one link file turned into another kind, without a window.
// The source is read by the program's one reader (any kind it knows); the target's kind is the
// kind of the table (LinkFileKinds.h) its name ends in. The kinds the component writes (Internet
// Shortcuts, RealPlayer metafiles) are written through it, as Save and the play list editor
// write them, so their bytes have one writer; the others by the same safe writer Export As...
// uses.
#pragma once

#include <QString>

namespace convert {

// Converts and returns the exit status: 0 when the target was written; else 1, with one line on
// standard error naming the file and the reason. Needs no application object and no display;
// the component library must be known to the component runtime.
//
// A whole collection (a folder, a bookmark file, a places.sqlite, a Chromium Bookmarks file) is
// converted into a bookmark file (.html, .htm) or a folder of link files of the kind `kind`
// names (url, desktop, webloc; url when empty): each item skipped is named on standard error
// ("tarnwick: ITEM: reason"), the summary ("N links, M folders, K skipped") ends standard
// output, and the status is collection::Outcome's (0, 2 or 1). An interrupt (SIGINT) stops a
// folder target between two files, keeping those written, and says how many.
int run(const QString& source, const QString& target, const QString& kind = {});

} // namespace convert

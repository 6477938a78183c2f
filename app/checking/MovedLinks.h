// Writing the new addresses of moved links into the files that hold them, with nothing else of
// those files changed: a link file through the writer its kind has (the component's for
// Internet Shortcuts and RealPlayer metafiles, which keep every other line of a shortcut, the
// core's for .desktop and .webloc files, which keep every other key), a bookmark file read and
// written again whole, each through the safe writer. No window: tarnwick --check
// --update-moved and the results window use it.
#pragma once

#include <QList>
#include <QString>

namespace movedlinks {

struct Move {
    QString file; // the link file, or the bookmark file
    bool inBookmarkFile = false;
    int stream = -1; // a play list's row; -1 for the file's one link
    QString from;    // the link as checked
    QString to;      // its new address
};

struct Failure {
    QString file;
    QString reason; // a sentence for the user
};

struct Outcome {
    QStringList written; // the files written, in the order of their first move
    QList<Failure> failed;
};

// The files `moves` would change, each once, in the order of their first move.
QStringList filesOf(const QList<Move>& moves);

// Writes the moves, file by file. A file is read again first: a link no longer in its place
// (the file changed since the check) is left as it is, and its file is not written unless
// another of its moves still applies. In a bookmark file every bookmark of a moved link gets
// the new address. The component library must be known to the component
// runtime.
Outcome update(const QList<Move>& moves);

} // namespace movedlinks

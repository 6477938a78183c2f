// tarnwick --check SOURCE...: the links of link files, folders and bookmark files checked, one
// line a link on standard output, tab-separated: the result ("alive", "moved", "redirected",
// "dead", "unreachable", "certificate", "not-checked"), the HTTP code or "-", the source (the
// file, or the bookmark file and the bookmark's path), the link, and the new address or the
// reason or "-". Lines come as links are found, not in the order of the sources. Standard error
// has a progress line while it is a terminal, each source that could not be read, and a summary
// at the end. --update-moved then writes each moved link's new address into its file.
#pragma once

#include <QStringList>

namespace checkcommand {

struct Options {
    QStringList sources;
    double timeoutSeconds = 10;
    bool updateMoved = false;
};

// Checks and returns the exit status: 0 when every link checked is alive, 2 when some are not,
// 1 when a source could not be read or a moved link could not be written. Runs the event loop
// of the application object, which must exist (a QCoreApplication does); needs no display.
int run(const Options& options);

} // namespace checkcommand

// "tarnwick --open-link FILE": the link in FILE handed to the desktop with no window of the
// program's own, the way a file manager's "Open With" uses it.
#pragma once

#include <QString>

namespace startup {

// Hands the link in the link file at `path` to the desktop (a RealPlayer metafile goes whole).
// When something is wrong, one message box titled "Tarnwick" names the file and the reason; on
// a platform where no one could see it (offscreen, minimal), one line on standard error says
// so instead. Needs the QApplication. Returns the program's exit status: 0 once the desktop took
// the link, 1 otherwise.
int openLinkFile(const QString& path);

// The line standard error gets for `path` when its link is not opened, with its line end.
QString openLinkFailure(const QString& path, const QString& reason);

} // namespace startup

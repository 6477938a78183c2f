// Opening a link file at start: the file named on the command line is read after the splash as
// File, Open reads a file, in place of the tip of the day and the startup wizard.
#pragma once

#include <QString>

namespace startup {

// Reads the file at `path` (relative to the working folder) into the main window's link
// document, loading the main window if needed. A play list opens the play list editor. A file
// that cannot be read leaves the document as it was and tells the user which file and why, in
// a message box titled "Tarnwick". Returns whether the reading completed.
bool openFileAtStart(const QString& path);

} // namespace startup

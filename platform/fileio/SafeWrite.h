// Writing a whole file so that a failure never leaves a half-written file where a good one
// stood.
#pragma once

#include <QByteArray>
#include <QString>

namespace twk {

// Replaces the file at `path` with `bytes` and returns 0, or returns the errno of the failure
// and leaves any existing file as it was.
//
// A regular file is replaced atomically: the bytes go to a temporary file beside it, which
// takes the old file's mode and is renamed over it. A new file is written where it stands and
// taken away again if the write fails. A symbolic link is
// followed to its target. Any other existing target (a device, a pipe) is written in place.
// A file without any write permission bit counts as read-only, and so does a folder, for every
// user alike (root included): EACCES.
int writeFileSafely(const QString& path, const QByteArray& bytes);

} // namespace twk

// Writing a whole file so that the platform's rules hold, the file keeps what makes it itself
// (owner, group, mode, extended attributes, ACLs, other hard links), the bytes are on disk
// before success is reported, and a failure or a crash never leaves a half-written file. The
// copies a rewrite in place keeps (RecoveryCopies.h) and the group that writes many files at
// once (WriteGroup.h) come with it: callers include this header for all three.
#pragma once

#include "RecoveryCopies.h"
#include "WriteGroup.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace twk {

// Whether a write may wait for the thread's open WriteGroup.
enum class GroupUse { JoinOpenGroup, Never };

// What a failure of the writer is, in words: the errno's text, or the writer's own.
QString describeWriteFailure(int error);

// Replaces the file at `path` with `bytes` and returns 0, or returns the errno of the failure
// (or NoPlaceForRecoveryCopy) and leaves any existing file as it was.
//
// - The path is opened as given, so the kernel follows its links and applies its protections
//   (protected_symlinks, protected_regular, protected_fifos) exactly as for the shell's `>`:
//   what `sh -c 'printf x > PATH'` is refused, this is refused too, and what the shell would
//   not open is not opened either (the first look at the path opens nothing). Root is also refused
//   a regular file without any write bit, and new files in a folder without any write bit: that is
//   how a read-only file or folder looks here, and it should stop the administrator as it stops
//   everyone else.
// - An existing regular file is replaced atomically (a temporary file beside it, synced, then
//   renamed over it in the folder that really holds it, so a symbolic link stays a link and its
//   target is written) only where that keeps its identity: the folder takes the temporary, the
//   file has one link, the writer owns it and its mode, group and extended attributes (ACLs
//   among them) can be carried over.
// - Otherwise it is rewritten in place, recoverably: a whole, synced copy of the old bytes is
//   made first (".<name>.twk-old" beside the file, or in the user's recovery folder where the
//   file's folder takes no new files; with neither, NoPlaceForRecoveryCopy and nothing changes),
//   then the new size is reserved (a full disk fails before anything changes), the bytes
//   written, cut to size and synced, and the copy removed. A crash at any moment leaves the old
//   bytes, the new bytes, or the whole copy; leftoverCopiesOf() finds such a copy.
// - A new file appears only whole: written unnamed (or under a temporary name), synced, then
//   linked into place. A file that appears under the name meanwhile is never replaced: EEXIST.
// - Devices and pipes are written where they are (a pipe without a reader fails, ENXIO).
// - A temporary name reads ".<name>.twk-XXXXXX" and is locked (flock) while in use; ones left
//   behind by a writer that was killed are removed by the next write in their folder.
//
// While a WriteGroup is open on the calling thread (and `use` allows), a replacement or new
// file is only prepared: 0 then means "prepared", and the group's commit() says how it ended.
int writeFileSafely(const QString& path, const QByteArray& bytes,
                    GroupUse use = GroupUse::JoinOpenGroup);

// What to write, given what is there: `old` holds the bytes of the regular file the write is
// about to replace, or is nullopt where there are none to go by (no file yet, a device or a
// pipe, a file this user cannot read, one larger than the caller's limit, and one whose earlier
// rewrite in place did not finish: see leftoverCopiesOf; its bytes may be half old, half new).
using ComposeBytes = std::function<QByteArray(const std::optional<QByteArray>& old)>;

// The same write, with the bytes made from the file as it stands. The old bytes are read
// through the very descriptor the write then goes to (the file is opened once, as above), so
// what the new bytes are made from is what they replace: a name that is swapped for another
// file or a link meanwhile cannot slip other bytes in. At most `readLimit` bytes are read; a
// larger file counts as none. `compose` may run more than once for one write (a group that has
// to put an earlier write of the same file in place first), each time with the bytes then there.
int writeFileSafely(const QString& path, qsizetype readLimit, const ComposeBytes& compose,
                    GroupUse use = GroupUse::JoinOpenGroup);

} // namespace twk

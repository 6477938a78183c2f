// Writing a whole file so that the platform's rules hold, the file keeps what makes it itself
// (owner, group, mode, extended attributes, ACLs, other hard links), the bytes are on disk
// before success is reported, and a failure or a crash never leaves a half-written file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace twk {

// Whether a write may wait for the thread's open WriteGroup (see below).
enum class GroupUse { JoinOpenGroup, Never };

// A failure of a rewrite in place (below) that is no errno: the copy of the old bytes it makes
// first could be kept neither beside the file, whose folder takes no new files, nor in the
// recovery folder (none could be made there: no home, say). Beyond every errno, and within the
// 16 bits a result code carries.
inline constexpr int NoPlaceForRecoveryCopy = 0x7E01;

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

// The copies of `path`'s old bytes that a rewrite in place made and did not get to remove
// (it was killed or the machine stopped): beside the file, and in the user's recovery folder
// (found by the file's identity). Only a copy owned by the file's owner or by this user counts:
// in a shared folder another user may leave a file of that name, which holds nothing of ours.
// Empty when there are none. A write goes by the same rule: another user's file under a copy's
// name neither keeps the write from composing from the old bytes nor is ever removed.
QStringList leftoverCopiesOf(const QString& path);

// What to tell the user about those copies, in one sentence naming the file and each copy; empty
// when there are none. Said at the next open or save of the file.
QString leftoverCopiesNotice(const QString& path);

// Where a rewrite in place keeps its copy when the file's own folder takes no new files:
// $XDG_STATE_HOME/tarnwick/recovery (~/.local/state/tarnwick/recovery when unset).
QString recoveryFolder();

// Pays for the disk once for many files: writes made on this thread while the group is open are
// prepared as temporary files; commit() syncs them together (once per file system), then
// renames or links them into place and syncs their folders. A file is not visible in its new
// form before commit(), and commit() returns only when every file it reports as written is on
// disk. Writes that cannot wait (rewrites in place, devices) happen at once, as without a group.
// Groups do not nest; destroying a group commits what is still pending.
class WriteGroup {
public:
    struct Result {
        QString path;  // as the caller gave it
        int error = 0; // 0 or the errno of the failure
    };

    WriteGroup();
    ~WriteGroup();
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

    // How many writes were made through the group since the last commit (each gets a result).
    std::size_t size() const;
    // Finishes every write made since the last commit; one result each, in the order made.
    std::vector<Result> commit();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace twk

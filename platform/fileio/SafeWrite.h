// Writing a whole file so that the platform's rules hold, the file keeps what makes it itself
// (owner, group, mode, extended attributes, ACLs, other hard links), the bytes are on disk
// before success is reported, and a failure never leaves a half-written file or a temporary
// behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace twk {

// Whether a write may wait for the thread's open WriteGroup (see below).
enum class GroupUse { JoinOpenGroup, Never };

// Replaces the file at `path` with `bytes` and returns 0, or returns the errno of the failure
// and leaves any existing file as it was.
//
// - Whether the user may write an existing target is decided by opening it for writing (without
//   truncating it), as the platform decides. Root is refused a regular file without any write
//   bit, and new files in a folder without any write bit: that is how a read-only file or
//   folder looks here, and it should stop the administrator as it stops everyone else.
// - An existing regular file is replaced atomically (a temporary file beside it, synced, then
//   renamed over it) only where that keeps its identity: the folder takes the temporary, the
//   file has one link, the writer owns it and its mode, group and extended attributes (ACLs
//   among them) can be carried over. Otherwise it is rewritten in place: the new size is
//   reserved first, so a full disk fails before anything is lost; then written, cut to size
//   and synced.
// - A new file appears only whole: written unnamed (or under a temporary name), synced, then
//   linked into place without replacing a file that appeared meanwhile (that file is then
//   rewritten under the rules above).
// - Symbolic links are followed to their target; devices and pipes are written in place.
// - A temporary name reads ".<name>.twk-XXXXXX" and never outlives the call that made it.
//
// While a WriteGroup is open on the calling thread (and `use` allows), a replacement or new
// file is only prepared: 0 then means "prepared", and the group's commit() says how it ended.
int writeFileSafely(const QString& path, const QByteArray& bytes,
                    GroupUse use = GroupUse::JoinOpenGroup);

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

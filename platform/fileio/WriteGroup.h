// Many safe writes that pay for the disk once (see writeFileSafely).
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace twk {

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

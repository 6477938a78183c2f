// A file the safe writer has written and not yet put in place, and how a write joins the
// thread's open WriteGroup, which puts such files in place together. For the writer's own units.
#pragma once

#include "FileSteps.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

// The writer's own steps stay inside the platform library: none of them is exported.
#pragma GCC visibility push(hidden)

namespace twk::filesteps {

// Which file a pending write will change: a replaced file by its identity, a new file by its
// folder's identity and its name. A second write to it waits until the first is in place.
struct Key {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    bool operator<(const Key& o) const {
        return std::tie(device, inode, name) < std::tie(o.device, o.inode, o.name);
    }
};

// A file written and not yet in place: unnamed (`temp` empty) or under a temporary name in the
// folder it goes to.
struct Prepared {
    FolderRef folder; // set once the bytes are written
    std::string name; // in `folder`
    std::string temp;
    Fd fd;
    bool create = false; // link into place, never replacing; else rename over the file
    Key key;
    std::size_t result = 0;

    Prepared() = default;
    Prepared(Prepared&& o) noexcept
        : folder(std::move(o.folder)), name(std::move(o.name)), temp(std::exchange(o.temp, {})),
          fd(std::move(o.fd)), create(o.create), key(std::move(o.key)), result(o.result) {}
    Prepared& operator=(Prepared&& o) noexcept {
        if (this != &o) {
            discard();
            folder = std::move(o.folder);
            name = std::move(o.name);
            temp = std::exchange(o.temp, {});
            fd = std::move(o.fd);
            create = o.create;
            key = std::move(o.key);
            result = o.result;
        }
        return *this;
    }
    ~Prepared() { discard(); }

    bool ready() const { return folder != nullptr; }
    void discard() {
        if (!temp.empty() && folder)
            ::unlinkat(folder->fd.get(), temp.c_str(), 0);
        temp.clear();
        fd.reset();
    }
};

// Puts a synced file into place. EEXIST: a new file's name was taken meanwhile, and what took it
// stays as it is.
int putInPlace(Prepared& p);

// Prepares the write to `target` (the path as the file system has it) in `out`, or makes it at
// once where it cannot wait (leaving `out` empty); 0 or the errno of the failure.
using PrepareWrite = std::function<int(const std::string& target, Prepared& out)>;

// Makes the write to `path` as part of the WriteGroup open on this thread: 0 (prepared, or
// made at once) or the errno of the failure, which the group's results hold too. Nothing when
// no group is open, and the write is the caller's to make. (WriteGroup.cpp)
std::optional<int> writeInOpenGroup(const QString& path, const PrepareWrite& prepare);

} // namespace twk::filesteps

#pragma GCC visibility pop

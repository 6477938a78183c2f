#include "WriteGroup.h"

#include "PreparedFile.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace twk {

using namespace filesteps;

// Holds the writer's own steps, so it stays inside the library with them.
struct __attribute__((visibility("hidden"))) WriteGroup::State {
    std::vector<Prepared> pending;
    std::vector<Result> results;
    std::set<Key> keys; // of the pending files

    void finishPending();
};

namespace {

// Past this many prepared files a group makes room (open descriptors are finite).
constexpr std::size_t maxPending = 256;

thread_local WriteGroup::State* openGroup = nullptr;

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

void WriteGroup::State::finishPending() {
    // One sync per file system makes every prepared file durable at once.
    std::vector<std::pair<dev_t, int>> synced;
    for (Prepared& p : pending) {
        const dev_t device = p.folder->st.st_dev;
        const auto done = std::find_if(synced.begin(), synced.end(),
                                       [device](const auto& s) { return s.first == device; });
        int err = 0;
        if (done != synced.end())
            err = done->second;
        else
            synced.emplace_back(device, err = ::syncfs(p.fd.get()) == 0 ? 0 : errno);
        results[p.result].error = err;
    }
    for (Prepared& p : pending) {
        int& err = results[p.result].error;
        if (err == 0)
            err = putInPlace(p);
        if (err)
            p.discard();
    }
    // Then each folder once.
    std::set<std::pair<dev_t, ino_t>> foldersDone;
    for (const Prepared& first : pending) {
        const Folder& folder = *first.folder;
        if (!first.fd.valid() || !foldersDone.insert({folder.st.st_dev, folder.st.st_ino}).second)
            continue;
        if (const int err = syncFolder(folder, first.fd.get()))
            for (const Prepared& p : pending)
                if (p.fd.valid() && sameFile(p.folder->st, folder.st) &&
                    results[p.result].error == 0)
                    results[p.result].error = err;
    }
    pending.clear();
    keys.clear();
}

WriteGroup::WriteGroup() : m_state(std::make_unique<State>()) {
    if (!openGroup)
        openGroup = m_state.get();
}

WriteGroup::~WriteGroup() {
    commit();
    if (openGroup == m_state.get())
        openGroup = nullptr;
}

std::size_t WriteGroup::size() const {
    return m_state->results.size();
}

std::vector<WriteGroup::Result> WriteGroup::commit() {
    m_state->finishPending();
    return std::exchange(m_state->results, {});
}

std::optional<int> filesteps::writeInOpenGroup(const QString& path, const PrepareWrite& prepare) {
    WriteGroup::State* group = openGroup;
    if (!group)
        return std::nullopt;
    std::string target;
    const std::size_t slot = group->results.size();
    group->results.push_back({path, 0});
    int& error = group->results[slot].error;
    if ((error = encodedPath(path, target)) != 0)
        return error;
    // A link may lead to a file still pending: whatever the link names is put in place first.
    if (group->pending.size() >= maxPending || (!group->pending.empty() && isLink(target)))
        group->finishPending();
    Prepared p;
    if ((error = prepare(target, p)) != 0 || !p.ready())
        return error;
    // A second write to a file still pending must come after the first.
    if (group->keys.count(p.key)) {
        p.discard();
        group->finishPending();
        p = Prepared();
        if ((error = prepare(target, p)) != 0 || !p.ready())
            return error;
    }
    p.result = slot;
    group->keys.insert(p.key);
    group->pending.push_back(std::move(p));
    return 0;
}

} // namespace twk

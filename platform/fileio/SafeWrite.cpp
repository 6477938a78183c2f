#include "SafeWrite.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace twk {
namespace {

constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
// Past this many prepared files a group makes room (open descriptors are finite).
constexpr std::size_t maxPending = 256;
// A step that could not keep the file's identity: rewrite in place instead.
constexpr int useInPlace = -1;

// Closes a descriptor on every way out unless released.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.release();
        }
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Closes now and reports the close's own failure (a deferred write error shows here).
    int close() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

int writeAll(int fd, const QByteArray& bytes, bool positioned) {
    const char* p = bytes.constData();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const auto left = static_cast<size_t>(bytes.size() - done);
        const ssize_t n =
            positioned ? ::pwrite(fd, p + done, left, done) : ::write(fd, p + done, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += n;
    }
    return 0;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the file they name (which may not exist yet).
int resolveLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return ELOOP;
}

// Root passes every permission check; a missing write bit is how "read-only" looks here, and it
// stops root as it stops everyone else.
bool privileged() {
    return ::geteuid() == 0;
}

bool folderHasWriteBit(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & anyWriteBit) != 0;
}

// Makes the folder's entries durable: after a rename or link the new name must survive a crash
// as the bytes do. Where the folder cannot be opened, syncing the file system through the
// file's own descriptor does the same.
int syncFolder(const std::string& folder, int fileFd) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fileFd >= 0 && ::syncfs(fileFd) != 0 ? errno : 0;
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Temporary files

bool unnamedFilesWork() {
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    return proc;
}

// ".<name>.twk-XXXXXX" beside the target, created exclusively.
int openNamedTemp(const std::string& target, mode_t mode, std::string& temp, Fd& fd) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = nameOf(target);
    constexpr std::size_t suffix = 11; // ".twk-XXXXXX"
    if (name.size() + 1 + suffix > NAME_MAX)
        name.resize(NAME_MAX - 1 - suffix);
    const std::string stem = folderOf(target) + "/." + name + ".twk-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem;
        for (int i = 0; i < 6; ++i)
            temp += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        fd = Fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (fd.get() >= 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    temp.clear();
    return err;
}

// A file written and not yet in place: an unnamed file (`temp` empty) or a temporary name.
// `target` is set only once the bytes are written.
struct Prepared {
    std::string target;
    std::string temp;
    Fd fd;
    dev_t device = 0;
    bool create = false; // link into place without replacing; else rename over the target
    QByteArray bytes;    // kept for a new file whose name was taken meanwhile
    std::size_t result = 0;

    Prepared() = default;
    Prepared(Prepared&&) = default;
    Prepared& operator=(Prepared&&) = default;
    ~Prepared() { discard(); }

    void discard() {
        if (!temp.empty())
            ::unlink(temp.c_str());
        temp.clear();
        fd.reset();
    }
};

// Reads every extended attribute of `fd` (ACLs are among them): name -> value. ENOTSUP means
// the file system keeps none, which is an empty list.
int readAttributes(int fd, std::vector<std::pair<std::string, std::string>>& out) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        names.resize(static_cast<size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return errno;
    }
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty())
            continue;
        std::string value;
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
            if (size < 0)
                return errno;
            value.resize(static_cast<size_t>(size));
            const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<size_t>(got));
                break;
            }
            if (errno != ERANGE)
                return errno;
        }
        out.emplace_back(name, std::move(value));
    }
    return 0;
}

// Gives the temporary file the group, extended attributes (ACLs included) and mode of the file
// it replaces. Any of them that cannot be carried over rules the atomic replace out.
bool carryIdentity(int from, const struct stat& original, int to) {
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return false;
    if (now.st_gid != original.st_gid && ::fchown(to, static_cast<uid_t>(-1), original.st_gid) != 0)
        return false;

    std::vector<std::pair<std::string, std::string>> wanted;
    std::vector<std::pair<std::string, std::string>> inherited; // a folder's default ACL, say
    if (readAttributes(from, wanted) != 0 || readAttributes(to, inherited) != 0)
        return false;
    for (const auto& [name, value] : inherited) {
        // An init-capture: clang before 16 cannot capture a structured binding by name.
        const bool kept = std::any_of(wanted.begin(), wanted.end(),
                                      [&n = name](const auto& w) { return w.first == n; });
        if (!kept && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    for (const auto& [name, value] : wanted)
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;

    // Last: changing the group or an ACL may have changed the mode bits.
    if (::fchmod(to, original.st_mode & 07777) != 0 || ::fstat(to, &now) != 0)
        return false;
    return (now.st_mode & 07777) == (original.st_mode & 07777) && now.st_gid == original.st_gid;
}

// The bytes in a temporary file beside `target` that carries the existing file's identity;
// useInPlace where that cannot be done.
int prepareReplacement(const std::string& target, int existing, const struct stat& st,
                       const QByteArray& bytes, Prepared& out) {
    if (privileged() && !folderHasWriteBit(folderOf(target)))
        return useInPlace;
    if (openNamedTemp(target, 0600, out.temp, out.fd) != 0)
        return useInPlace; // a folder the user may not write, a full folder, ...
    if (!carryIdentity(existing, st, out.fd.get())) {
        out.discard();
        return useInPlace;
    }
    if (const int err = writeAll(out.fd.get(), bytes, false)) {
        out.discard();
        return err;
    }
    out.target = target;
    out.device = st.st_dev;
    return 0;
}

// The bytes in a file that has no name yet (or a temporary one) in the target's folder.
int prepareNewFile(const std::string& target, const QByteArray& bytes, Prepared& out) {
    const std::string folder = folderOf(target);
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0)
        return errno;
    if (!S_ISDIR(folderStat.st_mode))
        return ENOTDIR;
    if (privileged() && (folderStat.st_mode & anyWriteBit) == 0)
        return EACCES;

    if (unnamedFilesWork()) {
        out.fd = Fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (out.fd.get() < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    if (out.fd.get() < 0)
        if (const int err = openNamedTemp(target, 0666, out.temp, out.fd))
            return err;
    if (const int err = writeAll(out.fd.get(), bytes, false)) {
        out.discard();
        return err;
    }
    out.target = target;
    out.create = true;
    out.device = folderStat.st_dev;
    return 0;
}

int syncData(int fd) {
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// Puts a synced file into place. EEXIST: a new file's name was taken meanwhile.
int putInPlace(Prepared& p) {
    if (p.create) {
        int rc;
        if (p.temp.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(p.fd.get());
            rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, p.target.c_str(), AT_SYMLINK_FOLLOW);
        } else {
            rc = ::link(p.temp.c_str(), p.target.c_str());
        }
        if (rc != 0)
            return errno;
        if (!p.temp.empty())
            ::unlink(p.temp.c_str());
    } else if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
        return errno;
    }
    p.temp.clear();
    return 0;
}

// Devices and pipes take the bytes where they are. A pipe with no reader has failed already
// (ENXIO from the open) instead of blocking.
int writeToSpecial(Fd fd, const QByteArray& bytes) {
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (const int err = writeAll(fd.get(), bytes, false))
        return err;
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        return errno;
    return fd.close();
}

// The file keeps its inode: reserve the new size (so a full disk fails here, before a byte
// changes), write, cut to size, sync.
int rewriteInPlace(Fd fd, const QByteArray& bytes) {
    const auto size = static_cast<off_t>(bytes.size());
    if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    if (const int err = writeAll(fd.get(), bytes, true))
        return err;
    if (::ftruncate(fd.get(), size) != 0)
        return errno;
    if (const int err = syncData(fd.get()))
        return err;
    return fd.close();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Groups

struct WriteGroup::State {
    std::vector<Prepared> pending;
    std::vector<Result> results;
    std::set<std::string> targets; // of the pending files

    void finishPending();
};

namespace {

thread_local WriteGroup::State* openGroup = nullptr;

int writeImmediately(const std::string& target, const QByteArray& bytes);

} // namespace

void WriteGroup::State::finishPending() {
    // One sync per file system makes every prepared file durable at once.
    std::vector<std::pair<dev_t, int>> synced;
    for (Prepared& p : pending) {
        const auto done = std::find_if(synced.begin(), synced.end(),
                                       [&p](const auto& s) { return s.first == p.device; });
        int err = 0;
        if (done != synced.end())
            err = done->second;
        else
            synced.emplace_back(p.device, err = ::syncfs(p.fd.get()) == 0 ? 0 : errno);
        results[p.result].error = err;
    }
    std::set<std::string> folders;
    for (Prepared& p : pending) {
        int& err = results[p.result].error;
        if (err == 0)
            err = putInPlace(p);
        if (err == EEXIST && p.create)
            err = writeImmediately(p.target, p.bytes);
        else if (err == 0)
            folders.insert(folderOf(p.target));
        if (err)
            p.discard();
    }
    for (const std::string& folder : folders) {
        const auto inFolder = [&folder](const Prepared& p) {
            return p.fd.get() >= 0 && folderOf(p.target) == folder;
        };
        const auto any = std::find_if(pending.begin(), pending.end(), inFolder);
        if (const int err = syncFolder(folder, any == pending.end() ? -1 : any->fd.get()))
            for (Prepared& p : pending)
                if (inFolder(p) && results[p.result].error == 0)
                    results[p.result].error = err;
    }
    pending.clear();
    targets.clear();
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

// ---------------------------------------------------------------------------------------------
// One write

namespace {

// Prepares the write of `bytes` to `target` (links already followed). Writes that cannot wait
// are done here; `prepared` is left empty then and the result is final.
int prepareOrWrite(const std::string& target, const QByteArray& bytes, Prepared& prepared) {
    Fd fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno == ENOENT ? prepareNewFile(target, bytes, prepared) : errno;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return writeToSpecial(std::move(fd), bytes);
    if (privileged() && (st.st_mode & anyWriteBit) == 0)
        return EACCES;
    if (st.st_nlink == 1 && st.st_uid == ::geteuid()) {
        const int rc = prepareReplacement(target, fd.get(), st, bytes, prepared);
        if (rc != useInPlace)
            return rc;
    }
    return rewriteInPlace(std::move(fd), bytes);
}

int writeImmediately(const std::string& target, const QByteArray& bytes) {
    // A new file whose name is taken meanwhile is written again, as the existing file it now is.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Prepared p;
        if (const int err = prepareOrWrite(target, bytes, p))
            return err;
        if (p.target.empty())
            return 0; // written in place
        if (const int err = syncData(p.fd.get()))
            return err;
        const int err = putInPlace(p);
        if (err == EEXIST && p.create)
            continue;
        if (err)
            return err;
        return syncFolder(folderOf(target), p.fd.get());
    }
    return EEXIST;
}

int encodedTarget(const QString& path, std::string& target) {
    if (path.isEmpty())
        return ENOENT;
    target = QFile::encodeName(path).toStdString();
    if (target.find('\0') != std::string::npos)
        return EINVAL;
    return resolveLinks(target);
}

} // namespace

int writeFileSafely(const QString& path, const QByteArray& bytes, GroupUse use) {
    std::string target;
    WriteGroup::State* group = use == GroupUse::JoinOpenGroup ? openGroup : nullptr;
    if (!group) {
        if (const int err = encodedTarget(path, target))
            return err;
        return writeImmediately(target, bytes);
    }

    const std::size_t slot = group->results.size();
    group->results.push_back({path, 0});
    int& error = group->results[slot].error;
    if ((error = encodedTarget(path, target)) != 0)
        return error;
    // A second write to a file still pending must come after the first.
    if (group->targets.count(target) || group->pending.size() >= maxPending)
        group->finishPending();
    Prepared p;
    if ((error = prepareOrWrite(target, bytes, p)) != 0 || p.target.empty())
        return error;
    p.result = slot;
    if (p.create)
        p.bytes = bytes;
    group->targets.insert(target);
    group->pending.push_back(std::move(p));
    return 0;
}

} // namespace twk

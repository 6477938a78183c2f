#include "SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace twk {
namespace {

constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
// Past this many prepared files a group makes room (open descriptors are finite).
constexpr std::size_t maxPending = 256;
// A step that could not keep the file's identity: rewrite in place instead.
constexpr int useInPlace = -1;
// ".<name>.twk-XXXXXX": a temporary of this writer.
constexpr std::string_view tempMark = ".twk-";
constexpr std::size_t tempLetters = 6;
// ".<name>.twk-old", then "-1" to "-9": copies of old bytes kept while a file changes in place.
constexpr std::string_view copyMark = ".twk-old";
constexpr int copySlots = 10;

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
    bool valid() const { return m_fd >= 0; }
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

int writeAll(int fd, const char* p, std::size_t size, bool positioned) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = positioned ? ::pwrite(fd, p + done, size - done, off_t(done))
                                     : ::write(fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        done += std::size_t(n);
    }
    return 0;
}

int writeAll(int fd, const QByteArray& bytes, bool positioned) {
    return writeAll(fd, bytes.constData(), std::size_t(bytes.size()), positioned);
}

// Copies every byte of `from`, from its start, to the start of `to`.
int copyAll(int from, int to) {
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        const char* p = buffer;
        for (ssize_t left = n; left > 0;) {
            const ssize_t w = ::pwrite(to, p, std::size_t(left), at);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return w < 0 ? errno : EIO;
            p += w;
            at += w;
            left -= w;
        }
    }
}

int syncData(int fd) {
    return ::fdatasync(fd) == 0 ? 0 : errno;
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

std::string selfPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Root passes every permission check; a missing write bit is how "read-only" looks here, and it
// stops root as it stops everyone else.
bool privileged() {
    return ::geteuid() == 0;
}

bool unnamedFilesWork() {
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    return proc;
}

// ---------------------------------------------------------------------------------------------
// Folders

// A folder the writer works in, opened once: names are made, renamed and synced relative to it,
// so a folder swapped for a link meanwhile cannot send them elsewhere.
struct Folder {
    Fd fd; // readable, or O_PATH where the folder may only be searched
    bool readable = false;
    std::string path; // for the recovery message only
    struct stat st {};

    bool takesNewFilesFromRoot() const { return !privileged() || (st.st_mode & anyWriteBit); }
};
using FolderRef = std::shared_ptr<const Folder>;

int openFolder(const std::string& path, Folder& out) {
    out.fd = Fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    out.readable = out.fd.valid();
    if (!out.readable) {
        if (errno != EACCES)
            return errno;
        out.fd = Fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!out.fd.valid())
            return errno;
    }
    if (::fstat(out.fd.get(), &out.st) != 0)
        return errno;
    out.path = path;
    return 0;
}

// Makes the folder's entries durable: after a rename or link the new name must survive a crash
// as the bytes do. Where the folder cannot be read, syncing the file system through the file's
// own descriptor does the same.
int syncFolder(const Folder& folder, int fileFd) {
    if (!folder.readable)
        return fileFd >= 0 && ::syncfs(fileFd) != 0 ? errno : 0;
    if (::fsync(folder.fd.get()) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

// The folder that really holds the open file and its name there, checked against the file's
// identity: the path the caller gave may run through links, and a rename has to happen beside
// the file itself. False where the file has no name the writer can reach.
bool locate(int fd, const struct stat& st, Folder& folder, std::string& name) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(selfPath(fd).c_str(), buffer, sizeof buffer);
    if (n <= 0 || std::size_t(n) >= sizeof buffer || buffer[0] != '/')
        return false;
    const std::string real(buffer, std::size_t(n));
    name = nameOf(real);
    struct stat there {};
    return !name.empty() && openFolder(folderOf(real), folder) == 0 &&
           ::fstatat(folder.fd.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(there, st);
}

// ---------------------------------------------------------------------------------------------
// Temporary files

std::string randomLetters() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (std::size_t i = 0; i < tempLetters; ++i)
        out += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return out;
}

// "." + name + suffix, the name shortened to fit the file system's limit.
std::string hiddenName(std::string name, std::size_t suffixLength) {
    if (name.size() + 1 + suffixLength > NAME_MAX)
        name.resize(NAME_MAX - 1 - suffixLength);
    return "." + name;
}

std::string tempName(const std::string& forName) {
    return hiddenName(forName, tempMark.size() + tempLetters) + std::string(tempMark) +
           randomLetters();
}

bool isTempName(std::string_view name) {
    const std::size_t suffix = tempMark.size() + tempLetters;
    if (name.size() < 2 + suffix || name.front() != '.' ||
        name.substr(name.size() - suffix, tempMark.size()) != tempMark)
        return false;
    return std::all_of(name.end() - tempLetters, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// A new, empty file in `folder`, locked before anyone can see it: unnamed where the file system
// allows (nameTemp() names it), else under a temporary name.
int openTemp(const Folder& folder, const std::string& forName, mode_t mode, Fd& fd,
             std::string& temp) {
    if (unnamedFilesWork()) {
        fd = Fd(::openat(folder.fd.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
        if (fd.valid()) {
            ::flock(fd.get(), LOCK_EX);
            return 0;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = tempName(forName);
        fd = Fd(::openat(folder.fd.get(), temp.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (fd.valid()) {
            ::flock(fd.get(), LOCK_EX);
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    const int err = errno;
    temp.clear();
    return err;
}

// Gives an unnamed file the name `name` in `folder`, never replacing one: EEXIST when taken.
int linkUnnamed(int fd, const Folder& folder, const std::string& name) {
    return ::linkat(AT_FDCWD, selfPath(fd).c_str(), folder.fd.get(), name.c_str(),
                    AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

// Gives an unnamed temporary its temporary name, so that it can be renamed over a file.
int nameTemp(const Folder& folder, const std::string& forName, int fd, std::string& temp) {
    if (!temp.empty())
        return 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = tempName(forName);
        const int err = linkUnnamed(fd, folder, temp);
        if (err == 0)
            return 0;
        if (err != EEXIST) {
            temp.clear();
            return err;
        }
    }
    temp.clear();
    return EEXIST;
}

// Temporaries a killed writer left in the folder: this writer's naming, owned by this user, and
// not locked by a writer still at work. Looked for once per folder and process, so a batch of
// thousands of files in one folder reads it once.
void removeLeftTemporaries(const Folder& folder) {
    static std::mutex mutex;
    static std::set<std::pair<dev_t, ino_t>> done;
    {
        const std::lock_guard lock(mutex);
        if (!folder.readable || !done.insert({folder.st.st_dev, folder.st.st_ino}).second)
            return;
    }
    const int listFd = ::openat(folder.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTempName(entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(folder.fd.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        Fd held(::openat(folder.fd.get(), entry->d_name,
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (held.valid() && ::flock(held.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstat(held.get(), &opened) == 0 && sameFile(opened, st))
            ::unlinkat(folder.fd.get(), entry->d_name, 0);
    }
    ::closedir(dir);
}

// ---------------------------------------------------------------------------------------------
// Identity of a replaced file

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

// ---------------------------------------------------------------------------------------------
// Prepared files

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
int putInPlace(Prepared& p) {
    const int dir = p.folder->fd.get();
    if (p.create) {
        const int err =
            p.temp.empty()
                ? linkUnnamed(p.fd.get(), *p.folder, p.name)
                : (::linkat(dir, p.temp.c_str(), dir, p.name.c_str(), 0) == 0 ? 0 : errno);
        if (err)
            return err;
        if (!p.temp.empty())
            ::unlinkat(dir, p.temp.c_str(), 0);
    } else if (::renameat(dir, p.temp.c_str(), dir, p.name.c_str()) != 0) {
        return errno;
    }
    p.temp.clear();
    return 0;
}

// The bytes in a temporary file beside the file, carrying its identity; useInPlace where that
// cannot be done.
int prepareReplacement(int existing, const struct stat& st, const FolderRef& folder,
                       const std::string& name, const QByteArray& bytes, Prepared& out) {
    if (!folder->takesNewFilesFromRoot())
        return useInPlace;
    Prepared p;
    p.folder = folder;
    p.name = name;
    if (openTemp(*folder, name, 0600, p.fd, p.temp) != 0 ||
        !carryIdentity(existing, st, p.fd.get()))
        return useInPlace; // a folder the user may not write, a full folder, ...
    if (const int err = writeAll(p.fd.get(), bytes, false))
        return err;
    if (nameTemp(*folder, name, p.fd.get(), p.temp) != 0)
        return useInPlace;
    p.key = {st.st_dev, st.st_ino, {}};
    out = std::move(p);
    return 0;
}

// The bytes in a file that has no name yet (or a temporary one) in the folder of `path`.
int prepareNewFile(const std::string& path, const QByteArray& bytes, Prepared& out) {
    const std::string name = nameOf(path);
    if (name.empty())
        return EISDIR;
    auto folder = std::make_shared<Folder>();
    if (const int err = openFolder(folderOf(path), *folder))
        return err;
    if (!folder->takesNewFilesFromRoot())
        return EACCES;
    removeLeftTemporaries(*folder);

    Prepared p;
    p.folder = folder;
    p.name = name;
    if (const int err = openTemp(*folder, name, 0666, p.fd, p.temp))
        return err;
    if (const int err = writeAll(p.fd.get(), bytes, false))
        return err;
    p.create = true;
    p.key = {folder->st.st_dev, folder->st.st_ino, name};
    out = std::move(p);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Rewriting in place, recoverably

std::string copyName(const std::string& base, int slot) {
    return slot == 0 ? base : base + "-" + std::to_string(slot);
}

// The copy's name beside the file, and in the recovery folder (there by the file's identity).
std::string copyBaseBeside(const std::string& name) {
    return hiddenName(name, copyMark.size() + 2) + std::string(copyMark);
}
std::string copyBaseByIdentity(const struct stat& st) {
    return std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + std::string(copyMark);
}

std::string recoveryFolderPath() {
    std::string base = qEnvironmentVariable("XDG_STATE_HOME").toStdString();
    if (base.empty() || base.front() != '/') {
        std::string home = qEnvironmentVariable("HOME").toStdString();
        if (home.empty()) {
            const passwd* pw = ::getpwuid(::geteuid());
            home = pw && pw->pw_dir ? pw->pw_dir : "";
        }
        if (home.empty())
            return {};
        base = home + "/.local/state";
    }
    return base + "/tarnwick/recovery";
}

int openRecoveryFolder(Folder& out) {
    const std::string path = recoveryFolderPath();
    if (path.empty())
        return ENOENT;
    if (openFolder(path, out) == 0)
        return 0;
    if (!QDir().mkpath(QFile::decodeName(path.c_str())))
        return errno ? errno : EACCES;
    ::chmod(path.c_str(), 0700);
    return openFolder(path, out);
}

// Whether a file found under a copy's name can be a copy of `file`'s old bytes: one a writer of
// that file made, so owned by its owner (a copy root makes is given to the file's owner) or by
// the user writing now. In a shared folder anyone may leave a file of that name; a stranger's is
// never named to the user as their old bytes, and never taken for a sign of an unfinished write.
bool copyOf(const struct stat& copy, const struct stat& file) {
    return S_ISREG(copy.st_mode) && (copy.st_uid == file.st_uid || copy.st_uid == ::geteuid());
}

// The names of the copies of `file` under `base` in `folder`, by slot.
std::vector<std::string> copiesIn(const Folder& folder, const std::string& base,
                                  const struct stat& file) {
    std::vector<std::string> names;
    for (int slot = 0; slot < copySlots; ++slot) {
        const std::string name = copyName(base, slot);
        struct stat copy {};
        if (::fstatat(folder.fd.get(), name.c_str(), &copy, AT_SYMLINK_NOFOLLOW) == 0 &&
            copyOf(copy, file))
            names.push_back(name);
    }
    return names;
}

// Whether a rewrite in place of this file (named `name` in `folder`, when that is known) left
// a copy of its old bytes beside it or in the recovery folder.
bool hasLeftoverCopy(const Folder* folder, const std::string& name, const struct stat& st) {
    if (folder && !copiesIn(*folder, copyBaseBeside(name), st).empty())
        return true;
    Folder recovery;
    const std::string path = recoveryFolderPath();
    return !path.empty() && openFolder(path, recovery) == 0 &&
           !copiesIn(recovery, copyBaseByIdentity(st), st).empty();
}

// A copy of old bytes, whole and on disk, until the change it guards is on disk too.
struct RecoveryCopy {
    FolderRef folder;
    std::string name;
    Fd fd;

    // Only while the name still leads to this copy: what stands under it otherwise is not ours.
    void remove() {
        struct stat there {};
        struct stat made {};
        if (folder && ::fstatat(folder->fd.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            ::fstat(fd.get(), &made) == 0 && sameFile(there, made))
            ::unlinkat(folder->fd.get(), name.c_str(), 0);
        folder.reset();
    }
};

// Copies the old bytes into `folder` under the first free slot of `base`, synced, named, and the
// name synced, before anything of the file changes.
int makeCopyIn(const FolderRef& folder, const std::string& base, int oldBytes,
               const struct stat& st, RecoveryCopy& out) {
    if (!folder->takesNewFilesFromRoot())
        return EACCES;
    Fd fd;
    std::string temp;
    if (const int err = openTemp(*folder, base, 0600, fd, temp))
        return err;
    const auto dropTemp = [&] {
        if (!temp.empty())
            ::unlinkat(folder->fd.get(), temp.c_str(), 0);
    };
    // The file's owner may read what was theirs.
    if (privileged() && ::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
        // Then only root reads the copy; it is whole all the same.
    }
    int err = copyAll(oldBytes, fd.get());
    if (!err)
        err = syncData(fd.get());
    if (err) {
        dropTemp();
        return err;
    }
    for (int slot = 0; slot < copySlots; ++slot) {
        const std::string name = copyName(base, slot);
        err =
            temp.empty()
                ? linkUnnamed(fd.get(), *folder, name)
                : (::linkat(folder->fd.get(), temp.c_str(), folder->fd.get(), name.c_str(), 0) == 0
                       ? 0
                       : errno);
        if (err == EEXIST)
            continue;
        dropTemp();
        if (err)
            return err;
        out = {folder, name, std::move(fd)};
        if ((err = syncFolder(*folder, out.fd.get())) != 0)
            out.remove();
        return err;
    }
    dropTemp();
    return EEXIST;
}

// Beside the file where its folder takes new files, else in the user's recovery folder. Where
// the folder refused it and the recovery folder failed too, NoPlaceForRecoveryCopy: "permission
// denied" alone would send the user looking at the file, which they may write. Otherwise the
// error is the one met beside the file, which is the one that says why.
int makeRecoveryCopy(int fd, const struct stat& st, const FolderRef& folder,
                     const std::string& name, RecoveryCopy& out) {
    Fd oldBytes(::open(selfPath(fd).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!oldBytes.valid())
        return errno;
    int first = ENOENT;
    if (folder) {
        first = makeCopyIn(folder, copyBaseBeside(name), oldBytes.get(), st, out);
        if (first == 0)
            return 0;
    }
    auto recovery = std::make_shared<Folder>();
    if (openRecoveryFolder(*recovery) == 0 &&
        makeCopyIn(recovery, copyBaseByIdentity(st), oldBytes.get(), st, out) == 0)
        return 0;
    return folder && (first == EACCES || first == EPERM) ? NoPlaceForRecoveryCopy : first;
}

// Puts the old bytes back after a failure part-way; the copy stays where that fails too.
void restoreFrom(RecoveryCopy& copy, int fd, const struct stat& st) {
    if (copyAll(copy.fd.get(), fd) == 0 && ::ftruncate(fd, st.st_size) == 0 && syncData(fd) == 0)
        copy.remove();
}

// The file keeps its inode. A whole copy of the old bytes goes to disk first (unless the file
// was made empty by this write), so that a crash while the bytes change leaves something whole;
// then the new size is reserved (a full disk fails here, before a byte changes), the bytes are
// written, cut to size and synced; last the copy goes.
int rewriteInPlace(Fd fd, const struct stat& st, const FolderRef& folder, const std::string& name,
                   bool madeHere, const QByteArray& bytes) {
    RecoveryCopy copy;
    if (!madeHere)
        if (const int err = makeRecoveryCopy(fd.get(), st, folder, name, copy))
            return err;
    const auto size = static_cast<off_t>(bytes.size());
    if (size > 0 && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        const int err = errno;
        copy.remove();
        return err;
    }
    int err = writeAll(fd.get(), bytes, true);
    if (!err && ::ftruncate(fd.get(), size) != 0)
        err = errno;
    if (!err)
        err = syncData(fd.get());
    if (err) {
        restoreFrom(copy, fd.get(), st);
        return err;
    }
    err = fd.close();
    copy.remove();
    return err;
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

// ---------------------------------------------------------------------------------------------
// Opening the target

// Opens what `path` names for writing, as the shell's `>` does: the kernel follows the links and
// applies its protections. ENOENT when nothing is there yet. `madeHere` is set where the open
// itself made an empty file (through a link to a file that did not exist).
int openTarget(const std::string& path, Fd& fd, bool& madeHere) {
    madeHere = false;
    constexpr int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // The first look only finds what is there (the links followed as the kernel allows): it
    // opens nothing. An open for writing without O_CREAT would pass where the shell's is
    // refused (another user's pipe in a sticky folder), and a pipe's reader would see it.
    Fd probe(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!probe.valid()) {
        if (errno != ENOENT)
            return errno;
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return ENOENT;
        // A link to a file not made yet: the shell would make it through the link, and so the
        // kernel decides whether this user may follow this link.
        fd = Fd(::open(path.c_str(), flags | O_CREAT, 0666));
        madeHere = fd.valid();
        return fd.valid() ? 0 : errno;
    }
    // Opened with O_CREAT, as the shell opens it: the kernel guards only opens that could create
    // against another user's file or pipe in a sticky folder (protected_regular,
    // protected_fifos).
    fd = Fd(::open(path.c_str(), flags | O_CREAT, 0666));
    if (!fd.valid())
        return errno;
    struct stat a {
    }, b{};
    // The file went away between the look and the open, and the open made an empty one.
    madeHere = ::fstat(probe.get(), &a) == 0 && ::fstat(fd.get(), &b) == 0 && !sameFile(a, b) &&
               b.st_size == 0 && b.st_uid == ::geteuid();
    return 0;
}

// What a write puts in the file: bytes given, or bytes made from the old ones.
struct Source {
    const QByteArray* given = nullptr;
    const ComposeBytes* compose = nullptr;
    qsizetype readLimit = 0;

    QByteArray bytes(const std::optional<QByteArray>& old) const {
        return compose ? (*compose)(old) : *given;
    }
};

// The bytes of the regular file open as `fd` (for writing only, as the shell opens it), read
// through a second descriptor on the same open file's inode; nullopt where that cannot be read
// or holds more than `limit` bytes.
std::optional<QByteArray> readOldBytes(int fd, const struct stat& st, qsizetype limit) {
    if (st.st_size > limit)
        return std::nullopt;
    Fd in(::open(selfPath(fd).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened {};
    if (!in.valid() || ::fstat(in.get(), &opened) != 0 || !sameFile(opened, st))
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(in.get(), buffer, sizeof buffer, off_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        // A file that grew past the limit since it was looked at counts as too large too.
        if (bytes.size() + n > limit)
            return std::nullopt;
        bytes.append(buffer, n);
    }
}

// Prepares the write to `path`. Writes that cannot wait are done here; `prepared` is left empty
// then and the result is final.
int prepareOrWrite(const std::string& path, const Source& source, Prepared& prepared) {
    Fd fd;
    bool madeHere = false;
    if (const int err = openTarget(path, fd, madeHere))
        return err == ENOENT ? prepareNewFile(path, source.bytes(std::nullopt), prepared) : err;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return writeToSpecial(std::move(fd), source.bytes(std::nullopt));
    if (privileged() && (st.st_mode & anyWriteBit) == 0)
        return EACCES;
    auto real = std::make_shared<Folder>();
    std::string name;
    FolderRef folder;
    if (locate(fd.get(), st, *real, name)) {
        folder = real;
        removeLeftTemporaries(*folder);
    }
    // The old bytes come from the file just opened, which is the file the new ones go to. A
    // file the open itself made has none, and neither has one whose earlier rewrite in place
    // was cut short: it may hold the start of that write's bytes and the rest of the old ones,
    // and the whole old bytes are in the copy, which stays for the user.
    const QByteArray bytes =
        source.bytes(source.compose && !madeHere && !hasLeftoverCopy(folder.get(), name, st)
                         ? readOldBytes(fd.get(), st, source.readLimit)
                         : std::nullopt);
    int err = useInPlace;
    if (madeHere && folder && !folder->takesNewFilesFromRoot())
        err = EACCES;
    else if (folder && st.st_nlink == 1 && st.st_uid == ::geteuid())
        err = prepareReplacement(fd.get(), st, folder, name, bytes, prepared);
    if (err == useInPlace)
        err = rewriteInPlace(std::move(fd), st, folder, name, madeHere, bytes);
    // A file this write made through a link goes again when the write fails.
    struct stat there {};
    if (err && madeHere && folder &&
        ::fstatat(folder->fd.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(there, st) && there.st_size == 0)
        ::unlinkat(folder->fd.get(), name.c_str(), 0);
    return err;
}

int writeImmediately(const std::string& path, const Source& source) {
    Prepared p;
    if (const int err = prepareOrWrite(path, source, p))
        return err;
    if (!p.ready())
        return 0; // written in place
    if (const int err = syncData(p.fd.get()))
        return err;
    if (const int err = putInPlace(p))
        return err;
    return syncFolder(*p.folder, p.fd.get());
}

int encodedPath(const QString& path, std::string& out) {
    if (path.isEmpty())
        return ENOENT;
    out = QFile::encodeName(path).toStdString();
    return out.find('\0') != std::string::npos ? EINVAL : 0;
}

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Groups

struct WriteGroup::State {
    std::vector<Prepared> pending;
    std::vector<Result> results;
    std::set<Key> keys; // of the pending files

    void finishPending();
};

namespace {
thread_local WriteGroup::State* openGroup = nullptr;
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

// ---------------------------------------------------------------------------------------------
// One write

namespace {

int writeFrom(const QString& path, const Source& source, GroupUse use) {
    std::string target;
    WriteGroup::State* group = use == GroupUse::JoinOpenGroup ? openGroup : nullptr;
    if (!group) {
        if (const int err = encodedPath(path, target))
            return err;
        return writeImmediately(target, source);
    }

    const std::size_t slot = group->results.size();
    group->results.push_back({path, 0});
    int& error = group->results[slot].error;
    if ((error = encodedPath(path, target)) != 0)
        return error;
    // A link may lead to a file still pending: whatever the link names is put in place first.
    if (group->pending.size() >= maxPending || (!group->pending.empty() && isLink(target)))
        group->finishPending();
    Prepared p;
    if ((error = prepareOrWrite(target, source, p)) != 0 || !p.ready())
        return error;
    // A second write to a file still pending must come after the first.
    if (group->keys.count(p.key)) {
        p.discard();
        group->finishPending();
        p = Prepared();
        if ((error = prepareOrWrite(target, source, p)) != 0 || !p.ready())
            return error;
    }
    p.result = slot;
    group->keys.insert(p.key);
    group->pending.push_back(std::move(p));
    return 0;
}

} // namespace

int writeFileSafely(const QString& path, const QByteArray& bytes, GroupUse use) {
    return writeFrom(path, Source{&bytes, nullptr, 0}, use);
}

int writeFileSafely(const QString& path, qsizetype readLimit, const ComposeBytes& compose,
                    GroupUse use) {
    return writeFrom(path, Source{nullptr, &compose, readLimit}, use);
}

// ---------------------------------------------------------------------------------------------
// Leftover copies

QString recoveryFolder() {
    return QFile::decodeName(recoveryFolderPath().c_str());
}

QStringList leftoverCopiesOf(const QString& path) {
    std::string target;
    if (encodedPath(path, target) != 0)
        return {};
    Fd fd(::open(target.c_str(), O_PATH | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    QStringList found;
    const auto look = [&](const Folder& folder, const std::string& base) {
        for (const std::string& name : copiesIn(folder, base, st))
            found << QFile::decodeName((folder.path + "/" + name).c_str());
    };
    Folder beside;
    std::string name;
    if (locate(fd.get(), st, beside, name))
        look(beside, copyBaseBeside(name));
    Folder recovery;
    const std::string recoveryPath = recoveryFolderPath();
    if (!recoveryPath.empty() && openFolder(recoveryPath, recovery) == 0)
        look(recovery, copyBaseByIdentity(st));
    return found;
}

QString describeWriteFailure(int error) {
    if (error != NoPlaceForRecoveryCopy)
        return QString::fromLocal8Bit(std::strerror(error));
    const QString recovery = recoveryFolder();
    if (recovery.isEmpty())
        return QCoreApplication::translate(
            "SafeWrite", "No recovery copy of the file could be kept: its folder takes no new "
                         "files, and there is no recovery folder (neither XDG_STATE_HOME nor a "
                         "home folder is set)");
    return QCoreApplication::translate(
               "SafeWrite", "No recovery copy of the file could be kept: its folder takes no new "
                            "files, and none could be made in \"%1\"")
        .arg(recovery);
}

QString leftoverCopiesNotice(const QString& path) {
    const QStringList copies = leftoverCopiesOf(path);
    if (copies.isEmpty())
        return {};
    return QCoreApplication::translate(
               "LeftoverCopies",
               "An earlier save of \"%1\" did not finish: the file as it was before "
               "that save is kept in \"%2\".")
        .arg(path, copies.join(QStringLiteral("\", \"")));
}

} // namespace twk

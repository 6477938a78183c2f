#include "SafeWrite.h"

#include "PreparedFile.h"
#include "RecoveryCopyMaking.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace twk {

using namespace filesteps;

namespace {

// A step that could not keep the file's identity: rewrite in place instead.
constexpr int useInPlace = -1;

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
// Replacing a file, making a new one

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

int writeFrom(const QString& path, const Source& source, GroupUse use) {
    if (use == GroupUse::JoinOpenGroup)
        if (const std::optional<int> grouped =
                writeInOpenGroup(path, [&source](const std::string& target, Prepared& p) {
                    return prepareOrWrite(target, source, p);
                }))
            return *grouped;
    std::string target;
    if (const int err = encodedPath(path, target))
        return err;
    return writeImmediately(target, source);
}

} // namespace

int writeFileSafely(const QString& path, const QByteArray& bytes, GroupUse use) {
    return writeFrom(path, Source{&bytes, nullptr, 0}, use);
}

int writeFileSafely(const QString& path, qsizetype readLimit, const ComposeBytes& compose,
                    GroupUse use) {
    return writeFrom(path, Source{nullptr, &compose, readLimit}, use);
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

} // namespace twk

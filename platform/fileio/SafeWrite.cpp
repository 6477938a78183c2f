#include "SafeWrite.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {
namespace {

constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes a descriptor on every way out unless released.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the close's own failure (a deferred write error shows here).
    int close() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

int writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        p += n;
        left -= n;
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

// Devices and pipes cannot be replaced; they take the bytes in place. A pipe with no reader
// fails at once (ENXIO) instead of blocking.
int writeInPlace(const std::string& path, const QByteArray& bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return errno;
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (const int err = writeAll(fd.get(), bytes))
        return err;
    return fd.close() == 0 ? 0 : errno;
}

// Refuses a folder without write permission bits, for root as for everyone.
int checkFolderWritable(const std::string& path) {
    struct stat folderStat {};
    if (::stat(folderOf(path).c_str(), &folderStat) != 0)
        return errno;
    if (!S_ISDIR(folderStat.st_mode))
        return ENOTDIR;
    return (folderStat.st_mode & anyWriteBit) == 0 ? EACCES : 0;
}

// A new file needs no temporary: nothing stood there to lose, so a failed write just takes
// the new file away again. Returns EEXIST when the name was taken meanwhile.
int createNew(const std::string& path, const QByteArray& bytes) {
    if (const int err = checkFolderWritable(path))
        return err;
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (fd.get() < 0)
        return errno;
    int err = writeAll(fd.get(), bytes);
    if (fd.close() != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(path.c_str());
    return err;
}

int replaceAtomically(const std::string& path, const struct stat& existing,
                      const QByteArray& bytes) {
    if (const int err = checkFolderWritable(path))
        return err;
    std::string temp = folderOf(path) + "/.twk-XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    auto fail = [&temp](int err) {
        ::unlink(temp.c_str());
        return err;
    };

    if (::fchmod(fd.get(), existing.st_mode & 07777) != 0)
        return fail(errno);
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
        // Keep the owner where we may (root rewriting another user's file); otherwise the
        // rewritten file is ours, as any editor's would be.
        [[maybe_unused]] const int ignored = ::fchown(fd.get(), existing.st_uid, existing.st_gid);
    }
    if (const int err = writeAll(fd.get(), bytes))
        return fail(err);
    if (fd.close() != 0)
        return fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(errno);
    return 0;
}

} // namespace

int writeFileSafely(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return ENOENT;
    std::string target = QFile::encodeName(path).toStdString();
    if (target.find('\0') != std::string::npos)
        return EINVAL;
    if (const int err = resolveLinks(target))
        return err;

    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        const int err = createNew(target, bytes);
        if (err != EEXIST || ::stat(target.c_str(), &st) != 0)
            return err;
    }
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return writeInPlace(target, bytes);
    if ((st.st_mode & anyWriteBit) == 0)
        return EACCES;
    return replaceAtomically(target, st, bytes);
}

} // namespace twk

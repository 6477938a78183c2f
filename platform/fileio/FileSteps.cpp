#include "FileSteps.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/file.h>

namespace twk::filesteps {

namespace {

// ".<name>.twk-XXXXXX": a temporary of this writer.
constexpr std::string_view tempMark = ".twk-";
constexpr std::size_t tempLetters = 6;

bool unnamedFilesWork() {
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    return proc;
}

std::string randomLetters() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (std::size_t i = 0; i < tempLetters; ++i)
        out += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return out;
}

} // namespace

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

int encodedPath(const QString& path, std::string& out) {
    if (path.isEmpty())
        return ENOENT;
    out = QFile::encodeName(path).toStdString();
    return out.find('\0') != std::string::npos ? EINVAL : 0;
}

// ---------------------------------------------------------------------------------------------
// Folders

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

// "." + name + suffix, the name shortened to fit the file system's limit.
std::string hiddenName(std::string name, std::size_t suffixLength) {
    if (name.size() + 1 + suffixLength > NAME_MAX)
        name.resize(NAME_MAX - 1 - suffixLength);
    return "." + name;
}

namespace {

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

} // namespace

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

} // namespace twk::filesteps

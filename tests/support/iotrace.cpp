// A preloaded library that writes down the file system calls a program makes, in order, and
// can make one kind of them fail: the tests' view of what the writer does between its first
// byte and the rename.
//
//   TWK_IOTRACE_LOG=FILE   one line a call: "open PATH", "open-write PATH", "look PATH" (an
//                          O_PATH open, which reads or writes nothing), "sync PATH", "syncfs",
//                          "rename FROM TO", "link FROM TO" (PATH of a descriptor as /proc names
//                          it; a path relative to a folder descriptor as a full path)
//   TWK_IOTRACE_FAIL=CALL  that call (open-write, sync, syncfs, rename, link, fallocate, write)
//                          fails with TWK_IOTRACE_ERRNO (EIO unless set)
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Opens the log on the first call and keeps the descriptor from then on, so a later change of
// TWK_IOTRACE_LOG has no effect. The result is -1 when no log is asked for or it cannot be opened.
int logFd() {
    static int fd = [] {
        const char* path = std::getenv("TWK_IOTRACE_LOG");
        using OpenFn = int (*)(const char*, int, ...);
        // Must be the next library's open: the one defined below calls logFd() after it succeeds,
        // which would re-enter this static while it is still being initialized.
        static auto realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
        // O_APPEND lets several processes add to one log without overwriting each other; O_CLOEXEC
        // keeps the descriptor out of programs started by exec.
        return path ? realOpen(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666) : -1;
    }();
    return fd;
}

void note(const std::string& line) {
    const int fd = logFd();
    if (fd >= 0) {
        // The text and its line end go out in one write, to keep lines from different threads or
        // processes whole.
        const std::string out = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(fd, out.data(), out.size());
    }
}

// Sets errno only when it returns true; the caller then returns its error at once. The whole name
// must match: "sync" does not make syncfs fail.
bool failing(const char* call) {
    const char* which = std::getenv("TWK_IOTRACE_FAIL");
    if (!which || std::strcmp(which, call) != 0)
        return false;
    const char* code = std::getenv("TWK_IOTRACE_ERRNO");
    // The code is a decimal number, such as 28 for ENOSPC on Linux.
    errno = code ? std::atoi(code) : EIO;
    return true;
}

std::string pathOf(int fd) {
    char buffer[4096];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // readlink adds no terminating zero, so the returned length bounds the string.
    const ssize_t n = ::readlink(self.c_str(), buffer, sizeof buffer - 1);
    return n < 0 ? std::string("?") : std::string(buffer, static_cast<size_t>(n));
}

// A path given relative to a folder descriptor, as a full path.
std::string pathAt(int dirfd, const char* path) {
    // An absolute path ignores the descriptor, and one relative to the working folder is kept as
    // given. Otherwise "a.reg" under a descriptor for /tmp/d becomes "/tmp/d/a.reg".
    if (path[0] == '/' || dirfd == AT_FDCWD)
        return path;
    return pathOf(dirfd) + "/" + path;
}

// Finds the next definition after this library's own; calling the function by its plain name would
// land in the wrapper again. The cast is unchecked, so Fn must match the real signature.
template <typename Fn> Fn real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Shared by the four open wrappers. A failure asked for comes before the real call, so no file is
// created or truncated by it.
int tracedOpen(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    if (writes && failing("open-write"))
        return -1;
    int fd;
    // The name decides the signature as well: openat called with AT_FDCWD still needs its
    // descriptor argument passed on.
    if (dirfd == AT_FDCWD && std::strcmp(name, "openat") != 0 && std::strcmp(name, "openat64") != 0)
        fd = real<int (*)(const char*, int, ...)>(name)(path, flags, mode);
    else
        fd = real<int (*)(int, const char*, int, ...)>(name)(dirfd, path, flags, mode);
    // Logged after the call, because the path is read back from the new descriptor, with symbolic
    // links resolved. A failed open leaves no line.
    if (fd >= 0 && logFd() >= 0)
        note(std::string((flags & O_PATH) ? "look "
                         : writes         ? "open-write "
                                          : "open ") +
             pathOf(fd));
    return fd;
}

} // namespace

extern "C" {

// The mode argument exists only when a file may be created, and reading it otherwise is undefined.
// __O_TMPFILE is tested because O_TMPFILE also contains the O_DIRECTORY bit, which would match
// plain folder opens.
#define TWK_MODE_ARG(flags)                                                                        \
    mode_t mode = 0;                                                                               \
    if ((flags) & (O_CREAT | __O_TMPFILE)) {                                                       \
        va_list ap;                                                                                \
        va_start(ap, flags);                                                                       \
        mode = va_arg(ap, mode_t);                                                                 \
        va_end(ap);                                                                                \
    }

int open(const char* path, int flags, ...) {
    TWK_MODE_ARG(flags)
    return tracedOpen("open", AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    TWK_MODE_ARG(flags)
    return tracedOpen("open64", AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    TWK_MODE_ARG(flags)
    return tracedOpen("openat", dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    TWK_MODE_ARG(flags)
    return tracedOpen("openat64", dirfd, path, flags, mode);
}

// Logged before the real call, so the line shows an attempt even if the call then fails; a failure
// asked for leaves no line. fdatasync shares both the "sync" name and the log word.
int fsync(int fd) {
    if (failing("sync"))
        return -1;
    note("sync " + pathOf(fd));
    return real<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd) {
    if (failing("sync"))
        return -1;
    note("sync " + pathOf(fd));
    return real<int (*)(int)>("fdatasync")(fd);
}
int syncfs(int fd) {
    if (failing("syncfs"))
        return -1;
    note("syncfs " + pathOf(fd));
    return real<int (*)(int)>("syncfs")(fd);
}
// Both paths are logged as the caller gave them, so relative ones stay relative.
int rename(const char* from, const char* to) {
    if (failing("rename"))
        return -1;
    note(std::string("rename ") + from + " " + to);
    return real<int (*)(const char*, const char*)>("rename")(from, to);
}
int link(const char* from, const char* to) {
    if (failing("link"))
        return -1;
    note(std::string("link ") + from + " " + to);
    return real<int (*)(const char*, const char*)>("link")(from, to);
}
// Answers to the same "rename" switch as rename itself, so a test need not know which of the two
// the program uses.
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (failing("rename"))
        return -1;
    note("rename " + pathAt(fromDir, from) + " " + pathAt(toDir, to));
    return real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (failing("link"))
        return -1;
    note("link " + pathAt(fromDir, from) + " " + pathAt(toDir, to));
    return real<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir,
                                                                            to, flags);
}
// Can be made to fail but is never logged.
int fallocate(int fd, int mode, off_t offset, off_t length) {
    if (failing("fallocate"))
        return -1;
    return real<int (*)(int, int, off_t, off_t)>("fallocate")(fd, mode, offset, length);
}
int fallocate64(int fd, int mode, off_t offset, off_t length) {
    if (failing("fallocate"))
        return -1;
    return real<int (*)(int, int, off_t, off_t)>("fallocate64")(fd, mode, offset, length);
}
ssize_t write(int fd, const void* data, size_t size) {
    // Standard streams are spared so that the program can still report its error, and the log so
    // that tracing goes on. failing() comes last because it sets errno.
    if (fd > 2 && fd != logFd() && failing("write"))
        return -1;
    return real<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}
// Needs no exception for the log, which note() writes with write().
ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    if (failing("write"))
        return -1;
    return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, offset);
}
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    if (failing("write"))
        return -1;
    return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, data, size, offset);
}
}

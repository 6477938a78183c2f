// The steps the safe writer is made of, below its rules: descriptors that close themselves,
// whole writes and copies, the folders it works in (opened once, synced), and its temporary
// files. For the writer's own units (SafeWrite, PreparedFile, RecoveryCopies, WriteGroup) only.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

class QByteArray;

// The writer's own steps stay inside the platform library: none of them is exported.
#pragma GCC visibility push(hidden)

namespace twk::filesteps {

inline constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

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

int writeAll(int fd, const char* p, std::size_t size, bool positioned);
int writeAll(int fd, const QByteArray& bytes, bool positioned);
// Copies every byte of `from`, from its start, to the start of `to`.
int copyAll(int from, int to);
int syncData(int fd);

std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
// The path through which the process reaches its open descriptor `fd`.
std::string selfPath(int fd);
bool sameFile(const struct stat& a, const struct stat& b);

// Root passes every permission check; a missing write bit is how "read-only" looks here, and it
// stops root as it stops everyone else.
inline bool privileged() {
    return ::geteuid() == 0;
}

// The path in the file system's encoding; ENOENT for an empty path, EINVAL for one holding NUL.
int encodedPath(const QString& path, std::string& out);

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

int openFolder(const std::string& path, Folder& out);

// Makes the folder's entries durable: after a rename or link the new name must survive a crash
// as the bytes do. Where the folder cannot be read, syncing the file system through the file's
// own descriptor does the same.
int syncFolder(const Folder& folder, int fileFd);

// The folder that really holds the open file and its name there, checked against the file's
// identity: the path the caller gave may run through links, and a rename has to happen beside
// the file itself. False where the file has no name the writer can reach.
bool locate(int fd, const struct stat& st, Folder& folder, std::string& name);

// ---------------------------------------------------------------------------------------------
// Temporary files

// "." + name + suffix, the name shortened to fit the file system's limit.
std::string hiddenName(std::string name, std::size_t suffixLength);

// A new, empty file in `folder`, locked before anyone can see it: unnamed where the file system
// allows (nameTemp() names it), else under a temporary name.
int openTemp(const Folder& folder, const std::string& forName, mode_t mode, Fd& fd,
             std::string& temp);

// Gives an unnamed file the name `name` in `folder`, never replacing one: EEXIST when taken.
int linkUnnamed(int fd, const Folder& folder, const std::string& name);

// Gives an unnamed temporary its temporary name, so that it can be renamed over a file.
int nameTemp(const Folder& folder, const std::string& forName, int fd, std::string& temp);

// Temporaries a killed writer left in the folder: this writer's naming, owned by this user, and
// not locked by a writer still at work. Looked for once per folder and process, so a batch of
// thousands of files in one folder reads it once.
void removeLeftTemporaries(const Folder& folder);

} // namespace twk::filesteps

#pragma GCC visibility pop

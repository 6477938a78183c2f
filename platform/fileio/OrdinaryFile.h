// Opening a file that someone else named (a user, a setting) for reading, in one step: the name
// is looked up once, by the open itself, and the descriptor it gave is what gets checked. A look
// at the name before the open would leave a moment in which the file can be swapped for a pipe
// without a writer, whose plain open waits for one for ever, or for a device that never ends.
// Opening without waiting (O_NONBLOCK) takes such a file harmlessly, and the check then turns it
// away.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace twk {

class OrdinaryFile {
public:
    explicit OrdinaryFile(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        if (name.isEmpty() || name.contains('\0')) {
            m_error = name.isEmpty() ? ENOENT : EINVAL;
            return;
        }
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            m_error = errno;
            ::close(fd);
            return;
        }
        m_type = st.st_mode & S_IFMT;
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return;
        }
        // An ordinary file ignores the flag; reads elsewhere may expect a plain descriptor.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        m_fd = fd;
        m_size = qint64(st.st_size);
    }
    ~OrdinaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OrdinaryFile(const OrdinaryFile&) = delete;
    OrdinaryFile& operator=(const OrdinaryFile&) = delete;

    // Open for reading, close-on-exec; closed with this object.
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    qint64 size() const { return m_size; }

    // Why it is not open: the errno of the open (ENOENT for no name) when nothing could be
    // opened; otherwise 0, and type() tells what was there instead of an ordinary file.
    int error() const { return m_error; }
    // The S_IFMT bits of what the name led to, once opened (S_IFREG when isOpen()); 0 when the
    // open failed.
    mode_t type() const { return m_type; }
    bool isFolder() const { return m_type == S_IFDIR; }

private:
    int m_fd = -1;
    int m_error = 0;
    mode_t m_type = 0;
    qint64 m_size = 0;
};

// What a file of `type` (S_IFMT bits) is, in words for a message: "a folder", "a pipe (FIFO)",
// "a character device", ...
inline QString describeFileType(mode_t type) {
    switch (type & S_IFMT) {
    case S_IFREG:
        return QStringLiteral("an ordinary file");
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a pipe (FIFO)");
    case S_IFCHR:
        return QStringLiteral("a character device");
    case S_IFBLK:
        return QStringLiteral("a block device");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("something of an unknown kind");
    }
}

} // namespace twk

#include "HiveFile.h"

#include "fileio/OrdinaryFile.h"
#include "fileio/SafeWrite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace registry::detail {
namespace {

constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr qint64 nsPerSecond = 1'000'000'000;
// Generously more than any file system's timestamp granularity.
constexpr qint64 racyWindowNs = 2 * nsPerSecond;

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * nsPerSecond + t.tv_nsec;
}

QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

bool statPath(const QString& path, struct stat& st) {
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// The whole file; 0, an errno or notOrdinaryFile (with `type` set). Opened once without
// waiting and judged by the descriptor: a pipe put in the file's place after a look at the name
// would make a plain open wait for a writer for ever. A file gone meanwhile reads as empty.
int readWhole(const QString& path, QByteArray& bytes, mode_t& type) {
    const twk::OrdinaryFile file(path);
    if (!file.isOpen()) {
        type = file.type();
        if (type != 0)
            return notOrdinaryFile;
        return file.error() == ENOENT ? 0 : file.error();
    }
    if (file.size() > 0)
        bytes.reserve(qsizetype(file.size()));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : 0;
        bytes.append(buffer, n);
    }
}

} // namespace

int makeFolders(const QString& folder) {
    struct stat st {};
    if (statPath(folder, st))
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QString parent = QFileInfo(folder).absolutePath();
    if (parent != folder)
        if (const int err = makeFolders(parent))
            return err;
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

FileStamp stampOf(const QString& path) {
    struct stat st {};
    if (!statPath(path, st))
        return {};
    return {.exists = true,
            .device = st.st_dev,
            .inode = st.st_ino,
            .size = qint64(st.st_size),
            .modifiedNs = nanoseconds(st.st_mtim),
            .changedNs = nanoseconds(st.st_ctim)};
}

bool isRecent(const FileStamp& stamp) {
    if (!stamp.exists)
        return false;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 newest = std::max(stamp.modifiedNs, stamp.changedNs);
    return nanoseconds(now) - newest < racyWindowNs;
}

void refresh(LoadedHive& hive, const QString& path, const QString& rootName) {
    if (hive.pinned && hive.loaded && hive.path == path)
        return;
    const FileStamp stamp = stampOf(path);
    const bool samePath = hive.loaded && hive.path == path;
    if (samePath && hive.stamp == stamp && !isRecent(stamp))
        return;

    QByteArray bytes;
    int readError = 0;
    mode_t foundType = 0;
    if (stamp.exists)
        readError = readWhole(path, bytes, foundType);
    if (readError)
        bytes.clear();
    QByteArray digest = digestOf(bytes);
    if (samePath && digest == hive.digest && readError == hive.readError &&
        foundType == hive.foundType) {
        hive.stamp = stamp;
        return;
    }
    hive.path = path;
    hive.stamp = stamp;
    hive.digest = std::move(digest);
    hive.readError = readError;
    hive.foundType = foundType;
    Key root;
    hive.document = HiveDocument::parse(bytes, rootName, root);
    hive.model = Hive(std::move(root));
    hive.loaded = true;
}

int save(LoadedHive& hive, const QString& rootName) {
    const QByteArray bytes = hive.document.bytes(hive.model.changes());
    // The written file must read back as exactly what is in memory; where the edits could not
    // promise that, nothing is written.
    Key check;
    HiveDocument reread = HiveDocument::parse(bytes, rootName, check);
    int err = 0;
    if (!reread.writable() || !sameTree(check, hive.model.root()))
        err = cannotKeepEverything;
    if (!err)
        err = makeFolders(QFileInfo(hive.path).absolutePath());
    if (!err)
        err = twk::writeFileSafely(hive.path, bytes, twk::GroupUse::Never);
    if (err) {
        hive.loaded = false;
        return err;
    }
    hive.document = std::move(reread); // the changes are now the file's own lines
    hive.model.clearChanges();
    hive.stamp = stampOf(hive.path);
    hive.digest = digestOf(bytes);
    return 0;
}

bool rootMayWrite(const QString& path) {
    if (::geteuid() != 0)
        return true;
    struct stat st {};
    // What is no ordinary file is turned away by the reading, which says what it is.
    if (statPath(path, st))
        return !S_ISREG(st.st_mode) || (st.st_mode & anyWriteBit) != 0;
    if (errno != ENOENT)
        return true; // the write will say what is wrong
    QString folder = QFileInfo(path).absolutePath();
    for (;;) {
        if (statPath(folder, st))
            return !S_ISDIR(st.st_mode) || (st.st_mode & anyWriteBit) != 0;
        const QString parent = QFileInfo(folder).absolutePath();
        if (errno != ENOENT || parent == folder)
            return true;
        folder = parent;
    }
}

} // namespace registry::detail

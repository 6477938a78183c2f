#include "HiveFile.h"

#include "fileio/SafeWrite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>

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

// Creates the folders of `folder` that are missing; 0 or an errno.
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

} // namespace

FileStamp stampOf(const QString& path) {
    struct stat st {};
    if (!statPath(path, st))
        return {};
    return {true,
            st.st_dev,
            st.st_ino,
            qint64(st.st_size),
            nanoseconds(st.st_mtim),
            nanoseconds(st.st_ctim)};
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
    const FileStamp stamp = stampOf(path);
    const bool samePath = hive.loaded && hive.path == path;
    if (samePath && hive.stamp == stamp && !isRecent(stamp))
        return;

    QByteArray bytes;
    bool unreadable = false;
    struct stat st {};
    if (stamp.exists && statPath(path, st) && S_ISREG(st.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        else
            unreadable = true;
    }
    QByteArray digest = digestOf(bytes);
    if (samePath && digest == hive.digest && unreadable == hive.unreadable) {
        hive.stamp = stamp;
        return;
    }
    hive.path = path;
    hive.stamp = stamp;
    hive.digest = std::move(digest);
    hive.unreadable = unreadable;
    hive.root = parseHive(bytes, rootName);
    hive.loaded = true;
}

int save(LoadedHive& hive, const QString& rootName) {
    const QByteArray bytes = formatHive(hive.root, rootName);
    int err = makeFolders(QFileInfo(hive.path).absolutePath());
    if (!err)
        err = twk::writeFileSafely(hive.path, bytes, twk::GroupUse::Never);
    if (err) {
        hive.loaded = false;
        return err;
    }
    hive.stamp = stampOf(hive.path);
    hive.digest = digestOf(bytes);
    return 0;
}

bool userMayWrite(const QString& path) {
    struct stat st {};
    if (statPath(path, st))
        return !S_ISDIR(st.st_mode) && (st.st_mode & anyWriteBit) != 0;
    if (errno != ENOENT)
        return false;
    QString folder = QFileInfo(path).absolutePath();
    for (;;) {
        if (statPath(folder, st))
            return S_ISDIR(st.st_mode) && (st.st_mode & anyWriteBit) != 0;
        if (errno != ENOENT)
            return false;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return false;
        folder = parent;
    }
}

} // namespace registry::detail

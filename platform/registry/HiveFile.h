// The files that hold the hives: noticing that one changed, reading it, deciding whether the
// user may write it, and replacing it.
#pragma once

#include "Hive.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace registry::detail {

// What stat(2) says about a hive file; a change in any of it means the file may have changed.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const QString& path);

// Timestamps are coarse (a clock tick): a file written within the same tick as it was read may
// keep its stamp, size and inode through an edit in place. While a stamp is that young, its
// contents must be compared as well.
bool isRecent(const FileStamp& stamp);

// The hive's name leads to something other than an ordinary file (a folder, a pipe, a device):
// it holds no hive, and a hive written into it would be kept nowhere.
inline constexpr int notOrdinaryFile = -2;

// A cached hive, loaded from its file and kept until the file changes.
struct LoadedHive {
    QString path;
    FileStamp stamp;
    QByteArray digest; // of the bytes last read or written
    bool loaded = false;
    bool pinned = false; // the file is locked for a change: what is in memory is current
    // Exists but could not be read (an errno, or notOrdinaryFile): never overwrite it.
    int readError = 0;
    mode_t foundType = 0;  // with notOrdinaryFile: the S_IFMT bits of what is there instead
    Hive model;            // what every call reads and changes
    HiveDocument document; // the file as last read or written, which a save follows the model in
};

// Brings `hive` up to date with the file at `path` (re-reading it only if it changed).
// A missing file reads as an empty hive; so does one that cannot be read or is no ordinary
// file, with readError telling why.
void refresh(LoadedHive& hive, const QString& path, const QString& rootName);

// A change that would lose something the file holds: nothing is written.
inline constexpr int cannotKeepEverything = -1;

// Writes the changes of `hive`'s model to its file. Returns 0, an errno or
// cannotKeepEverything; on failure the cache is dropped, so the next call reads what the file
// really holds.
int save(LoadedHive& hive, const QString& rootName);

// Creates the folders of `folder` that are missing; 0 or an errno.
int makeFolders(const QString& folder);

// Whether root may write the hive file at `path`: root passes every permission check, so a
// file or folder without any write bit, which stops every other user, stops it too. For
// everyone else the platform decides when the file is written.
bool rootMayWrite(const QString& path);

} // namespace registry::detail

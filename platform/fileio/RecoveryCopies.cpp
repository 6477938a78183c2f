#include "RecoveryCopies.h"

#include "RecoveryCopyMaking.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <vector>

namespace twk {

namespace filesteps {

namespace {

// ".<name>.twk-old", then "-1" to "-9": copies of old bytes kept while a file changes in place.
constexpr std::string_view copyMark = ".twk-old";
constexpr int copySlots = 10;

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

} // namespace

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

} // namespace filesteps

using namespace filesteps;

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

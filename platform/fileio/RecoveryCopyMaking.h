// How the safe writer makes, puts back and removes the copy of a file's old bytes that guards a
// rewrite in place. For the writer's own units; RecoveryCopies.h is what callers see.
#pragma once

#include "FileSteps.h"

#include <fcntl.h>
#include <string>

// The writer's own steps stay inside the platform library: none of them is exported.
#pragma GCC visibility push(hidden)

namespace twk::filesteps {

// Whether a rewrite in place of this file (named `name` in `folder`, when that is known) left
// a copy of its old bytes beside it or in the recovery folder.
bool hasLeftoverCopy(const Folder* folder, const std::string& name, const struct stat& st);

// A copy of old bytes, whole and on disk, until the change it guards is on disk too.
struct RecoveryCopy {
    FolderRef folder;
    std::string name;
    Fd fd;

    // Only while the name still leads to this copy: what stands under it otherwise is not ours.
    void remove() {
        struct stat there {};
        struct stat made {};
        if (folder && ::fstatat(folder->fd.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            ::fstat(fd.get(), &made) == 0 && sameFile(there, made))
            ::unlinkat(folder->fd.get(), name.c_str(), 0);
        folder.reset();
    }
};

// Beside the file where its folder takes new files, else in the user's recovery folder. Where
// the folder refused it and the recovery folder failed too, NoPlaceForRecoveryCopy: "permission
// denied" alone would send the user looking at the file, which they may write. Otherwise the
// error is the one met beside the file, which is the one that says why.
int makeRecoveryCopy(int fd, const struct stat& st, const FolderRef& folder,
                     const std::string& name, RecoveryCopy& out);

// Puts the old bytes back after a failure part-way; the copy stays where that fails too.
void restoreFrom(RecoveryCopy& copy, int fd, const struct stat& st);

} // namespace twk::filesteps

#pragma GCC visibility pop

/*
 * Moves a finished file to its final name inside its open folder, syncing nothing: the caller
 * syncs the bytes before and the folder after.
 */
#include "PreparedFile.h"

#include <cerrno>
#include <fcntl.h>

namespace twk::filesteps {

int putInPlace(Prepared& p) {
    const int dir = p.folder->fd.get();
    if (p.create) {
        const int err =
            p.temp.empty()
                ? linkUnnamed(p.fd.get(), *p.folder, p.name)
                : (::linkat(dir, p.temp.c_str(), dir, p.name.c_str(), 0) == 0 ? 0 : errno);
        if (err)
            return err;
        if (!p.temp.empty())
            ::unlinkat(dir, p.temp.c_str(), 0);
    } else if (::renameat(dir, p.temp.c_str(), dir, p.name.c_str()) != 0) {
        return errno;
    }
    // Leaves discard() nothing to unlink; the failed returns above keep the name, so that it still
    // removes the temporary.
    p.temp.clear();
    return 0;
}

} // namespace twk::filesteps

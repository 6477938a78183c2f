#include "LinkExport.h"

#include "fileio/SafeWrite.h"

namespace linkexport {

QString writeLink(const QString& path, linkformats::Format format, const QString& url) {
    const linkformats::Written written = linkformats::bytesFor(format, url);
    if (!written.problem.isEmpty())
        return written.problem;
    // Written at once: nobody commits a group for an export.
    if (const int error = twk::writeFileSafely(path, written.bytes, twk::GroupUse::Never))
        return twk::describeWriteFailure(error) + u'.';
    return {};
}

} // namespace linkexport

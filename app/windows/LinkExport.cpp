#include "LinkExport.h"

#include "fileio/SafeWrite.h"

namespace linkexport {

QString writeLink(const QString& path, linkformats::Format format, const QString& url) {
    if (const QString problem = linkformats::bytesFor(format, url).problem; !problem.isEmpty())
        return problem;
    // The bytes are made from the file as it is opened for the write, so that a file of the
    // kind keeps everything but its link. Written at once: nobody commits a group for an export.
    const int error = twk::writeFileSafely(
        path, linkformats::MaxFileBytes,
        [&](const std::optional<QByteArray>& old) {
            return linkformats::bytesFor(format, url, old).bytes;
        },
        twk::GroupUse::Never);
    if (error)
        return twk::describeWriteFailure(error) + u'.';
    return {};
}

} // namespace linkexport

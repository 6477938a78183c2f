#include "LinkExport.h"

#include "fileio/SafeWrite.h"

namespace linkexport {

QString writeLink(const QString& path, const linkfilekinds::FileKind& kind, const QString& url) {
    Q_ASSERT(kind.writtenByCore());
    if (const QString problem = kind.write(url, std::nullopt).problem; !problem.isEmpty())
        return problem;
    // The bytes are made from the file as it is opened for the write, so that a file of the
    // kind keeps everything but its link. Written at once: nobody commits a group for an export.
    const int error = twk::writeFileSafely(
        path, linkformats::MaxFileBytes,
        [&](const std::optional<QByteArray>& old) { return kind.write(url, old).bytes; },
        twk::GroupUse::Never);
    if (error)
        return twk::describeWriteFailure(error) + u'.';
    return {};
}

} // namespace linkexport

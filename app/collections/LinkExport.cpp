#include "LinkExport.h"

#include "fileio/SafeWrite.h"

namespace linkexport {

QString writeLink(const QString& path, const linkfilekinds::FileKind& kind, const QString& url,
                  const QString& title) {
    Q_ASSERT(kind.writtenByCore());
    const bool titled = kind.writeTitled && !title.isEmpty();
    const auto fresh = [&] {
        return titled ? kind.writeTitled(url, title) : kind.write(url, std::nullopt);
    };
    if (const QString problem = fresh().problem; !problem.isEmpty())
        return problem;
    // The bytes are made from the file as it is opened for the write, so that a file of the
    // kind keeps everything but its link (its own title too). Written at once: nobody commits a
    // group for an export.
    const int error = twk::writeFileSafely(
        path, linkformats::MaxFileBytes,
        [&](const std::optional<QByteArray>& old) {
            return old ? kind.write(url, old).bytes : fresh().bytes;
        },
        twk::GroupUse::Never);
    if (error)
        return twk::describeWriteFailure(error) + u'.';
    return {};
}

} // namespace linkexport

#include "Convert.h"

#include "ComponentObject.h"
#include "LinkDocument.h"
#include "LinkExport.h"
#include "LinkFileKinds.h"
#include "LinkReader.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "fileio/SafeWrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <optional>

namespace convert {

namespace {

int fail(const QString& file, const QString& reason) {
    const QString line = QStringLiteral("tarnwick: %1: %2\n").arg(file, reason);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    return 1;
}

// The streams a reading gave: a play list's six rows (those read, the others empty), or the one
// link without the RealAudio marker.
std::array<QString, 6> streamsOf(const linkfile::Reading& reading) {
    if (reading.opensPlayList)
        return reading.playList;
    std::array<QString, 6> streams;
    streams[0] = reading.linkText.value_or(QString());
    if (streams[0].startsWith(linkdoc::RealAudioMarker))
        streams[0].remove(0, linkdoc::RealAudioMarker.size());
    return streams;
}

// Through the component's own writers, by the call the kind names: Create_File for a shortcut,
// Create_RAList for a metafile (every stream, or the one link, which it writes as Create_File
// writes a single RealPlayer link).
QString writeWithComponent(const QString& path, linkfilekinds::ComponentCall call,
                           const std::array<QString, 6>& streams) {
    com::Ptr<_TWK_Class> writer;
    HRESULT hr = component::createOnFirstUse(writer);
    if (FAILED(hr))
        return component::startFailure(hr);
    com::Bstr fileName(path);
    switch (call) {
    case linkfilekinds::ComponentCall::CreateFile: {
        com::Bstr link(streams[0]);
        hr = writer->Create_File(fileName.address(), link.address());
        break;
    }
    case linkfilekinds::ComponentCall::CreatePlayList: {
        com::Bstr s1(streams[0]), s2(streams[1]), s3(streams[2]), s4(streams[3]), s5(streams[4]),
            s6(streams[5]);
        hr = writer->Create_RAList(fileName.address(), s1.address(), s2.address(), s3.address(),
                                   s4.address(), s5.address(), s6.address());
        break;
    }
    case linkfilekinds::ComponentCall::None:
        hr = E_NOTIMPL;
        break;
    }
    return FAILED(hr) ? com::describe(hr) + u'.' : QString();
}

} // namespace

int run(const QString& source, const QString& target) {
    const linkfilekinds::FileKind* kind = linkfilekinds::named(target);
    if (!kind || !kind->writable())
        return fail(target,
                    QCoreApplication::translate("Convert", "The target's name must end in %1, "
                                                           "which says what to write.")
                        .arg(linkfilekinds::endingsAsAlternatives(
                            [](const linkfilekinds::FileKind& k) { return k.writable(); })));
    const linkfile::Reading reading = linkfile::readLinkFile(source, QFileInfo(source).fileName());
    if (!reading.completed)
        return fail(source, reading.problem);

    // A failure names the file that caused it: a link the target's kind cannot hold is the
    // source's, a write that fails the target's.
    const std::array<QString, 6> streams = streamsOf(reading);
    if (const QString problem = linkfilekinds::whyCannotHold(*kind, streams); !problem.isEmpty())
        return fail(source, problem);
    const QString problem = kind->writtenByCore()
                                ? linkexport::writeLink(target, *kind, streams[0])
                                : writeWithComponent(target, kind->componentCall, streams);
    if (const QString notice = twk::leftoverCopiesNotice(target); !notice.isEmpty())
        std::fputs((QStringLiteral("tarnwick: ") + notice + u'\n').toLocal8Bit().constData(),
                   stderr);
    return problem.isEmpty() ? 0 : fail(target, problem);
}

} // namespace convert

#include "Convert.h"

#include "ComponentObject.h"
#include "LinkDocument.h"
#include "LinkExport.h"
#include "LinkFormats.h"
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

std::optional<Target> targetOf(const QString& path) {
    if (path.endsWith(QStringLiteral(".url")))
        return Target::InternetShortcut;
    if (path.endsWith(QStringLiteral(".ram")))
        return Target::RealPlayer;
    if (const std::optional<linkformats::Format> format = linkformats::formatOf(path))
        return *format == linkformats::Format::DesktopLink ? Target::DesktopLink : Target::Webloc;
    return std::nullopt;
}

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

// Why the streams cannot go into a target of this kind, whatever the target holds: a problem
// of the source's link. Empty when they can.
QString linkProblem(Target target, const std::array<QString, 6>& streams) {
    switch (target) {
    case Target::InternetShortcut:
        return linkformats::flawIn(streams[0]);
    case Target::RealPlayer:
        for (const QString& stream : streams)
            if (const QString flaw = linkformats::flawIn(stream); !flaw.isEmpty())
                return flaw;
        return {};
    case Target::DesktopLink:
        return linkformats::bytesFor(linkformats::Format::DesktopLink, streams[0]).problem;
    case Target::Webloc:
        return linkformats::bytesFor(linkformats::Format::Webloc, streams[0]).problem;
    }
    return {};
}

// Through the component's own writers: Create_File for a shortcut, Create_RAList for a
// metafile (every stream, or the one link, which it writes as Create_File writes a single
// RealPlayer link).
QString writeWithComponent(const QString& path, Target target,
                           const std::array<QString, 6>& streams) {
    com::Ptr<_TWK_Class> writer;
    HRESULT hr = component::createOnFirstUse(writer);
    if (FAILED(hr))
        return component::startFailure(hr);
    com::Bstr fileName(path);
    if (target == Target::InternetShortcut) {
        com::Bstr link(streams[0]);
        hr = writer->Create_File(fileName.address(), link.address());
    } else {
        com::Bstr s1(streams[0]), s2(streams[1]), s3(streams[2]), s4(streams[3]), s5(streams[4]),
            s6(streams[5]);
        hr = writer->Create_RAList(fileName.address(), s1.address(), s2.address(), s3.address(),
                                   s4.address(), s5.address(), s6.address());
    }
    return FAILED(hr) ? com::describe(hr) + u'.' : QString();
}

} // namespace

int run(const QString& source, const QString& target) {
    const std::optional<Target> kind = targetOf(target);
    if (!kind)
        return fail(target, QCoreApplication::translate(
                                "Convert", "The target's name must end in .url, .ram, .desktop "
                                           "or .webloc, which says what to write."));
    const linkfile::Reading reading = linkfile::readLinkFile(source, QFileInfo(source).fileName());
    if (!reading.completed)
        return fail(source, reading.problem);

    // A failure names the file that caused it: a link the target's kind cannot hold is the
    // source's, a write that fails the target's.
    const std::array<QString, 6> streams = streamsOf(reading);
    if (const QString problem = linkProblem(*kind, streams); !problem.isEmpty())
        return fail(source, problem);
    QString problem;
    switch (*kind) {
    case Target::InternetShortcut:
    case Target::RealPlayer:
        problem = writeWithComponent(target, *kind, streams);
        break;
    case Target::DesktopLink:
        problem = linkexport::writeLink(target, linkformats::Format::DesktopLink, streams[0]);
        break;
    case Target::Webloc:
        problem = linkexport::writeLink(target, linkformats::Format::Webloc, streams[0]);
        break;
    }
    if (const QString notice = twk::leftoverCopiesNotice(target); !notice.isEmpty())
        std::fputs((QStringLiteral("tarnwick: ") + notice + u'\n').toLocal8Bit().constData(),
                   stderr);
    return problem.isEmpty() ? 0 : fail(target, problem);
}

} // namespace convert

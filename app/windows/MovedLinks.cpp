/*
 * Rewrites link files in which some links have been replaced. update groups the moves by file, and
 * updateFile reads each file again, swaps the links that still match and writes the result through
 * linkexport or through the component. One writer pointer is shared by the whole batch. Each file
 * ends up in exactly one of the two lists, written or failed, and a failure does not stop the
 * files after it.
 */
#include "MovedLinks.h"

#include "ComponentObject.h"
#include "LinkDocument.h"
#include "LinkExport.h"
#include "LinkFileKinds.h"
#include "LinkReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <array>

namespace movedlinks {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("MovedLinks", text);
}

// Writes the streams through the component's call for the kind, as Save and --convert do.
QString writeWithComponent(com::Ptr<_TWK_Class>& writer, const QString& path,
                           linkfilekinds::ComponentCall call,
                           const std::array<QString, 6>& streams) {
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
        // A kind with no component call ends as a failure text, not as a silent success.
        hr = E_NOTIMPL;
        break;
    }
    // An empty result means success to the caller; the added full stop keeps a failure from ever
    // looking empty.
    return FAILED(hr) ? com::describe(hr) + u'.' : QString();
}

// Moves the links of one file. Empty when written (or nothing to write: `wrote` tells).
QString updateFile(com::Ptr<_TWK_Class>& writer, const QString& path, const QList<Move>& moves,
                   bool& wrote) {
    wrote = false;
    const linkfile::Reading reading = linkfile::readLinkFile(path, QFileInfo(path).fileName());
    if (!reading.completed)
        return reading.problem;
    std::array<QString, 6> streams;
    QString marker;
    if (reading.opensPlayList) {
        streams = reading.playList;
    } else {
        streams[0] = reading.linkText.value_or(QString());
        // The marker is set aside so that the bare link is what gets compared with move.from.
        if (streams[0].startsWith(linkdoc::RealAudioMarker)) {
            marker = linkdoc::RealAudioMarker;
            streams[0].remove(0, marker.size());
        }
    }
    bool changed = false;
    for (const Move& move : moves) {
        const int row = move.stream < 0 ? 0 : move.stream;
        // A negative stream stands for the single link in row 0. Moves apply in list order to the
        // text as it then stands, so A to B followed by B to C on one row ends as C.
        if (row >= int(streams.size()) || streams[row] != move.from)
            continue;
        streams[row] = move.to;
        changed = true;
    }
    if (!changed)
        return tr("The link in the file is no longer the one checked; the file is left as it "
                  "is.");
    const linkfilekinds::FileKind& kind = linkfilekinds::forReading(path);
    // Checked once all moves are applied and before any writing, so a refusal leaves the file
    // untouched.
    if (const QString problem = linkfilekinds::whyCannotHold(kind, streams); !problem.isEmpty())
        return problem;
    // Set before the write is tried, so it is true even when the write fails; the returned text
    // tells the two apart.
    wrote = true;
    if (kind.writtenByCore())
        return linkexport::writeLink(path, kind, streams[0]);
    // A single RealPlayer link in a shortcut keeps the marker it was read with.
    std::array<QString, 6> written = streams;
    if (kind.componentCall == linkfilekinds::ComponentCall::CreateFile)
        written[0] = marker + written[0];
    return writeWithComponent(writer, path, kind.componentCall, written);
}

} // namespace

QStringList filesOf(const QList<Move>& moves) {
    QStringList files;
    for (const Move& move : moves)
        if (!files.contains(move.file))
            files << move.file;
    return files;
}

Outcome update(const QList<Move>& moves) {
    Outcome outcome;
    com::Ptr<_TWK_Class> writer;
    for (const QString& file : filesOf(moves)) {
        QList<Move> ofFile;
        for (const Move& move : moves)
            if (move.file == file)
                ofFile << move;
        bool wrote = false;
        const QString problem = updateFile(writer, file, ofFile, wrote);
        // Both conditions are needed: a reading that did not complete leaves wrote false, and its
        // file counts as failed even if the problem text is empty.
        if (problem.isEmpty() && wrote)
            outcome.written << file;
        else
            outcome.failed << Failure{file, problem};
    }
    return outcome;
}

} // namespace movedlinks

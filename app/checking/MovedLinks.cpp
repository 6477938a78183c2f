/*
 * Groups the moves by file, reads each file again, swaps old addresses for new ones in memory, and
 * writes a file only when at least one swap took place. A link file is handled as an array of six
 * rows of text, a bookmark file as a tree searched by address. The helpers answer with an empty
 * text on success and a sentence for the user otherwise, and update() sorts the files into written
 * and failed by that, so one file's failure does not stop the next.
 */
#include "MovedLinks.h"

#include "BookmarkFile.h"
#include "ComponentWrite.h"
#include "LinkDocument.h"
#include "LinkExport.h"
#include "LinkFileKinds.h"
#include "LinkReader.h"
#include "fileio/SafeWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>

namespace movedlinks {

namespace {

QString noLongerThere() {
    return QCoreApplication::translate(
        "MovedLinks",
        "The link in the file is no longer the one checked; the file is left as it is.");
}

// The most of a bookmark file read back: far beyond any browser's export.
constexpr qint64 MaxBookmarkFileBytes = 512LL * 1024 * 1024;

// Moves the links of one link file. Empty when written.
QString updateLinkFile(com::Ptr<_TWK_Class>& writer, const QString& path,
                       const QList<Move>& moves) {
    const linkfile::Reading reading = linkfile::readLinkFile(path, QFileInfo(path).fileName());
    if (!reading.completed)
        return reading.problem;
    std::array<QString, 6> streams;
    QString marker;
    if (reading.opensPlayList) {
        streams = reading.playList;
    } else {
        streams[0] = reading.linkText.value_or(QString());
        // The marker is cut off so that row 0 is compared as a bare address, and kept aside to be
        // put back before the shortcut is written.
        if (streams[0].startsWith(linkdoc::RealAudioMarker)) {
            marker = linkdoc::RealAudioMarker;
            streams[0].remove(0, marker.size());
        }
    }
    bool changed = false;
    for (const Move& move : moves) {
        // Stream -1 falls on row 0, stream 2 on the third row. A row past the sixth, or one whose
        // text differs from the address checked, is passed over while the file's other moves still
        // apply.
        const int row = move.stream < 0 ? 0 : move.stream;
        if (row >= int(streams.size()) || streams[row] != move.from)
            continue;
        streams[row] = move.to;
        changed = true;
    }
    if (!changed)
        return noLongerThere();
    const linkfilekinds::FileKind& kind = linkfilekinds::forReading(path);
    // Asked after the swaps and before any writing, so that a new address this kind cannot hold
    // leaves the file as it was.
    if (const QString problem = linkfilekinds::whyCannotHold(kind, streams); !problem.isEmpty())
        return problem;
    if (kind.writtenByCore())
        return linkexport::writeLink(path, kind, streams[0]);
    // A single RealPlayer link in a shortcut keeps the marker it was read with.
    if (kind.componentCall == linkfilekinds::ComponentCall::CreateFile)
        streams[0] = marker + streams[0];
    return component::writeWithComponent(writer, path, kind.componentCall, streams);
}

// Changes matching links in place, depth first, and returns how many; the caller takes 0 as
// nothing to write. A node is looked up once, so with moves A to B and B to C a bookmark of A ends
// as B, not C.
int replaceIn(bookmarks::Node& folder, const QHash<QString, QString>& newAddress) {
    int replaced = 0;
    for (bookmarks::Node& node : folder.children) {
        if (node.type == bookmarks::Node::Type::Folder) {
            replaced += replaceIn(node, newAddress);
        } else if (node.type == bookmarks::Node::Type::Link) {
            const auto found = newAddress.constFind(node.url);
            if (found != newAddress.constEnd()) {
                node.url = *found;
                ++replaced;
            }
        }
    }
    return replaced;
}

// Moves the links of a bookmark file, which is written again whole. Empty when written.
QString updateBookmarkFile(const QString& path, const QList<Move>& moves) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString() + u'.';
    // The size is tested before readAll(), so that an oversized file is never loaded.
    if (file.size() > MaxBookmarkFileBytes)
        return QCoreApplication::translate("MovedLinks",
                                           "The file is too large to be a bookmark file.");
    const QByteArray bytes = file.readAll();
    file.close();
    if (!bookmarkfile::looksLikeBookmarkFile(bytes))
        return QCoreApplication::translate(
            "MovedLinks", "The file is no longer a bookmark file; it is left as it is.");
    bookmarks::Node root = bookmarkfile::read(bytes);
    QHash<QString, QString> newAddress;
    // Where two moves share an old address, the later one's new address wins.
    for (const Move& move : moves)
        newAddress.insert(move.from, move.to);
    if (replaceIn(root, newAddress) == 0)
        return noLongerThere();
    const int error = twk::writeFileSafely(path, bookmarkfile::write(root), twk::GroupUse::Never);
    return error == 0 ? QString() : twk::describeWriteFailure(error) + u'.';
}

} // namespace

QStringList filesOf(const QList<Move>& moves) {
    // Paths are compared as text, so two spellings of one path count as two files.
    QStringList files;
    for (const Move& move : moves)
        if (!files.contains(move.file))
            files << move.file;
    return files;
}

Outcome update(const QList<Move>& moves) {
    Outcome outcome;
    // Kept outside the loop, so that an object put in it for one link file can serve the next.
    com::Ptr<_TWK_Class> writer;
    for (const QString& file : filesOf(moves)) {
        QList<Move> ofFile;
        for (const Move& move : moves)
            if (move.file == file)
                ofFile << move;
        // The first move decides for the whole file, so all moves of one file must agree on
        // inBookmarkFile. The list has at least one entry, since the file's name came from a move.
        const QString problem = ofFile.first().inBookmarkFile
                                    ? updateBookmarkFile(file, ofFile)
                                    : updateLinkFile(writer, file, ofFile);
        if (problem.isEmpty())
            outcome.written << file;
        else
            outcome.failed << Failure{file, problem};
    }
    return outcome;
}

} // namespace movedlinks

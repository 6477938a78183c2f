#include "CheckSources.h"

#include "CollectionConvert.h"
#include "LinkDocument.h"
#include "LinkReader.h"

#include <QFileInfo>

namespace linkcheck {

namespace {

// A bookmark's place in its file: its folders' titles (below the root, which is named for the
// file) and its own.
QString bookmarkPath(const QString& file, const QStringList& folders, const QString& title) {
    QStringList parts{file};
    parts += folders;
    parts << title;
    return parts.join(QStringLiteral(" > "));
}

void collect(const bookmarks::Node& folder, const QString& collection, bool isBookmarkFile,
             QStringList& folders, QList<Entry>& entries) {
    for (const bookmarks::Node& node : folder.children) {
        if (node.type == bookmarks::Node::Type::Folder) {
            folders << node.title;
            collect(node, collection, isBookmarkFile, folders, entries);
            folders.removeLast();
        } else if (node.type == bookmarks::Node::Type::Link) {
            Entry entry;
            entry.title = node.title;
            entry.link = node.url;
            if (isBookmarkFile || node.file.isEmpty()) {
                entry.bookmarkFile = collection;
                entry.source = bookmarkPath(collection, folders, node.title);
            } else {
                entry.file = node.file;
                entry.source = node.file;
            }
            entries << entry;
        }
    }
}

} // namespace

QList<Entry> linkFileEntries(const QString& path, QString* problem) {
    const linkfile::Reading reading = linkfile::readLinkFile(path, QFileInfo(path).fileName());
    if (!reading.completed) {
        if (problem)
            *problem = reading.problem;
        return {};
    }
    Entry entry;
    entry.file = path;
    entry.source = path;
    entry.title = QFileInfo(path).completeBaseName();
    QList<Entry> entries;
    if (reading.opensPlayList) {
        for (int row = 0; row < int(reading.playList.size()); ++row) {
            if (reading.playList[row].isEmpty())
                continue;
            entry.link = reading.playList[row];
            entry.stream = row;
            entries << entry;
        }
        return entries;
    }
    entry.link = reading.linkText.value_or(QString());
    if (entry.link.startsWith(linkdoc::RealAudioMarker))
        entry.link.remove(0, linkdoc::RealAudioMarker.size());
    entries << entry;
    return entries;
}

Gathered gather(const QStringList& sources) {
    Gathered gathered;
    for (const QString& source : sources) {
        if (collection::isCollection(source)) {
            const collection::Read read = collection::readSource(source);
            if (!read.failure.isEmpty()) {
                gathered.unreadable << NotGathered{source, read.failure};
                continue;
            }
            for (const auto& skipped : read.skipped)
                gathered.skipped << NotGathered{skipped.item, skipped.reason};
            QStringList folders;
            collect(read.root, source, !QFileInfo(source).isDir(), folders, gathered.entries);
            continue;
        }
        QString problem;
        const QList<Entry> entries = linkFileEntries(source, &problem);
        if (entries.isEmpty() && !problem.isEmpty())
            gathered.unreadable << NotGathered{source, problem};
        gathered.entries += entries;
    }
    return gathered;
}

} // namespace linkcheck

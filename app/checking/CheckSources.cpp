/*
 * Turns a list of sources into one flat list of links to check. A collection is read as a tree and
 * walked depth first, any other source is read as a single link file, and both paths append the
 * same kind of entry. Failures are collected beside the entries, so one bad source does not end
 * the run.
 */
#include "CheckSources.h"

#include "CollectionConvert.h"
#include "LinkDocument.h"
#include "LinkReader.h"

#include <QFileInfo>

namespace linkcheck {

namespace {

// Recurses with the path so far: below "Tools", a folder "Search" is passed on as "Tools >
// Search". The root's own title is never part of it.
void collect(const bookmarks::Node& folder, const QString& collection, bool isBookmarkFile,
             const QString& folders, QList<Entry>& entries) {
    for (const bookmarks::Node& node : folder.children) {
        if (node.type == bookmarks::Node::Type::Folder) {
            collect(node, collection, isBookmarkFile,
                    folders.isEmpty() ? node.title : folders + QStringLiteral(" > ") + node.title,
                    entries);
        } else if (node.type == bookmarks::Node::Type::Link) {
            Entry entry;
            entry.title = node.title;
            entry.link = node.url;
            // A link from a folder of link files names its own file; one without a file falls back
            // to the collection, so sourceOf() has something to show.
            if (isBookmarkFile || node.file.isEmpty()) {
                entry.bookmarkFile = collection;
                entry.folders = folders;
            } else {
                entry.file = node.file;
            }
            entries << entry;
        }
    }
}

} // namespace

QString sourceOf(const Entry& entry) {
    if (!entry.file.isEmpty())
        return entry.file;
    QString shown = entry.bookmarkFile;
    if (!entry.folders.isEmpty())
        shown += QStringLiteral(" > ") + entry.folders;
    return shown + QStringLiteral(" > ") + entry.title;
}

QList<Entry> linkFileEntries(const QString& path, QString* problem) {
    const linkfile::Reading reading = linkfile::readLinkFile(path, QFileInfo(path).fileName());
    if (!reading.completed) {
        if (problem)
            *problem = reading.problem;
        return {};
    }
    Entry entry;
    entry.file = path;
    entry.title = QFileInfo(path).completeBaseName();
    QList<Entry> entries;
    if (reading.opensPlayList) {
        // One entry is reused, and only its link and stream change. The stream is the row itself,
        // not a running count: with rows 0 and 2 filled, the streams are 0 and 2.
        for (int row = 0; row < int(reading.playList.size()); ++row) {
            if (reading.playList[row].isEmpty())
                continue;
            entry.link = reading.playList[row];
            entry.stream = row;
            entries << entry;
        }
        return entries;
    }
    // A reading without a text still gives one entry, with an empty link.
    entry.link = reading.linkText.value_or(QString());
    if (entry.link.startsWith(linkdoc::RealAudioMarker))
        entry.link.remove(0, linkdoc::RealAudioMarker.size());
    entries << entry;
    return entries;
}

Gathered gather(const QStringList& sources, const std::atomic<bool>* cancel) {
    Gathered gathered;
    // Relaxed order is enough, because the flag guards no other data.
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    for (const QString& source : sources) {
        if (cancelled())
            break;
        if (collection::isCollection(source)) {
            const collection::Read read = collection::readSource(source, cancel);
            // A folder read short holds only some of its links: none of them is given.
            if (cancelled())
                break;
            if (!read.failure.isEmpty()) {
                gathered.unreadable << NotGathered{source, read.failure};
                continue;
            }
            for (const auto& skipped : read.skipped)
                gathered.skipped << NotGathered{skipped.item, skipped.reason};
            collect(read.root, source, !QFileInfo(source).isDir(), QString(), gathered.entries);
            continue;
        }
        QString problem;
        const QList<Entry> entries = linkFileEntries(source, &problem);
        // A play list whose rows are all empty gives no entries and no problem, so it is not
        // listed as unreadable.
        if (entries.isEmpty() && !problem.isEmpty())
            gathered.unreadable << NotGathered{source, problem};
        gathered.entries += entries;
    }
    gathered.cancelled = cancelled();
    return gathered;
}

} // namespace linkcheck

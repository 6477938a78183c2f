// The links a check goes through, gathered from its sources: link files of every kind the
// reader knows (each stream of a play list counts), folders of them and bookmark files, read by
// the collections' one reader. Plain code without windows.
#pragma once

#include <QList>
#include <QString>
#include <atomic>

namespace linkcheck {

struct Entry {
    // The link file that holds it (a folder's too); empty for a bookmark in a bookmark file.
    QString file;
    // The bookmark file that holds it; empty for a link file.
    QString bookmarkFile;
    // A bookmark's folders below the file's root, joined by " > " (one string a folder, which
    // its bookmarks share).
    QString folders;
    QString title;
    QString link;
    int stream = -1; // the row of a play list's stream; -1 for a file's one link
};

// Where the link is, as shown: the link file, or the bookmark file and the bookmark's path of
// folders and title ("bookmarks.html > Tools > Search").
QString sourceOf(const Entry& entry);

// Something that was not gathered, and why, in a sentence for the user.
struct NotGathered {
    QString item;
    QString reason;
};

struct Gathered {
    QList<Entry> entries;
    QList<NotGathered> unreadable; // sources that could not be read at all
    QList<NotGathered> skipped;    // items inside a collection that hold no link
    // The reading was told to stop: what was gathered is only a part.
    bool cancelled = false;
};

// Reads every source in turn; a source that cannot be read is listed and the others still are.
// `cancel` (may be null) is looked at between sources and, inside a folder, between files, so
// that a window reading on a thread of its own can end the reading without waiting for it.
Gathered gather(const QStringList& sources, const std::atomic<bool>* cancel = nullptr);

// The entries of one link file: its link, or each stream of its play list that is not empty;
// nothing when it cannot be read (`problem` then says why).
QList<Entry> linkFileEntries(const QString& path, QString* problem = nullptr);

} // namespace linkcheck

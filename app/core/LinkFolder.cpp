#include "LinkFolder.h"

#include "LinkDocument.h"
#include "LinkFileKinds.h"
#include "LinkReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace linkfolder {

namespace {

using bookmarks::Node;

QString notALinkFile() {
    return QCoreApplication::translate("LinkFolder",
                                       "Not a link file: its name ends in none of %1.")
        .arg(linkfilekinds::endingsAsAlternatives(
            [](const linkfilekinds::FileKind& kind) { return kind.read != nullptr; }));
}

class Walker {
public:
    Walker(const std::function<void(const QString&)>& entering, const std::atomic<bool>* cancel)
        : m_entering(entering), m_cancel(cancel) {}

    Walk run(const QString& folder) {
        const QFileInfo info(folder);
        m_walk.root.title = info.fileName().isEmpty() ? folder : info.fileName();
        m_walk.root.file = folder;
        m_walk.root.modified = m_walk.root.added =
            info.lastModified().isValid() ? info.lastModified().toSecsSinceEpoch() : 0;
        readInto(m_walk.root, folder);
        return std::move(m_walk);
    }

private:
    bool cancelled() {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            m_walk.cancelled = true;
        return m_walk.cancelled;
    }

    void skip(const QString& item, const QString& reason) { m_walk.skipped.append({item, reason}); }

    void readInto(Node& node, const QString& path) {
        if (m_entering)
            m_entering(path);
        QDir dir(path);
        if (!dir.isReadable()) {
            skip(path, QCoreApplication::translate("LinkFolder", "The folder cannot be read."));
            return;
        }
        QFileInfoList entries =
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        // A folder whose listing is refused gives no entries at all, and no error: say so.
        if (entries.isEmpty() && !QFileInfo(path).isExecutable()) {
            skip(path, QCoreApplication::translate("LinkFolder", "The folder cannot be read."));
            return;
        }
        std::vector<std::pair<QFileInfo, bool>> sorted;
        sorted.reserve(std::size_t(entries.size()));
        for (const QFileInfo& entry : entries)
            sorted.emplace_back(entry, entry.isDir() && !entry.isSymLink());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            if (a.second != b.second)
                return a.second;
            return sortsBefore(a.first.fileName(), b.first.fileName());
        });
        for (const auto& [entry, isFolder] : sorted) {
            if (cancelled())
                return;
            const QString name = entry.fileName();
            if (name.startsWith(u'.'))
                continue;
            if (isFolder) {
                Node folder;
                folder.title = name;
                folder.file = entry.filePath();
                folder.added = folder.modified = entry.lastModified().toSecsSinceEpoch();
                readInto(folder, entry.filePath());
                node.children.push_back(std::move(folder));
            } else if (entry.isSymLink() && entry.isDir()) {
                skip(entry.filePath(),
                     QCoreApplication::translate(
                         "LinkFolder", "A symbolic link to a folder, which is not followed."));
            } else {
                readFile(node, entry);
            }
        }
    }

    void readFile(Node& folder, const QFileInfo& entry) {
        const QString name = entry.fileName();
        const linkfilekinds::FileKind* kind = linkfilekinds::named(name);
        if (!kind || !kind->read) {
            skip(entry.filePath(), notALinkFile());
            return;
        }
        const linkfile::Reading reading = linkfile::readLinkFile(entry.filePath(), name);
        if (!reading.completed) {
            skip(entry.filePath(), reading.problem);
            return;
        }
        Node link;
        link.type = Node::Type::Link;
        link.title = name.chopped(kind->ending.size());
        link.file = entry.filePath();
        link.added = link.modified = entry.lastModified().toSecsSinceEpoch();
        if (reading.opensPlayList) {
            int n = 0;
            for (const QString& stream : reading.playList) {
                if (stream.isEmpty())
                    continue;
                Node one = link;
                one.title = QStringLiteral("%1 (%2)").arg(link.title).arg(++n);
                one.url = stream;
                folder.children.push_back(std::move(one));
            }
            return;
        }
        link.url = reading.linkText.value_or(QString());
        if (reading.kind == linkfilekinds::Reads::RealPlayer &&
            link.url.startsWith(linkdoc::RealAudioMarker))
            link.url.remove(0, linkdoc::RealAudioMarker.size());
        folder.children.push_back(std::move(link));
    }

    Walk m_walk;
    const std::function<void(const QString&)>& m_entering;
    const std::atomic<bool>* m_cancel;
};

} // namespace

bool sortsBefore(const QString& a, const QString& b) {
    // By runs: digits by their value ("2" before "10"), other text without case; names that
    // differ only in case or in leading zeros still get one order.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i].isDigit();
        const bool digitB = b[j].isDigit();
        qsizetype endA = i;
        while (endA < a.size() && a[endA].isDigit() == digitA)
            ++endA;
        qsizetype endB = j;
        while (endB < b.size() && b[endB].isDigit() == digitB)
            ++endB;
        QStringView runA = QStringView(a).sliced(i, endA - i);
        QStringView runB = QStringView(b).sliced(j, endB - j);
        int order = 0;
        if (digitA && digitB) {
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.sliced(1);
            order = runA.size() != runB.size() ? (runA.size() < runB.size() ? -1 : 1)
                                               : runA.compare(runB);
        } else {
            order = runA.compare(runB, Qt::CaseInsensitive);
        }
        if (order != 0)
            return order < 0;
        i = endA;
        j = endB;
    }
    if ((i < a.size()) != (j < b.size()))
        return j < b.size();
    return a < b;
}

Walk read(const QString& folder, const std::function<void(const QString&)>& entering,
          const std::atomic<bool>* cancel) {
    return Walker(entering, cancel).run(folder);
}

} // namespace linkfolder

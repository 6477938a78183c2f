/*
 * Walks a folder of link files into a tree of bookmark nodes, reading the files whose names claim
 * a kind. A Walker does one walk: run sets up the root, readInto lists, sorts and descends, and
 * readFile turns one file into link nodes. They share m_walk, which gathers the tree and the
 * skipped items with their reasons and is moved out at the end. An item that cannot be read does
 * not stop the walk; the cancel flag does, leaving what was read so far.
 */
#include "LinkFolder.h"

#include "LinkDocument.h"
#include "LinkFileKinds.h"
#include "LinkReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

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
    // The callback is kept by reference and the flag by pointer, so the caller's own must live
    // until run returns.
    Walker(const std::function<void(const QString&)>& entering, const std::atomic<bool>* cancel)
        : m_entering(entering), m_cancel(cancel) {}

    Walk run(const QString& folder) {
        const QFileInfo info(folder);
        // A path ending in a slash has an empty file name; the whole path then serves as the
        // title.
        m_walk.root.title = info.fileName().isEmpty() ? folder : info.fileName();
        m_walk.root.file = folder;
        m_walk.root.modified = m_walk.root.added =
            info.lastModified().isValid() ? info.lastModified().toSecsSinceEpoch() : 0;
        readInto(m_walk.root, folder);
        return std::move(m_walk);
    }

private:
    bool cancelled() {
        // Once seen, the cancelling sticks in the result, so each level of the recursion stops at
        // its next check. Relaxed order is enough, as only the flag's own value matters here.
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            m_walk.cancelled = true;
        return m_walk.cancelled;
    }

    void skip(const QString& item, const QString& reason) { m_walk.skipped.append({item, reason}); }

    // What a folder holds, by one look at each name from the folder itself (no path to walk
    // again, no time zone to ask): whether it is a folder, a link to one, and when it changed.
    struct Entry {
        QString name;
        bool folder = false;
        bool linkToFolder = false;
        qint64 modified = 0;
    };

    static std::optional<std::vector<Entry>> list(const QString& path) {
        DIR* dir = ::opendir(QFile::encodeName(path).constData());
        if (!dir)
            return std::nullopt;
        // The descriptor belongs to `dir` and is closed with it, so it must not be closed on its
        // own.
        const int fd = ::dirfd(dir);
        std::vector<Entry> entries;
        while (const dirent* found = ::readdir(dir)) {
            const char* name = found->d_name;
            // Hidden names (".", ".." among them) are passed over before any look.
            if (name[0] == '.')
                continue;
            Entry entry;
            entry.name = QFile::decodeName(name);
            struct stat st {};
            // A failed look leaves the entry as a plain file with time 0, and it still goes on to
            // readFile.
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                entry.folder = S_ISDIR(st.st_mode);
                entry.modified = qint64(st.st_mtim.tv_sec);
                struct stat target {};
                // This second look follows the link, so the target tells folder from file and
                // gives the time. A dangling link keeps its own time and goes on as a file.
                if (S_ISLNK(st.st_mode) && ::fstatat(fd, name, &target, 0) == 0) {
                    entry.linkToFolder = S_ISDIR(target.st_mode);
                    entry.modified = qint64(target.st_mtim.tv_sec);
                }
            }
            entries.push_back(std::move(entry));
        }
        ::closedir(dir);
        return entries;
    }

    void readInto(Node& node, const QString& path) {
        if (m_entering)
            m_entering(path);
        std::optional<std::vector<Entry>> entries = list(path);
        // The node itself stays in the tree, without children.
        if (!entries) {
            skip(path, QCoreApplication::translate("LinkFolder", "The folder cannot be read."));
            return;
        }
        // A link to a folder sorts among the files, since only `folder` is asked.
        std::sort(entries->begin(), entries->end(), [](const Entry& a, const Entry& b) {
            if (a.folder != b.folder)
                return a.folder;
            return sortsBefore(a.name, b.name);
        });
        for (const Entry& entry : *entries) {
            if (cancelled())
                return;
            const QString file = path + u'/' + entry.name;
            if (entry.folder) {
                Node folder;
                folder.title = entry.name;
                folder.file = file;
                folder.added = folder.modified = entry.modified;
                // Filled first and appended after; a cancelled walk still appends the folder with
                // what it got.
                readInto(folder, file);
                node.children.push_back(std::move(folder));
            } else if (entry.linkToFolder) {
                // Not following it keeps a link to a parent folder from sending the walk round in
                // circles.
                skip(file,
                     QCoreApplication::translate(
                         "LinkFolder", "A symbolic link to a folder, which is not followed."));
            } else {
                readFile(node, file, entry.name, entry.modified);
            }
        }
    }

    void readFile(Node& folder, const QString& file, const QString& name, qint64 modified) {
        // Asks named, not forReading, so an unclaimed name is skipped instead of read as a
        // shortcut: "LINK.URL" is left out, "LINK.WEBLOC" is taken.
        const linkfilekinds::FileKind* kind = linkfilekinds::named(name);
        if (!kind || !kind->read) {
            skip(file, notALinkFile());
            return;
        }
        const linkfile::Reading reading = linkfile::readLinkFile(file, name);
        if (!reading.completed) {
            skip(file, reading.problem);
            return;
        }
        Node link;
        link.type = Node::Type::Link;
        link.title = name.chopped(kind->ending.size());
        link.file = file;
        link.added = link.modified = modified;
        if (reading.opensPlayList) {
            int n = 0;
            for (const QString& stream : reading.playList) {
                // Empty streams use up no number: "a", "" and "b" in Radio.ram become "Radio (1)"
                // and "Radio (2)".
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
        // The marker is part of the link text, not of the address, so the node gets the stream
        // address alone.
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
    // With "Track 2" and "Track 10" the runs "Track " tie, then "2" has fewer digits than "10" and
    // goes first.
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
            // One digit always stays, so "000" counts as "0".
            while (runA.size() > 1 && runA.front() == u'0')
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == u'0')
                runB = runB.sliced(1);
            // Without leading zeros the longer run is the larger number, and equal lengths compare
            // digit by digit. No conversion takes place, so a long run of digits cannot overflow.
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
    // One name ran out while all runs tied: it goes first, as "Track" before "Track2".
    if ((i < a.size()) != (j < b.size()))
        return j < b.size();
    // Reached by "a01" and "a1", which tie by value; the plain comparison puts "a01" first.
    // Identical names give false, as std::sort requires.
    return a < b;
}

Walk read(const QString& folder, const std::function<void(const QString&)>& entering,
          const std::atomic<bool>* cancel) {
    return Walker(entering, cancel).run(folder);
}

} // namespace linkfolder

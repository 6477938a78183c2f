/*
 * Turns one collection of links into another: the source, a folder or one of three kinds of
 * bookmark store, is read into a tree of nodes, which is then written as a single bookmark file or
 * as a folder with a file for each link. convert() runs the whole and hands one Outcome down,
 * where counts, skipped items and the failure gather. In a folder target, a bookmark that cannot
 * be a file is skipped and the work goes on, while a failed write or a cancel ends it and leaves
 * in place what was written before.
 */
#include "CollectionConvert.h"

#include "BookmarkFile.h"
#include "ChromiumBookmarks.h"
#include "ComponentWrite.h"
#include "FileNames.h"
#include "LinkExport.h"
#include "LinkFolder.h"
#include "PlacesDatabase.h"
#include "fileio/OrdinaryFile.h"
#include "fileio/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace collection {

namespace {

using bookmarks::Node;

// The largest bookmark file or Chromium file read: far past any browser's, short of what would
// take the machine's memory.
constexpr qint64 MaxSourceBytes = qint64(2) * 1024 * 1024 * 1024;

bool isFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

// A file source read whole, within bounds, with the reason where it cannot be. Opened without
// waiting, so that a pipe or a device of that name is turned away rather than waited on.
std::optional<QByteArray> readWhole(const QString& path, QString& failure) {
    const twk::OrdinaryFile opened(path);
    if (!opened.isOpen()) {
        // Nothing open and an error of 0 means that the path is of another type, such as a folder
        // or a pipe, which the sentence then names.
        failure = QStringLiteral("%1: %2").arg(
            path, opened.error()
                      ? twk::describeWriteFailure(opened.error()) + u'.'
                      : QCoreApplication::translate("Collections", "It is %1, not a file.")
                            .arg(twk::describeFileType(opened.type())));
        return std::nullopt;
    }
    if (opened.size() > MaxSourceBytes) {
        failure = QStringLiteral("%1: %2").arg(
            path, QCoreApplication::translate("Collections", "The file is too large to be read."));
        return std::nullopt;
    }
    QFile file;
    QByteArray bytes;
    // Read through the descriptor already looked at, not by name again, so that a file put under
    // that name meanwhile is not read instead. The descriptor belongs to `opened`, so QFile must
    // not close it.
    if (file.open(opened.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        bytes = file.readAll();
    // This one test covers both a failed open and a read that broke off, as readAll() only returns
    // the bytes it got. An empty file passes and gives empty bytes, not nullopt.
    if (file.error() != QFileDevice::NoError) {
        failure = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

// The path of folder titles and the title of a bookmark, to name it on a line of its own.
QString itemName(const QStringList& folders, const Node& node) {
    // Folders Work and Tools with a bookmark Docs give Work/Tools/Docs. A title may hold a slash
    // of its own, so the result is for reading and cannot be split back into its parts.
    QStringList parts = folders;
    parts << (node.type == Node::Type::Separator
                  ? QCoreApplication::translate("Collections", "(separator)")
                  : node.title);
    return parts.join(u'/');
}

// Why a bookmark is not written as a file of its own: empty when it is.
QString whyNotAFile(const Node& node, const linkfilekinds::FileKind& kind) {
    if (node.type == Node::Type::Separator)
        return QCoreApplication::translate("Collections",
                                           "A separator, which no folder of files can hold.");
    // The scheme is the text before the first colon, in lower case, so that JavaScript:void(0) is
    // caught too. Without a colon the whole text is compared.
    const QString scheme = node.url.section(u':', 0, 0).toLower();
    if (scheme == u"javascript")
        return QCoreApplication::translate(
            "Collections",
            "A bookmarklet (javascript:), which runs in the browser's page and is no link "
            "to a place.");
    if (scheme == u"place")
        return QCoreApplication::translate(
            "Collections", "A query of Firefox's (place:), which only Firefox understands.");
    if (node.url.trimmed().isEmpty())
        return QCoreApplication::translate("Collections", "The bookmark holds no link.");
    const std::array<QString, 1> streams = {node.url};
    return linkfilekinds::whyCannotHold(kind, streams);
}

void setTimes(const QString& path, qint64 seconds) {
    // Zero or less counts as no time known, and the file keeps the time it got when written.
    if (seconds <= 0)
        return;
    // The first entry is the access time, the second the modification time. AT_SYMLINK_NOFOLLOW
    // dates a symbolic link itself, not the file it points to.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    // A time that cannot be set costs nothing of the link.
    (void)::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Names in a folder, compared without case as Windows and macOS compare them, so that a folder
// that travels there loses none of its files.
class NamesInFolder {
public:
    explicit NamesInFolder(const QString& folder) : m_folder(folder) {
        // Hidden and system entries are listed too, since a dot file or a broken symbolic link
        // takes up a name as well.
        const QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
        for (const QString& name : present)
            m_taken.insert(name.toCaseFolded());
    }

    // Finds a free name and reserves it at once, before anything is made under it, so that two
    // bookmarks of one title get two files. With Docs.url in the folder the candidate docs.url is
    // refused, because both fold to the same text.
    QString claim(const QString& stem, const QString& ending) {
        const QString name = filenames::unusedName(stem, ending, [&](const QString& candidate) {
            if (m_taken.contains(candidate.toCaseFolded()))
                return true;
            // Made by someone else since the folder was listed.
            struct stat st;
            // lstat rather than stat, so that a symbolic link pointing nowhere still counts as
            // taken.
            return ::lstat(QFile::encodeName(m_folder + u'/' + candidate).constData(), &st) == 0;
        });
        m_taken.insert(name.toCaseFolded());
        return name;
    }

private:
    QString m_folder;
    QSet<QString> m_taken;
};

// Writes a tree into folders, depth first. It holds references to the kind, the outcome and the
// progress function, so these must outlive it. The component's object and the current folder are
// carried along through the whole recursion, which makes one writer good for one conversion on one
// thread.
class FolderWriter {
public:
    // The naming rules follow from who writes the files, and they hold for folder names as well as
    // for link files.
    FolderWriter(const linkfilekinds::FileKind& kind, Outcome& outcome,
                 const ProgressReport& progress, const std::atomic<bool>* cancel)
        : m_kind(kind), m_outcome(outcome), m_progress(progress), m_cancel(cancel),
          m_rules(kind.writtenByComponent() ? filenames::Rules::AlsoWindowsDevices
                                            : filenames::Rules::Everywhere) {}

    // Writes `folder`'s children into `path`, which exists. False when the conversion stops.
    bool write(const Node& folder, const QString& path, const QStringList& titles) {
        report(path);
        // Each folder has a set of names of its own, as the same name may be used again in another
        // folder.
        NamesInFolder names(path);
        for (const Node& node : folder.children) {
            // The flag is looked at before each node, so the link under way is finished first.
            // Relaxed order is enough, since the flag is only a signal and no other data is read
            // on the strength of it.
            if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
                m_outcome.cancelled = true;
                return false;
            }
            // A false from a subfolder is handed straight up, so that a stop deep in the tree ends
            // all the levels above it.
            if (node.type == Node::Type::Folder) {
                if (!writeFolder(node, path, names, titles))
                    return false;
                continue;
            }
            if (const QString why = whyNotAFile(node, m_kind); !why.isEmpty()) {
                m_outcome.skipped.append({itemName(titles, node), why});
                continue;
            }
            if (!writeLink(node, path, names))
                return false;
        }
        return true;
    }

private:
    // Also remembers the folder, which writeLink() needs for its reports between two changes of
    // folder.
    void report(const QString& folder) {
        m_current = folder;
        if (m_progress)
            m_progress({m_outcome.links, m_outcome.folders, folder});
    }

    bool writeFolder(const Node& node, const QString& parent, NamesInFolder& names,
                     const QStringList& titles) {
        // Folders claim their names from the same set as the files beside them, so a folder and a
        // file never ask for the same one.
        const QString name = names.claim(
            filenames::safeStem(node.title, QCoreApplication::translate("Collections", "Folder"),
                                m_rules),
            QString());
        const QString path = parent + u'/' + name;
        // A folder already there is an error here and is not merged into: claim() found the name
        // free a moment ago, so it would be someone else's.
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            m_outcome.failure =
                QStringLiteral("%1: %2").arg(path, twk::describeWriteFailure(errno) + u'.');
            return false;
        }
        ++m_outcome.folders;
        // The titles passed down are the source's own, not the names claimed on disk, so that a
        // skipped item is named as the user knows it.
        const bool going = write(node, path, titles + QStringList{node.title});
        // Must come after the children, because making a file in a folder sets the folder's
        // modification time to now. With `modified` at 0 the time the node was added is used.
        setTimes(path, node.modified > 0 ? node.modified : node.added);
        // The links that follow are the parent's again, so the current folder is put back.
        report(parent);
        return going;
    }

    bool writeLink(const Node& node, const QString& folder, NamesInFolder& names) {
        // The address supplies a fallback name for a title that yields no usable one.
        const QString name =
            names.claim(filenames::safeStem(node.title, filenames::fallbackFor(node.url), m_rules),
                        m_kind.ending);
        const QString path = folder + u'/' + name;
        QString problem;
        if (m_kind.writtenByCore()) {
            problem = linkexport::writeLink(path, m_kind, node.url);
        } else {
            // The component takes six rows; a bookmark fills the first and leaves the others
            // empty.
            std::array<QString, 6> streams;
            streams[0] = node.url;
            problem =
                component::writeWithComponent(m_component, path, m_kind.componentCall, streams);
        }
        if (!problem.isEmpty()) {
            m_outcome.failure = QStringLiteral("%1: %2").arg(path, problem);
            return false;
        }
        setTimes(path, node.modified > 0 ? node.modified : node.added);
        // Counted only after the write succeeded, since exitStatus() tells from the counts whether
        // anything was written.
        ++m_outcome.links;
        // Reports at 64, 128 and so on, so that a large folder shows movement without a call for
        // each link.
        if (m_progress && m_outcome.links % 64 == 0)
            m_progress({m_outcome.links, m_outcome.folders, m_current});
        return true;
    }

    const linkfilekinds::FileKind& m_kind;
    Outcome& m_outcome;
    const ProgressReport& m_progress;
    const std::atomic<bool>* m_cancel;
    filenames::Rules m_rules;
    // This thread's own: a conversion on a worker thread makes its own object.
    com::Ptr<_TWK_Class> m_component;
    QString m_current;
};

// Makes the target folder (and the folders it is in) where it is not there yet: 0, or the
// errno of the step that failed.
int makeFolder(const QString& path) {
    // With only /a there, /a/b/c fails at first with ENOENT, the call for /a/b makes that folder,
    // and the second mkdir then makes c. Folders made on the way stay even if a later step fails.
    if (QFileInfo(path).isDir())
        return 0;
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0777) == 0)
        return 0;
    int error = errno;
    // Only a missing parent is worth a second try; other errors, such as a refused permission, are
    // returned as they are.
    if (error == ENOENT) {
        const QString parent = QFileInfo(QDir::cleanPath(QDir(path).absolutePath())).path();
        // The root is its own parent, so comparing the two ends the recursion there.
        if (parent != path && makeFolder(parent) == 0 && ::mkdir(name.constData(), 0777) == 0)
            return 0;
        error = errno;
    }
    // The caller reads 0 as success, so a failure must not return it; EIO stands in if errno holds
    // nothing.
    return error ? error : EIO;
}

// The name decides, as the target need not exist yet. A folder already there is written into even
// if it is called links.html.
bool targetIsBookmarkFile(const QString& target) {
    const linkfilekinds::CollectionKind* kind = linkfilekinds::collectionNamed(target);
    return kind && kind->writable && !isFolder(target);
}

void writeBookmarkFile(const Read& read, const QString& target, Outcome& outcome,
                       const ProgressReport& progress) {
    if (progress)
        progress({0, 0, target});
    // The whole file is built in memory first and handed over in one piece, and the cancel flag
    // plays no part in it.
    const QByteArray bytes = bookmarkfile::write(read.root);
    const int error = twk::writeFileSafely(target, bytes, twk::GroupUse::Never);
    if (error) {
        outcome.failure =
            QStringLiteral("%1: %2").arg(target, twk::describeWriteFailure(error) + u'.');
        return;
    }
    // Counted after the write, so that a failure leaves both counts at 0 and exitStatus() gives 1.
    const bookmarks::Count count = bookmarks::countOf(read.root);
    outcome.links = count.links;
    outcome.folders = count.folders;
    if (progress)
        progress({outcome.links, outcome.folders, target});
}

void writeFolderTarget(const Read& read, const Request& request, Outcome& outcome,
                       const ProgressReport& progress, const std::atomic<bool>* cancel) {
    // Without a kind in the request the first folder kind is taken, so folderKinds() must hold at
    // least one: the pointer is dereferenced below.
    const linkfilekinds::FileKind* kind =
        request.kind ? request.kind : linkfilekinds::folderKinds().value(0);
    if (const int error = makeFolder(request.target)) {
        outcome.failure =
            QStringLiteral("%1: %2").arg(request.target, twk::describeWriteFailure(error) + u'.');
        return;
    }
    FolderWriter writer(*kind, outcome, progress, cancel);
    // The root node stands for the target folder itself: no folder is made for it, and the empty
    // list keeps its title out of the names of skipped items.
    writer.write(read.root, QDir(request.target).absolutePath(), {});
}

} // namespace

// Gives 0 when nothing was left out, 2 when only part was written and 1 when nothing was. Ten
// links written and one skipped give 2; a failure before the first link or folder gives 1. An
// empty source without failure or skipped items gives 0.
int Outcome::exitStatus() const {
    const bool wroteNothing = links == 0 && folders == 0;
    if (!failure.isEmpty() || cancelled)
        return wroteNothing ? 1 : 2;
    if (!skipped.isEmpty())
        return wroteNothing ? 1 : 2;
    return 0;
}

QString Outcome::summary() const {
    return QCoreApplication::translate("Collections", "%1 links, %2 folders, %3 skipped")
        .arg(links)
        .arg(folders)
        .arg(skipped.size());
}

bool isCollection(const QString& path) {
    return isFolder(path) || linkfilekinds::collectionNamed(path) != nullptr;
}

// Reads any kind of source into one tree and puts a reason in `failure` where that does not work.
// The cancel flag reaches the folder walk alone; the other sources are read to their end.
Read readSource(const QString& source, const std::atomic<bool>* cancel) {
    Read read;
    const QFileInfo info(source);
    if (!info.exists()) {
        read.failure = QStringLiteral("%1: %2").arg(
            source, QCoreApplication::translate("Collections", "There is no such file or folder."));
        return read;
    }
    if (info.isDir()) {
        linkfolder::Walk walk = linkfolder::read(source, {}, cancel);
        read.root = std::move(walk.root);
        read.skipped = std::move(walk.skipped);
        return read;
    }
    const linkfilekinds::CollectionKind* kind = linkfilekinds::collectionNamed(source);
    if (!kind) {
        read.failure = QStringLiteral("%1: %2").arg(
            source, QCoreApplication::translate(
                        "Collections",
                        "Not a collection of links: a folder, a bookmark file (.html, .htm), a "
                        "Firefox places.sqlite or a Chromium Bookmarks file."));
        return read;
    }
    switch (kind->collection) {
    case linkfilekinds::Collection::FirefoxPlaces: {
        places::Bookmarks places = places::read(source);
        // The root is taken over even beside a failure, so callers must look at `failure` before
        // they use the tree, as convert() does.
        read.root = std::move(places.root);
        if (!places.failure.isEmpty())
            read.failure = QStringLiteral("%1: %2").arg(source, places.failure);
        break;
    }
    case linkfilekinds::Collection::ChromiumBookmarks: {
        QString failure;
        const std::optional<QByteArray> bytes = readWhole(source, failure);
        if (!bytes) {
            read.failure = failure;
            break;
        }
        chromium::Bookmarks chromium = chromium::read(*bytes);
        read.root = std::move(chromium.root);
        if (!chromium.failure.isEmpty())
            read.failure = QStringLiteral("%1: %2").arg(source, chromium.failure);
        break;
    }
    case linkfilekinds::Collection::BookmarkFile: {
        QString failure;
        const std::optional<QByteArray> bytes = readWhole(source, failure);
        if (!bytes) {
            read.failure = failure;
            break;
        }
        // The name alone is not enough, since any web page may end in .html; the content has to
        // begin as a bookmark file does.
        if (!bookmarkfile::looksLikeBookmarkFile(*bytes)) {
            read.failure = QStringLiteral("%1: %2").arg(
                source, QCoreApplication::translate(
                            "Collections", "This is not a bookmark file: it does not begin with "
                                           "<!DOCTYPE NETSCAPE-Bookmark-file-1>."));
            break;
        }
        read.root = bookmarkfile::read(*bytes);
        break;
    }
    }
    // A root without a title is named after its file, for example places.sqlite. A source folder
    // returned earlier and does not pass here.
    if (read.root.title.isEmpty())
        read.root.title = info.fileName();
    return read;
}

Outcome convert(const Request& request, const ProgressReport& progress,
                const std::atomic<bool>* cancel) {
    Outcome outcome;
    Read read;
    const QFileInfo source(request.source);
    if (source.isDir()) {
        // A folder is walked here rather than through readSource(), which passes no progress
        // function to the walk and does not hand on that it was cancelled.
        linkfolder::Walk walk = linkfolder::read(
            request.source,
            [&](const QString& folder) {
                if (progress)
                    progress({0, 0, folder});
            },
            cancel);
        read.root = std::move(walk.root);
        read.skipped = std::move(walk.skipped);
        // A cancelled walk may have only part of the tree, so nothing is written from it; the
        // items skipped so far are still handed back.
        if (walk.cancelled) {
            outcome.cancelled = true;
            outcome.skipped = read.skipped;
            return outcome;
        }
    } else {
        read = readSource(request.source, cancel);
    }
    // Taken over before the failure is looked at, so that the caller gets these items either way.
    // The folder writer adds its own after them.
    outcome.skipped = read.skipped;
    if (!read.failure.isEmpty()) {
        outcome.failure = read.failure;
        return outcome;
    }
    if (targetIsBookmarkFile(request.target)) {
        writeBookmarkFile(read, request.target, outcome, progress);
        // A cancel that comes too late to keep links from being written to the bookmark file is
        // not reported as one: the file is complete.
        if (cancel && cancel->load() && outcome.failure.isEmpty() && outcome.links == 0)
            outcome.cancelled = true;
        return outcome;
    }
    writeFolderTarget(read, request, outcome, progress, cancel);
    return outcome;
}

} // namespace collection

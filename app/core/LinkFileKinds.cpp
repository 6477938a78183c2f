/*
 * Answers what can be done with a link file or a bookmark collection from two constant tables, one
 * row a kind. Lookups go by the ending or file name a path carries, or by a property of the row,
 * and hand out pointers and references into the tables, which callers must not free. The export
 * and folder lists are filtered from the rows at each call, so table order decides their order and
 * the numbering of the dialog's filters. Nothing here opens a file: paths are judged by their text
 * alone.
 */
#include "LinkFileKinds.h"

#include "LinkReader.h"

#include <QCoreApplication>
#include <array>

namespace linkfilekinds {

namespace {

// The rows. The component's two kinds come first, as the program's own; the order is the one
// the help, the dialogs and the manual page list the kinds in.
const std::array<FileKind, 5> Kinds = {{
    {.ending = QStringLiteral(".url"),
     .endingCase = Qt::CaseSensitive,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "Internet Link ( *.url )"),
     .reads = Reads::InternetShortcut,
     .read = &linkfile::readers::internetShortcut,
     .write = nullptr,
     .componentCall = ComponentCall::CreateFile,
     .streams = 1,
     .savedInItsKind = std::nullopt,
     .holdsNoRealPlayerLink = nullptr,
     .readsUnclaimedNames = true,
     .followedByDesktop = true},
    // The reader knows a metafile by exactly ".ram": a name in capitals is read as a shortcut.
    {.ending = QStringLiteral(".ram"),
     .endingCase = Qt::CaseSensitive,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "RealPlayer Link ( *.ram )"),
     .reads = Reads::RealPlayer,
     .read = &linkfile::readers::realPlayer,
     .write = nullptr,
     .componentCall = ComponentCall::CreatePlayList,
     .streams = 6,
     .savedInItsKind = std::nullopt,
     .holdsNoRealPlayerLink = nullptr,
     .readsUnclaimedNames = false,
     .followedByDesktop = true},
    // Other desktops' files come in any case: one copied from a system that ignores case may
    // come as LINK.WEBLOC.
    {.ending = QStringLiteral(".desktop"),
     .endingCase = Qt::CaseInsensitive,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "Desktop Link ( *.desktop )"),
     .reads = Reads::InternetShortcut,
     .read = &linkfile::readers::desktopEntry,
     .write = &linkformats::desktopLinkBytes,
     .componentCall = ComponentCall::None,
     .streams = 1,
     .savedInItsKind = linkformats::Format::DesktopLink,
     .holdsNoRealPlayerLink = QT_TRANSLATE_NOOP(
         "MainForm", "\"%1\" is a desktop link (.desktop), which cannot hold a RealPlayer link."),
     .readsUnclaimedNames = false,
     .followedByDesktop = true},
    {.ending = QStringLiteral(".webloc"),
     .endingCase = Qt::CaseInsensitive,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "Web Location ( *.webloc )"),
     .reads = Reads::InternetShortcut,
     .read = &linkfile::readers::webLocation,
     .write = &linkformats::weblocBytes,
     .componentCall = ComponentCall::None,
     .streams = 1,
     .savedInItsKind = linkformats::Format::Webloc,
     .holdsNoRealPlayerLink = QT_TRANSLATE_NOOP(
         "MainForm", "\"%1\" is a web location (.webloc), which cannot hold a RealPlayer link."),
     .readsUnclaimedNames = false,
     .followedByDesktop = true},
    // Pinned sites: an Internet Shortcut by another name, which Windows writes and no desktop
    // here opens. Read, never written: a .url holds the same.
    {.ending = QStringLiteral(".website"),
     .endingCase = Qt::CaseInsensitive,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "Pinned Site ( *.website )"),
     .reads = Reads::InternetShortcut,
     .read = &linkfile::readers::internetShortcut,
     .write = nullptr,
     .componentCall = ComponentCall::None,
     .streams = 1,
     .savedInItsKind = std::nullopt,
     .holdsNoRealPlayerLink = nullptr,
     .readsUnclaimedNames = false,
     .followedByDesktop = false},
}};

// Whole collections. Browsers name their own stores, whatever folder they are in.
const std::array<CollectionKind, 3> Collections = {{
    {.collection = Collection::BookmarkFile,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "Bookmark File ( *.html *.htm )"),
     .patterns = QStringLiteral("*.html;*.htm"),
     .endings = {QStringLiteral(".html"), QStringLiteral(".htm")},
     .fileName = {},
     .writable = true},
    {.collection = Collection::FirefoxPlaces,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "Firefox Bookmarks ( places.sqlite )"),
     .patterns = QStringLiteral("places.sqlite"),
     .endings = {},
     .fileName = QStringLiteral("places.sqlite"),
     .writable = false},
    {.collection = Collection::ChromiumBookmarks,
     .filterDescription = QT_TRANSLATE_NOOP("FileFilter", "Chromium Bookmarks ( Bookmarks )"),
     .patterns = QStringLiteral("Bookmarks"),
     .endings = {},
     .fileName = QStringLiteral("Bookmarks"),
     .writable = false},
}};

// Takes a plain function pointer, so a lambda passed as `which` must capture nothing.
QStringList endingsOf(bool (*which)(const FileKind&)) {
    QStringList endings;
    for (const FileKind& kind : Kinds)
        if (which(kind))
            endings << kind.ending;
    return endings;
}

} // namespace

// Only the end of the text counts: "LINK.URL" is no .url here, as that row minds case, while
// "LINK.WEBLOC" is a .webloc.
bool FileKind::names(const QString& path) const {
    return path.endsWith(ending, endingCase);
}

QString FileKind::filterItem() const {
    return QString::fromLatin1(filterDescription) + u'|' + u'*' + ending;
}

std::span<const FileKind> table() {
    return Kinds;
}

// Gives nullptr when no row matches. The first match wins; order would matter only if one ending
// were the tail of another, which none is now.
const FileKind* named(const QString& path) {
    for (const FileKind& kind : Kinds)
        if (kind.names(path))
            return &kind;
    return nullptr;
}

// "LINK.URL", which named leaves unclaimed, lands on the .url row this way and is read as a
// shortcut.
const FileKind& forReading(const QString& path) {
    if (const FileKind* kind = named(path))
        return *kind;
    for (const FileKind& kind : Kinds)
        if (kind.readsUnclaimedNames)
            return kind;
    // Reached only if no row set readsUnclaimedNames. The .url row does; clearing it there without
    // setting it on another row would make this undefined behaviour.
    Q_UNREACHABLE();
    return Kinds.front();
}

const FileKind& savedAs(linkformats::Format format) {
    // A row with nullopt compares unequal to every format, so only .desktop and .webloc can match.
    // A format without a row would run into Q_UNREACHABLE.
    for (const FileKind& kind : Kinds)
        if (kind.savedInItsKind == format)
            return kind;
    Q_UNREACHABLE();
    return Kinds.front();
}

// Yields .desktop and .webloc, in that order. exportTarget calls front() on the list, so at least
// one row must keep a writer.
QList<const FileKind*> exportable() {
    QList<const FileKind*> kinds;
    for (const FileKind& kind : Kinds)
        if (kind.writtenByCore())
            kinds << &kind;
    return kinds;
}

QString exportFilter() {
    QStringList items;
    // exportTarget turns the dialog's filter number back into a row by this same order, so both
    // must take their kinds from exportable.
    for (const FileKind* kind : exportable())
        items << kind->filterItem();
    return items.join(u'|');
}

ExportTarget exportTarget(const QString& chosen, int filterIndex) {
    const QList<const FileKind*> kinds = exportable();
    // The name's own ending beats the filter: "a.webloc" stays as it is even under the .desktop
    // filter. "a.url" ends in no exportable kind, so under filter 1 it becomes "a.url.desktop".
    for (const FileKind* kind : kinds)
        if (kind->names(chosen))
            return {chosen, kind};
    // A filter the dialog did not report goes as the first, as the dialog starts with it.
    const FileKind* kind = kinds.value(filterIndex - 1, kinds.front());
    // Filter numbers start at 1, list positions at 0: under filter 2, "a" becomes "a.webloc". A
    // filter number of 0 asks for position -1, for which value() gives the first kind instead.
    return {chosen + kind->ending, kind};
}

QString whyCannotHold(const FileKind& kind, std::span<const QString> streams) {
    // Eight streams leave six to check for a .ram and one for a .desktop. The minimum keeps
    // first() within a shorter span; an empty span yields no problem.
    const std::span<const QString> kept =
        streams.first(std::min<std::size_t>(streams.size(), std::size_t(kind.streams)));
    for (const QString& stream : kept) {
        // The writer is run for its verdict only: its bytes are dropped, and nullopt means there
        // is no file to keep anything from. Rows without a writer, .website among them, are judged
        // by flawIn.
        const QString problem = kind.writtenByCore() ? kind.write(stream, std::nullopt).problem
                                                     : linkformats::flawIn(stream);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

bool CollectionKind::names(const QString& path) const {
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and takes the whole path. The
    // comparison is exact: "bookmarks" does not name a Chromium store.
    if (!fileName.isEmpty())
        return QStringView(path).sliced(path.lastIndexOf(u'/') + 1) == fileName;
    // Something must stand before the ending within the file name: "a/b.HTML" matches, "a/.html"
    // and a bare ".html" do not. The size test has to precede the index, which would be -1 for the
    // bare ending.
    for (const QString& ending : endings)
        if (path.endsWith(ending, Qt::CaseInsensitive) && path.size() > ending.size() &&
            path[path.size() - ending.size() - 1] != u'/')
            return true;
    return false;
}

QString CollectionKind::filterItem() const {
    return QString::fromLatin1(filterDescription) + u'|' + patterns;
}

std::span<const CollectionKind> collections() {
    return Collections;
}

const CollectionKind* collectionNamed(const QString& path) {
    for (const CollectionKind& kind : Collections)
        if (kind.names(path))
            return &kind;
    return nullptr;
}

// Each Collection value has its row; a new value needs one too, or the search ends in
// Q_UNREACHABLE.
const CollectionKind& collection(Collection which) {
    for (const CollectionKind& kind : Collections)
        if (kind.collection == which)
            return kind;
    Q_UNREACHABLE();
    return Collections.front();
}

QString collectionSourceFilter() {
    QStringList items;
    for (const CollectionKind& kind : Collections)
        items << kind.filterItem();
    return items.join(u'|');
}

QList<const FileKind*> folderKinds() {
    QList<const FileKind*> kinds;
    // Asking for writable drops .website, asking for a single link drops .ram; .url, .desktop and
    // .webloc remain.
    for (const FileKind& kind : Kinds)
        if (kind.writable() && kind.reads == Reads::InternetShortcut)
            kinds << &kind;
    return kinds;
}

const FileKind* folderKindNamed(const QString& name) {
    // sliced(1) takes the dot off the row's ending, so "URL" finds .url but ".url" finds nothing.
    // The list is a temporary, yet its pointers lead into the table and outlast it.
    for (const FileKind* kind : folderKinds())
        if (kind->ending.sliced(1).compare(name, Qt::CaseInsensitive) == 0)
            return kind;
    return nullptr;
}

QString endingsJoined(bool (*which)(const FileKind&)) {
    return endingsOf(which).join(QStringLiteral(", "));
}

QString endingsAsAlternatives(bool (*which)(const FileKind&)) {
    QStringList endings = endingsOf(which);
    // One ending stands alone and none gives an empty string, as there is nothing to join with
    // "or".
    if (endings.size() < 2)
        return endings.join(QString());
    // Taken off before the rest is joined, so .url, .ram and .desktop become ".url, .ram or
    // .desktop".
    const QString last = endings.takeLast();
    return QCoreApplication::translate("LinkFileKinds", "%1 or %2")
        .arg(endings.join(QStringLiteral(", ")), last);
}

} // namespace linkfilekinds

/*
 * Asks the questions of the two bookmark commands and hands the answers to a CollectionRun.
 * Nothing is started before the last question is answered, so each early return leaves the files
 * as they were. Both commands end in run(), which keeps the run in m_run; that pointer turns null
 * by itself when the run object is destroyed, and until then a second import or export returns at
 * once.
 */
#include "BookmarkCommands.h"

#include "CollectionRun.h"
#include "DialogFolder.h"
#include "LinkDocument.h"
#include "forms/BusyPointer.h"
#include "forms/Modal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace {

// Every source at once first, then each collection of the table, then every file.
QString sourceFilter() {
    // A filter string alternates descriptions and patterns, parted by '|', with ';' between the
    // patterns of one item. The first item joins the patterns of every collection kind, so one
    // choice shows all sources.
    QStringList patterns;
    for (const linkfilekinds::CollectionKind& kind : linkfilekinds::collections())
        patterns << kind.patterns;
    return QLatin1String(
               QT_TRANSLATE_NOOP("FileFilter", "Bookmarks ( *.html, places.sqlite, Bookmarks )")) +
           u'|' + patterns.join(u';') + u'|' + linkfilekinds::collectionSourceFilter() + u'|' +
           QLatin1String(QT_TRANSLATE_NOOP("FileFilter", "All Files ( *.* )")) +
           QStringLiteral("|*.*");
}

// What the target's name says decides what is written: a name without a bookmark file's ending
// would be taken for a folder.
QString withBookmarkEnding(const QString& path) {
    // A path the bookmark kind already recognises comes back unchanged; any other gets the first
    // of the kind's endings after its whole name, so an ending it already has is kept in front.
    const linkfilekinds::CollectionKind& file =
        linkfilekinds::collection(linkfilekinds::Collection::BookmarkFile);
    return file.names(path) ? path : path + file.endings.front();
}

} // namespace

// The window is also the QObject parent, so this object goes with it and m_window does not outlive
// its use here.
BookmarkCommands::BookmarkCommands(QWidget* window) : QObject(window), m_window(window) {
    SourceDialog.filter = sourceFilter();
    SourceDialog.dialogTitle = tr("Import Bookmarks");
    BookmarksFile.filter =
        linkfilekinds::collection(linkfilekinds::Collection::BookmarkFile).filterItem();
    BookmarksFile.dialogTitle = tr("Export Folder as Bookmarks");
    BookmarksFile.fileTitle = QStringLiteral("bookmarks.html");
}

QList<const linkfilekinds::FileKind*> BookmarkCommands::targetKinds() {
    return linkfilekinds::folderKinds();
}

// Import and export share FolderDialog, so its starting folder carries over from one command to
// the other. False means that no folder was chosen; otherwise the caller finds it in
// FolderDialog.fileName.
bool BookmarkCommands::chooseFolder(const QString& title) {
    FolderDialog.dialogTitle = title;
    FolderDialog.initDir = dialogfolder::startFolder(QString(), FolderDialog.initDir);
    return FolderDialog.showFolder(m_window);
}

void BookmarkCommands::importBookmarks() {
    if (m_run)
        return;
    forms::BusyPointer busy(m_window);
    SourceDialog.initDir = dialogfolder::startFolder(QString(), SourceDialog.initDir);
    if (!SourceDialog.showOpen(m_window))
        return;
    const QString source = SourceDialog.fileName;
    busy.renew();
    if (!chooseFolder(tr("Choose the Folder for the Links")))
        return;
    const QString target = FolderDialog.fileName;

    const QList<const linkfilekinds::FileKind*> kinds = targetKinds();
    forms::ChoiceRequest question;
    question.title = tr("Import Bookmarks");
    question.label = tr("Write each bookmark as:");
    for (const linkfilekinds::FileKind* kind : kinds)
        question.items << QCoreApplication::translate("FileFilter", kind->filterDescription);
    question.current = m_lastKind;
    const int picked = forms::modalSeam().choice(m_window, question);
    // A negative answer is a cancelled question, and the upper bound keeps kinds.at() inside the
    // list. Only an index that passed is remembered as the preselection for the next import.
    if (picked < 0 || picked >= kinds.size())
        return;
    m_lastKind = picked;
    run(source, target, kinds.at(picked), tr("Import Bookmarks"));
}

void BookmarkCommands::exportFolder() {
    if (m_run)
        return;
    forms::BusyPointer busy(m_window);
    if (!chooseFolder(tr("Choose the Folder to Export")))
        return;
    const QString source = FolderDialog.fileName;
    busy.renew();
    QString target;
    // Refusing to replace a file brings the Save dialog back; cancelling that dialog is the way
    // out of the loop.
    do {
        BookmarksFile.initDir = dialogfolder::startFolder(QString(), BookmarksFile.initDir);
        if (!BookmarksFile.showSave(m_window))
            return;
        target = withBookmarkEnding(BookmarksFile.fileName);
    } while (!mayReplace(BookmarksFile.fileName, target));
    // An export has no kind of link file to write, so the request carries a null kind.
    run(source, target, nullptr, tr("Export Folder as Bookmarks"));
}

bool BookmarkCommands::mayReplace(const QString& chosen, const QString& target) {
    // The Save dialog asked about the name it was given; the ending added since is ours to ask
    // about, as the dialog would, since a bookmark file is replaced whole.
    if (target == chosen || !QFileInfo::exists(target))
        return true;
    // Any answer other than Yes counts as a refusal.
    return forms::msgBox(tr("\"%1\" already exists.\nDo you want to replace it?").arg(target),
                         forms::Buttons::YesNo, tr("Export Folder as Bookmarks"),
                         forms::Icon::Warning, m_window) == forms::Answer::Yes;
}

// For an import the source is the bookmark file and the target a folder; for an export it is the
// other way round.
void BookmarkCommands::run(const QString& source, const QString& target,
                           const linkfilekinds::FileKind* kind, const QString& title) {
    collection::Request request;
    request.source = source;
    request.target = target;
    request.kind = kind;
    m_run = CollectionRun::start(m_window, request, title);
}

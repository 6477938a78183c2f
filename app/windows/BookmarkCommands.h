// File, Import Bookmarks... and File, Export Folder as Bookmarks...: the questions each asks
// (through the modal seam), then one run of the conversion of a whole collection. Neither
// touches the document being edited.
#pragma once

#include "CollectionRun.h"
#include "LinkFileKinds.h"
#include "forms/CommonDialog.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class BookmarkCommands : public QObject {
    Q_OBJECT

public:
    explicit BookmarkCommands(QWidget* window);

    // A bookmark file, a places.sqlite or a Bookmarks file; then the folder to write into and
    // the kind of link file. Any dialog cancelled ends the command with nothing done.
    void importBookmarks();
    // A folder of link files; then the bookmark file to write.
    void exportFolder();

    // The run under way, if any.
    CollectionRun* running() const { return m_run; }

    // The kinds a bookmark becomes, in table order, the Internet Shortcut first: every kind
    // that holds one link and is written.
    static QList<const linkfilekinds::FileKind*> targetKinds();

    // Each keeps its folder and filter from one use to the next.
    forms::CommonDialog SourceDialog;  // the bookmarks imported
    forms::CommonDialog FolderDialog;  // the folder written into, or exported
    forms::CommonDialog BookmarksFile; // the bookmark file exported to

private:
    // Asks for the folder, starting where the last one was chosen.
    bool chooseFolder(const QString& title);
    // Whether the bookmark file `target`, named `chosen` in the Save dialog, may be written: a
    // file already there under the name with its ending added is replaced only when the user
    // says so; No goes back to the Save dialog.
    bool mayReplace(const QString& chosen, const QString& target);
    void run(const QString& source, const QString& target, const linkfilekinds::FileKind* kind,
             const QString& title);

    QWidget* m_window;
    QPointer<CollectionRun> m_run;
    int m_lastKind = 0;
};

// The link editor's main window: one link in a text box under the menu bar, and the link
// document behind it.
#pragma once

#include "LinkDocument.h"
#include "LinkKinds.h"
#include "LinkReader.h"
#include "SessionEnd.h"
#include "TWK_DLL.h"
#include "UnsavedWork.h"
#include "component/ComRuntime.h"
#include "forms/CommonDialog.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class BookmarkCommands;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

class MainForm : public QWidget {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // The program's one main window (its default instance), or nullptr when it is not loaded.
    static MainForm* loaded();

    // The link document. Its text lives in URLtxt; what it is compared with and where it goes
    // change only by the document's own transitions, and the caption follows.
    const QString& OURL() const { return m_document.OURL(); } // as last read or written
    const QString& FN() const { return m_document.FN(); }     // full path of its file
    const QString& FT() const { return m_document.FT(); }     // that file's name
    const linkdoc::LinkDocument& document() const { return m_document; }

    // Moves the document on by one of its transitions (linkdoc::LinkDocument's wasRead,
    // wasSaved, wasSavedAs, newWasChosen) and shows the caption that follows. The window's own
    // steps go through here, and so does a test that arranges a document as they leave it.
    void changeDocument(const std::function<void(linkdoc::LinkDocument&)>& transition);

    // Fills the play list editor's six boxes, shows it and sets its caption (in that order).
    using ShowPlayList =
        std::function<void(const std::array<QString, 6>& rows, const QString& caption)>;

    // How opening a file ended.
    struct Opened {
        bool completed = false; // the document now holds what the file held
        QString problem;        // else why not, in a sentence for the user
    };
    // The one way a file comes into the window (File, Open, a dropped file, the startup wizard,
    // the command line): reads the link file at `path`, `title` being the name the caller shows
    // for it. A completed reading sets FN and FT, the link text with OURL, the caption where
    // the reading gives one, and hands a play list it found to `showPlayList` (the play list
    // editor where none is given); a failed one changes nothing. Either way a notice parented
    // to `noticeParent` then names the file's leftover recovery copies. Nothing else is shown:
    // whether a failure is told is the caller's to decide.
    Opened openFile(const QString& path, const QString& title, QWidget* noticeParent);
    Opened openFile(const QString& path, const QString& title, QWidget* noticeParent,
                    const ShowPlayList& showPlayList);

    // Keeps its filter, folder and last choice for as long as the window lives.
    forms::CommonDialog CDialog;
    // Export As...'s own dialog, so that an export touches nothing of the document's. It starts
    // where the user's files are (dialogfolder::startFolder), not in CDialog's folder.
    forms::CommonDialog ExportDialog;

    // Import Bookmarks... and Export Folder as Bookmarks..., with their own dialogs.
    BookmarkCommands* Bookmarks = nullptr;

    QLabel* lblURL = nullptr;
    QLineEdit* URLtxt = nullptr;

    QMenu* mnmFile = nullptr;
    QAction* mnmNew = nullptr;
    QAction* mnmOpen = nullptr;
    QAction* mnmSpace1 = nullptr;
    QAction* mnmSave = nullptr;
    QAction* mnmSaveAs = nullptr;
    QAction* mnmExportAs = nullptr;
    // Whole collections of links: neither touches the document.
    QAction* mnmImportBookmarks = nullptr;
    QAction* mnmExportBookmarks = nullptr;
    QAction* mnmCheckLinks = nullptr; // the links of a folder or a bookmark file, in a window
    QAction* mnmSpace3 = nullptr;
    QAction* mnmExit = nullptr;

    QMenu* mnmLink = nullptr;
    QAction* mnmCreate = nullptr;
    QAction* mnmSpace = nullptr;
    QAction* mnmHTTP = nullptr;
    QAction* mnmFTP = nullptr;
    QAction* mnmRA = nullptr;
    QAction* mnuRAList = nullptr;
    QAction* mnmTelnet = nullptr;
    QAction* mnmGother = nullptr;
    QAction* mnmSSL = nullptr;
    QAction* mnmSpaceOpen = nullptr;
    QAction* mnmOpenLink = nullptr;  // hands the link to the desktop's default handler
    QAction* mnmCheckLink = nullptr; // asks the link's server whether it still answers

    QMenu* mnuOption = nullptr;
    QAction* mnuShowTips = nullptr;
    QAction* mnuStartupWizard = nullptr;

    // The link kind pop-up: never on the menu bar.
    QMenu* mnmKind = nullptr;
    std::array<QAction*, 7> mnmURLLink{};
    // After the kinds and a separator: the same as mnmOpenLink.
    QAction* mnmKindSpace = nullptr;
    QAction* mnmKindOpenLink = nullptr;

    QMenu* mnmhelp = nullptr;
    QAction* mnuIndex = nullptr;
    QAction* mnuSpace = nullptr;
    QAction* mnmAbout = nullptr;

    QMenuBar* menuBar() const { return m_menuBar; }

    // How a save step ended.
    enum class SaveResult {
        Written,   // the document was written and now counts as saved
        Cancelled, // the save dialog was cancelled: nothing written
        Failed,    // the write failed and the user was told: nothing of the document changed
    };

    // Writes the document to FN when the caption shows a file (in the kind the document was
    // read in, where that is a .desktop or .webloc file), else to a file chosen in the save
    // dialog. A cancel or a failed write changes nothing of the document.
    SaveResult saveStep();

    // Replaces the whole link text (a kind's prefix), as one step the text box can undo.
    void replaceLinkText(const QString& text);

    // Hands the link text (without the RealAudio marker) to the desktop's default handler, or
    // tells the user why it was not.
    void openLink();

    // Answers the session manager's request before the session ends (a logout) as Exit is
    // answered: with unsaved work, and where the session lets the user be asked, through the
    // unsaved-work gate, whose Stay calls the logout off. Without unsaved work, or without leave
    // to ask, nothing is asked, written or called off: the request may also be a checkpoint in
    // the middle of the session, when no file is to change unasked.
    void answerSessionEnd(session::Request& request);

private slots:
    void newLink();
    void open();
    void exitProgram();
    void save();
    void saveAs();
    void exportAs();
    void create();
    void toggleShowTips(bool ticked);
    void toggleStartupWizard(bool ticked);
    void chooseKind(linkkinds::Kind kind);
    void mnmURLLink_Click(int index);

protected:
    // Closing the window ends the program, after asking about unsaved work.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A right-button release over the background or the label opens the kind pop-up.
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A link dropped anywhere on the window, the text box included, replaces the link text as
    // one step Ctrl+Z undoes; a link file dropped is read as File, Open reads it, once the
    // unsaved-work gate lets it replace the document.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Only the secondary-window base disables and enables the main window: each secondary
    // window when it loads and when it unloads. Plain settings with no count, so the last one
    // decides.
    friend class SecondaryWindow;
    static void setMainEnabled(bool enabled);

    void buildWindow();
    void buildControls(QWidget* client);
    void buildMenus();
    void loadForm();

    // What the caller of the unsaved-work gate does next.
    enum class Next { GoOn, Stay };
    // The one gate before the link being edited is left (New, a dropped link file, Exit, the
    // close box, the end of the session): asks about unsaved work, saves on Yes. Stay on Cancel
    // and on a failed write, so that nothing typed is lost; a cancelled save dialog goes on. New
    // and a drop pass RealAudioExemption::No, the program's end Yes.
    Next unsavedWorkGate(linkdoc::RealAudioExemption exemption);
    void endProgramUnlessKept();
    // The session ends the program (its Quit event): where the gate already let this very text
    // go for the session, the program ends without asking again. Whether it did.
    bool endAsTheSessionAgreed();

    void switchFilter();
    // Save over a file of another desktop's kind (the document was read from it): that kind
    // again, with only the link changed.
    SaveResult writeInItsKind(const linkfilekinds::FileKind& kind);
    SaveResult writeThroughDialog();
    bool writeLink(const QString& path, const QString& text);
    void showHelpIndex();
    // Answers a drag over the window or its text box; whether the event was taken.
    bool takeDrag(QEvent* event);

    // Puts a reading into the document; whether it completed.
    bool applyReading(const linkfile::Reading& reading, const ShowPlayList& showPlayList);
    void showCaption() { setWindowTitle(m_document.caption()); }

    linkdoc::LinkDocument m_document;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    com::Ptr<_TWK_Class> m_component;
    bool m_centred = false;
    // Where the last export went; empty before the first.
    QString m_lastExportFolder;
    // The link text and saved text the session's question last went on from (No, or Yes with
    // the save dialog cancelled), for the end of the session that follows.
    std::optional<std::pair<QString, QString>> m_sessionWentOn;
};

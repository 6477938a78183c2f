// The link editor's main window: one link in a text box under the menu bar, and the link
// document behind it.
#pragma once

#include "LinkKinds.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "forms/CommonDialog.h"

#include <QWidget>
#include <array>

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
    // Each secondary window disables the main window when it loads and enables it when it
    // unloads: plain settings with no count, so the last one decides.
    static void setMainEnabled(bool enabled);

    // The link document. Its text lives in URLtxt and whether it has a file shows in the
    // caption (see linkdoc::captionShowsFile); other windows read and write these directly.
    QString OURL; // the text as last read from or written to a file
    QString FN;   // full path of the document's file
    QString FT;   // that file's name without its folder

    // Keeps its filter, folder and last choice for as long as the window lives.
    forms::CommonDialog CDialog;

    QLabel* lblURL = nullptr;
    QLineEdit* URLtxt = nullptr;

    QMenu* mnmFile = nullptr;
    QAction* mnmNew = nullptr;
    QAction* mnmOpen = nullptr;
    QAction* mnmSpace1 = nullptr;
    QAction* mnmSave = nullptr;
    QAction* mnmSaveAs = nullptr;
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

    QMenu* mnuOption = nullptr;
    QAction* mnuShowTips = nullptr;
    QAction* mnuStartupWizard = nullptr;

    // The link kind pop-up: never on the menu bar.
    QMenu* mnmKind = nullptr;
    std::array<QAction*, 7> mnmURLLink{};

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

    // Writes the document to FN when the caption shows a file, else to a file chosen in the
    // save dialog. A cancel or a failed write changes nothing of the document.
    SaveResult saveStep();

    // Replaces the whole link text (a kind's prefix), as one step the text box can undo.
    void replaceLinkText(const QString& text);

private slots:
    void newLink();
    void open();
    void exitProgram();
    void save();
    void saveAs();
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

private:
    void buildWindow();
    void buildControls(QWidget* client);
    void buildMenus();
    void loadForm();

    // Asks about unsaved work before the program ends; whether it may end now.
    bool mayEndProgram();

    void switchFilter();
    SaveResult writeThroughDialog();
    bool writeLink(const QString& path, const QString& text);
    HRESULT ensureComponent();
    void showHelpIndex();

    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    com::Ptr<_TWK_Class> m_component;
    bool m_centred = false;
};

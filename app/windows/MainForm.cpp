#include "MainForm.h"

#include "AboutForm.h"
#include "BookmarkCommands.h"
#include "CheckLink.h"
#include "CheckLinksForm.h"
#include "ComponentObject.h"
#include "DialogFolder.h"
#include "EndProgram.h"
#include "LeftoverCopies.h"
#include "LinkDragging.h"
#include "LinkDrop.h"
#include "LinkExport.h"
#include "LinkHandOver.h"
#include "SaveQuestion.h"
#include "StoredSettings.h"
#include "forms/BusyPointer.h"
#include "forms/FormInstance.h"
#include "forms/Modal.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"
#include "frmNew.h"
#include "frmRAList.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <limits>

namespace {

QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    return item;
}

QAction* addSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QString storedTruth(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
    buildWindow();
    buildMenus();
    loadForm();
    session::answerCommitData(this,
                              [this](session::Request& request) { answerSessionEnd(request); });
    new session::QuitWatch([this] { return endAsTheSessionAgreed(); }, this);
}

MainForm::~MainForm() = default;

MainForm* MainForm::loaded() {
    return forms::FormInstance<MainForm>::loaded();
}

void MainForm::setMainEnabled(bool enabled) {
    if (MainForm* main = loaded())
        main->setEnabled(enabled);
}

void MainForm::buildWindow() {
    setObjectName(QStringLiteral("MainForm"));
    // A fixed single border: no minimise, no maximise, no resizing (the layout fixes the size).
    forms::styleWindow(this, {forms::Border::FixedSingle});

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));

    auto* client = m_client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(forms::twipsToPixelsX(5940, this), forms::twipsToPixelsY(585, this));
    buildControls(client);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MainForm::buildControls(QWidget* client) {
    lblURL = new QLabel(tr("URL :"), client);
    lblURL->setTextFormat(Qt::PlainText);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    lblURL->setFont(forms::arialFont(8.25, true));
    lblURL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblURL->setToolTip(tr("Right click here to change the kind of the Link"));
    forms::placeTwips(lblURL, 120, 120, 495, 255);

    URLtxt = new QLineEdit(QStringLiteral("http://"), client);
    URLtxt->setObjectName(QStringLiteral("URLtxt"));
    URLtxt->setToolTip(tr("Your Link goes here"));
    // A link of any length: the box's default cap of 32,767 characters would cut long data:
    // addresses when typed, pasted or read, and the next save would lose the rest.
    URLtxt->setMaxLength(std::numeric_limits<int>::max());
    forms::placeTwips(URLtxt, 600, 120, 5175, 285);
    URLtxt->installEventFilter(this);
    // "URL :" names the text box for a screen reader.
    lblURL->setBuddy(URLtxt);
    setAcceptDrops(true);
}

void MainForm::buildMenus() {
    mnmFile = addMenu(m_menuBar, "mnmFile", tr("&File"));
    mnmNew = addItem(mnmFile, "mnmNew", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mnmOpen = addItem(mnmFile, "mnmOpen", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnmSpace1 = addSeparator(mnmFile, "mnmSpace1");
    mnmSave = addItem(mnmFile, "mnmSave", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mnmSaveAs = addItem(mnmFile, "mnmSaveAs", tr("Save &As..."));
    mnmExportAs = addItem(mnmFile, "mnmExportAs", tr("E&xport As..."));
    mnmImportBookmarks = addItem(mnmFile, "mnmImportBookmarks", tr("&Import Bookmarks..."));
    mnmExportBookmarks =
        addItem(mnmFile, "mnmExportBookmarks", tr("Export Folder as &Bookmarks..."));
    mnmCheckLinks = addItem(mnmFile, "mnmCheckLinks", tr("Chec&k Links..."));
    mnmSpace3 = addSeparator(mnmFile, "mnmSpace3");
    mnmExit = addItem(mnmFile, "mnmExit", tr("&Exit"));

    mnmLink = addMenu(m_menuBar, "mnmLink", tr("&Link"));
    mnmCreate = addItem(mnmLink, "mnmCreate", tr("Create"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnmSpace = addSeparator(mnmLink, "mnmSpace");
    const auto& kinds = linkkinds::table();
    std::array<QAction*, 7> kindItems{};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        kindItems[i] =
            addItem(mnmLink, kinds[i].menuName, linkkinds::shownCaption(kinds[i].menuCaption));
    mnmHTTP = kindItems[0];
    mnmFTP = kindItems[1];
    mnmRA = kindItems[2];
    mnuRAList = kindItems[3];
    mnmTelnet = kindItems[4];
    mnmGother = kindItems[5];
    mnmSSL = kindItems[6];
    // Not a kind: it changes nothing of the link.
    mnmSpaceOpen = addSeparator(mnmLink, "mnmSpaceOpen");
    mnmOpenLink =
        addItem(mnmLink, "mnmOpenLink", tr("&Open Link"), QKeySequence(Qt::CTRL | Qt::Key_L));
    mnmCheckLink = addItem(mnmLink, "mnmCheckLink", tr("&Check Link"));

    mnuOption = addMenu(m_menuBar, "mnuOption", tr("&Option"));
    mnuShowTips = addItem(mnuOption, "mnuShowTips", tr("Show &Tips at Startup"));
    mnuStartupWizard = addItem(mnuOption, "mnuStartupWizard", tr("Show &Startup Wizard"));
    mnuShowTips->setCheckable(true);
    mnuStartupWizard->setCheckable(true);

    // The link kind pop-up belongs to the window but never appears on the menu bar.
    mnmKind = new QMenu(QStringLiteral("mnmKind"), this);
    mnmKind->setObjectName(QStringLiteral("mnmKind"));
    mnmKind->menuAction()->setVisible(false);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        mnmURLLink[i] = mnmKind->addAction(linkkinds::shownCaption(kinds[i].popupCaption));
        mnmURLLink[i]->setObjectName(QStringLiteral("mnmURLLink(%1)").arg(i));
    }
    mnmKind->setDefaultAction(mnmURLLink[0]);
    // After the kinds, whose items keep the indexes 0 to 6.
    mnmKindSpace = addSeparator(mnmKind, "mnmKindSpace");
    mnmKindOpenLink = addItem(mnmKind, "mnmKindOpenLink", tr("&Open Link"));

    mnmhelp = addMenu(m_menuBar, "mnmhelp", tr("&Help"));
    mnuIndex = addItem(mnmhelp, "mnuIndex", tr("&Index"));
    mnuSpace = addSeparator(mnmhelp, "mnuSpace");
    mnmAbout = addItem(mnmhelp, "mnmAbout", tr("&About Tarnwick"));
    connect(mnuIndex, &QAction::triggered, this, &MainForm::showHelpIndex);
    connect(mnmAbout, &QAction::triggered, this, [] { forms::FormInstance<AboutForm>::show(); });

    connect(mnmNew, &QAction::triggered, this, &MainForm::newLink);
    connect(mnmOpen, &QAction::triggered, this, &MainForm::open);
    connect(mnmExit, &QAction::triggered, this, &MainForm::exitProgram);
    connect(mnmSave, &QAction::triggered, this, &MainForm::save);
    connect(mnmSaveAs, &QAction::triggered, this, &MainForm::saveAs);
    connect(mnmExportAs, &QAction::triggered, this, &MainForm::exportAs);
    Bookmarks = new BookmarkCommands(this);
    connect(mnmImportBookmarks, &QAction::triggered, Bookmarks, &BookmarkCommands::importBookmarks);
    connect(mnmExportBookmarks, &QAction::triggered, Bookmarks, &BookmarkCommands::exportFolder);
    connect(mnmCreate, &QAction::triggered, this, &MainForm::create);
    connect(mnmOpenLink, &QAction::triggered, this, &MainForm::openLink);
    connect(mnmKindOpenLink, &QAction::triggered, this, &MainForm::openLink);
    connect(mnmCheckLinks, &QAction::triggered, this,
            [this] { CheckLinksForm::askAndCheck(this); });
    connect(mnmCheckLink, &QAction::triggered, this,
            [this] { checklink::start(URLtxt->text(), this, mnmCheckLink); });
    connect(mnuShowTips, &QAction::triggered, this, &MainForm::toggleShowTips);
    connect(mnuStartupWizard, &QAction::triggered, this, &MainForm::toggleStartupWizard);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        connect(kindItems[i], &QAction::triggered, this,
                [this, kind = kinds[i].kind] { chooseKind(kind); });
        connect(mnmURLLink[i], &QAction::triggered, this,
                [this, index = static_cast<int>(i)] { mnmURLLink_Click(index); });
    }
}

void MainForm::loadForm() {
    const QString showTips = storedsettings::get(storedsettings::ShowTips, "1");
    const QString showOpening = storedsettings::get(storedsettings::ShowOpening, "1");
    forms::BusyPointer busy(this);
    CDialog.filter = linkdoc::StartingFilter;
    CDialog.initDir = com::programFolder();
    ExportDialog.filter = linkfilekinds::exportFilter();
    ExportDialog.dialogTitle = tr("Export As");
    showCaption();
    mnuShowTips->setChecked(forms::readsAsTrue(showTips));
    mnuStartupWizard->setChecked(forms::readsAsTrue(showOpening));
}

void MainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    forms::centreOnScreen(this);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    // The text box claims Ctrl+C for copying; here Create's shortcut wins, and copying stays
    // on the text box's own context menu.
    if (watched == URLtxt && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) == mnmCreate->shortcut()) {
            event->ignore();
            return true;
        }
    }
    // The text box would insert a dropped text where it falls: here a drop replaces the link.
    if (watched == URLtxt && takeDrag(event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void MainForm::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    // Only the window's own background and the label: the text box keeps its edit menu, and
    // a release that began elsewhere but ends over the text box opens nothing either.
    const QWidget* under = childAt(event->position().toPoint());
    if (under == m_client || under == lblURL)
        mnmKind->popup(event->globalPosition().toPoint());
}

bool MainForm::takeDrag(QEvent* event) {
    if (linkdrag::answerDrag(event))
        return true;
    switch (event->type()) {
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const linkdrop::Drop dropped = linkdrop::classify(drop->mimeData());
        switch (dropped.kind) {
        case linkdrop::Drop::Kind::Nothing:
            drop->ignore();
            return true;
        case linkdrop::Drop::Kind::Link:
            replaceLinkText(dropped.link);
            break;
        case linkdrop::Drop::Kind::LinkFile:
            // A file read replaces the whole document, which Ctrl+Z cannot take back: unsaved
            // work is asked about first, as New asks, and a Cancel refuses the drop.
            if (unsavedWorkGate(linkdoc::RealAudioExemption::No) == Next::Stay) {
                drop->ignore();
                return true;
            }
            // As File, Open: no message on any path.
            openFile(dropped.path, QFileInfo(dropped.path).fileName(), this);
            break;
        }
        linkdrag::acceptAsCopy(drop);
        return true;
    }
    default:
        return false;
    }
}

void MainForm::dragEnterEvent(QDragEnterEvent* event) {
    takeDrag(event);
}

void MainForm::dragMoveEvent(QDragMoveEvent* event) {
    takeDrag(event);
}

void MainForm::dropEvent(QDropEvent* event) {
    takeDrag(event);
}

void MainForm::openLink() {
    handover::openLink(URLtxt->text(), this);
}

void MainForm::chooseKind(linkkinds::Kind kind) {
    if (const auto prefix = linkkinds::prefixOf(kind))
        replaceLinkText(*prefix);
    else
        forms::FormInstance<frmRAList>::show();
}

void MainForm::mnmURLLink_Click(int index) {
    if (const auto kind = linkkinds::kindAt(index))
        chooseKind(*kind);
}

void MainForm::replaceLinkText(const QString& text) {
    // Not setText, which empties the undo history: selecting all and inserting is one step
    // that Ctrl+Z takes back, so a kind chosen by mistake never costs the typing for good.
    URLtxt->selectAll();
    URLtxt->insert(text);
    URLtxt->setFocus();
}

void MainForm::toggleShowTips(bool ticked) {
    storedsettings::save(storedsettings::ShowTips, storedTruth(ticked));
}

void MainForm::toggleStartupWizard(bool ticked) {
    storedsettings::save(storedsettings::ShowOpening, storedTruth(ticked));
}

void MainForm::save() {
    switchFilter();
    saveStep();
}

void MainForm::saveAs() {
    switchFilter();
    writeThroughDialog();
}

void MainForm::exportAs() {
    forms::BusyPointer busy(this);
    ExportDialog.initDir = dialogfolder::startFolder(FN(), m_lastExportFolder);
    if (!ExportDialog.showSave(this))
        return;
    m_lastExportFolder = ExportDialog.initDir;
    busy.renew();
    const auto [path, kind] =
        linkfilekinds::exportTarget(ExportDialog.fileName, ExportDialog.filterIndex);
    // The link itself: the RealAudio marker is this editor's, not part of the address.
    QString url = URLtxt->text();
    if (url.startsWith(linkdoc::RealAudioMarker))
        url.remove(0, linkdoc::RealAudioMarker.size());
    const QString problem = linkexport::writeLink(path, *kind, url);
    leftover::tellAboutCopies(path, this);
    if (!problem.isEmpty())
        forms::msgBox(tr("The link could not be exported to \"%1\".").arg(path) +
                          QStringLiteral("\n\n") + problem,
                      forms::Buttons::OK, linkdoc::BareTitle, forms::Icon::Critical, this);
}

void MainForm::create() {
    saveAs();
}

void MainForm::switchFilter() {
    CDialog.filter = linkdoc::filterForSave(CDialog.filter, URLtxt->text());
}

void MainForm::changeDocument(const std::function<void(linkdoc::LinkDocument&)>& transition) {
    transition(m_document);
    showCaption();
}

MainForm::Opened MainForm::openFile(const QString& path, const QString& title,
                                    QWidget* noticeParent) {
    return openFile(path, title, noticeParent, &frmRAList::showPlayList);
}

MainForm::Opened MainForm::openFile(const QString& path, const QString& title,
                                    QWidget* noticeParent, const ShowPlayList& showPlayList) {
    const linkfile::Reading reading = linkfile::readLinkFile(path, title);
    const bool completed = applyReading(reading, showPlayList);
    leftover::tellAboutCopies(path, noticeParent);
    return {completed, reading.problem};
}

bool MainForm::applyReading(const linkfile::Reading& reading, const ShowPlayList& showPlayList) {
    if (!reading.completed)
        return false;
    std::optional<QString> savedText;
    if (reading.linkText) {
        URLtxt->setText(*reading.linkText);
        // What the box holds now counts as saved.
        savedText = URLtxt->text();
    }
    using Caption = linkdoc::LinkDocument::Caption;
    // The document remembers the kind of file it came from, for Save to write that kind again.
    changeDocument([&](linkdoc::LinkDocument& document) {
        document.wasRead(reading.fileName, reading.fileTitle,
                         reading.caption ? Caption::ShowTitle : Caption::Keep, savedText,
                         reading.format);
    });
    if (reading.opensPlayList && showPlayList)
        showPlayList(reading.playList, reading.playListCaption);
    return true;
}

MainForm::SaveResult MainForm::saveStep() {
    forms::BusyPointer busy(this);
    if (!m_document.hasFile())
        return writeThroughDialog();
    if (const std::optional<linkformats::Format> format = m_document.format())
        return writeInItsKind(linkfilekinds::savedAs(*format));
    const QString text = URLtxt->text();
    if (!writeLink(FN(), text))
        return SaveResult::Failed;
    changeDocument([&](linkdoc::LinkDocument& document) { document.wasSaved(text); });
    return SaveResult::Written;
}

MainForm::SaveResult MainForm::writeInItsKind(const linkfilekinds::FileKind& kind) {
    const QString text = URLtxt->text();
    if (linkdoc::wantsRealPlayerFilter(text)) {
        // A RealPlayer link is a metafile's, which only the component writes: the file's own
        // kind cannot hold it, and it is not made into another kind behind the user's back.
        const QString cannot = QCoreApplication::translate("MainForm", kind.holdsNoRealPlayerLink);
        const forms::Answer elsewhere =
            forms::msgBox(cannot.arg(FN()) + QStringLiteral("\n\n") +
                              tr("Do you want to save the link in another file?"),
                          forms::Buttons::YesNo, linkdoc::BareTitle, forms::Icon::Warning, this);
        // No: nothing was written, and the user knows why; the typing stays unsaved.
        return elsewhere == forms::Answer::Yes ? writeThroughDialog() : SaveResult::Failed;
    }
    // Only the link changes: the file keeps its kind and everything else it held.
    const QString problem = linkexport::writeLink(FN(), kind, text);
    leftover::tellAboutCopies(FN(), this);
    if (!problem.isEmpty()) {
        forms::msgBox(tr("The link could not be saved to \"%1\".").arg(FN()) +
                          QStringLiteral("\n\n") + problem,
                      forms::Buttons::OK, linkdoc::BareTitle, forms::Icon::Critical, this);
        return SaveResult::Failed;
    }
    changeDocument([&](linkdoc::LinkDocument& document) { document.wasSaved(text); });
    return SaveResult::Written;
}

MainForm::SaveResult MainForm::writeThroughDialog() {
    forms::BusyPointer busy(this);
    if (!CDialog.showSave(this))
        return SaveResult::Cancelled;
    const QString text = URLtxt->text();
    if (!writeLink(CDialog.fileName, text))
        return SaveResult::Failed;
    changeDocument([&](linkdoc::LinkDocument& document) {
        document.wasSavedAs(CDialog.fileName, CDialog.fileTitle, text);
    });
    return SaveResult::Written;
}

MainForm::Next MainForm::unsavedWorkGate(linkdoc::RealAudioExemption exemption) {
    forms::BusyPointer busy(this);
    if (!linkdoc::hasUnsavedWork(URLtxt->text(), OURL(), exemption))
        return Next::GoOn;
    switch (savequestion::askToSave(this)) {
    case forms::Answer::Yes: {
        // A cancelled dialog goes on all the same; a failed write stays, so that the unsaved
        // text is still in front of the user, who was just told why.
        const SaveResult saved = saveStep();
        busy.renew();
        return saved == SaveResult::Failed ? Next::Stay : Next::GoOn;
    }
    case forms::Answer::No:
        return Next::GoOn;
    default:
        return Next::Stay;
    }
}

void MainForm::newLink() {
    forms::BusyPointer busy(this);
    const Next next = unsavedWorkGate(linkdoc::RealAudioExemption::No);
    busy.renew();
    if (next == Next::GoOn)
        forms::FormInstance<frmNew>::show();
    // The caption follows the document's file on every way out, before anything is picked.
    changeDocument([](linkdoc::LinkDocument& document) { document.newWasChosen(); });
}

void MainForm::open() {
    forms::BusyPointer busy(this);
    // The dialog as it stands: its current filter and folder.
    const bool chosen = CDialog.showOpen(this);
    busy.renew();
    if (!chosen)
        return;
    // No message on any path: a reading that fails leaves the document as it was.
    openFile(CDialog.fileName, CDialog.fileTitle, this);
}

void MainForm::endProgramUnlessKept() {
    if (unsavedWorkGate(linkdoc::RealAudioExemption::Yes) == Next::GoOn)
        program::endProgram();
}

void MainForm::exitProgram() {
    endProgramUnlessKept();
}

void MainForm::answerSessionEnd(session::Request& request) {
    m_sessionWentOn.reset();
    if (program::hasEnded() ||
        !linkdoc::hasUnsavedWork(URLtxt->text(), OURL(), linkdoc::RealAudioExemption::Yes))
        return;
    if (!request.allowsInteraction())
        return;
    // Unlike the close box, also while a secondary window holds this one disabled: the session
    // does not wait for that window to be answered. A box parented here takes input all the same.
    const QPointer<MainForm> self(this);
    const Next next = unsavedWorkGate(linkdoc::RealAudioExemption::Yes);
    if (!self)
        return;
    if (next == Next::Stay)
        request.cancel();
    else
        m_sessionWentOn = std::pair{URLtxt->text(), OURL()};
}

bool MainForm::endAsTheSessionAgreed() {
    if (program::hasEnded() || m_sessionWentOn != std::pair{URLtxt->text(), OURL()})
        return false;
    program::endProgram();
    return true;
}

void MainForm::closeEvent(QCloseEvent* event) {
    // Once the program ends, nothing more is asked.
    if (program::hasEnded()) {
        event->accept();
        return;
    }
    // The window never closes alone: it stays for a Cancel or a failed write, or goes with
    // every other window when the program ends.
    event->ignore();
    // While a secondary window holds it disabled it takes no input, its close box included:
    // that window is to be answered first.
    if (!isEnabled())
        return;
    endProgramUnlessKept();
}

bool MainForm::writeLink(const QString& path, const QString& text) {
    return component::writeFile(
        m_component, path, {text}, tr("The link could not be saved to \"%1\".").arg(path), this,
        [&](_TWK_Class& writer) {
            com::Bstr fileName(path);
            com::Bstr linkText(text);
            return writer.Create_File(fileName.address(), linkText.address());
        });
}

void MainForm::showHelpIndex() {
    HRESULT hr = component::createOnFirstUse(m_component);
    if (SUCCEEDED(hr))
        hr = m_component->Show_Help();
    if (FAILED(hr))
        forms::msgBox(tr("The help could not be opened.") + QStringLiteral("\n\n") +
                          com::describe(hr),
                      forms::Buttons::OK, linkdoc::BareTitle, forms::Icon::Critical, this);
}

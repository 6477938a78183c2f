// The link editor's main window, driven through its real widgets: start-up and preferences,
// layout and menus, and writing the link document through the component library.
#include "LinkDocument.h"
#include "MainForm.h"
#include "ScriptedModalSeam.h"
#include "TWK_DLL.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "component/ComRuntime.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

using forms::ScriptedModalSeam;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Each test builds a real MainForm, sends it keys and clicks, then compares what it shows, stores
// and writes to disk. Questions for the user go to a ScriptedModalSeam, which answers with file
// names queued beforehand and records what was asked, so a name must be queued before the key or
// click that raises the dialog. init gives each test an empty settings store, a new folder and a
// new seam, and cleanup takes the form down and restores the component manifest. Qt Test runs the
// slots in the order of their declaration, which the test of the library's first load depends on.
const QString LibraryPath = QStringLiteral(TWK_BIN_DIR "/libTWK_DLL.so");
const QString ShowTipsKey = QStringLiteral("Show Tips at Startup");
const QString ShowOpeningKey = QStringLiteral("Show Opening at Startup");

QByteArray shortcutFile(const QByteArray& link) {
    return "[InternetShortcut]\r\nURL=" + link + "\r\n";
}

// A missing key gives an empty string, the same as a key stored empty. Where that difference
// matters, ask QSettings::contains instead.
QString stored(const QString& key) {
    QSettings settings("Tarnwick", "Tarnwick");
    return settings.value("Options/" + key).toString();
}

// Call this before openForm: the form takes its preferences from the store while it loads.
void store(const QString& key, const QString& value) {
    QSettings settings("Tarnwick", "Tarnwick");
    settings.setValue("Options/" + key, value);
}

// The system's own words for an error number, so that the tests hold no fixed wording that would
// change with the locale.
QString reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private:
    // Holds the settings files for the whole run; init empties the store in it before each test.
    QTemporaryDir m_config;
    // Used only when TWK_REGISTRY_DIR is not set from outside.
    QTemporaryDir m_registry;
    // Exists from init to cleanup only. Qt Test calls a _data function before init, so path()
    // cannot be used there: the rows carry bare names, and the test bodies turn them into paths.
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<ScriptedModalSeam> m_seam;
    // Declared after the seam and the folder, so it is also destroyed before them if cleanup has
    // not already done it.
    std::unique_ptr<MainForm> m_form;

    [[nodiscard]] bool openForm();
    QString path(const QString& name) const { return m_files->filePath(name); }
    void typeLink(const QString& text);
    void clickMenu(QMenu* menu, QAction* item);
    // The key is delivered synchronously, so the save and the questions it asks are over when this
    // returns, and the results can be checked at once.
    void pressSave() { QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier); }
    qsizetype fileQuestions() const;
    qsizetype messages() const;
    void expectDocument(const QString& caption, const QString& fn, const QString& ft,
                        const QString& ourl);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Runs first: nothing may have loaded the library yet.
    void componentLoadsAtFirstWrite();

    void firstStartWithEmptyStore();
    void controlsAsLaidOut();
    void menuTree();
    void storedPreferences_data();
    void storedPreferences();
    void togglesStoreFalseThenTrue_data();
    void togglesStoreFalseThenTrue();

    void cancelledSaveChangesNothing();
    void saveThenRewriteWithoutDialog();
    void saveAsMovesTheDocument();
    void saveRefusesWhatNoLinkFileHolds_data();
    void saveRefusesWhatNoLinkFileHolds();
    void realPlayerFilterStaysSwitched();
    void whatIsWritten_data();
    void whatIsWritten();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void componentThatCannotBeCreated();
    void ctrlCInTextBoxCreates();
    void busyPointerWhileDialogIsUp_data();
    void busyPointerWhileDialogIsUp();
    void savesThroughTheRealFileDialog();
};

// ---------------------------------------------------------------------------------------------
// Fixture

void MainFormTest::initTestCase() {
    QVERIFY(m_config.isValid());
    QVERIFY(m_registry.isValid());
    // This must come before the first QSettings object, because setPath does not affect objects
    // that already exist. Without it init would clear the preferences of whoever runs the tests.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    // Outside ctest too, the user's registry must not serve the class.
    if (qEnvironmentVariableIsEmpty("TWK_REGISTRY_DIR"))
        qputenv("TWK_REGISTRY_DIR", QFile::encodeName(m_registry.path()));
    // This only names the library that serves the class. The library itself is loaded later, as
    // componentLoadsAtFirstWrite checks.
    com::addManifestEntry(CLSID_TWK_Class, LibraryPath);
}

void MainFormTest::init() {
    // Ticks stored by an earlier test would otherwise decide how the next form starts.
    QSettings("Tarnwick", "Tarnwick").clear();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    m_seam = std::make_unique<ScriptedModalSeam>();
}

// Qt Test calls this after a failed test too. The form goes first, while the seam and the folder
// it may use still exist. The manifest is rebuilt each time because componentThatCannotBeCreated
// replaces its entry.
void MainFormTest::cleanup() {
    m_form.reset();
    m_seam.reset();
    m_files.reset();
    com::clearManifest();
    com::addManifestEntry(CLSID_TWK_Class, LibraryPath);
}

// Returns false if the window does not become active in time. The window must be active, since Qt
// delivers a window's shortcuts and keyboard focus only there; callers therefore stop on false.
bool MainFormTest::openForm() {
    m_form = std::make_unique<MainForm>();
    m_form->show();
    m_form->activateWindow();
    return QTest::qWaitForWindowActive(m_form.get());
}

// Replaces the link as a user would, by selecting all, deleting and typing. An empty text types
// nothing and leaves the box empty, which the row "empty link text" of whatIsWritten relies on.
void MainFormTest::typeLink(const QString& text) {
    m_form->URLtxt->setFocus();
    m_form->URLtxt->selectAll();
    QTest::keyClick(m_form->URLtxt, Qt::Key_Delete);
    QTest::keyClicks(m_form->URLtxt, text);
    // A failed comparison is recorded and ends this helper only; the calling test runs on, so
    // later failures may just follow from this one.
    QCOMPARE(m_form->URLtxt->text(), text);
}

// Opens a menu of the menu bar with the mouse and clicks one of its items. The item must be
// directly in that menu, as its rectangle is asked of the menu itself. An action that asks for a
// file does so within the second click, so its answer must already be queued.
void MainFormTest::clickMenu(QMenu* menu, QAction* item) {
    QMenuBar* bar = m_form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The click on the bar may return before the pop-up is on screen, and a click on the item
    // would then be lost.
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Counts the file dialogs asked for in this test, cancelled ones included.
qsizetype MainFormTest::fileQuestions() const {
    return std::count_if(m_seam->asked().begin(), m_seam->asked().end(), [](const auto& asked) {
        return asked.kind == ScriptedModalSeam::Asked::File;
    });
}

// Whatever is not a file question counts as a message, so a further kind of question in the seam
// would be counted here too.
qsizetype MainFormTest::messages() const {
    return m_seam->asked().size() - fileQuestions();
}

// Compares the caption together with the three values the form keeps for its document, since a
// save must change them together or not at all. A mismatch ends this helper, not the calling test.
void MainFormTest::expectDocument(const QString& caption, const QString& fn, const QString& ft,
                                  const QString& ourl) {
    QCOMPARE(m_form->windowTitle(), caption);
    QCOMPARE(m_form->FN(), fn);
    QCOMPARE(m_form->FT(), ft);
    QCOMPARE(m_form->OURL(), ourl);
}

// ---------------------------------------------------------------------------------------------
// Start-up, layout, menus, preferences

void MainFormTest::componentLoadsAtFirstWrite() {
    QVERIFY(openForm());
    // Opening the form must not load the library; only the save below may. If another test ran
    // before this one, its save could have loaded the library already.
    QVERIFY(!com::isLibraryLoaded(LibraryPath));
    m_seam->queueFile(path("first.url"));
    pressSave();
    // Nothing was typed, so the text the box starts with is what gets written.
    QCOMPARE(readBytes(path("first.url")), shortcutFile("http://"));
    QVERIFY(com::isLibraryLoaded(LibraryPath));
}

void MainFormTest::firstStartWithEmptyStore() {
    QVERIFY(openForm());
    QCOMPARE(m_form->URLtxt->text(), QString("http://"));
    expectDocument("Tarnwick", {}, {}, {});
    // With no value stored, both options count as on.
    QVERIFY(m_form->mnuShowTips->isChecked());
    QVERIFY(m_form->mnuStartupWizard->isChecked());
    QCOMPARE(m_form->CDialog.filter, linkdoc::StartingFilter);
    QCOMPARE(m_form->CDialog.initDir, com::programFolder());
    QVERIFY(!m_form->windowIcon().isNull());
    // Loading reads the store and writes nothing into it.
    QVERIFY(QSettings("Tarnwick", "Tarnwick").allKeys().isEmpty());
    // The busy pointer must not remain once loading is done.
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

void MainFormTest::controlsAsLaidOut() {
    QVERIFY(openForm());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(m_form->isWindow() && !m_form->parentWidget());

    // Client area 5940 x 585 twips under the menu bar, and no resizing.
    const int menuHeight = m_form->menuBar()->height();
    // The sizes and positions below are measured from the bottom of the menu bar, so a bar without
    // height would make them meaningless.
    QVERIFY(menuHeight > 0);
    // At 15 twips to the pixel, 5940 / 15 = 396 wide and 585 / 15 = 39 high, with the menu bar's
    // height added on top.
    QCOMPARE(m_form->size(), QSize(396, menuHeight + 39));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    const QRect screen = m_form->screen()->availableGeometry();
    // One pixel of tolerance, because the centre of a rectangle is rounded to whole pixels and an
    // even and an odd size can differ by one.
    QVERIFY(qAbs(m_form->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(m_form->frameGeometry().center().y() - screen.center().y()) <= 1);

    // Subtracting this turns window coordinates into client coordinates: under a bar 22 pixels
    // high, a control at y = 30 is at 8 in the layout.
    const QPoint clientOrigin(0, menuHeight);
    QLabel* label = m_form->lblURL;
    QCOMPARE(label->objectName(), QString("lblURL"));
    QCOMPARE(label->text(), QString("URL :"));
    QCOMPARE(QRect(label->mapTo(m_form.get(), QPoint()) - clientOrigin, label->size()),
             QRect(8, 8, 33, 17));
    QCOMPARE(label->toolTip(), QString("Right click here to change the kind of the Link"));
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), 8.25);
    // QFontInfo tells the family really used for drawing, which is a substitute where Arial is not
    // installed.
    QVERIFY(QStringList({"Arial", "Liberation Sans"}).contains(QFontInfo(label->font()).family()));

    QLineEdit* text = m_form->URLtxt;
    QCOMPARE(text->objectName(), QString("URLtxt"));
    QCOMPARE(QRect(text->mapTo(m_form.get(), QPoint()) - clientOrigin, text->size()),
             QRect(40, 8, 345, 19));
    QCOMPARE(text->toolTip(), QString("Your Link goes here"));
    // The text box keeps its own edit menu for copying.
    QCOMPARE(text->contextMenuPolicy(), Qt::DefaultContextMenu);
}

void MainFormTest::menuTree() {
    QVERIFY(openForm());
    // Turns each action into one line: name and text for a menu, name and "-" for a separator, and
    // name, text, shortcut and tick for an item. The blank before the shortcut stays even without
    // one, so "mnmExit &Exit " ends in a blank and "mnuShowTips" has two before "ticked".
    const auto describe = [](const QList<QAction*>& actions) {
        QStringList lines;
        for (const QAction* action : actions) {
            if (action->menu())
                lines << action->menu()->objectName() + " " + action->text();
            else if (action->isSeparator())
                lines << action->objectName() + " -";
            else
                lines << QString("%1 %2 %3%4")
                             .arg(action->objectName(), action->text(),
                                  action->shortcut().toString(),
                                  action->isCheckable()
                                      ? (action->isChecked() ? " ticked" : " clear")
                                      : "");
        }
        return lines;
    };

    QStringList tree;
    // Goes one level down only: a menu inside a menu would appear as a single line, without its
    // items.
    for (QAction* top : m_form->menuBar()->actions()) {
        tree << describe({top});
        for (QString& line : describe(top->menu()->actions()))
            tree << "  " + line;
    }
    // The comparison covers order, names, shortcuts and blanks, so a new or moved menu item needs
    // its line here at the same place.
    const QStringList expected = {
        "mnmFile &File",
        "  mnmNew &New Ctrl+N",
        "  mnmOpen &Open... Ctrl+O",
        "  mnmSpace1 -",
        "  mnmSave &Save Ctrl+S",
        "  mnmSaveAs Save &As... ",
        "  mnmExportAs E&xport As... ",
        "  mnmImportBookmarks &Import Bookmarks... ",
        "  mnmExportBookmarks Export Folder as &Bookmarks... ",
        "  mnmCheckLinks Chec&k Links... ",
        "  mnmSpace3 -",
        "  mnmExit &Exit ",
        "mnmLink &Link",
        "  mnmCreate Create Ctrl+C",
        "  mnmSpace -",
        "  mnmHTTP HTTP Link ",
        "  mnmFTP FTP Link ",
        "  mnmRA RealPlayer Link ",
        "  mnuRAList RealPlayer Link ( with Playing List ) ",
        "  mnmTelnet Telnet Link ",
        "  mnmGother Gother Link ",
        "  mnmSSL SSL HTTP Link ",
        "  mnmSpaceOpen -",
        "  mnmOpenLink &Open Link Ctrl+L",
        "  mnmCheckLink &Check Link ",
        "mnuOption &Option",
        "  mnuShowTips Show &Tips at Startup  ticked",
        "  mnuStartupWizard Show &Startup Wizard  ticked",
        "mnmhelp &Help",
        "  mnuIndex &Index ",
        "  mnuSpace -",
        "  mnmAbout &About Tarnwick ",
    };
    QCOMPARE(tree, expected);

    // The link kind pop-up is the window's, but never on the menu bar.
    QMenu* kind = m_form->findChild<QMenu*>("mnmKind");
    QCOMPARE(kind, m_form->mnmKind);
    QVERIFY(!m_form->menuBar()->actions().contains(kind->menuAction()));
    QVERIFY(!kind->menuAction()->isVisible());
    // The SSL line ends in two blanks: one belongs to the item's own text, the other comes from
    // the format. The item on the menu bar has only the second.
    QCOMPARE(describe(kind->actions()),
             (QStringList{"mnmURLLink(0) HTTP Link ", "mnmURLLink(1) FTP Link ",
                          "mnmURLLink(2) RealPlayerLink ",
                          "mnmURLLink(3) RealPlayer Link ( with Playing List ) ",
                          "mnmURLLink(4) Telnet Link ", "mnmURLLink(5) Gother Link ",
                          "mnmURLLink(6) SSL HTTP Link  ", "mnmKindSpace -",
                          "mnmKindOpenLink &Open Link "}));
    QCOMPARE(kind->defaultAction(), m_form->mnmURLLink[0]);
}

// The first four rows give the two options opposite values, both ways round, so that reading one
// option's key for the other fails.
void MainFormTest::storedPreferences_data() {
    QTest::addColumn<QString>("tips");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<bool>("tipsTicked");
    QTest::addColumn<bool>("openingTicked");

    QTest::newRow("False, True") << "False"
                                 << "True" << false << true;
    QTest::newRow("0, 1") << "0"
                          << "1" << false << true;
    QTest::newRow("True, False") << "True"
                                 << "False" << true << false;
    QTest::newRow("1, 0") << "1"
                          << "0" << true << false;
    // Numbers other than 0 read as on, a negative one included.
    QTest::newRow("other numbers") << "-1"
                                   << "2" << true << true;
    // A word that is neither True nor False, and a value stored empty, leave the option on.
    QTest::newRow("odd values read as on") << "perhaps"
                                           << "" << true << true;
}

void MainFormTest::storedPreferences() {
    QFETCH(QString, tips);
    QFETCH(QString, opening);
    QFETCH(bool, tipsTicked);
    QFETCH(bool, openingTicked);
    store(ShowTipsKey, tips);
    store(ShowOpeningKey, opening);
    QVERIFY(openForm());
    QCOMPARE(m_form->mnuShowTips->isChecked(), tipsTicked);
    QCOMPARE(m_form->mnuStartupWizard->isChecked(), openingTicked);
}

void MainFormTest::togglesStoreFalseThenTrue_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("otherKey");
    QTest::newRow("tips") << "mnuShowTips" << ShowTipsKey << ShowOpeningKey;
    QTest::newRow("startup wizard") << "mnuStartupWizard" << ShowOpeningKey << ShowTipsKey;
}

void MainFormTest::togglesStoreFalseThenTrue() {
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, otherKey);
    QVERIFY(openForm());
    QAction* toggle = m_form->findChild<QAction*>(item);
    // The store is empty at this point, so the option starts ticked and the first click must turn
    // it off.
    QVERIFY(toggle && toggle->isChecked());

    clickMenu(m_form->mnuOption, toggle);
    QVERIFY(!toggle->isChecked());
    QCOMPARE(stored(key), QString("False"));
    clickMenu(m_form->mnuOption, toggle);
    QVERIFY(toggle->isChecked());
    QCOMPARE(stored(key), QString("True"));

    // A toggle writes its own key only. This asks contains(), since stored() would return an empty
    // string for a key stored empty as well.
    QVERIFY(!QSettings("Tarnwick", "Tarnwick").contains("Options/" + otherKey));
    QVERIFY(m_seam->asked().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Saving

void MainFormTest::cancelledSaveChangesNothing() {
    QVERIFY(openForm());
    typeLink("http://example.com/");
    // Only the caption decides whether there is a file, whatever FN holds.
    m_form->changeDocument([&](linkdoc::LinkDocument& document) {
        // Gives the document a path but leaves the caption without a file name, so the two
        // disagree on purpose.
        document.wasRead(path("stale.url"), m_form->FT(), linkdoc::LinkDocument::Caption::Keep,
                         std::nullopt, std::nullopt);
    });
    // No name is queued, so the seam answers as if the dialog were cancelled. The second press
    // must ask again, which makes two file questions.
    pressSave();
    pressSave();
    QCOMPARE(fileQuestions(), 2);
    QCOMPARE(messages(), 0);
    const auto request = m_seam->asked().at(0).file;
    QCOMPARE(request.kind, forms::FileDialogKind::Save);
    QCOMPARE(request.filter, linkdoc::StartingFilter);
    QCOMPARE(request.initialFolder, com::programFolder());
    // The stale path is still there: a cancelled save neither takes it as its target nor clears
    // it.
    expectDocument("Tarnwick", path("stale.url"), {}, {});
    QVERIFY(QDir(m_files->path()).isEmpty());
}

void MainFormTest::saveThenRewriteWithoutDialog() {
    QVERIFY(openForm());
    typeLink("http://example.com/a");
    m_seam->queueFile(path("home.url"));
    pressSave();
    QCOMPARE(readBytes(path("home.url")), shortcutFile("http://example.com/a"));
    expectDocument("Tarnwick - home.url", path("home.url"), "home.url", "http://example.com/a");

    QTest::keyClick(m_form->URLtxt, Qt::Key_End);
    QTest::keyClicks(m_form->URLtxt, "/b");
    pressSave();
    // Still one question after two saves: the second went straight to the file in the caption.
    QCOMPARE(fileQuestions(), 1);
    QCOMPARE(readBytes(path("home.url")), shortcutFile("http://example.com/a/b"));
    expectDocument("Tarnwick - home.url", path("home.url"), "home.url", "http://example.com/a/b");
}

// A text no link file can hold (it reaches the box by a paste or a file read, not by typing) is
// refused before the component is called, in the words every writer uses; nothing is written
// and the document stays unsaved.
void MainFormTest::saveRefusesWhatNoLinkFileHolds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("told");
    QTest::newRow("escape sequence")
        << QString("http://a/\x1b[31m") << "a control character (U+001B) at position 10";
    QTest::newRow("tab") << QString("http://a/\tb")
                         << "a control character (U+0009) at position 10";
    QTest::newRow("delete") << QString("http://a/\x7f")
                            << "a control character (U+007F) at position 10";
    // This row checks only the code and the position, as U+FFFF is not a control character and the
    // message need not call it one.
    QTest::newRow("non-character")
        << QString("http://a/") + QChar(0xFFFF) << "(U+FFFF) at position 10";
}

void MainFormTest::saveRefusesWhatNoLinkFileHolds() {
    QFETCH(QString, text);
    QFETCH(QString, told);
    QVERIFY(openForm());
    m_form->URLtxt->setText(text);
    m_seam->queueFile(path("home.url"));
    pressSave();
    QCOMPARE(messages(), 1);
    // Entry 0 is the file question and entry 1 the message: the text is refused only after a file
    // has been chosen, which is why the message can name the file.
    const QString message = m_seam->asked().at(1).message.text;
    QVERIFY2(message.startsWith("The link could not be saved to \"" + path("home.url") + "\"."),
             qPrintable(message));
    QVERIFY2(message.contains(told + ", which no link file can hold"), qPrintable(message));
    QVERIFY(!QFileInfo::exists(path("home.url")));
    expectDocument("Tarnwick", {}, {}, {});
}

void MainFormTest::saveAsMovesTheDocument() {
    QVERIFY(openForm());
    typeLink("http://one.example/");
    m_seam->queueFile(path("home.url"));
    pressSave();

    typeLink("http://two.example/");
    m_seam->queueFile(path("other.url"));
    clickMenu(m_form->mnmFile, m_form->mnmSaveAs);
    QCOMPARE(fileQuestions(), 2);
    // The second dialog starts where the first choice was made.
    QCOMPARE(m_seam->asked().at(1).file.initialFolder, QDir(m_files->path()).absolutePath());
    expectDocument("Tarnwick - other.url", path("other.url"), "other.url", "http://two.example/");
    QCOMPARE(readBytes(path("other.url")), shortcutFile("http://two.example/"));

    // After Save As, a plain save goes to the new file without asking, and the first file keeps
    // its old link.
    typeLink("http://three.example/");
    pressSave();
    QCOMPARE(fileQuestions(), 2);
    QCOMPARE(readBytes(path("other.url")), shortcutFile("http://three.example/"));
    QCOMPARE(readBytes(path("home.url")), shortcutFile("http://one.example/"));
}

void MainFormTest::realPlayerFilterStaysSwitched() {
    QVERIFY(openForm());
    typeLink("( RealAudio ) http://media.example/song.rm");
    m_seam->queueFile(path("song.ram"));
    clickMenu(m_form->mnmLink, m_form->mnmCreate);
    QCOMPARE(m_seam->asked().at(0).file.filter, linkdoc::RealPlayerFilter);
    // The marker before the address is not written, and the file has no section header: just the
    // address and CR LF.
    QCOMPARE(readBytes(path("song.ram")), QByteArray("http://media.example/song.rm\r\n"));

    // An ordinary link after it: the filter is not switched back, in any later dialog.
    typeLink("http://plain.example/");
    // With nothing queued this dialog is cancelled, so the test also shows that a cancel leaves
    // the filter switched.
    clickMenu(m_form->mnmFile, m_form->mnmSaveAs); // cancelled
    m_seam->queueFile(path("plain.url"));
    clickMenu(m_form->mnmFile, m_form->mnmSaveAs);
    QCOMPARE(fileQuestions(), 3);
    QCOMPARE(m_seam->asked().at(1).file.filter, linkdoc::RealPlayerFilter);
    QCOMPARE(m_seam->asked().at(2).file.filter, linkdoc::RealPlayerFilter);
    QCOMPARE(m_form->CDialog.filter, linkdoc::RealPlayerFilter);
    QCOMPARE(readBytes(path("plain.url")), shortcutFile("http://plain.example/"));
}

void MainFormTest::whatIsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("realPlayerFilter");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ordinary link") << "ftp://files.example/"
                                   << "home.url" << false << shortcutFile("ftp://files.example/");
    QTest::newRow("RealPlayer link")
        << "( RealAudio ) http://m.example/s.rm"
        << "song.ram" << true << QByteArray("http://m.example/s.rm\r\n");
    QTest::newRow("RealPlayer link under a .url name")
        << "( RealAudio ) http://m.example/s.rm"
        << "song.url" << true << QByteArray("http://m.example/s.rm\r\n");
    QTest::newRow("marker without its blank")
        << "( RealAudio )http://m.example/s.rm"
        << "odd.ram" << true << shortcutFile("( RealAudio )http://m.example/s.rm");
    QTest::newRow("marker, then another scheme")
        << "( RealAudio ) ftp://m.example/x"
        << "x.ram" << true << shortcutFile("( RealAudio ) ftp://m.example/x");
    // The marker is case-sensitive, for the filter as well as for the content.
    QTest::newRow("marker in the wrong case")
        << "( realaudio ) http://m.example/s.rm"
        << "case.url" << false << shortcutFile("( realaudio ) http://m.example/s.rm");
    // The chosen name is used as it is; no extension is added.
    QTest::newRow("name without extension")
        << "http://example.com/"
        << "noext" << false << shortcutFile("http://example.com/");
    QTest::newRow("empty link text") << ""
                                     << "empty.url" << false << shortcutFile("");
    QTest::newRow("blanks only") << "   "
                                 << "blanks.url" << false << shortcutFile("   ");
}

void MainFormTest::whatIsWritten() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(bool, realPlayerFilter);
    QFETCH(QByteArray, bytes);
    QVERIFY(openForm());
    typeLink(text);
    m_seam->queueFile(path(name));
    clickMenu(m_form->mnmLink, m_form->mnmCreate);

    QCOMPARE(fileQuestions(), 1);
    QCOMPARE(m_seam->asked().at(0).file.filter,
             realPlayerFilter ? linkdoc::RealPlayerFilter : linkdoc::StartingFilter);
    QCOMPARE(readBytes(path(name)), bytes);
    // The chosen file must be the only one in the folder, so a save may leave no helper file or
    // second copy behind.
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList{name});
    // The document keeps the text as typed, with its marker, even where the file holds only the
    // address.
    expectDocument("Tarnwick - " + name, path(name), name, text);
    QCOMPARE(messages(), 0);
}

void MainFormTest::failedWriteChangesNothing_data() {
    QTest::addColumn<QString>("target"); // the file written the second time
    QTest::addColumn<bool>("saveAs");    // through the dialog, or straight to the own file
    QTest::addColumn<int>("expectedErrno");

    QTest::newRow("Save As onto a read-only file") << "locked.url" << true << EACCES;
    QTest::newRow("Save As into a missing folder") << "missing/new.url" << true << ENOENT;
    // Here the target is the file the test itself saved first, and no dialog comes before the
    // failure.
    QTest::newRow("Save onto its own file, now read-only") << "good.url" << false << EACCES;
}

void MainFormTest::failedWriteChangesNothing() {
    QFETCH(QString, target);
    QFETCH(bool, saveAs);
    QFETCH(int, expectedErrno);
    const QByteArray oldLocked = shortcutFile("http://old.example/");
    QVERIFY(writeBytes(path("locked.url"), oldLocked));
    // The rows that expect EACCES need an account that file permissions bind; for root the write
    // would succeed and the test would fail.
    QVERIFY(QFile::setPermissions(path("locked.url"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    QVERIFY(openForm());
    typeLink("http://good.example/");
    m_seam->queueFile(path("good.url"));
    pressSave();
    // Done only after the first save, which has to succeed and give the document the state that
    // the failed write must preserve.
    QVERIFY(QFile::setPermissions(path("good.url"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = readBytes(path(target));

    typeLink("http://new.example/");
    // Only the Save As rows use this answer. The plain save asks nothing, and the name left over
    // goes away with the seam in cleanup.
    m_seam->queueFile(path(target));
    if (saveAs)
        clickMenu(m_form->mnmFile, m_form->mnmSaveAs);
    else
        pressSave();

    QCOMPARE(messages(), 1);
    const forms::MessageRequest message = m_seam->asked().last().message;
    QCOMPARE(message.title, QString("Tarnwick"));
    QVERIFY2(message.text.contains(path(target)), qPrintable(message.text));
    QVERIFY2(message.text.contains(reason(expectedErrno)), qPrintable(message.text));
    // The document still describes the last successful save, while the box keeps the new text, so
    // the user can try again without typing it a second time.
    expectDocument("Tarnwick - good.url", path("good.url"), "good.url", "http://good.example/");
    QCOMPARE(m_form->URLtxt->text(), QString("http://new.example/"));
    QCOMPARE(readBytes(path(target)), before);
    QCOMPARE(readBytes(path("locked.url")), oldLocked);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

void MainFormTest::componentThatCannotBeCreated() {
    // Cleared first, so that the working entry cannot serve the class in place of the one that
    // leads nowhere.
    com::clearManifest();
    com::addManifestEntry(CLSID_TWK_Class, m_files->filePath("absent/libTWK_DLL.so"));
    QVERIFY(openForm());
    m_seam->queueFile(path("home.url"));
    pressSave();

    QCOMPARE(messages(), 1);
    const forms::MessageRequest message = m_seam->asked().last().message;
    QCOMPARE(message.title, QString("Tarnwick"));
    QVERIFY2(message.text.contains(path("home.url")), qPrintable(message.text));
    // The message must carry the component error's own description, not just say that the save
    // failed.
    QVERIFY2(message.text.contains(com::describe(REGDB_E_CLASSNOTREG)), qPrintable(message.text));
    expectDocument("Tarnwick", {}, {}, {});
    QVERIFY(!QFile::exists(path("home.url")));
    QVERIFY(m_form->isVisible());
}

void MainFormTest::ctrlCInTextBoxCreates() {
    QVERIFY(openForm());
    typeLink("http://example.com/");
    QApplication::clipboard()->setText("before");
    // With the text selected, an ordinary copy would replace the clipboard's "before". That it
    // survives shows that the shortcut went to the menu's Create and not to the text box.
    m_form->URLtxt->selectAll();
    QVERIFY(m_form->URLtxt->hasFocus());
    m_seam->queueFile(path("home.url"));
    QTest::keyClick(m_form->URLtxt, Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(fileQuestions(), 1);
    QCOMPARE(readBytes(path("home.url")), shortcutFile("http://example.com/"));
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
}

void MainFormTest::busyPointerWhileDialogIsUp_data() {
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::newRow("cancelled") << "";
    QTest::newRow("written") << "home.url";
    QTest::newRow("failed write") << "missing/home.url";
}

void MainFormTest::busyPointerWhileDialogIsUp() {
    QFETCH(QString, chosen);
    QVERIFY(openForm());
    // Starts as the arrow, so the check for the busy pointer also fails if the question is never
    // asked.
    Qt::CursorShape during = Qt::ArrowCursor;
    m_seam->onNextQuestion([&] { during = m_form->cursor().shape(); });
    // A null name is the seam's cancel. The three rows leave the save by different ways, and the
    // pointer must be the arrow again after each.
    m_seam->queueFile(chosen.isEmpty() ? QString() : path(chosen));
    pressSave();
    QCOMPARE(fileQuestions(), 1);
    QCOMPARE(during, Qt::WaitCursor);
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

// What a newcomer does: type a link, press Ctrl+S, choose a file in the real dialog.
void MainFormTest::savesThroughTheRealFileDialog() {
    m_seam.reset(); // the real dialogs answer
    QVERIFY(openForm());
    // Without this the dialog would start in the program folder, and the bare name typed below
    // would be saved there.
    m_form->CDialog.initDir = m_files->path();
    typeLink("http://www.example.com/");

    QStringList shownFilters;
    // Must be set up before the save, because the real dialog keeps pressSave from returning until
    // it is answered. The filters shown are collected meanwhile, so the list has to outlive that
    // call.
    testsupport::typeIntoNextFileDialog("home.url", &shownFilters);
    pressSave();

    QCOMPARE(shownFilters.size(), 3);
    QCOMPARE(readBytes(path("home.url")), shortcutFile("http://www.example.com/"));
    expectDocument("Tarnwick - home.url", path("home.url"), "home.url", "http://www.example.com/");
}

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"

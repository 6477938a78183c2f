// The startup wizard through its real widgets: layout, focus and keys, the check box, OK's two
// ways (a new link; an existing file, with every outcome of the reading), Cancel and the close
// box; the splash and the tip of the day opening it through the program's own wiring; and the
// main window's enabled state across every window of the start.
#include "AppWindows.h"
#include "CommandLine.h"
#include "MainForm.h"
#include "StartupFile.h"
#include "StartupFlow.h"
#include "StoredSettingsKit.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "frmNew.h"
#include "frmOpening.h"
#include "frmRAList.h"
#include "frmStart.h"
#include "frmTip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWindow>

using forms::FormInstance;
using testsupport::AppWindows;
using testsupport::writeBytes;

using namespace settingskit;

namespace {

// The expected filter text is spelled out here rather than taken from frmOpening::Filter, so
// asLaidOut fails if the form's constant changes. Captions and patterns alternate between the
// bars: six parts make three entries. The blank before *.ram belongs to the text and must stay.
const QString WizardFilter = QStringLiteral(
    "Internet Link ( *.url, )|*.url|RealPlayer Link ( *.ram )| *.ram|All Files ( *.* )|*.*");

// A control's rectangle in pixels at the test screen's 96 dpi: twips / 15.
QRect pixels(int left, int top, int width, int height) {
    // Left and top are cut down, while width and height are rounded to the nearest pixel by adding
    // 7 first: 2535 gives 2542 / 15 = 169, and 100 would give 107 / 15 = 7 rather than 6. The
    // values used in asLaidOut are all exact multiples of 15.
    return QRect(left / 15, top / 15, (width + 7) / 15, (height + 7) / 15);
}

bool busy(const QWidget* window) {
    // Qt sets WA_SetCursor when a widget is given a cursor of its own and clears it on
    // unsetCursor. Testing it with the shape means a window counts as busy only if the wait
    // pointer was put on that window itself.
    return window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor;
}

} // namespace

// Each data row runs between its own init and cleanup. A test usually stores settings first, then
// shows the main window or runs the splash, then opens the wizard, queues the answers the dialogs
// will need, clicks, and lets AppWindows::settle finish the work before it compares.
class OpeningTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    // Borrowed, and not deleted here. It is null after init until showMain, runSplash or the test
    // itself sets it. givenADocument and expectDocumentKept use it unchecked, so one of those has
    // to come first.
    MainForm* m_main = nullptr;
    std::unique_ptr<StartupFlow> m_flow;
    // The folder the program was started in, noted once in initTestCase. realDialogFilters changes
    // the process-wide working folder, and cleanup goes back to this one after each row.
    QString m_workingFolder;

    [[nodiscard]] frmOpening* openWizard();
    MainForm* showMain();
    // A document the reading may or may not replace.
    void givenADocument();
    void expectDocumentKept();
    void press(frmOpening* wizard, const QString& how);
    // Shows the splash and fires its timer as three seconds would.
    void runSplash();
    QString fixture(const QString& name, const QByteArray& bytes);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void asLaidOut();
    void focusOrderAndOptionKeys();
    void openingStoresOne_data();
    void openingStoresOne();
    void checkBoxStoresEachClick();
    void okStartsANewLink_data();
    void okStartsANewLink();
    void escapeDoesNothing();
    void openReadings_data();
    void openReadings();
    void cancelledDialogKeepsTheWizard();
    void cancelShowsAndEnablesMain();
    void closeBox();
    void realDialogFilters();

    void splashOpensTheWizard_data();
    void splashOpensTheWizard();
    void tipOkOpensTheWizard_data();
    void tipOkOpensTheWizard();
    void mainEnabledAcrossTheStart_data();
    void mainEnabledAcrossTheStart();
};

void OpeningTest::initTestCase() {
    QVERIFY(m_app.setUp());
    m_workingFolder = QDir::currentPath();
}

void OpeningTest::init() {
    QVERIFY(m_app.begin());
    // The program's own start, as main() runs it when no file is named.
    m_flow = std::make_unique<StartupFlow>(cmdline::Request{});
    // The tip window is pointed at the test's own folder, where the next line writes a one-tip
    // tod.dat. The tests that go through the splash can then show a tip without any installed
    // file.
    frmTip::setTipsFolder(m_app.files->path());
    QVERIFY(writeBytes(m_app.path("tod.dat"), "A tip.\r\n"));
    m_main = nullptr;
}

// Qt Test runs this after a failed row too, so a test that stops halfway still gives back the tips
// folder and the working folder. The flow goes last, after m_app.end(), so it still exists while
// the application side is being ended.
void OpeningTest::cleanup() {
    m_app.end();
    frmTip::setTipsFolder({});
    QDir::setCurrent(m_workingFolder);
    m_flow.reset();
}

MainForm* OpeningTest::showMain() {
    m_main = AppWindows::showMain();
    return m_main;
}

// Returns null when the window is not exposed or not active in time, which callers turn into a
// failure with QVERIFY. Being active matters: QApplication::focusWidget() names a control only in
// the active window, and the focus and key tests depend on it.
frmOpening* OpeningTest::openWizard() {
    frmOpening* wizard = FormInstance<frmOpening>::show();
    if (!QTest::qWaitForWindowExposed(wizard))
        return nullptr;
    wizard->activateWindow();
    return QTest::qWaitForWindowActive(wizard) ? wizard : nullptr;
}

// The text box and the saved link get different addresses, typed.example and saved.example.
// expectDocumentKept can therefore tell a change to either one, as well as to the path, the name
// and the caption. Needs m_main.
void OpeningTest::givenADocument() {
    testsupport::typeInto(m_main->URLtxt, "http://typed.example/");
    m_main->changeDocument([&](linkdoc::LinkDocument& document) {
        document.wasSavedAs(m_app.path("old.url"), "old.url", "http://saved.example/");
    });
}

// A QCOMPARE that fails here returns from this helper only. The row is marked as failed, but the
// calling test carries on with its next line.
void OpeningTest::expectDocumentKept() {
    QCOMPARE(m_main->URLtxt->text(), QString("http://typed.example/"));
    QCOMPARE(m_main->OURL(), QString("http://saved.example/"));
    QCOMPARE(m_main->FN(), m_app.path("old.url"));
    QCOMPARE(m_main->FT(), QString("old.url"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - old.url"));
}

// Keys go straight to the widget given, not to whatever has the focus. "Enter" is the keypad key
// sent to the window itself, and "Return on the option" relies on optNew having the focus from the
// opening. The other key branches set the focus first, since a push button with the focus acts on
// the key itself.
void OpeningTest::press(frmOpening* wizard, const QString& how) {
    if (how == "click")
        QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
    else if (how == "Enter")
        QTest::keyClick(wizard, Qt::Key_Enter);
    else if (how == "Return on the option")
        QTest::keyClick(wizard->optNew, Qt::Key_Return);
    else if (how == "Return on the check box") {
        wizard->chkStartup->setFocus();
        QTest::keyClick(wizard->chkStartup, Qt::Key_Return);
    } else if (how == "Space on OK") {
        wizard->cmdOK->setFocus();
        QTest::keyClick(wizard->cmdOK, Qt::Key_Space);
    } else if (how == "Return on Cancel") {
        wizard->cmdCancel->setFocus();
        QTest::keyClick(wizard->cmdCancel, Qt::Key_Return);
    } else {
        // A misspelt name in a data row fails the row instead of pressing nothing and letting the
        // checks run on an untouched wizard.
        QFAIL(qPrintable("no way to press: " + how));
    }
}

// Calls the timer's handler directly, so no test waits for the real delay. The stored settings
// decide which window follows the splash, so store() has to be called before this. On success the
// splash is unloaded and m_main is set.
void OpeningTest::runSplash() {
    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    splash->Timer_Timer();
    AppWindows::settle();
    QVERIFY(!FormInstance<frmStart>::loaded());
    m_main = MainForm::loaded();
    QVERIFY(m_main);
}

// Gives the full path of the written file, or an empty string when the writing failed, so a caller
// can check both with one test, as openReadings does.
QString OpeningTest::fixture(const QString& name, const QByteArray& bytes) {
    const QString path = m_app.path(name);
    return writeBytes(path, bytes) ? path : QString();
}

// ---------------------------------------------------------------------------------------------
// The window

void OpeningTest::asLaidOut() {
    QVERIFY(showMain());
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    QCOMPARE(wizard->objectName(), QString("frmOpening"));
    QCOMPARE(wizard->windowTitle(), QString("Starting Tarnwick..."));
    QVERIFY(!wizard->parentWidget());
    QCOMPARE(wizard->size(), QSize(365, 175));
    // Equal smallest and largest sizes are how a Qt window is held at a fixed size.
    QCOMPARE(wizard->minimumSize(), wizard->maximumSize());
    const Qt::WindowFlags flags = wizard->windowFlags();
    // Qt::Tool is made up of the bits of Popup and Dialog, so testing for single bits could also
    // accept a window of another type. Masking out the type and comparing it whole accepts a tool
    // window only.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // kept off the task bar
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!wizard->windowIcon().isNull());
    const QRect screen = wizard->screen()->availableGeometry();
    // The frame, title bar included, is centred on the part of the screen left free by panels. One
    // pixel of slack covers the halving of odd sizes in whole numbers, such as the width of 365.
    QVERIFY(qAbs(wizard->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(wizard->frameGeometry().center().y() - screen.center().y()) <= 1);

    QCOMPARE(wizard->imgLogo->geometry(), pixels(120, 120, 2025, 2025));
    QVERIFY(wizard->imgLogo->hasScaledContents() && !wizard->imgLogo->pixmap().isNull());

    struct Control {
        QWidget* widget;
        const char* name;
        QString caption;
        QRect place;
    };
    // Places are in twips and go through pixels(): optNew at 2640, 600 sized 2535 by 375 becomes
    // 176, 40 sized 169 by 25. Cancel, furthest right, ends at 272 + 89 = 361, inside the window's
    // 365.
    const QList<Control> controls = {
        {wizard->optNew, "optNew", "To Start a New Link", pixels(2640, 600, 2535, 375)},
        {wizard->optExist, "optExist", "To Open an Exist Link", pixels(2640, 1080, 2535, 375)},
        {wizard->cmdOK, "cmdOK", "&OK", pixels(2520, 2160, 1335, 375)},
        {wizard->cmdCancel, "cmdCancel", "&Cancel", pixels(4080, 2160, 1335, 375)},
        {wizard->chkStartup, "chkStartup", "Show on Startup", pixels(120, 2280, 2175, 255)},
    };
    for (const Control& c : controls) {
        QCOMPARE(c.widget->objectName(), QString(c.name));
        // The cast is unchecked and holds because the rows are radio buttons, push buttons and a
        // check box, all QAbstractButton. A row for a label or a text box would need another way
        // to read its caption.
        QCOMPARE(static_cast<QAbstractButton*>(c.widget)->text(), c.caption);
        QCOMPARE(c.widget->geometry(), c.place);
        // Every caption fits its control.
        QVERIFY2(c.widget->sizeHint().width() <= c.widget->width(), c.name);
    }
    for (QRadioButton* option : {wizard->optNew, wizard->optExist}) {
        // 8.25 points is 11 pixels at 96 dpi (8.25 * 96 / 72).
        QCOMPARE(option->font().pointSizeF(), 8.25);
        QVERIFY(option->font().bold());
        // QFontInfo reports the font really used, not the one asked for. Liberation Sans is
        // accepted because it commonly takes Arial's place, with the same widths, where Arial is
        // not installed.
        QVERIFY(
            QStringList({"Arial", "Liberation Sans"}).contains(QFontInfo(option->font()).family()));
    }
    QVERIFY(wizard->cmdOK->isDefault());
    QVERIFY(!wizard->cmdCancel->isDefault());

    // Opens on the first option, focused and so selected.
    QCOMPARE(QApplication::focusWidget(), wizard->optNew);
    QVERIFY(wizard->optNew->isChecked());
    QVERIFY(!wizard->optExist->isChecked());
    QVERIFY(wizard->chkStartup->isChecked());
    // Both are compared: the filter this wizard's dialog object holds, and the constant of the
    // class. Either could change without the other.
    QCOMPARE(wizard->CDialog.filter, WizardFilter);
    QCOMPARE(frmOpening::Filter, WizardFilter);
    QVERIFY(wizard->CDialog.initDir.isEmpty());
}

void OpeningTest::focusOrderAndOptionKeys() {
    QVERIFY(showMain());
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    // Tab runs the controls in the layout's order. The two options are one stop, as option
    // buttons are: Tab lands on the chosen one only.
    QList<QWidget*> order{QApplication::focusWidget()};
    // Four Tabs from optNew come back to optNew, so the list has five entries with the first and
    // last equal. optExist is missing from it because an unchosen option is passed over.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    QCOMPARE(order, (QList<QWidget*>{wizard->optNew, wizard->cmdOK, wizard->cmdCancel,
                                     wizard->chkStartup, wizard->optNew}));
    QTest::keyClick(wizard->optNew, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), wizard->chkStartup);
    QTest::keyClick(wizard->chkStartup, Qt::Key_Tab);
    QVERIFY(wizard->optNew->isChecked());
    // The arrow keys move between the options and choose.
    QTest::keyClick(wizard->optNew, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), wizard->optExist);
    QVERIFY(wizard->optExist->isChecked());
    QVERIFY(!wizard->optNew->isChecked());
    QTest::keyClick(wizard->optExist, Qt::Key_Up);
    QVERIFY(wizard->optNew->isChecked());
    // With the second option chosen, Tab comes round to it, and Shift+Tab from OK too.
    QTest::mouseClick(wizard->optExist, Qt::LeftButton);
    QVERIFY(wizard->optExist->isChecked());
    wizard->chkStartup->setFocus();
    QTest::keyClick(wizard->chkStartup, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), wizard->optExist);
    QTest::keyClick(wizard->optExist, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), wizard->cmdOK);
    QTest::keyClick(wizard->cmdOK, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), wizard->optExist);
    // Moving about and choosing must have no effect beyond the choice: the wizard is still loaded
    // and nothing has been asked.
    QVERIFY(FormInstance<frmOpening>::loaded());
    QVERIFY(m_app.seam->asked().isEmpty());
}

// Starting values of both meanings, and none at all. Every row must end as "1", because opening
// the wizard writes that value whatever was there, even over "0" or "False".
void OpeningTest::openingStoresOne_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("absent") << Absent;
    QTest::newRow("True") << "True";
    QTest::newRow("0") << "0";
    QTest::newRow("False") << "False";
    QTest::newRow("1") << "1";
}

void OpeningTest::openingStoresOne() {
    QFETCH(QString, before);
    store(ShowOpeningKey, before);
    QVERIFY(showMain());
    // Read before the wizard opens and compared afterwards, so the test does not depend on which
    // state the menu item starts in for a given row.
    const bool menuTick = m_main->mnuStartupWizard->isChecked();
    QVERIFY(m_main->isEnabled());
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    // Loading the wizard disables the main window, which was enabled three lines up. The checks
    // for an enabled main window after OK, Cancel or the close box rely on this starting point.
    QVERIFY(!m_main->isEnabled());
    QVERIFY(wizard->chkStartup->isChecked());
    QCOMPARE(stored(ShowOpeningKey), QString("1"));
    QCOMPARE(stored(ShowTipsKey), Absent);
    // The Option menu's tick is not the wizard's business.
    QCOMPARE(m_main->mnuStartupWizard->isChecked(), menuTick);
}

void OpeningTest::checkBoxStoresEachClick() {
    QVERIFY(showMain());
    const bool menuTick = m_main->mnuStartupWizard->isChecked();
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    QCheckBox* box = wizard->chkStartup;
    // Clicks 8 pixels in from the left at half height, on the box itself. The default, the middle
    // of the widget, may lie beyond the caption, and whether that counts as a hit is up to the
    // style.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(!box->isChecked());
    QCOMPARE(stored(ShowOpeningKey), QString("0"));
    // Space goes the other way, so the stored value runs 1 (from opening), 0, 1, 0. A handler that
    // always wrote the same value would fail at one of these steps.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(stored(ShowOpeningKey), QString("1"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QCOMPARE(stored(ShowOpeningKey), QString("0"));
    QCOMPARE(m_main->mnuStartupWizard->isChecked(), menuTick);
    QVERIFY(FormInstance<frmOpening>::loaded());
    QVERIFY(!m_main->isEnabled());
    // Cancel keeps "0": the next start shows no wizard.
    QTest::mouseClick(wizard->cmdCancel, Qt::LeftButton);
    AppWindows::settle();
    QVERIFY(!FormInstance<frmOpening>::loaded());
    QCOMPARE(stored(ShowOpeningKey), QString("0"));
    QVERIFY(m_main->isEnabled());
    QCOMPARE(stored(ShowTipsKey), Absent);
}

// ---------------------------------------------------------------------------------------------
// OK

void OpeningTest::okStartsANewLink_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("isOK");
    QTest::newRow("click") << "click" << true;
    QTest::newRow("Enter") << "Enter" << true;
    QTest::newRow("Return on the option") << "Return on the option" << true;
    QTest::newRow("Return on the check box") << "Return on the check box" << true;
    QTest::newRow("Space on OK") << "Space on OK" << true;
    // A focused button takes Enter itself, as buttons do.
    QTest::newRow("Return on Cancel") << "Return on Cancel" << false;
}

void OpeningTest::okStartsANewLink() {
    QFETCH(QString, how);
    QFETCH(bool, isOK);
    QVERIFY(showMain());
    givenADocument();
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    QVERIFY(!m_main->isEnabled());
    press(wizard, how);
    AppWindows::settle();

    // The wizard unloads in all rows, Cancel included; what tells OK from Cancel is whether frmNew
    // is loaded.
    QVERIFY(!FormInstance<frmOpening>::loaded());
    frmNew* newLink = FormInstance<frmNew>::loaded();
    QCOMPARE(newLink != nullptr, isOK);
    if (newLink)
        QVERIFY(newLink->isVisible());
    // Either way the main window ends enabled; the new-link wizard stays open over it.
    QVERIFY(m_main->isEnabled());
    QVERIFY(m_main->isVisible());
    expectDocumentKept();
    QVERIFY(m_app.seam->asked().isEmpty());
    // Also covers Return on the check box: the key must reach OK without toggling the box, since a
    // toggle would have stored "0".
    QCOMPARE(stored(ShowOpeningKey), QString("1"));
}

void OpeningTest::escapeDoesNothing() {
    QVERIFY(showMain());
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    // Sent to the window first, then to four controls in turn. A plain QDialog closes on Escape,
    // and a focused control could handle the key in its own way, so both routes are tried.
    QTest::keyClick(wizard, Qt::Key_Escape);
    // The element type is written out because the pointers are of three different button classes,
    // from which a bare brace list could not deduce one type.
    for (QWidget* focused : std::initializer_list<QWidget*>{
             wizard->optNew, wizard->cmdOK, wizard->cmdCancel, wizard->chkStartup}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);
    }
    AppWindows::settle();
    QCOMPARE(FormInstance<frmOpening>::loaded(), wizard);
    QVERIFY(wizard->isVisible());
    QVERIFY(!FormInstance<frmNew>::loaded());
    QVERIFY(!m_main->isEnabled());
    QVERIFY(wizard->optNew->isChecked());
    QVERIFY(wizard->chkStartup->isChecked());
    QVERIFY(m_app.seam->asked().isEmpty());
    QCOMPARE(stored(ShowOpeningKey), QString("1"));
}

// In the rows that do not complete, text and caption are left empty and never compared:
// openReadings returns before it reaches them.
void OpeningTest::openReadings_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // "<none>": no file there at all
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("text");     // the link text after a completed reading
    QTest::addColumn<QString>("caption");  // the main window's caption after it
    QTest::addColumn<QStringList>("rows"); // the play list editor's rows; empty: not opened

    const QStringList none;
    QTest::newRow("Internet Shortcut")
        << "home.url" << QByteArray("[InternetShortcut]\r\nURL=http://example.org/a b\r\n") << true
        << "http://example.org/a b"
        << "Tarnwick - home.url" << none;
    QTest::newRow("shortcut of another kind of name")
        << "notes.txt" << QByteArray("[InternetShortcut]\r\nURL=ftp://files.example/\r\n") << true
        << "ftp://files.example/"
        << "Tarnwick - notes.txt" << none;
    // For the .ram rows the caption stays at old.url, the name set by givenADocument, while
    // openReadings still expects FN and FT to name the new file. Only the shortcut rows change the
    // caption.
    QTest::newRow("one-line .ram") << "song.ram" << QByteArray("rtsp://media.example/one.rm\r\n")
                                   << true << "( RealAudio ) rtsp://media.example/one.rm"
                                   << "Tarnwick - old.url" << none;
    // The empty second line ends the list, so the third address is not read and this counts as a
    // single link: the text is the first address and no editor opens.
    QTest::newRow(".ram whose second line is empty")
        << "single.ram" << QByteArray("pnm://a/1.ra\r\n\r\npnm://a/3.ra\r\n") << true
        << "( RealAudio ) pnm://a/1.ra"
        << "Tarnwick - old.url" << none;
    // Three addresses fill the first three of the editor's six rows and the rest stay empty. A
    // rows list that is not empty is also what makes openReadings expect an editor at all.
    QTest::newRow("play list")
        << "list.ram" << QByteArray("http://a/1.rm\r\nhttp://a/2.rm\r\nhttp://a/3.rm\r\n") << true
        << "( RealAudio ) http://a/1.rm"
        << "Tarnwick - old.url"
        << QStringList{"http://a/1.rm", "http://a/2.rm", "http://a/3.rm", "", "", ""};

    QTest::newRow("shortcut of one line")
        << "short.url" << QByteArray("[InternetShortcut]\r\n") << false << ""
        << "" << none;
    // The second line, "URL", has three characters and so stops short of the "URL=" that the
    // completed shortcut rows have.
    QTest::newRow("shortcut whose second line is too short")
        << "tiny.url" << QByteArray("[InternetShortcut]\r\nURL\r\n") << false << ""
        << "" << none;
    QTest::newRow("empty .ram") << "empty.ram" << QByteArray() << false << ""
                                << "" << none;
    // The path is queued as the dialog's answer although nothing was ever written there, as if the
    // file had been deleted between choosing and reading.
    QTest::newRow("file gone since the dialog") << "gone.url" << QByteArray("<none>") << false << ""
                                                << "" << none;
}

void OpeningTest::openReadings() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, completed);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QStringList, rows);

    const QString path = bytes == "<none>" ? m_app.path(name) : fixture(name, bytes);
    QVERIFY(!path.isEmpty());
    QVERIFY(showMain());
    givenADocument();
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    QTest::mouseClick(wizard->optExist, Qt::LeftButton);
    QVERIFY(wizard->optExist->isChecked());

    // Both start at the wrong value, so the checks below fail if the question never comes and the
    // callback never runs. The pointers are sampled inside the callback because the wait pointer
    // is gone again once the click has returned.
    bool wizardBusy = false;
    bool mainBusy = true;
    m_app.seam->onNextQuestion([&] {
        wizardBusy = busy(wizard);
        mainBusy = busy(m_main);
    });
    // Queued before the click, because the click asks for the file and takes the answer before it
    // returns. With an empty queue the dialog counts as cancelled.
    m_app.seam->queueFile(path);
    QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
    AppWindows::settle();

    // The wizard's own dialog: its filter, no starting folder; the busy pointer on the wizard.
    QCOMPARE(m_app.seam->asked().size(), 1);
    // The list holds messages as well as file dialogs, so a size of exactly 1 proves that the
    // dialog came up and that nothing was reported after it.
    const forms::FileRequest asked = m_app.seam->asked().first().file;
    QCOMPARE(asked.kind, forms::FileDialogKind::Open);
    QCOMPARE(asked.filter, WizardFilter);
    QVERIFY(asked.initialFolder.isEmpty());
    QVERIFY(wizardBusy);
    QVERIFY(!mainBusy);
    QVERIFY(!busy(m_main));

    frmRAList* editor = FormInstance<frmRAList>::loaded();
    if (!completed) {
        // No message; the wizard stays for another choice or Cancel, with its pointer back.
        QCOMPARE(FormInstance<frmOpening>::loaded(), wizard);
        QVERIFY(wizard->isVisible());
        QVERIFY(wizard->optExist->isChecked());
        QVERIFY(!busy(wizard));
        QVERIFY(!m_main->isEnabled());
        QVERIFY(!editor);
        expectDocumentKept();
        // It can still end by Cancel.
        QTest::mouseClick(wizard->cmdCancel, Qt::LeftButton);
        AppWindows::settle();
        QVERIFY(!FormInstance<frmOpening>::loaded());
        QVERIFY(m_main->isEnabled());
        return;
    }

    QVERIFY(!FormInstance<frmOpening>::loaded());
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(m_main->URLtxt->text(), text);
    QCOMPARE(m_main->OURL(), text);
    QCOMPARE(m_main->FN(), path);
    QCOMPARE(m_main->FT(), name);
    QCOMPARE(m_main->windowTitle(), caption);
    QCOMPARE(editor != nullptr, !rows.isEmpty());
    if (editor) {
        // Unlike File, Open, the main window is enabled behind the editor, which stays in
        // front.
        QVERIFY(editor->isVisible());
        // The window system activates windows in its own time, so this comparison is retried for a
        // while instead of made once.
        QTRY_COMPARE(QApplication::activeWindow(), editor);
        QCOMPARE(editor->windowTitle(),
                 QString("Tarnwick - RealAudio Link ( with Playing List ) Editor - ") + name);
        QStringList shown;
        for (QLineEdit* row : editor->txtRA)
            shown << row->text();
        QCOMPARE(shown, rows);
    }
    QCOMPARE(m_app.seam->asked().size(), 1); // no message
}

void OpeningTest::cancelledDialogKeepsTheWizard() {
    const QString path = fixture("home.url", "[InternetShortcut]\r\nURL=http://example.org/\r\n");
    QVERIFY(showMain());
    givenADocument();
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    QTest::mouseClick(wizard->optExist, Qt::LeftButton);
    QTest::mouseClick(wizard->cmdOK, Qt::LeftButton); // nothing queued: the dialog is cancelled
    AppWindows::settle();
    QCOMPARE(FormInstance<frmOpening>::loaded(), wizard);
    QVERIFY(wizard->optExist->isChecked());
    QVERIFY(!busy(wizard));
    QVERIFY(!m_main->isEnabled());
    expectDocumentKept();
    QCOMPARE(m_app.fileQuestions(), qsizetype(1));
    QCOMPARE(m_app.messages(), qsizetype(0));

    // OK again asks again, the same dialog.
    m_app.seam->queueFile(path);
    // Return is sent to the window and not to a button, so it gets to OK as the default button.
    QTest::keyClick(wizard, Qt::Key_Return);
    AppWindows::settle();
    QCOMPARE(m_app.fileQuestions(), qsizetype(2));
    // Entry 0 is the cancelled dialog and entry 1 the second one, which must carry the same
    // filter.
    QCOMPARE(m_app.seam->asked().at(1).file.filter, WizardFilter);
    QVERIFY(!FormInstance<frmOpening>::loaded());
    QCOMPARE(m_main->URLtxt->text(), QString("http://example.org/"));
    QVERIFY(m_main->isEnabled());
}

void OpeningTest::cancelShowsAndEnablesMain() {
    // The main window loaded but not shown: Cancel shows it.
    m_main = FormInstance<MainForm>::load();
    QVERIFY(!m_main->isVisible());
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    QVERIFY(!m_main->isEnabled());
    QTest::mouseClick(wizard->cmdCancel, Qt::LeftButton);
    AppWindows::settle();
    QVERIFY(!FormInstance<frmOpening>::loaded());
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->isEnabled());
    QVERIFY(!FormInstance<frmNew>::loaded());
    QVERIFY(m_app.seam->asked().isEmpty());
}

void OpeningTest::closeBox() {
    QVERIFY(showMain());
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    // Closing the native window sends the same close event as the close box on the frame, so the
    // form's own close handling runs instead of a direct unload.
    wizard->windowHandle()->close();
    AppWindows::settle();
    QVERIFY(!FormInstance<frmOpening>::loaded());
    QVERIFY(m_main->isEnabled());
    QVERIFY(!FormInstance<frmNew>::loaded());
    QVERIFY(m_app.seam->asked().isEmpty());
    QCOMPARE(stored(ShowOpeningKey), QString("1"));
}

// Through Qt's real open dialog: each entry of the filter shows the files it names, the
// RealPlayer entry's " *.ram" (with its blank) included, and a file chosen there is read.
void OpeningTest::realDialogFilters() {
    m_app.seam.reset(); // the real dialogs answer
    const QString folder = m_app.files->path();
    QVERIFY(writeBytes(folder + "/home.url", "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    QVERIFY(writeBytes(folder + "/song.ram", "http://media.example/song.rm\r\n"));
    // init wrote tod.dat into this same folder. Left there, it would appear as a third file under
    // All Files and break the comparison of the lists.
    QVERIFY(QFile::remove(folder + "/tod.dat"));
    // No starting folder is set: the dialog starts in the working folder.
    QVERIFY(QDir::setCurrent(folder));
    QVERIFY(showMain());
    frmOpening* wizard = openWizard();
    QVERIFY(wizard);
    QTest::mouseClick(wizard->optExist, Qt::LeftButton);

    QStringList entries;
    QString startFolder;
    QList<QStringList> shownPerEntry;
    QList<QStringList> patternsPerEntry;
    // Set up before the click on OK, which does not return until the dialog closes. The lists
    // above are filled by reference while the dialog is open and compared after it, as a failed
    // check inside the callback would not end the test.
    testsupport::whenShown<QFileDialog>([&](QFileDialog* dialog) {
        startFolder = dialog->directory().absolutePath();
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* list = dialog->findChild<QListView*>("listView");
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Rejecting lets the click on OK return. The lists are then empty and the comparisons
        // below fail, where a dialog left open would hang the test.
        if (!types || !list || !model || !name) { // not Qt's own dialog
            dialog->reject();
            return;
        }
        for (int i = 0; i < types->count(); ++i)
            entries << types->itemText(i);
        // Through the entries as a person does, with the keyboard on the list of types.
        types->setFocus();
        for (int i = 0; i < types->count(); ++i) {
            if (i > 0)
                QTest::keyClick(types, Qt::Key_Down);
            patternsPerEntry << model->nameFilters();
            QStringList shown;
            // The folder is read in the background.
            [[maybe_unused]] const bool listed =
                QTest::qWaitFor([&] { return model->rowCount(list->rootIndex()) >= 1; }, 3000);
            // One row is enough to end the wait above, and it may still be a row of the previous
            // entry. The extra 100 ms lets the list settle under the new filter.
            QTest::qWait(100);
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = model->index(row, 0, list->rootIndex());
                // A file the filter leaves out is either gone from the list or greyed.
                if (!list->isRowHidden(row) && (index.flags() & Qt::ItemIsEnabled))
                    shown << index.data().toString();
            }
            shown.sort();
            shownPerEntry << shown;
        }
        // The loop leaves the last of the three entries chosen, so one step up is the second,
        // whose filter shows song.ram.
        QTest::keyClick(types, Qt::Key_Up); // back to the RealPlayer entry
        QTest::keyClicks(name, "song.ram");
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
    AppWindows::settle();

    QCOMPARE(startFolder, QDir(folder).absolutePath());
    QCOMPARE(entries, (QStringList{"Internet Link ( *.url, )", "RealPlayer Link ( *.ram )",
                                   "All Files ( *.* )"}));
    // The patterns as the dialog applies them: the blank before *.ram is dropped, and *.* becomes
    // *, which also matches names without a dot.
    QCOMPARE(patternsPerEntry, (QList<QStringList>{{"*.url"}, {"*.ram"}, {"*"}}));
    QCOMPARE(shownPerEntry,
             (QList<QStringList>{{"home.url"}, {"song.ram"}, {"home.url", "song.ram"}}));
    QVERIFY(!FormInstance<frmOpening>::loaded());
    QCOMPARE(m_main->URLtxt->text(), QString("( RealAudio ) http://media.example/song.rm"));
    QCOMPARE(m_main->FN(), folder + "/song.ram");
    QCOMPARE(m_main->FT(), QString("song.ram"));
    QVERIFY(m_main->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// The start: the splash and the tip of the day open the real wizard

void OpeningTest::splashOpensTheWizard_data() {
    // The rows are shared through the settings kit. Their "after" column says what follows the
    // splash; this test handles "tip", "wizard" and "main alone".
    addSplashPreferenceRows();
}

void OpeningTest::splashOpensTheWizard() {
    QFETCH(QString, showTips);
    QFETCH(QString, showOpening);
    QFETCH(QString, after);
    store(ShowTipsKey, showTips);
    store(ShowOpeningKey, showOpening);
    runSplash();
    QVERIFY(m_main->isVisible());

    frmTip* tip = FormInstance<frmTip>::loaded();
    frmOpening* wizard = FormInstance<frmOpening>::loaded();
    QCOMPARE(tip != nullptr, after == "tip");
    QCOMPARE(wizard != nullptr, after == "wizard");
    if (tip)
        QVERIFY(tip->isVisible());
    if (wizard) {
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        QVERIFY(wizard->optNew->isChecked());
    }
    // A tip or a wizard on screen keeps the main window disabled; it is enabled at this point only
    // if neither opened.
    QCOMPARE(m_main->isEnabled(), after == "main alone");
    // Each window that opened stored "1" under its own key; the others are as they were.
    QCOMPARE(stored(ShowTipsKey), after == "tip" ? QString("1") : showTips);
    QCOMPARE(stored(ShowOpeningKey), after == "wizard" ? QString("1") : showOpening);
}

void OpeningTest::tipOkOpensTheWizard_data() {
    QTest::addColumn<QString>("showOpening");
    QTest::addColumn<bool>("wizard");
    QTest::newRow("absent") << Absent << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("False") << "False" << false;
}

void OpeningTest::tipOkOpensTheWizard() {
    QFETCH(QString, showOpening);
    QFETCH(bool, wizard);
    store(ShowOpeningKey, showOpening);
    runSplash();
    frmTip* tip = FormInstance<frmTip>::loaded();
    // This test stores nothing under ShowTipsKey, so a missing value has to count as yes for the
    // tip to open here.
    QVERIFY(tip);
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    QTest::mouseClick(tip->cmdOK, Qt::LeftButton);
    AppWindows::settle();
    QVERIFY(!FormInstance<frmTip>::loaded());
    frmOpening* opened = FormInstance<frmOpening>::loaded();
    QCOMPARE(opened != nullptr, wizard);
    if (opened)
        QVERIFY(opened->isVisible());
    // The tip window unloads after the wizard loads: the main window is enabled either way.
    QVERIFY(m_main->isEnabled());
    // An opened wizard writes "1", so absent and "True" both end as "1". When it stays away, "0"
    // and "False" must be left as they were, not rewritten in another form.
    QCOMPARE(stored(ShowOpeningKey), wizard ? QString("1") : showOpening);
}

void OpeningTest::mainEnabledAcrossTheStart_data() {
    QTest::addColumn<QString>("showTips");
    QTest::addColumn<QString>("journey");
    QTest::addColumn<QStringList>("seen");

    // With a tip first, the main window is enabled while the wizard is still open, because the
    // tip's unloading comes after the wizard's loading. In the rows with "0" the wizard follows
    // the splash directly and the main window stays disabled until the wizard ends.
    QTest::newRow("tip, wizard, new link, FTP")
        << "1"
        << "new link"
        << QStringList{"splash: no main window", "after the splash: disabled",
                       "tip OK, wizard open: enabled", "wizard OK, new-link wizard open: enabled",
                       "FTP chosen: enabled"};
    QTest::newRow("wizard, play list, editor closed")
        << "0"
        << "play list"
        << QStringList{"splash: no main window", "after the splash: disabled",
                       "wizard OK, editor open: enabled", "editor closed: enabled"};
    QTest::newRow("wizard, failed reading, Cancel")
        << "0"
        << "failed"
        << QStringList{"splash: no main window", "after the splash: disabled",
                       "wizard OK, reading failed: disabled", "wizard Cancel: enabled"};
    QTest::newRow("tip, wizard, close box")
        << "1"
        << "close box"
        << QStringList{"splash: no main window", "after the splash: disabled",
                       "tip OK, wizard open: enabled", "wizard closed: enabled"};
}

// The whole start, each step noting the main window's enabled state.
void OpeningTest::mainEnabledAcrossTheStart() {
    QFETCH(QString, showTips);
    QFETCH(QString, journey);
    QFETCH(QStringList, seen);
    store(ShowTipsKey, showTips);
    QStringList noted;
    // Looks the main window up at every call instead of using m_main, because the first note is
    // taken while the splash is up and no main window exists yet.
    const auto note = [&](const QString& step) {
        MainForm* main = MainForm::loaded();
        noted << step + ": " +
                     (!main               ? QString("no main window")
                      : main->isEnabled() ? QString("enabled")
                                          : QString("disabled"));
    };

    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    note("splash");
    splash->Timer_Timer();
    AppWindows::settle();
    m_main = MainForm::loaded();
    QVERIFY(m_main);
    note("after the splash");

    if (showTips == "1") {
        frmTip* tip = FormInstance<frmTip>::loaded();
        QVERIFY(tip);
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QTest::keyClick(tip, Qt::Key_Return);
        AppWindows::settle();
        note("tip OK, wizard open");
    }
    // Loaded by now on either path, by the tip's OK or straight from the splash. Nothing is stored
    // under ShowOpeningKey here, and a missing value lets the wizard open.
    frmOpening* wizard = FormInstance<frmOpening>::loaded();
    QVERIFY(wizard);
    QVERIFY(QTest::qWaitForWindowExposed(wizard));

    if (journey == "new link") {
        QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
        AppWindows::settle();
        note("wizard OK, new-link wizard open");
        frmNew* newLink = FormInstance<frmNew>::loaded();
        QVERIFY(newLink);
        QTest::mouseClick(newLink->cmdFTP, Qt::LeftButton);
        AppWindows::settle();
        note("FTP chosen");
        QCOMPARE(m_main->URLtxt->text(), QString("ftp://"));
    } else if (journey == "play list") {
        const QString path = fixture("list.ram", "http://a/1.rm\r\nhttp://a/2.rm\r\n");
        QTest::mouseClick(wizard->optExist, Qt::LeftButton);
        m_app.seam->queueFile(path);
        QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
        AppWindows::settle();
        note("wizard OK, editor open");
        frmRAList* editor = FormInstance<frmRAList>::loaded();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        // Queued before the click, since closing the editor asks whether to save and takes the
        // answer while the click is being handled.
        m_app.seam->queueAnswer(forms::Answer::No); // do not save before closing
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
        AppWindows::settle();
        QVERIFY(!FormInstance<frmRAList>::loaded());
        note("editor closed");
    } else if (journey == "failed") {
        // One line only, so the file has no second line to take an address from and the reading
        // does not complete.
        const QString path = fixture("bad.url", "one line\r\n");
        QTest::mouseClick(wizard->optExist, Qt::LeftButton);
        m_app.seam->queueFile(path);
        QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
        AppWindows::settle();
        QVERIFY(FormInstance<frmOpening>::loaded());
        note("wizard OK, reading failed");
        QTest::mouseClick(wizard->cmdCancel, Qt::LeftButton);
        AppWindows::settle();
        note("wizard Cancel");
    } else {
        // Any journey not named above ends up here; among the rows that is "close box".
        wizard->windowHandle()->close();
        AppWindows::settle();
        note("wizard closed");
    }
    QVERIFY(!FormInstance<frmOpening>::loaded());
    // Comparing the whole list checks the order and the number of the steps too, so a step left
    // out or noted twice fails as well as a wrong state.
    QCOMPARE(noted, seen);
}

QTEST_MAIN(OpeningTest)
#include "tst_opening.moc"

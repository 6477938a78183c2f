// The main window's Help menu: the About box, with its system information button, and the
// help index, driven through the real windows with the component library loaded from the build.
#include "AboutForm.h"
#include "MainForm.h"
#include "ScriptedModalSeam.h"
#include "TestSupport.h"
#include "forms/FormInstance.h"
#include "forms/Twips.h"
#include "frmStart.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using forms::ScriptedModalSeam;
using namespace testsupport;

namespace {

const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");
const QString ToolKey = QStringLiteral("SOFTWARE\\\\Microsoft\\\\Shared Tools\\\\MSINFO");

// Each number is converted on its own, so width and height are rounded apart from left and top. At
// 96 dots per inch there are 15 twips to a pixel, so twipsRect(120, 120, 615, 615) gives a
// rectangle at 8, 8 of 41 by 41 pixels.
QRect twipsRect(int left, int top, int width, int height) {
    return {forms::twipsToPixelsX(left), forms::twipsToPixelsY(top), forms::twipsToPixelsX(width),
            forms::twipsToPixelsY(height)};
}

// Null when no About box is loaded. Tests also compare it with a pointer they hold, to see that a
// click left the same box in place.
AboutForm* about() {
    return forms::FormInstance<AboutForm>::loaded();
}

// Hidden windows are passed over, so an index that was closed but still awaits deletion does not
// count as open.
QWidget* openHelpIndex() {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmHelp") && w->isVisible() &&
            w->testAttribute(Qt::WA_DeleteOnClose))
            found = found ? nullptr : w; // more than one is no answer
    return found;
}

} // namespace

// Each test gets a new main window and a new seam from init(), while the two temporary folders
// last for the whole run. Whatever a test leaves in those folders or in the component manifest
// therefore has to be undone by init() before the next one.
class AboutFormTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_config;
    QTemporaryDir m_registry;
    // Replaced for each test, so asked() starts empty and tests can compare its size with exact
    // counts.
    std::unique_ptr<ScriptedModalSeam> m_seam;

    MainForm* main() const { return MainForm::loaded(); }
    void clickHelpItem(QAction* item);
    // The About box opened through the Help menu, or nullptr.
    [[nodiscard]] AboutForm* openAbout();
    // A script standing in for the system information tool, registered where the tool's path
    // is looked up first; each start adds a line to the returned marker file.
    QString registerTool(const QTemporaryDir& folder);
    // Counts the word the script echoes, one per start. The tool runs as a process of its own, so
    // callers poll this with QTRY_COMPARE instead of reading it once.
    static int starts(const QString& marker) { return readBytes(marker).count("started"); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromTheHelpMenu();
    void asLaidOut();
    void noticeAgreesWithTheSplash();
    void closingEnablesTheMainWindow_data();
    void closingEnablesTheMainWindow();
    void eachOpeningLoadsAfresh();
    void systemInfoTwiceStartsTheToolTwice();
    void systemInfoUnavailableTwice();
    void enterOnSystemInfoPressesIt();
    void componentThatCannotBeCreated();
    void indexOpensTheHelpBrowser();
    void indexWithoutTheComponent();
};

void AboutFormTest::initTestCase() {
    QVERIFY(m_config.isValid());
    QVERIFY(m_registry.isValid());
    // setPath() affects only QSettings objects created after it, so it has to come before init()
    // shows the first main window. It keeps the run away from the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    useRegistryFolder(m_registry.path());
}

void AboutFormTest::init() {
    // Drops the tool registered by an earlier test; systemInfoUnavailableTwice() depends on
    // starting without it. The result is ignored because the file is often not there.
    QFile::remove(m_registry.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.reg")));
    // An earlier test may have pointed the class at a library that does not exist, so the old
    // entries go before the built library is entered.
    com::clearManifest();
    useBuiltLibrary();
    m_seam = std::make_unique<ScriptedModalSeam>();
    forms::FormInstance<MainForm>::show();
    QVERIFY(QTest::qWaitForWindowActive(main()));
}

void AboutFormTest::cleanup() {
    // The name is matched by its beginning, which takes in more windows than the exact match in
    // openHelpIndex(). The list is a copy, so closing windows does not disturb the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->objectName().startsWith(QLatin1String("frmHelp")))
            w->close();
    // The box goes before the main window, and the seam goes last, so it is still there for
    // anything the windows ask while they are taken down.
    forms::FormInstance<AboutForm>::unload();
    delete main();
    QTRY_VERIFY(!about());
    m_seam.reset();
}

// Returns once the menu has closed, by which time the item's action has run; callers look at its
// effect without waiting. A failed check in here leaves only this function, not the calling test,
// so callers must check the outcome themselves.
void AboutFormTest::clickHelpItem(QAction* item) {
    QMenuBar* bar = main()->menuBar();
    QMenu* menu = main()->mnmhelp;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    // The menu must be on screen before the second click, since that click is aimed at the item's
    // place in the laid-out menu.
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

AboutForm* AboutFormTest::openAbout() {
    clickHelpItem(main()->mnmAbout);
    AboutForm* box = about();
    // Null also covers a box that opened but never became the active window, so every caller
    // checks the pointer before using it.
    return box && QTest::qWaitForWindowActive(box) ? box : nullptr;
}

QString AboutFormTest::registerTool(const QTemporaryDir& folder) {
    const QString marker = folder.filePath(QStringLiteral("marker"));
    // The space in the file name makes the tool's path a test in itself: a start that split the
    // path there would not find the script, and the marker would get no line.
    const QString tool = folder.filePath(QStringLiteral("msinfo 32"));
    // The append matters: with a plain redirect two starts would leave one line and starts() would
    // return 1. The quotes keep the marker's path one word for the shell.
    writeBytes(tool, "#!/bin/sh\necho started >> '" + QFile::encodeName(marker) + "'\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeHive(m_registry.path(), "HKEY_LOCAL_MACHINE",
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
              "\"PATH\"=\"" +
                  QFile::encodeName(tool) + "\"\r\n");
    return marker;
}

void AboutFormTest::opensFromTheHelpMenu() {
    QCOMPARE(main()->mnmAbout->text(), QStringLiteral("&About Tarnwick"));
    QVERIFY(!about());
    AboutForm* box = openAbout();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal()); // modeless: the disabled main window makes it act modal
    QVERIFY(!main()->isEnabled());

    // The main window takes no input while the box is open.
    main()->URLtxt->setFocus();
    QTest::keyClicks(main()->URLtxt, "typed");
    // The unchanged starting text. closingEnablesTheMainWindow() types into the same field after
    // the box has gone and finds the key added.
    QCOMPARE(main()->URLtxt->text(), QStringLiteral("http://"));
    QMenuBar* bar = main()->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(main()->mnmhelp->menuAction()).center());
    // The absence of a menu cannot be polled for, so the event loop gets 50 ms in which one could
    // appear before the check.
    QTest::qWait(50);
    QVERIFY(!main()->mnmhelp->isVisible());
}

void AboutFormTest::asLaidOut() {
    AboutForm* box = openAbout();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About Tarnwick ..."));
    QCOMPARE(box->Label1->text(), QStringLiteral("Tarnwick"));
    QCOMPARE(box->Label2->text(), QStringLiteral("Version " TWK_EXPECTED_VERSION));
    QCOMPARE(box->Label3->text().split(u'\n').size(), 3);
    QVERIFY(!box->Label4->text().trimmed().isEmpty());

    // At its point of the screen, not centred; a fixed client area; off the task bar.
    QCOMPARE(box->frameGeometry().topLeft(),
             QPoint(forms::twipsToPixelsX(4785), forms::twipsToPixelsY(2835)));
    // size() leaves out the window frame, whereas the position above is that of the frame's
    // corner. Equal minimum and maximum sizes then stop the user from resizing the box.
    QCOMPARE(box->size(), twipsRect(0, 0, 5115, 2970).size());
    QCOMPARE(box->minimumSize(), box->maximumSize());
    const Qt::WindowFlags flags = box->windowFlags();
    QCOMPARE(box->windowType(), Qt::Tool);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!box->parentWidget());
    QVERIFY(!box->windowIcon().isNull());
    QVERIFY(!box->Picture1->pixmap().isNull());

    // Places are relative to the box's client area. Frame1 is 5415 twips wide in a box of 5115, so
    // the line runs past the right edge and is cut off there. The two buttons share a left edge
    // but not a size.
    const struct {
        QWidget* control;
        const char* name;
        QRect twips;
    } table[] = {
        {box->Picture1, "Picture1", twipsRect(120, 120, 615, 615)},
        {box->Label1, "Label1", twipsRect(840, 120, 3735, 255)},
        {box->Label2, "Label2", twipsRect(840, 360, 3855, 255)},
        {box->Label3, "Label3", twipsRect(840, 720, 3855, 735)},
        {box->Label4, "Label4", twipsRect(120, 1560, 3135, 255)},
        {box->Frame1, "Frame1", twipsRect(0, 1800, 5415, 30)},
        {box->cmdOK, "cmdOK", twipsRect(3720, 2040, 1260, 345)},
        {box->cmdSysInfo, "cmdSysInfo", twipsRect(3720, 2520, 1245, 375)},
    };
    for (const auto& row : table) {
        QCOMPARE(row.control->objectName(), QLatin1String(row.name));
        QCOMPARE(row.control->geometry(), row.twips);
    }
    for (QLabel* label : {box->Label1, box->Label2, box->Label3, box->Label4}) {
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSizeF(), 8.25);
        // QFontInfo reports the font really used after substitution, where font() would only
        // repeat the one asked for. Either family is accepted, depending on what the machine has.
        QVERIFY(
            QStringList({"Arial", "Liberation Sans"}).contains(QFontInfo(label->font()).family()));
        // What it says shows whole.
        const QRect needed = label->fontMetrics().boundingRect(QRect(QPoint(), label->size()),
                                                               label->alignment(), label->text());
        // boundingRect() grows beyond the rectangle it is given when the text does not fit, so a
        // label that is too narrow or too low for its text fails here.
        QVERIFY2(QRect(QPoint(), label->size()).contains(needed), qPrintable(label->text()));
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QCOMPARE(box->cmdOK->text(), QStringLiteral("OK"));
    // The default button is what Enter presses when no other button has the focus; the Enter and
    // Return rows of closingEnablesTheMainWindow() rest on this.
    QVERIFY(box->cmdOK->isDefault());
    QCOMPARE(box->cmdSysInfo->text(), QStringLiteral("&System Info..."));
}

// One owner, one notice: the splash's two lines say what the About box says on one.
void AboutFormTest::noticeAgreesWithTheSplash() {
    AboutForm* box = openAbout();
    QVERIFY(box);
    frmStart splash;
    // The splash is built only to read its labels and is never shown, so its timer must not act on
    // it.
    splash.Timer->stop();
    QCOMPARE(box->Label4->text(), QString("\u00A9 2026 The Tarnwick developers"));
    QCOMPARE(splash.lblCopyright->text() + " " + splash.lblCompany->text(),
             "Copyright " + box->Label4->text());
}

void AboutFormTest::closingEnablesTheMainWindow_data() {
    QTest::addColumn<QString>("how");
    // Each string is both the row's name and its value. A new one needs a branch of its own in the
    // test, because the last branch takes any name not matched before it and closes the window.
    for (const char* how : {"OK", "Enter", "Return", "Esc", "Esc on System Info", "close box"})
        QTest::newRow(how) << how;
}

void AboutFormTest::closingEnablesTheMainWindow() {
    QFETCH(QString, how);
    // A QPointer turns null when the box is deleted, which lets the test see that closing destroys
    // the box and does not merely hide it.
    QPointer<AboutForm> box = openAbout();
    QVERIFY(box);
    QVERIFY(!main()->isEnabled());

    if (how == "OK")
        QTest::mouseClick(box->cmdOK, Qt::LeftButton);
    else if (how == "Enter")
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    else if (how == "Return")
        QTest::keyClick(box, Qt::Key_Return);
    else if (how == "Esc")
        QTest::keyClick(box, Qt::Key_Escape);
    else if (how == "Esc on System Info") {
        // With the focus on another button, Escape must still close the box and must not press
        // that button; the empty asked() list below would show a message from it.
        box->cmdSysInfo->setFocus();
        QTest::keyClick(box->cmdSysInfo, Qt::Key_Escape);
    } else
        QVERIFY(box->close());

    // Deletion may wait for the event loop, so this polls; the state of the main window is read
    // only afterwards.
    QTRY_VERIFY(box.isNull());
    QVERIFY(main()->isEnabled());
    QVERIFY(m_seam->asked().isEmpty()); // nothing else happened
    main()->URLtxt->setFocus();
    QTest::keyClicks(main()->URLtxt, "x");
    QCOMPARE(main()->URLtxt->text(), QStringLiteral("http://x"));
}

void AboutFormTest::eachOpeningLoadsAfresh() {
    QPointer<AboutForm> first = openAbout();
    QVERIFY(first);
    QTest::keyClick(first, Qt::Key_Escape);
    // Waiting for the deletion proves the second box is a new one. Comparing addresses would not,
    // since a new object may be given the old one's address.
    QTRY_VERIFY(first.isNull());
    QVERIFY(main()->isEnabled());
    AboutForm* box = openAbout();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About Tarnwick ..."));
    QVERIFY(!main()->isEnabled());
}

void AboutFormTest::systemInfoTwiceStartsTheToolTwice() {
    // The folder is removed when the test returns, so it has to outlive both starts.
    QTemporaryDir tools;
    const QString marker = registerTool(tools);
    AboutForm* box = openAbout();
    QVERIFY(box);
    QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
    // The first start is waited for before the second click, so each click is matched with its own
    // line in the marker.
    QTRY_COMPARE(starts(marker), 1);
    QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
    QTRY_COMPARE(starts(marker), 2);
    QVERIFY(m_seam->asked().isEmpty());
    // The box stays, and so does the main window's state.
    QVERIFY(about() == box && box->isVisible());
    QVERIFY(!main()->isEnabled());
}

void AboutFormTest::systemInfoUnavailableTwice() {
    // Neither registry place exists.
    AboutForm* box = openAbout();
    QVERIFY(box);
    QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
    QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
    // No polling here: the seam has recorded each message by the time its click returns.
    QCOMPARE(m_seam->asked().size(), 2);
    for (const ScriptedModalSeam::Asked& asked : m_seam->asked()) {
        QCOMPARE(asked.kind, ScriptedModalSeam::Asked::Message);
        QCOMPARE(asked.message.text, Unavailable);
        // This title differs from the plain "Tarnwick" shown when the component cannot be created,
        // which tells the two failures apart.
        QCOMPARE(asked.message.title, QStringLiteral("Tarnwick DLL"));
        QCOMPARE(asked.message.buttons, forms::Buttons::OK);
    }
    QVERIFY(about() == box && box->isVisible());
    QVERIFY(!main()->isEnabled());
}

void AboutFormTest::enterOnSystemInfoPressesIt() {
    QTemporaryDir tools;
    const QString marker = registerTool(tools);
    AboutForm* box = openAbout();
    QVERIFY(box);
    box->cmdSysInfo->setFocus();
    // The focused button has to win over the default one. Had Return pressed OK, the box would
    // have closed and the last check would fail.
    QTest::keyClick(box->cmdSysInfo, Qt::Key_Return);
    QTRY_COMPARE(starts(marker), 1);
    QVERIFY(about() == box && box->isVisible());
}

void AboutFormTest::componentThatCannotBeCreated() {
    QTemporaryDir nowhere;
    com::clearManifest();
    // The class is registered, but its library lies in an empty folder, so creating the object
    // fails. The box opens all the same, and the failure shows only when the button is clicked.
    com::addManifestEntry(CLSID_TWK_Class, nowhere.filePath(QStringLiteral("libTWK_DLL.so")));
    AboutForm* box = openAbout();
    QVERIFY(box);
    QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
    QCOMPARE(m_seam->asked().size(), 1);
    const forms::MessageRequest message = m_seam->asked().first().message;
    QCOMPARE(message.title, QStringLiteral("Tarnwick"));
    QVERIFY2(message.text.contains(com::describe(REGDB_E_CLASSNOTREG)), qPrintable(message.text));
    QVERIFY(about() == box && box->isVisible());

    // Once the library is found again, the next click makes the object and uses it.
    QTemporaryDir tools;
    const QString marker = registerTool(tools);
    com::clearManifest();
    useBuiltLibrary();
    QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
    QTRY_COMPARE(starts(marker), 1);
    // Still the one message from the first click: the earlier failure is not remembered, and the
    // second click succeeds without asking anything.
    QCOMPARE(m_seam->asked().size(), 1);
}

void AboutFormTest::indexOpensTheHelpBrowser() {
    QCOMPARE(main()->mnuIndex->text(), QStringLiteral("&Index"));
    QVERIFY(!openHelpIndex());
    clickHelpItem(main()->mnuIndex);
    QWidget* index = openHelpIndex();
    QVERIFY(index);
    QCOMPARE(index->windowTitle(), QStringLiteral("Tarnwick Help"));
    QVERIFY(!index->parentWidget());
    auto* list = index->findChild<QListWidget*>(QStringLiteral("lstIndex"));
    QVERIFY(list);
    QCOMPARE(list->count(), 4);
    // The help windows leave the main window alone.
    QVERIFY(main()->isEnabled());

    // Again while it is open: the same window.
    clickHelpItem(main()->mnuIndex);
    // The first window is still open, so equal pointers do mean the same window. A second index
    // beside it would make openHelpIndex() return null.
    QCOMPARE(openHelpIndex(), index);
    QVERIFY(m_seam->asked().isEmpty());
}

void AboutFormTest::indexWithoutTheComponent() {
    QTemporaryDir nowhere;
    com::clearManifest();
    com::addManifestEntry(CLSID_TWK_Class, nowhere.filePath(QStringLiteral("libTWK_DLL.so")));
    clickHelpItem(main()->mnuIndex);
    // Unlike the About box, the index does not open without the component; the menu click itself
    // brings up the message, and the main window stays enabled.
    QVERIFY(!openHelpIndex());
    QCOMPARE(m_seam->asked().size(), 1);
    const forms::MessageRequest message = m_seam->asked().first().message;
    QCOMPARE(message.title, QStringLiteral("Tarnwick"));
    QVERIFY2(message.text.contains(com::describe(REGDB_E_CLASSNOTREG)), qPrintable(message.text));
    QVERIFY(main()->isEnabled());
}

// Creates the QApplication before the test object, then runs the private slots in the order they
// are declared, with init() and cleanup() around each test and each data row.
QTEST_MAIN(AboutFormTest)
#include "tst_aboutform.moc"

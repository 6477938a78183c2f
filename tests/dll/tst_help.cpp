// The help browser of TWK_DLL, opened through Show_Help of a component object loaded from the
// built library and driven through its real windows: the index, the How-to list and the three
// topic pages. The windows are the library's own; they are found by their object names.

#include "TestSupport.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <cstdio>
#include <dlfcn.h>
#include <thread>

using namespace testsupport;

namespace {

// The five windows share this caption, so it cannot tell them apart. The helpers below therefore
// look windows up by object name.
const QString HelpCaption = QStringLiteral("Tarnwick Help");
// The four leading spaces belong to the item texts and are compared with them. A position in this
// list is also the row number that the tests click.
const QStringList IndexItems = {"How to...", "    Change the Kind of the Link",
                                "    Create the Link", "    Open a New Link and Save a Link"};
// The How-to list is the index without its first entry, so a topic's row there is one less than in
// the index: "Create the Link" is row 2 in the index and row 1 here.
const QStringList HowToItems = IndexItems.mid(1);
// The order matters as well as the names: index row r opens the window at position r + 1, so row 0
// leads to frmHelpHowTo and row 3 to frmHelpNew. backFromTheKeyboard computes its page name that
// way.
const QStringList WindowNames = {"frmHelp", "frmHelpHowTo", "frmHelpKind", "frmHelpCreate",
                                 "frmHelpNew"};

// The open (not closing) top-level windows of a name.
QList<QWidget*> openWindows(const QString& name) {
    // A closed window is hidden at once but destroyed later from the event loop, so it can still
    // be among the top-level widgets. Requiring it to be visible and to delete itself on close
    // keeps such leftovers out of the counts.
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible() && w->testAttribute(Qt::WA_DeleteOnClose))
            found << w;
    return found;
}

// Null means either no open window or more than one, so a test that verifies the result also
// proves there is no duplicate. Tests that need the exact number use openWindows.
QWidget* openWindow(const QString& name) {
    const QList<QWidget*> found = openWindows(name);
    return found.size() == 1 ? found.first() : nullptr;
}

// Counts across the five names, duplicates included. Comparing this total before and after an
// action catches an extra window that a lookup of one name would miss.
int openHelpWindows() {
    int count = 0;
    for (const QString& name : WindowNames)
        count += static_cast<int>(openWindows(name).size());
    return count;
}

// A null window gives a null list, which itemsOf accepts. The index and the How-to window both
// name their list lstIndex, so one helper serves the two.
QListWidget* listOf(QWidget* window) {
    return window ? window->findChild<QListWidget*>(QStringLiteral("lstIndex")) : nullptr;
}

// A null list yields no items, so a missing list shows up as a failed comparison of texts and not
// as a crash.
QStringList itemsOf(QListWidget* list) {
    QStringList items;
    for (int i = 0; list && i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// An item view takes its mouse events on the viewport, and visualItemRect is in viewport
// coordinates, so the click must go there and not to the list itself. The list must not be null
// and the row must exist.
void clickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

// The page must not be null. The result is null if the page has no lblBack or if that label is not
// a ColourLabel, which colour() in the two checks below needs.
forms::ColourLabel* backLabel(QWidget* page) {
    return dynamic_cast<forms::ColourLabel*>(page->findChild<QLabel*>(QStringLiteral("lblBack")));
}

// Checks the colour setting the label reports and the palette colour it is drawn with, so a change
// that reached just one of them fails.
bool isBlue(forms::ColourLabel* label) {
    return label->colour() == forms::ColourSetting::blue() &&
           label->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
}

// The expected colour is read from the application palette at the time of the check, so the test
// does not depend on the desktop's colour scheme.
bool isButtonText(forms::ColourLabel* label) {
    return label->colour() == forms::ColourSetting::buttonText() &&
           label->palette().color(QPalette::WindowText) ==
               QGuiApplication::palette().color(QPalette::ButtonText);
}

// Position and size are converted one by one, and width and height are not derived from converted
// edges, so rounding applies to each number alone. A twip is 1/1440 inch: at 96 dpi, 15 twips make
// a pixel, and 120, 360, 4455, 1620 becomes 8, 24, 297, 108.
QRect twipsRect(int left, int top, int width, int height) {
    return {forms::twipsToPixelsX(left), forms::twipsToPixelsY(top), forms::twipsToPixelsX(width),
            forms::twipsToPixelsY(height)};
}

QSize twipsSize(int width, int height) {
    return {forms::twipsToPixelsX(width), forms::twipsToPixelsY(height)};
}

// Asks the library already loaded in this process whether it may be unloaded: S_OK for yes,
// S_FALSE while something still holds it. E_FAIL means that the library is not loaded or lacks the
// entry point.
HRESULT canUnloadNow() {
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so the question
    // cannot load it by accident. A successful call still adds a reference, which the dlclose
    // below gives back.
    void* handle = ::dlopen(QFile::encodeName(builtLibrary()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return E_FAIL;
    auto entry = reinterpret_cast<PFN_DllCanUnloadNow>(::dlsym(handle, "DllCanUnloadNow"));
    const HRESULT hr = entry ? entry() : E_FAIL;
    ::dlclose(handle);
    return hr;
}

// Run in a child process: Show_Help where the caller has made no application object.
int showHelpWithoutApplication() {
    useBuiltLibrary();
    com::Ptr<_TWK_Class> twk = createComponent();
    if (!twk)
        return 3;
    const HRESULT hr = twk->Show_Help();
    std::printf("%08X\n", static_cast<unsigned>(hr));
    return 0;
}

} // namespace

class HelpTest : public QObject {
    Q_OBJECT

private:
    // One component object serves the whole run: initTestCase creates it, and
    // libraryStaysWhileAHelpWindowIsOpen drops it for a while and makes a new one.
    com::Ptr<_TWK_Class> m_twk;

    // Show_Help through the component object; the index it shows.
    QWidget* showHelp() {
        // A failed call is logged with its description, because the null that follows from it
        // would not say why the index is missing.
        const HRESULT hr = m_twk->Show_Help();
        if (FAILED(hr))
            qWarning("Show_Help failed: %s", qPrintable(com::describe(hr)));
        return openWindow(QStringLiteral("frmHelp"));
    }

    // Closes the help windows by name and then runs the event loop until none counts as open, so
    // the next step starts from zero windows.
    static void closeAll() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (WindowNames.contains(w->objectName()))
                w->close();
        QTRY_COMPARE(openHelpWindows(), 0);
    }

private slots:
    void initTestCase() {
        useBuiltLibrary();
        m_twk = createComponent();
        QVERIFY(m_twk);
    }

    // Runs after each test function and each data row, also after a failure, so windows left by
    // one case cannot change the counts of the next.
    void cleanup() { closeAll(); }

    void showHelpOpensTheIndexAndReturns() {
        QWidget* index = showHelp();
        QVERIFY(index);
        // Show_Help has already returned here while the window is still up. It does not wait for
        // the user, which the check for a non-modal window below confirms.
        QVERIFY(QTest::qWaitForWindowExposed(index));
        QCOMPARE(index->windowTitle(), HelpCaption);
        QVERIFY(!index->parentWidget());
        QVERIFY(!index->windowIcon().isNull());
        QVERIFY(!index->isWindowModified() && !index->isModal());
        QCOMPARE(itemsOf(listOf(index)), IndexItems);
        QCOMPARE(openHelpWindows(), 1); // nothing else opens with it

        // Open: a further call brings the same window to the front.
        QPointer<QWidget> first = index;
        // This call goes to the component directly, as showHelp would hide a failure code behind
        // the window that is already open.
        QCOMPARE(m_twk->Show_Help(), S_OK);
        QCOMPARE(openWindows("frmHelp").size(), 1);
        QCOMPARE(openWindow("frmHelp"), first.data());

        // Closed: a call makes it afresh, filled again.
        first->close();
        // Waits for the destruction and not just for the hiding. With the old object gone, the
        // index found next must be a new one.
        QTRY_VERIFY(first.isNull());
        QWidget* again = showHelp();
        QVERIFY(again);
        QCOMPARE(itemsOf(listOf(again)), IndexItems);
    }

    // One row per window with the size and place of its controls in twips. The rows also record
    // which window differs: frmHelpHowTo alone is sizable, frmHelpKind alone stays out of the
    // taskbar, and frmHelpNew alone is centred.
    void windowsAsLaidOut_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row"); // in the index that opens it
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("sizable");
        QTest::addColumn<bool>("inTaskbar");
        QTest::addColumn<bool>("centred");
        // name|caption|left|top|width|height; a bullet has no caption
        QTest::addColumn<QStringList>("controls");

        // Row -1 stands for the index itself, which Show_Help opens without a click. The adjacent
        // string literals join into one entry, so a comma marks the end of each control.
        QTest::newRow("frmHelp") << "frmHelp" << -1 << twipsSize(4695, 2160) << false << true
                                 << false
                                 << QStringList{"Label1|Welcome to the help of the Tarnwick....|"
                                                "120|0|4575|255",
                                                "lstIndex||120|360|4455|1620"};
        QTest::newRow("frmHelpHowTo")
            << "frmHelpHowTo" << 0 << twipsSize(4710, 1710) << true << true << false
            << QStringList{"lstIndex||120|120|4455|1425"};
        QTest::newRow("frmHelpKind")
            << "frmHelpKind" << 1 << twipsSize(4680, 3195) << false << false << false
            << QStringList{
                   "Label1|Q : How to Change the Web Link Kind ?|120|120|3975|255",
                   "Label2|Ans : You can change the mode by :|120|480|3015|255",
                   "Command1||600|840|255|255",
                   "Label3|Right Click the \"URL : \" Label on the left hand-side of the "
                   "Tarnwick's Window|1080|840|3255|615",
                   "Command2||600|1680|255|255",
                   "Label4|Right Click the space in the Tarnwick's Window|1080|1680|3375|495",
                   "Command3||600|2400|255|255",
                   "Label5|Click the \"Link\" Menu on the Menu Bar|1080|2400|3375|255",
                   "lblBack|Back to the Content|2880|2880|1815|255"};
        QTest::newRow("frmHelpCreate")
            << "frmHelpCreate" << 2 << twipsSize(4695, 2895) << false << true << false
            << QStringList{"Label1|Q : How to Create the Link ?|120|120|4455|255",
                           "Label4|Ans : You can Create the Link by :|120|480|3255|255",
                           "Command1||480|840|255|255",
                           "Label2|Click \"Link\" on the Menu Bar, then Select \"Create\" on the "
                           "Menu....|960|840|3495|495",
                           "Command2||480|1440|255|255",
                           "Label3|Press CTRL-C to Create the Link...|960|1440|3135|255",
                           "Command3||480|1920|255|255",
                           "Label5|Click \"File\" on the Menu Bar, then Select \"Save\" or \"Save "
                           "As\" in the Menu...|960|1920|3495|495",
                           "lblBack|Back to Content|3240|2520|1335|255"};
        QTest::newRow("frmHelpNew")
            << "frmHelpNew" << 3 << twipsSize(5115, 3975) << false << true << true
            << QStringList{"Label1|Q : How to Open a New Link and Save a Link ?|120|120|3855|375",
                           "Label2|Ans : 1. You can open a New Link by :|120|480|3375|375",
                           "Command1||480|840|255|255",
                           "Label3|Press CTRL-N to Open a New Link|960|840|3255|255",
                           "Command2||480|1320|255|255",
                           "Label4|Click \"File\" on the Menu Bar, then Select \"New\" on the "
                           "Menu|960|1320|3975|495",
                           "Label5|2. You can Save a Link by :|600|2040|3735|255",
                           "Command3||600|2520|255|255",
                           "Label6|Press CTRL-S to Save the Link|1080|2520|3855|255",
                           "Command4||600|3000|255|255",
                           "Label7|Click \"File\" On the Menu Bar, the Select \"Save\" and \"Save "
                           "As\"|1080|3000|3855|375",
                           "lblBack|Back to Content|3600|3600|1335|255"};
    }

    // Opens the window of the current row by way of the index, then compares its frame, its client
    // area and its listed controls with the table.
    void windowsAsLaidOut() {
        QFETCH(QString, name);
        QFETCH(int, row);
        QFETCH(QSize, client);
        QFETCH(bool, sizable);
        QFETCH(bool, inTaskbar);
        QFETCH(bool, centred);
        QFETCH(QStringList, controls);

        QWidget* index = showHelp();
        QVERIFY(index);
        if (row >= 0)
            clickRow(listOf(index), row);
        QWidget* window = openWindow(name);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QCOMPARE(window->windowTitle(), HelpCaption);
        QVERIFY(!window->parentWidget());
        QVERIFY(!window->windowIcon().isNull());
        // Qt sets this attribute by default for ordinary windows but not for tool windows, so
        // frmHelpKind has it only if it was set explicitly.
        QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
        const Qt::WindowFlags flags = window->windowFlags();
        QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), sizable);
        QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), sizable);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // A tool window gets no taskbar entry of its own, so the window type stands for the
        // inTaskbar column.
        QCOMPARE(window->windowType() == Qt::Tool, !inTaskbar);
        // A window of fixed size has equal minimum and maximum sizes. For the sizable one the two
        // must differ.
        QCOMPARE(window->minimumSize() == window->maximumSize(), !sizable);

        // The client area: below the menu bar for the index.
        QWidget* area = window->findChild<QWidget*>(QStringLiteral("client"));
        if (!area)
            area = window;
        QCOMPARE(area->size(), client);
        // The centre of a rectangle is rounded to whole pixels, for the window and for the screen,
        // so a difference of one pixel is accepted. For the other windows the position is not
        // checked.
        if (centred) {
            const QRect screen = window->screen()->availableGeometry();
            QVERIFY(qAbs(window->frameGeometry().center().x() - screen.center().x()) <= 1);
            QVERIFY(qAbs(window->frameGeometry().center().y() - screen.center().y()) <= 1);
        }

        for (const QString& line : controls) {
            // Splitting keeps empty fields, so "Command1||600|840|255|255" still gives six: name,
            // empty caption, then the four numbers at positions 2 to 5. A caption must therefore
            // not contain the separator itself.
            const QStringList f = line.split(u'|');
            QWidget* control = window->findChild<QWidget*>(f[0]);
            QVERIFY2(control, qPrintable(f[0]));
            // mapTo gives the place within the client area even if the control sits inside another
            // widget, where its own pos() would count from that parent.
            QCOMPARE(QRect(control->mapTo(area, QPoint()), control->size()),
                     twipsRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt()));
            if (auto* label = qobject_cast<QLabel*>(control)) {
                QCOMPARE(label->text(), f[1]);
                // With plain text set, a caption is shown as written, and Qt does not try to
                // detect markup in it.
                QCOMPARE(label->textFormat(), Qt::PlainText);
                QVERIFY(label->font().bold());
                QVERIFY(!label->font().underline());
                QCOMPARE(label->font().pointSizeF(), 8.25);
                // QFontInfo reports the font really in use, not the one asked for. Where Arial is
                // not installed, Liberation Sans, which has the same character widths, may take
                // its place, so captions wrap alike.
                QVERIFY(QStringList({"Arial", "Liberation Sans"})
                            .contains(QFontInfo(label->font()).family()));
                // Every caption shows within its label: all its lines, and every word on a
                // line. (The table's heights may clip the last line's descenders by a pixel.)
                const QRect needed = label->fontMetrics().boundingRect(
                    label->contentsRect(), Qt::TextWordWrap | int(label->alignment()),
                    label->text());
                // The descent is taken off the needed height to allow for clipped descenders. With
                // a contents rectangle 17 pixels high and a descent of 3, a needed height of 20
                // passes and 21 fails.
                QVERIFY2(needed.width() <= label->contentsRect().width() &&
                             needed.height() - label->fontMetrics().descent() <=
                                 label->contentsRect().height(),
                         qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                        .arg(f[0])
                                        .arg(needed.width())
                                        .arg(needed.height())
                                        .arg(label->width())
                                        .arg(label->height())));
                if (f[0] == QLatin1String("lblBack"))
                    QVERIFY(isButtonText(backLabel(window)));
            } else if (auto* button = qobject_cast<QPushButton*>(control)) {
                // A bullet is a push button without text that can still be reached with the Tab
                // key, which is why the keyboard tests also press keys while one has the focus.
                QVERIFY(button->text().isEmpty());
                QVERIFY(button->focusPolicy() & Qt::TabFocus);
            }
        }
    }

    // Checks the number of entries as well as their names, so an added menu or item fails here.
    void indexMenu() {
        QWidget* index = showHelp();
        QVERIFY(index);
        auto* bar = index->findChild<QMenuBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->actions().size(), 1);
        QMenu* file = bar->actions().first()->menu();
        QCOMPARE(file->objectName(), QStringLiteral("mnuFile"));
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QCOMPARE(file->actions().size(), 1);
        QCOMPARE(file->actions().first()->objectName(), QStringLiteral("mnuExit"));
        // The text is compared exactly, including the ampersand that makes E its mnemonic. The
        // test of closing the index looks for this action by position, not by text.
        QCOMPARE(file->actions().first()->text(), QStringLiteral("&Ext"));
    }

    // The three topics appear twice, once from each list. The How-to rows are one lower because
    // that list lacks the "How to..." entry.
    void listsOpenTheirWindows_data() {
        QTest::addColumn<bool>("fromHowTo");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("opens");
        QTest::newRow("index 0") << false << 0 << "frmHelpHowTo";
        QTest::newRow("index 1") << false << 1 << "frmHelpKind";
        QTest::newRow("index 2") << false << 2 << "frmHelpCreate";
        QTest::newRow("index 3") << false << 3 << "frmHelpNew";
        QTest::newRow("How-to 0") << true << 0 << "frmHelpKind";
        QTest::newRow("How-to 1") << true << 1 << "frmHelpCreate";
        QTest::newRow("How-to 2") << true << 2 << "frmHelpNew";
    }

    void listsOpenTheirWindows() {
        QFETCH(bool, fromHowTo);
        QFETCH(int, row);
        QFETCH(QString, opens);
        QWidget* index = showHelp();
        QVERIFY(index);
        // The list under test is in the index, or in the How-to window once the index has opened
        // it.
        QWidget* chooser = index;
        if (fromHowTo) {
            clickRow(listOf(index), 0);
            chooser = openWindow("frmHelpHowTo");
            QVERIFY(chooser);
        }
        // This is 1 when choosing from the index and 2 when choosing from the How-to list, as the
        // index stays open behind it. One more afterwards means that the click opened a single
        // window.
        const int before = openHelpWindows();
        clickRow(listOf(chooser), row);
        QVERIFY(openWindow(opens));
        QCOMPARE(openHelpWindows(), before + 1);
        // The chooser stays open and keeps its selection.
        QVERIFY(chooser->isVisible());
        QCOMPARE(listOf(chooser)->currentRow(), row);
        QVERIFY(listOf(chooser)->item(row)->isSelected());
    }

    void howToTwiceKeepsThreeEntries() {
        QWidget* index = showHelp();
        QVERIFY(index);
        clickRow(listOf(index), 0);
        QWidget* howTo = openWindow("frmHelpHowTo");
        QVERIFY(howTo);
        // Again on the selected item, then again after moving away and back.
        clickRow(listOf(index), 0);
        // Opening another topic moves the current row away, so the next click on row 0 changes the
        // selection again. The click before this one did not, and the two cases must both find the
        // open window.
        clickRow(listOf(index), 1);
        clickRow(listOf(index), 0);
        QCOMPARE(openWindows("frmHelpHowTo").size(), 1);
        QCOMPARE(openWindow("frmHelpHowTo"), howTo);
        QCOMPARE(itemsOf(listOf(howTo)), HowToItems);
        QTRY_VERIFY(howTo->isActiveWindow()); // brought to the front
    }

    void noSecondCopyOfAnOpenPage() {
        QWidget* index = showHelp();
        QVERIFY(index);
        clickRow(listOf(index), 1);
        QPointer<QWidget> kind = openWindow("frmHelpKind");
        QVERIFY(kind);
        forms::ColourLabel* back = backLabel(kind);
        // The blue colour serves as a mark. A new page starts with the button-text colour, so
        // finding the label still blue later shows that the page was neither replaced nor reset.
        QTest::mouseMove(back, back->rect().center());
        QVERIFY(isBlue(back));

        // From the index once more (on its selected item), and from the How-to list.
        QVERIFY(QTest::qWaitForWindowActive(kind));
        clickRow(listOf(index), 1);
        QTRY_VERIFY(kind->isActiveWindow());
        // Opens the How-to window, whose row 0 is the same topic as index row 1, so the page is
        // now asked for from a different list.
        clickRow(listOf(index), 0);
        clickRow(listOf(openWindow("frmHelpHowTo")), 0);
        QCOMPARE(openWindows("frmHelpKind").size(), 1);
        QCOMPARE(openWindow("frmHelpKind"), kind.data());
        QVERIFY(isBlue(back)); // the same page, not a fresh one
        QTRY_VERIFY(kind->isActiveWindow());
    }

    // Moving through a list with the arrow keys opens the window of each row it reaches, without
    // Return or a click.
    void arrowKeysOpenEveryPassedWindow() {
        QWidget* index = showHelp();
        QVERIFY(index);
        QListWidget* list = listOf(index);
        list->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(index));
        QCOMPARE(openHelpWindows(), 1); // taking the focus chooses nothing
        // With no current row yet, the first Down goes to row 0. The three further presses reach
        // rows 1, 2 and 3, and so open the three topic pages.
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(openWindow("frmHelpHowTo"));
        QCOMPARE(openHelpWindows(), 2);
        // The keys are sent straight to the index list, so they arrive there even if a window that
        // has just opened is now the active one.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        for (const QString& name : WindowNames)
            QVERIFY2(openWindow(name), qPrintable(name));
        QCOMPARE(list->currentRow(), 3);

        // And through the How-to list, from its first topic to its last.
        closeAll();
        index = showHelp();
        clickRow(listOf(index), 0);
        QListWidget* howTo = listOf(openWindow("frmHelpHowTo"));
        howTo->setFocus();
        QTest::keyClick(howTo, Qt::Key_Down);
        QVERIFY(openWindow("frmHelpKind"));
        QTest::keyClick(howTo, Qt::Key_Down);
        QTest::keyClick(howTo, Qt::Key_Down);
        QVERIFY(openWindow("frmHelpCreate"));
        QVERIFY(openWindow("frmHelpNew"));
        // The index, the How-to window and the three topic pages make five.
        QCOMPARE(openHelpWindows(), 5);
    }

    void extClosesOnlyTheIndexAndBackBringsItAgain() {
        QWidget* index = showHelp();
        QVERIFY(index);
        clickRow(listOf(index), 0);
        clickRow(listOf(index), 2);
        QPointer<QWidget> page = openWindow("frmHelpCreate");
        QVERIFY(page);
        // This pointer becomes null when the index is destroyed, which is how the test sees that
        // the menu item really closed it.
        QPointer<QWidget> oldIndex = index;

        // "&Ext" through the menu bar.
        QVERIFY(QTest::qWaitForWindowExposed(index));
        auto* bar = index->findChild<QMenuBar*>();
        QMenu* file = bar->actions().first()->menu();
        // The menu is opened and chosen from with mouse clicks at the places of its actions.
        // Triggering the action in code would skip the menu bar and the popup.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(file->menuAction()).center());
        QTRY_VERIFY(file->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(file));
        QTest::mouseClick(file, Qt::LeftButton, {},
                          file->actionGeometry(file->actions().first()).center());
        QTRY_VERIFY(oldIndex.isNull());
        QVERIFY(openWindow("frmHelpHowTo"));
        QCOMPARE(openWindow("frmHelpCreate"), page.data());

        // The back label closes the page and makes a fresh, filled index.
        forms::ColourLabel* back = backLabel(page);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        QTRY_VERIFY(page.isNull());
        QWidget* fresh = openWindow("frmHelp");
        QVERIFY(fresh);
        QCOMPARE(itemsOf(listOf(fresh)), IndexItems);
        // No row is selected in the new index, although row 2 was the last choice in the old one.
        QVERIFY(listOf(fresh)->selectedItems().isEmpty());
        QVERIFY(openWindow("frmHelpHowTo"));
        // The How-to window has been open throughout and the index is new, so two windows remain.
        QCOMPARE(openHelpWindows(), 2);
    }

    void backRaisesAnOpenIndexAndCloseBoxesGoAlone() {
        QWidget* index = showHelp();
        QVERIFY(index);
        clickRow(listOf(index), 3);
        QWidget* page = openWindow("frmHelpNew");
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        forms::ColourLabel* back = backLabel(page);
        QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
        // Going back closes the page and adds no second index, so the count falls from two to one.
        QTRY_COMPARE(openHelpWindows(), 1);
        QCOMPARE(openWindow("frmHelp"), index); // the same index, brought to the front
        // The kept row is further evidence of the same index, since a new one starts without a
        // selection.
        QCOMPARE(listOf(index)->currentRow(), 3);
        QTRY_VERIFY(index->isActiveWindow());

        // A page's close box shows no index; the index's closes nothing else.
        clickRow(listOf(index), 1);
        QWidget* kind = openWindow("frmHelpKind");
        // The index goes first while the page is open, then the page goes with no index open. If a
        // close box acted like the back label, the second count would not reach zero.
        index->close();
        QTRY_COMPARE(openHelpWindows(), 1);
        QVERIFY(openWindow("frmHelpKind"));
        kind->close();
        QTRY_COMPARE(openHelpWindows(), 0);
    }

    void backLabelHover_data() {
        QTest::addColumn<int>("row");
        // The row tags are also the object names of the pages: backLabelHover passes the current
        // tag to openWindow, so a tag cannot be reworded freely.
        QTest::newRow("frmHelpKind") << 1;
        QTest::newRow("frmHelpCreate") << 2;
        QTest::newRow("frmHelpNew") << 3;
    }

    void backLabelHover() {
        QFETCH(int, row);
        QWidget* index = showHelp();
        QVERIFY(index);
        clickRow(listOf(index), row);
        QWidget* page = openWindow(QTest::currentDataTag());
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowExposed(page));
        forms::ColourLabel* back = backLabel(page);
        QVERIFY(isButtonText(back));
        QCOMPARE(back->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!back->font().underline());
        auto* label = page->findChild<QLabel*>(QStringLiteral("Label1"));
        auto* bullet = page->findChild<QPushButton*>(QStringLiteral("Command1"));
        // A point 4 pixels in from the left and bottom edges. The check that no child lies there
        // matters because moves over a child do not restore the colour.
        const QPoint background(4, page->height() - 4);
        QVERIFY(!page->childAt(background));

        // Starting on the background gives the pointer a known place, so the next move is a real
        // entry into the label.
        QTest::mouseMove(page, background);
        QVERIFY(isButtonText(back));
        QTest::mouseMove(back, back->rect().center());
        QVERIFY(isBlue(back));
        // Onto another label, a bullet, out of the window: still blue.
        QTest::mouseMove(label, label->rect().center());
        QVERIFY(isBlue(back));
        QTest::mouseMove(bullet, bullet->rect().center());
        QVERIFY(isBlue(back));
        // A point 30 pixels beyond the lower right corner. Leaving the window must not count as
        // moving over its background.
        QTest::mouseMove(page, QPoint(page->width() + 30, page->height() + 30));
        QVERIFY(isBlue(back));
        // Back over the background: the button-text colour again.
        QTest::mouseMove(page, background);
        QVERIFY(isButtonText(back));

        // A page opened again starts in the default colour.
        QTest::mouseMove(back, back->rect().center());
        QVERIFY(isBlue(back));
        QPointer<QWidget> old = page;
        page->close();
        QTRY_VERIFY(old.isNull());
        // The row is still the current one in the index, so this also shows that clicking a
        // selected item reopens a page that has been closed.
        clickRow(listOf(index), row);
        page = openWindow(QTest::currentDataTag());
        QVERIFY(page);
        QVERIFY(isButtonText(backLabel(page)));
    }

    // From the keyboard the back label, which takes no focus, is Escape or Alt+Left, as in a
    // browser; a screen reader's default action on it is a click. Keys the page has no use
    // for leave it open.
    void backFromTheKeyboard_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("back");
        // The "how" text is a key or "press", optionally followed by " on " and the name of the
        // bullet that gets the focus first. The last column says whether the page should give way
        // to the index.
        QTest::newRow("Kind, Escape") << 1 << "Escape" << true;
        QTest::newRow("Create, Escape") << 2 << "Escape" << true;
        QTest::newRow("New, Escape") << 3 << "Escape" << true;
        QTest::newRow("Kind, Escape on a bullet") << 1 << "Escape on Command2" << true;
        QTest::newRow("Create, Alt+Left") << 2 << "Alt+Left" << true;
        QTest::newRow("New, Alt+Left on a bullet") << 3 << "Alt+Left on Command4" << true;
        QTest::newRow("Kind, press action") << 1 << "press" << true;
        QTest::newRow("New, press action") << 3 << "press" << true;
        QTest::newRow("Kind, Return on a bullet") << 1 << "Return on Command1" << false;
        QTest::newRow("Create, Shift+Escape") << 2 << "Shift+Escape" << false;
        QTest::newRow("New, Alt+Right") << 3 << "Alt+Right" << false;
    }

    void backFromTheKeyboard() {
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(bool, back);
        QWidget* index = showHelp();
        QVERIFY(index);
        clickRow(listOf(index), row);
        // The index is closed beforehand, so one that appears later can only come from going back.
        // The count is 1 both before and after, with a different window each time.
        index->close();
        QTRY_COMPARE(openHelpWindows(), 1);
        // Row 1 gives position 2, frmHelpKind, since the list of names starts with the index and
        // the How-to window.
        QPointer<QWidget> page = openWindow(WindowNames.at(row + 1));
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowActive(page));

        QWidget* target = page;
        // "Alt+Left on Command4" splits into the key and the bullet's name. A plain "Escape" stays
        // one word, and the key then goes to the page itself.
        const QStringList words = how.split(" on ");
        if (words.size() == 2) {
            target = page->findChild<QPushButton*>(words[1]);
            QVERIFY(target);
            target->setFocus();
        }
        const QString key = words[0];
        if (key == "press") {
            // Goes through the accessibility interface as a screen reader would. The label must
            // offer press as its single action, and performing it must have the effect of a click.
            QAccessibleInterface* link = QAccessible::queryAccessibleInterface(backLabel(page));
            QVERIFY(link && link->actionInterface());
            QCOMPARE(link->actionInterface()->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
            link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            const QKeySequence sequence(key == "Escape" ? QKeySequence(Qt::Key_Escape)
                                                        : QKeySequence(key));
            QTest::keySequence(target, sequence);
        }

        if (back) {
            QTRY_VERIFY(page.isNull());
            QWidget* fresh = openWindow("frmHelp");
            QVERIFY(fresh);
            QCOMPARE(itemsOf(listOf(fresh)), IndexItems);
            QCOMPARE(openHelpWindows(), 1);
        } else {
            // Lets pending events run first, so that a close set off by the key would have
            // happened before the page is looked for.
            QCoreApplication::processEvents();
            QCOMPARE(openWindow(WindowNames.at(row + 1)), page.data());
            QCOMPARE(openHelpWindows(), 1);
        }
    }

    // Clicks the bullets and presses Space on them, then checks that no window opened, closed or
    // changed. The index and the three pages make the expected four.
    void bulletsDoNothing() {
        QWidget* index = showHelp();
        QVERIFY(index);
        for (int row = 1; row <= 3; ++row)
            clickRow(listOf(index), row);
        QCOMPARE(openHelpWindows(), 4);
        for (const char* name : {"frmHelpKind", "frmHelpCreate", "frmHelpNew"}) {
            QWidget* page = openWindow(name);
            QVERIFY(page);
            forms::ColourLabel* back = backLabel(page);
            // Turns the back label blue as a mark. It must still be blue after the clicks, which a
            // new page or a reset colour would undo.
            QTest::mouseMove(back, back->rect().center());
            const QList<QPushButton*> bullets = page->findChildren<QPushButton*>();
            // The expected numbers match the bullets in the layout table: four on frmHelpNew and
            // three on each of the other two pages.
            QCOMPARE(bullets.size(), QString(name) == "frmHelpNew" ? 4 : 3);
            for (QPushButton* bullet : bullets) {
                QTest::mouseClick(bullet, Qt::LeftButton);
                bullet->setFocus();
                // Space activates a focused push button, so this covers the keyboard way of
                // pressing a bullet beside the mouse click.
                QTest::keyClick(bullet, Qt::Key_Space);
            }
            QCOMPARE(openHelpWindows(), 4);
            QCOMPARE(openWindow(name), page);
            QVERIFY(isBlue(back));
            QCOMPARE(listOf(index)->currentRow(), 3);
        }
    }

    // The open windows must keep the library loaded by themselves, because their code lives in it.
    // The last one to go releases it.
    void libraryStaysWhileAHelpWindowIsOpen() {
        QVERIFY(showHelp());
        clickRow(listOf(openWindow("frmHelp")), 1);
        m_twk.reset(); // no object left: only the windows hold the library
        QCOMPARE(canUnloadNow(), S_FALSE);
        openWindow("frmHelp")->close();
        QTRY_COMPARE(openHelpWindows(), 1);
        // The count falls as soon as the index is hidden. Giving the event loop a turn lets its
        // destruction run too, so that the next answer reflects the page.
        QTest::qWait(0);
        QCOMPARE(canUnloadNow(), S_FALSE); // the page is still open
        openWindow("frmHelpKind")->close();
        // Repeats the question while events run, because the library is released only after the
        // closed page has finished going away.
        QTRY_COMPARE(canUnloadNow(), S_OK);
        // The tests that follow call through this object, so it has to be there again.
        m_twk = createComponent();
        QVERIFY(m_twk);
    }

    void showHelpOnlyOnTheApplicationThread() {
        HRESULT hr = S_OK;
        // The thread is joined before hr is read, so the two threads do not touch it at the same
        // time.
        std::thread other([&] { hr = m_twk->Show_Help(); });
        other.join();
        QCOMPARE(hr, E_UNEXPECTED);
        QCOMPARE(openHelpWindows(), 0);

        // By name the failure says why.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        EXCEPINFO info{};
        std::thread byName([&] {
            // Through Invoke the failure comes back as DISP_E_EXCEPTION, with the details in the
            // EXCEPINFO, whereas the direct call above returned its own code.
            hr = m_twk->Invoke(DISPID_TWK_Show_Help, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                               &none, nullptr, &info, nullptr);
        });
        byName.join();
        QCOMPARE(hr, DISP_E_EXCEPTION);
        QVERIFY2(com::fromBstr(info.bstrDescription).contains("window system"),
                 qPrintable(com::fromBstr(info.bstrDescription)));
        // Frees the strings that the failed call left in the structure, which belong to the
        // caller.
        ClearExcepInfo(&info);
    }

    // A host without a Qt application object on a platform nobody sees (offscreen here): the
    // library makes its own application, finds no screen, says so on stderr and fails, without
    // aborting the host.
    void showHelpWithoutAnApplicationFails() {
        // A separate process is needed because this one already has its application object. The
        // child is this same program, started with the switch that main looks for.
        QProcess child;
        // Keeps the two outputs apart, as the result code is compared with the whole of standard
        // output and the message is looked for in standard error.
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--show-help-without-application")});
        QVERIFY(child.waitForFinished(30000));
        // Exit code 0 shows that the child ran to its end and had a component to call. The failure
        // itself is in the printed code, E_UNEXPECTED as 8000FFFF.
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("8000FFFF"));
        const QByteArray said = child.readAllStandardError();
        QVERIFY2(said.contains("Tarnwick Help: The help windows cannot be shown."), said);
    }
};

int main(int argc, char** argv) {
    // The switch must be handled before the QApplication below is constructed, since the child has
    // to call Show_Help with no application object in place.
    if (argc > 1 && qstrcmp(argv[1], "--show-help-without-application") == 0)
        return showHelpWithoutApplication();
    QApplication app(argc, argv);
    HelpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_help.moc"

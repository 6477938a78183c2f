// The new-link wizard and the RealPlayer link choice, driven through their real widgets:
// layout, rows by button and by label, the hover highlight and its reset rules, and the main
// window's enabled state through every hand-over.
#include "AppWindows.h"
#include "MainForm.h"
#include "frmNew.h"
#include "frmRA.h"
#include "frmRAList.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using forms::ColourLabel;
using forms::ColourSetting;
using forms::FormInstance;
using testsupport::AppWindows;

namespace {

// A control's rectangle in pixels at the test screen's 96 dpi: twips / 15.
QRect pixels(int left, int top, int width, int height) {
    // Positions are cut down to whole pixels and sizes rounded to the nearest. The measures used
    // in these tests are multiples of 15, so both come out exact: 2385 gives 2392 / 15 = 159.
    return QRect(left / 15, top / 15, (width + 7) / 15, (height + 7) / 15);
}

// Compares the setting, not the painted colour, so button text and window text stay distinct even
// where the palette gives both the same colour. A setting outside these three becomes '?', which
// no expected string contains.
char letterOf(const ColourSetting& colour) {
    if (colour == ColourSetting::buttonText())
        return 'b';
    if (colour == ColourSetting::windowText())
        return 'w';
    if (colour == ColourSetting::blue())
        return 'B';
    return '?';
}

// Gives one letter per label in list order, so callers must list the labels in the order their
// expected strings use: wBbbbb means that the second label is blue.
QString colours(const QList<ColourLabel*>& labels) {
    QString letters;
    for (const ColourLabel* label : labels)
        letters += QLatin1Char(letterOf(label->colour()));
    return letters;
}

} // namespace

// Each test starts from a newly shown main window, opens a wizard or a choice through
// FormInstance, works it with moveOver() or clickRow(), and then looks at which forms are still
// loaded and what the main window holds. FormInstance::loaded() is how the tests see that a form
// has closed or that another has taken over.
class WizardsTest : public QObject {
    Q_OBJECT

private:
    // Set up once for the whole run by initTestCase(); begin() and end() then bracket every test
    // function and every data row.
    AppWindows m_app;
    // Assigned again by init() for each test, so a pointer from an earlier test is not carried
    // over.
    MainForm* m_main = nullptr;
    // Counts mouse moves over the whole run and is not reset, since moveOver() uses only its
    // remainders.
    int m_moves = 0;

    // This and openChoice() return null if the window is not exposed in time, so callers verify
    // the result before using it.
    [[nodiscard]] frmNew* openWizard();
    [[nodiscard]] frmRA* openChoice();
    // Moves the mouse over a named control of `form`, or over its background ("background").
    void moveOver(QWidget* form, const QString& name);
    void clickRow(QWidget* form, const QString& name);
    void givenADocument();
    // A failed check inside a helper like this one returns from the helper only; the calling test
    // is marked as failed but runs on.
    void expectDocumentKept();

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init();
    // Qt Test calls this after each data row as well, including rows that failed.
    void cleanup() { m_app.end(); }

    void wizardAsLaidOut();
    void wizardRows_data();
    void wizardRows();
    void wizardCloseBox();
    void wizardHover_data();
    void wizardHover();
    void wizardStartsAfresh();

    void choiceAsLaidOut();
    void singleLink_data();
    void singleLink();
    void playListRow_data();
    void playListRow();
    void playListTwiceIsOneEditor();
    void choiceCloseBox();
    void choiceHover_data();
    void choiceHover();

    void mainEnabledThroughHandOvers();
};

// When a check fails here, Qt Test does not run the test function, which is why the tests use
// m_main without checking it.
void WizardsTest::init() {
    QVERIFY(m_app.begin());
    m_main = AppWindows::showMain();
    QVERIFY(m_main);
}

// Waiting until the window is exposed matters because the tests go on to send mouse and key events
// and to read the focus.
frmNew* WizardsTest::openWizard() {
    frmNew* wizard = FormInstance<frmNew>::show();
    return QTest::qWaitForWindowExposed(wizard) ? wizard : nullptr;
}

frmRA* WizardsTest::openChoice() {
    frmRA* choice = FormInstance<frmRA>::show();
    return QTest::qWaitForWindowExposed(choice) ? choice : nullptr;
}

void WizardsTest::moveOver(QWidget* form, const QString& name) {
    // Successive moves land on different points, so none is dropped as a repeat.
    ++m_moves;
    if (name == "background") {
        // Aims at the bottom left corner, clear of the rows, logo and caption. The point shifts by
        // up to four pixels each way: when m_moves is 7, the remainder is 2 and the point is (6,
        // height - 6).
        QTest::mouseMove(form, QPoint(4 + m_moves % 5, form->height() - 4 - m_moves % 5));
        return;
    }
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // Shifts the centre by -1, 0 or 1 pixel; when m_moves is 7, the remainder is 1 and the shift
    // is 0.
    QTest::mouseMove(control, control->rect().center() + QPoint(m_moves % 3 - 1, 0));
}

// `what` is a control's name, alone for a mouse click, or followed by how the keyboard or a
// screen reader works it: "Return", "Enter" (the keypad's), "Space" on the focused control, or
// "press", the screen reader's default action.
void WizardsTest::clickRow(QWidget* form, const QString& what) {
    // "cmdRA Return" splits into the control cmdRA and the way Return; a plain "cmdRA" gives one
    // word.
    const QStringList words = what.split(' ');
    auto* control = form->findChild<QWidget*>(words.first());
    QVERIFY2(control, qPrintable(what));
    // value(1) yields an empty string when there is no second word, which selects the mouse click;
    // at(1) would be out of range.
    const QString how = words.value(1);
    if (how.isEmpty()) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    } else if (how == "press") {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        QVERIFY(iface && iface->actionInterface());
        // doAction() returns nothing to check, so the test first makes sure that the control
        // offers the press action at all.
        QVERIFY(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        control->setFocus();
        // The keys below are sent straight to the control, so this check is what shows that it can
        // take the keyboard focus.
        QVERIFY(control->hasFocus());
        if (how == "Return")
            QTest::keyClick(control, Qt::Key_Return);
        else if (how == "Enter")
            QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == "Space")
            QTest::keyClick(control, Qt::Key_Space);
        else
            QFAIL(qPrintable("no way " + how));
    }
    // The control must not be used from here on: a row may close its own form, and wizardRows()
    // finds frmNew no longer loaded right after this call. Callers check the windows as soon as
    // this returns.
    AppWindows::settle();
}

// The typed and saved addresses differ on purpose. A row that replaces the edited text can then be
// told apart from one that also touches the saved text, path or title, and the document holds
// unsaved work throughout.
void WizardsTest::givenADocument() {
    testsupport::typeInto(m_main->URLtxt, "http://typed.example/");
    m_main->changeDocument([&](linkdoc::LinkDocument& document) {
        document.wasSavedAs(m_app.path("home.url"), "home.url", "http://saved.example/");
    });
}

// Leaves out the text in URLtxt, since some rows replace it; each caller checks that itself.
void WizardsTest::expectDocumentKept() {
    QCOMPARE(m_main->FN(), m_app.path("home.url"));
    QCOMPARE(m_main->FT(), QString("home.url"));
    QCOMPARE(m_main->OURL(), QString("http://saved.example/"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - home.url"));
    // No question may be asked, although the typed text differs from the saved one.
    QVERIFY(m_app.seam->asked().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The new-link wizard

void WizardsTest::wizardAsLaidOut() {
    frmNew* wizard = openWizard();
    QVERIFY(wizard);
    QCOMPARE(wizard->objectName(), QString("frmNew"));
    QCOMPARE(wizard->windowTitle(), QString("Create New Link Wizard"));
    QCOMPARE(wizard->size(), QSize(359, 227));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(wizard->minimumSize(), wizard->maximumSize());
    const Qt::WindowFlags flags = wizard->windowFlags();
    // Qt::Tool shares bits with other window types, so the masked type is compared as a whole
    // instead of testing for a bit.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // kept off the task bar
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!wizard->windowIcon().isNull());
    const QRect screen = wizard->screen()->availableGeometry();
    // One pixel of slack, because the centre of a rectangle with an even side falls between two
    // pixels.
    QVERIFY(qAbs(wizard->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(wizard->frameGeometry().center().y() - screen.center().y()) <= 1);

    QCOMPARE(wizard->Label1->text(), QString("New A ..."));
    QCOMPARE(wizard->Label1->geometry(), pixels(2760, 120, 1455, 255));
    QCOMPARE(wizard->Label1->font().pointSizeF(), 9.0);
    QVERIFY(wizard->Label1->font().bold());
    QCOMPARE(wizard->imgLogo->geometry(), pixels(360, 480, 2385, 2385));
    QVERIFY(wizard->imgLogo->hasScaledContents() && !wizard->imgLogo->pixmap().isNull());

    struct Row {
        QPushButton* button;
        ColourLabel* label;
        const char* buttonName;
        const char* labelName;
        const char* caption;
        int width;
        const char* what;
    };
    // Listed from top to bottom, since the loop below works out each row's position from its place
    // here. The widths are in twips, as pixels() expects.
    const Row rows[] = {
        {wizard->cmdHTTP, wizard->lblHTTP, "cmdHTTP", "lblHTTP", "HTTP Link", 855, "HTTP"},
        {wizard->cmdFTP, wizard->lblFTP, "cmdFTP", "lblFTP", "FTP Link", 735, "FTP"},
        {wizard->cmdRA, wizard->lblRA, "cmdRA", "lblRA", "RealPlayer Link", 1335, "RealPlayer"},
        {wizard->cmdTelnet, wizard->lblTelnet, "cmdTelnet", "lblTelnet", "Telnet Link", 975,
         "Telnet"},
        {wizard->cmdGother, wizard->lblGother, "cmdGother", "lblGother", "Gother Link", 975,
         "Gother"},
        {wizard->cmbSSL, wizard->lblSSL, "cmbSSL", "lblSSL", "SSL HTTP Link", 1215, "SSL HTTP"},
    };
    int top = 480;
    for (const Row& row : rows) {
        const QString tip = QString("Click to Create %1 Link").arg(row.what);
        QCOMPARE(row.button->objectName(), QString(row.buttonName));
        QCOMPARE(row.button->geometry(), pixels(3240, top, 255, 255));
        QVERIFY(row.button->text().isEmpty());
        QCOMPARE(row.button->toolTip(), tip);
        // The button shows no text, so its accessible name is what tells a screen reader which
        // link it creates.
        QCOMPARE(row.button->accessibleName(), tip);
        QCOMPARE(row.label->objectName(), QString(row.labelName));
        QCOMPARE(row.label->text(), QString(row.caption));
        QCOMPARE(row.label->geometry(), pixels(3720, top, row.width, 255));
        QCOMPARE(row.label->toolTip(), tip);
        QCOMPARE(row.label->font().pointSizeF(), 8.25);
        // The label's font is only a request; QFontInfo below reports the family really used,
        // which may be either of the two.
        QVERIFY(row.label->font().bold());
        QVERIFY(QStringList({"Arial", "Liberation Sans"})
                    .contains(QFontInfo(row.label->font()).family()));
        // Rows are 480 twips, or 32 pixels, apart: the first is at y = 32 and the sixth, at 2880
        // twips, at y = 192.
        top += 480;
    }
    // Only the HTTP label starts in the window-text colour, and it paints from its setting.
    QCOMPARE(colours({wizard->lblHTTP, wizard->lblFTP, wizard->lblRA, wizard->lblTelnet,
                      wizard->lblGother, wizard->lblSSL}),
             QString("wbbbbb"));
    QCOMPARE(wizard->lblHTTP->palette().color(QPalette::WindowText),
             QGuiApplication::palette().color(QPalette::WindowText));

    // The six buttons in row order, the focus on the first.
    QTRY_COMPARE(QApplication::focusWidget(), wizard->cmdHTTP);
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        order << QApplication::focusWidget()->objectName();
        // The key goes to whichever widget has the focus, so the loop follows the real tab order.
        // The sixth Tab has to wrap round to cmdHTTP, which the last check confirms.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order,
             (QStringList{"cmdHTTP", "cmdFTP", "cmdRA", "cmdTelnet", "cmdGother", "cmbSSL"}));
    QCOMPARE(QApplication::focusWidget(), wizard->cmdHTTP);
}

void WizardsTest::wizardRows_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text"); // empty: hands over to the RealPlayer choice
    const QList<std::pair<QString, QString>> rows = {
        {"HTTP", "http://"},     {"FTP", "ftp://"},       {"RA", ""},
        {"Telnet", "telnet://"}, {"Gother", "gother://"}, {"SSL", "https://"},
    };
    // Each pair gives four data rows: button and label by mouse, button by Return, label by press.
    // With the two added below that makes 26.
    for (const auto& [row, text] : rows) {
        // The SSL button alone has another prefix: SSL gives cmbSSL, FTP gives cmdFTP.
        const QString button = (row == "SSL" ? "cmb" : "cmd") + row;
        QTest::addRow("%s", qPrintable(button)) << button << text;
        QTest::addRow("%s", qPrintable("lbl" + row)) << "lbl" + row << text;
        // Enter presses the focused row button; a screen reader presses the label.
        QTest::addRow("%s Return", qPrintable(button)) << button + " Return" << text;
        QTest::addRow("lbl%s press", qPrintable(row)) << "lbl" + row + " press" << text;
    }
    QTest::newRow("cmdTelnet keypad Enter") << "cmdTelnet Enter"
                                            << "telnet://";
    QTest::newRow("cmdFTP Space") << "cmdFTP Space"
                                  << "ftp://";
}

void WizardsTest::wizardRows() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    givenADocument();
    frmNew* wizard = openWizard();
    QVERIFY(wizard);
    QVERIFY(!m_main->isEnabled());
    clickRow(wizard, control);

    QVERIFY(!FormInstance<frmNew>::loaded());
    // Holds for the RA rows too: the main window is enabled although the choice is open by then. A
    // choice opened directly disables it, as choiceCloseBox() checks.
    QVERIFY(m_main->isEnabled());
    QCOMPARE(m_main->URLtxt->text(), text.isEmpty() ? QString("http://typed.example/") : text);
    frmRA* choice = FormInstance<frmRA>::loaded();
    // The choice must be loaded in the rows with an empty text and in no others, so a plain link
    // row that also opened it would fail.
    QCOMPARE(choice != nullptr, text.isEmpty());
    if (choice)
        QVERIFY(choice->isVisible());
    expectDocumentKept();
}

void WizardsTest::wizardCloseBox() {
    givenADocument();
    frmNew* wizard = openWizard();
    QVERIFY(wizard);
    // close() returns true only if the window accepted being closed.
    QVERIFY(wizard->close());
    QVERIFY(!FormInstance<frmNew>::loaded());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(m_main->URLtxt->text(), QString("http://typed.example/"));
    expectDocumentKept();
}

void WizardsTest::wizardHover_data() {
    // Each step: where the mouse goes, then the six labels' colours in row order (HTTP, FTP,
    // RealPlayer, Telnet, Gother, SSL HTTP): w window text, b button text, B blue.
    QTest::addColumn<QStringList>("steps");
    // The first background move turns lblHTTP to button text though it was never blue.
    QTest::newRow("only the background") << QStringList{"background bbbbbb", "background bbbbbb"};
    // One background move sets back one label, the first in row order that is not yet button text.
    // Here the first move changes lblHTTP from w to b and leaves Telnet blue; Telnet goes back
    // only on the second.
    QTest::newRow("a label and its button") << QStringList{"lblTelnet wbbBbb", "background bbbBbb",
                                                           "cmdTelnet bbbBbb", "background bbbbbb"};
    // Moving straight to another row leaves the earlier one blue, so two are lit at once. Three
    // background moves then clear HTTP, FTP and RealPlayer in turn.
    QTest::newRow("two rows without crossing the background")
        << QStringList{"lblFTP wBbbbb", "cmdRA wBBbbb", "background bBBbbb", "background bbBbbb",
                       "background bbbbbb"};
    QTest::newRow("the HTTP row") << QStringList{"cmdHTTP Bbbbbb", "background bbbbbb"};
    // The caption and the logo do not count as background: crossing them resets nothing, not even
    // lblHTTP's starting colour.
    QTest::newRow("onto the caption and the logo")
        << QStringList{"lblSSL wbbbbB", "Label1 wbbbbB", "imgLogo wbbbbB", "background bbbbbB",
                       "background bbbbbb"};
}

void WizardsTest::wizardHover() {
    QFETCH(QStringList, steps);
    frmNew* wizard = openWizard();
    QVERIFY(wizard);
    // This order has to match the letters in the steps of wizardHover_data().
    const QList<ColourLabel*> labels = {wizard->lblHTTP,   wizard->lblFTP,    wizard->lblRA,
                                        wizard->lblTelnet, wizard->lblGother, wizard->lblSSL};
    // Declared outside the loop because the last step's letters are needed afterwards: position 5
    // is lblSSL, and B there means it must be painted blue.
    QString expected;
    for (const QString& step : steps) {
        const QStringList parts = step.split(' ');
        moveOver(wizard, parts.at(0));
        expected = parts.at(1);
        // QVERIFY2 is used so that a failure names the step at which the colours went wrong.
        QVERIFY2(colours(labels) == expected,
                 qPrintable(QString("after %1: %2").arg(parts.at(0), colours(labels))));
    }
    // What each label shows follows its setting.
    QCOMPARE(wizard->lblSSL->palette().color(QPalette::WindowText),
             expected.at(5) == 'B' ? QColor(0, 0, 255)
                                   : QGuiApplication::palette().color(QPalette::ButtonText));
}

// Lights a label, closes the wizard and opens it again: colours and focus must be back at their
// starting state, so nothing of the hover may outlive the window.
void WizardsTest::wizardStartsAfresh() {
    frmNew* wizard = openWizard();
    QVERIFY(wizard);
    moveOver(wizard, "lblGother");
    QVERIFY(wizard->lblGother->colour() == ColourSetting::blue());
    QVERIFY(FormInstance<frmNew>::show() == wizard); // showing it again: the same window
    QVERIFY(wizard->close());
    // Lets the closing finish before openWizard() asks FormInstance for a wizard again.
    AppWindows::settle();
    frmNew* again = openWizard();
    QVERIFY(again);
    QVERIFY(again->lblGother->colour() == ColourSetting::buttonText());
    QVERIFY(again->lblHTTP->colour() == ColourSetting::windowText());
    QTRY_COMPARE(QApplication::focusWidget(), again->cmdHTTP);
}

// ---------------------------------------------------------------------------------------------
// The RealPlayer link choice

void WizardsTest::choiceAsLaidOut() {
    frmRA* choice = openChoice();
    QVERIFY(choice);
    QCOMPARE(choice->objectName(), QString("frmRA"));
    QCOMPARE(choice->windowTitle(), QString("Tarnwick"));
    QCOMPARE(choice->size(), QSize(407, 194));
    QCOMPARE(choice->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(
        !(choice->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(choice->imgLogo->geometry(), pixels(240, 240, 2385, 2385));

    QCOMPARE(choice->cmdSingle->geometry(), pixels(3000, 600, 255, 255));
    QCOMPARE(choice->lblSingle->geometry(), pixels(3360, 600, 2175, 255));
    QCOMPARE(choice->lblSingle->text(), QString("RealPlayer Link ( Normal )"));
    QCOMPARE(choice->cmdRAList->geometry(), pixels(3000, 1200, 255, 255));
    // 495 twips make 33 pixels, about twice the 17 of the other label, which gives the wrapped
    // caption room for a second line.
    QCOMPARE(choice->lblRAList->geometry(), pixels(3360, 1200, 2655, 495));
    QCOMPARE(choice->lblRAList->text(), QString("RealPlayer Link ( with Playing List )"));
    QVERIFY(choice->lblRAList->wordWrap());
    // A braced list in a range-for needs one element type, hence the casts of button and label to
    // QWidget*.
    for (QWidget* control :
         {static_cast<QWidget*>(choice->cmdSingle), static_cast<QWidget*>(choice->lblSingle)})
        QCOMPARE(control->toolTip(), QString("Click to Create RealPlayer Link"));
    for (QWidget* control :
         {static_cast<QWidget*>(choice->cmdRAList), static_cast<QWidget*>(choice->lblRAList)})
        QCOMPARE(control->toolTip(), QString("Click to Create RealPlayer Link ( with Play List )"));
    QCOMPARE(choice->cmdRAList->accessibleName(),
             QString("Click to Create RealPlayer Link ( with Play List )"));
    // Both labels start as button text, unlike the wizard's first one, so a background move on a
    // fresh choice changes nothing.
    QCOMPARE(colours({choice->lblSingle, choice->lblRAList}), QString("bb"));
    QTRY_COMPARE(QApplication::focusWidget(), choice->cmdSingle);
    QTest::keyClick(choice->cmdSingle, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), choice->cmdRAList);
}

void WizardsTest::singleLink_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("button") << "cmdSingle";
    QTest::newRow("label") << "lblSingle";
    QTest::newRow("button, Return") << "cmdSingle Return";
    QTest::newRow("button, keypad Enter") << "cmdSingle Enter";
    QTest::newRow("label, pressed by a screen reader") << "lblSingle press";
}

void WizardsTest::singleLink() {
    QFETCH(QString, control);
    givenADocument();
    // Opened directly, without going through the wizard, so the test depends on the choice alone.
    frmRA* choice = openChoice();
    QVERIFY(choice);
    clickRow(choice, control);
    QVERIFY(!FormInstance<frmRA>::loaded());
    // The typed address is replaced as a whole, not prefixed with the marker; the saved text stays
    // as it was.
    QCOMPARE(m_main->URLtxt->text(), QString("( RealAudio ) http://"));
    QVERIFY(m_main->isEnabled());
    expectDocumentKept();
}

void WizardsTest::playListRow_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("button") << "cmdRAList";
    QTest::newRow("label") << "lblRAList";
    QTest::newRow("button, Return") << "cmdRAList Return";
    QTest::newRow("button, Space") << "cmdRAList Space";
    // The label is reached here through its accessible press action, which must lead to the same
    // editor as the button.
    QTest::newRow("label, pressed by a screen reader") << "lblRAList press";
}

// The play-list row opens the editor over the choice, which stays open behind it.
void WizardsTest::playListRow() {
    QFETCH(QString, control);
    givenADocument();
    frmRA* choice = openChoice();
    QVERIFY(choice);
    clickRow(choice, control);
    frmRAList* editor = FormInstance<frmRAList>::loaded();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(FormInstance<frmRA>::loaded(), choice);
    // Opening the editor alone must not change the address; only the single link row does that
    // among the two rows.
    QCOMPARE(m_main->URLtxt->text(), QString("http://typed.example/"));
    expectDocumentKept();
}

void WizardsTest::playListTwiceIsOneEditor() {
    givenADocument();
    frmRA* choice = openChoice();
    QVERIFY(choice);
    // Lights lblSingle first, so that the colour check at the end can show that the choice kept
    // its state while the editor was in front.
    moveOver(choice, "lblSingle");
    clickRow(choice, "lblRAList");
    frmRAList* editor = FormInstance<frmRAList>::loaded();
    QVERIFY(editor && editor->isVisible());
    // Marks this editor: if the second click built a new one or cleared its fields, the text would
    // be gone.
    testsupport::typeInto(editor->txtRA[1], "http://second.example/");

    // The second request uses the button where the first used the label, so both have to find the
    // editor that is already loaded.
    clickRow(choice, "cmdRAList");
    QCOMPARE(FormInstance<frmRAList>::loaded(), editor);
    QCOMPARE(editor->txtRA[1]->text(), QString("http://second.example/"));

    // The choice stays open behind the editor, unchanged, and is still there after it.
    QVERIFY(editor->close());
    QCOMPARE(FormInstance<frmRA>::loaded(), choice);
    QVERIFY(choice->isVisible());
    // Both are still blue because the mouse has not crossed the choice's background, the only
    // thing in these tests that resets a label.
    QCOMPARE(colours({choice->lblSingle, choice->lblRAList}), QString("BB"));
    QCOMPARE(m_main->URLtxt->text(), QString("http://typed.example/"));
    expectDocumentKept();
}

void WizardsTest::choiceCloseBox() {
    givenADocument();
    frmRA* choice = openChoice();
    QVERIFY(choice);
    // The closing check below means something only if the main window was disabled before it.
    QVERIFY(!m_main->isEnabled());
    QVERIFY(choice->close());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(m_main->URLtxt->text(), QString("http://typed.example/"));
    expectDocumentKept();
}

void WizardsTest::choiceHover_data() {
    // Steps as in the wizard: where the mouse goes, then lblSingle's and lblRAList's colours.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("background only") << QStringList{"background bb"};
    // lblSingle goes back first whichever row was lit first: this row and the next both pass
    // through bB on the way to bb.
    QTest::newRow("both blue, single first back")
        << QStringList{"lblSingle Bb", "cmdRAList BB", "background bB", "background bb"};
    QTest::newRow("both blue, the other way round")
        << QStringList{"lblRAList bB", "cmdSingle BB", "background bB", "background bb"};
    // The logo resets nothing. The next background move clears lblRAList at once, since lblSingle
    // is already button text and there is nothing ahead of it to reset.
    QTest::newRow("onto the logo") << QStringList{"cmdRAList bB", "imgLogo bB", "background bb"};
}

void WizardsTest::choiceHover() {
    QFETCH(QStringList, steps);
    frmRA* choice = openChoice();
    QVERIFY(choice);
    for (const QString& step : steps) {
        const QStringList parts = step.split(' ');
        moveOver(choice, parts.at(0));
        const QString now = colours({choice->lblSingle, choice->lblRAList});
        QVERIFY2(now == parts.at(1), qPrintable(QString("after %1: %2").arg(parts.at(0), now)));
    }
}

// ---------------------------------------------------------------------------------------------
// Hand-overs

void WizardsTest::mainEnabledThroughHandOvers() {
    QStringList seen;
    // Records the state instead of checking it at once, so that the whole sequence is compared in
    // one place at the end.
    const auto note = [&](const QString& what) {
        seen << what + (m_main->isEnabled() ? " enabled" : " disabled");
    };
    note("start");
    frmNew* wizard = openWizard();
    QVERIFY(wizard);
    note("wizard");
    clickRow(wizard, "lblRA");
    note("choice");
    frmRA* choice = FormInstance<frmRA>::loaded();
    QVERIFY(choice);
    clickRow(choice, "cmdRAList");
    note("editor");
    frmRAList* editor = FormInstance<frmRAList>::loaded();
    QVERIFY(editor);
    // Closing the editor enables the main window although the choice is still open behind it.
    QTest::mouseClick(editor->cmdClose, Qt::LeftButton); // untouched: closes at once
    QVERIFY(!FormInstance<frmRAList>::loaded());
    note("editor closed");
    clickRow(choice, "cmdRAList");
    note("editor again");
    // The choice is worked while the editor is still open. This enables the main window and, as
    // the next check shows, leaves the editor loaded.
    clickRow(choice, "lblSingle");
    note("single link");
    QVERIFY(FormInstance<frmRAList>::loaded());
    FormInstance<frmRAList>::loaded()->close();
    note("all closed");

    // The state follows the latest hand-over, not the number of open windows: at "single link" the
    // editor is still open, yet the main window is enabled.
    QCOMPARE(seen, (QStringList{"start enabled", "wizard disabled", "choice enabled",
                                "editor disabled", "editor closed enabled", "editor again disabled",
                                "single link enabled", "all closed enabled"}));
    // Closing the editor last must not overwrite the address that the single link row has set.
    QCOMPARE(m_main->URLtxt->text(), QString("( RealAudio ) http://"));
}

QTEST_MAIN(WizardsTest)
#include "tst_wizards.moc"

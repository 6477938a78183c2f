// The play list editor through its real widgets: layout and focus, Create and Close with their
// questions, Browse, the filters later dialogs see, the bytes written, and failed writes.
#include "AppWindows.h"
#include "MainForm.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "frmRAList.h"

#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>

using forms::Answer;
using forms::FormInstance;
using testsupport::AppWindows;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Filters are name and pattern pairs separated by bars. This is the filter a fresh editor holds.
// Create sets none of its own, so its save dialog shows this one until Browse or Close puts
// another in its place.
const QString StartingFilter = "RealAudio Link ( *.ram )|*.ram|All Files ( *.* )|*.*";
const QString BrowseFilter = "RealMedia File ( *.ra, *.ram, *.rm)|*.ra; *.ram; *.rm";
// Differs from the starting filter only in the name, RealPlayer for RealAudio; that one word lets
// the tests tell which step last set the filter.
const QString CloseFilter = "RealPlayer Link ( *.ram )|*.ram|All Files ( *.* )|*.*";
const QString Fill = "Please Fill the Link";
// Compared character for character with the box's text, so the double space before the question
// mark and the spaces inside the parentheses matter.
const QString Another = "Do you want to create another Realaudio Link ( with Play List )  ?";
const QString SaveFirst = "Do you want to save the file before closing ?";

// Converts layout units to pixels at 15 units to the pixel. Positions are cut down, sizes are
// rounded to the nearest pixel: a width of 1455 gives (1455 + 7) / 15 = 97, a top of 720 gives 48.
QRect pixels(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, (width + 7) / 15, (height + 7) / 15);
}

// The bytes a play list file should hold: CR LF after each entry, the last one included. No
// entries give an empty array, which the closing tests read as "nothing written".
QByteArray lines(const QList<QByteArray>& entries) {
    QByteArray bytes;
    for (const QByteArray& entry : entries)
        bytes += entry + "\r\n";
    return bytes;
}

// The system's own words for an errno value, produced at run time so that the comparison with the
// editor's message holds whatever the wording or locale of the machine.
QString reason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data fills the
// table for its namesake, which then runs once per row, with init() before and cleanup() after
// each run.
class PlayListTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;
    // Set by openEditor() and not cleared when the form unloads. After a step that may close the
    // editor, ask editorOpen() or loaded() before reading anything through this pointer.
    frmRAList* m_editor = nullptr;

    // Marked nodiscard because a test that went on without an active window would send its keys
    // and clicks nowhere useful; the tests wrap the call in QVERIFY.
    [[nodiscard]] bool openEditor();
    void fillRows(const QStringList& texts); // row by row; a missing row stays as it is
    QStringList rows() const;
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Compares addresses without following m_editor, so it can be asked after the form has gone.
    // It means something only once openEditor() has run, since two null pointers would also match.
    bool editorOpen() const { return FormInstance<frmRAList>::loaded() == m_editor; }

private slots:
    // A failure here makes Qt Test skip the test functions, as none of them can work without the
    // application set up.
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init();
    // Runs after a failed test too, so a QVERIFY that returns early does not leave its windows to
    // the next test.
    void cleanup() { m_app.end(); }

    void asLaidOut();
    void longRowsKeepEveryCharacter();
    void createWithoutAFirstRow_data();
    void createWithoutAFirstRow();
    void createWrites_data();
    void createWrites();
    void createRefusesWhatNoLinkFileHolds();
    void cancelledCreateStillAsksForAnother();
    void yesToAnotherEmptiesTheRows();
    void backingOutOfAnotherKeepsThePlayList();
    void closePaths_data();
    void closePaths();
    void closeBoxAsksNothing();
    void browse_data();
    void browse();
    void filtersSeenByLaterDialogs_data();
    void filtersSeenByLaterDialogs();
    void saveAfterBrowseProposesNoMediaFile_data();
    void saveAfterBrowseProposesNoMediaFile();
    void failedWriteKeepsTheRows_data();
    void failedWriteKeepsTheRows();
    void componentThatCannotBeCreated();
    void oneWindowStartingAfresh();
    void captionFromAFileStays();
    void browsesThroughTheRealFileDialog();
    void browseThenCreateThroughTheRealDialogs();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void escapeAtEachQuestion_data();
    void escapeAtEachQuestion();
};

// The main window is shown before each test because the editor disables it while open, and several
// tests check that it is enabled again afterwards.
void PlayListTest::init() {
    QVERIFY(m_app.begin());
    m_main = AppWindows::showMain();
    QVERIFY(m_main);
}

// Waits until the window is active, not merely visible: focus and key events need an active
// window. Returns false when the wait runs out.
bool PlayListTest::openEditor() {
    m_editor = FormInstance<frmRAList>::show();
    return QTest::qWaitForWindowActive(m_editor);
}

// Rows are filled from the first one on, so a test that wants to reach row four must also give
// texts for rows one to three. The index is not checked here; callers pass at most six texts.
void PlayListTest::fillRows(const QStringList& texts) {
    for (qsizetype i = 0; i < texts.size(); ++i)
        testsupport::typeInto(m_editor->txtRA[static_cast<std::size_t>(i)], texts.at(i));
}

// The texts of all rows from top to bottom, empty ones included, so a list taken before a step can
// be compared whole with one taken after it.
QStringList PlayListTest::rows() const {
    QStringList texts;
    for (const QLineEdit* row : m_editor->txtRA)
        texts << row->text();
    return texts;
}

void PlayListTest::asLaidOut() {
    QVERIFY(openEditor());
    QCOMPARE(m_editor->objectName(), QString("frmRAList"));
    QCOMPARE(m_editor->windowTitle(),
             QString("Tarnwick - RealAudio Link ( with Playing List ) Editor"));
    QCOMPARE(m_editor->size(), QSize(498, 252));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(m_editor->minimumSize(), m_editor->maximumSize());
    const Qt::WindowFlags flags = m_editor->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window); // on the task bar
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // The editor behaves as a modal window towards the main one: the main window stays disabled as
    // long as the editor is open.
    QVERIFY(!m_main->isEnabled());

    // r counts from 1, as the names of the labels and text fields do; the arrays and the Browse
    // names count from 0. Row 4 is thus txtRA4 and cmdBrowse(3), at a top of 240 + 480 * 3 = 1680
    // units, or 112 pixels.
    for (int r = 1; r <= 6; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        const int top = 240 + 480 * (r - 1);
        QLabel* label = m_editor->lblRA[i];
        QCOMPARE(label->objectName(), QString("lblRA%1").arg(r));
        QCOMPARE(label->text(), QString("RealAudio Link : "));
        QCOMPARE(label->geometry(), pixels(120, top, 1455, 255));
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSizeF(), 8.25);
        QLineEdit* text = m_editor->txtRA[i];
        QCOMPARE(text->objectName(), QString("txtRA%1").arg(r));
        QCOMPARE(text->text(), QString("http://"));
        QCOMPARE(text->geometry(), pixels(1560, top, 4335, 285));
        QPushButton* browse = m_editor->cmdBrowse[i];
        QCOMPARE(browse->objectName(), QString("cmdBrowse(%1)").arg(r - 1));
        QCOMPARE(browse->text(), QString("Browse..."));
        QCOMPARE(browse->geometry(), pixels(6000, top, 1335, 375));
    }
    QCOMPARE(m_editor->cmdCreate->text(), QString("&Create"));
    QCOMPARE(m_editor->cmdCreate->geometry(), pixels(4440, 3240, 1335, 375));
    QCOMPARE(m_editor->cmdClose->text(), QString("Cl&ose"));
    QCOMPARE(m_editor->cmdClose->geometry(), pixels(6000, 3240, 1335, 375));
    // Covers Create, Close and the Browse buttons in one pass. With a default or auto-default
    // button, Enter typed in a row could press it, which enterPressesTheFocusedButton() rules out
    // from the user's side.
    for (const QPushButton* button : m_editor->findChildren<QPushButton*>())
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    QCOMPARE(m_editor->CDialog.filter, StartingFilter);

    // Retried rather than compared once, because focus can arrive a little after the window
    // becomes active. The loop below starts from this field, so its list depends on the focus
    // being here.
    QTRY_COMPARE(QApplication::focusWidget(), m_editor->txtRA[0]);
    QStringList order;
    // There are 14 stops: six rows, Close, Create and six Browse buttons. The fifteenth name shows
    // that Tab wraps back to the first row. The name is noted before the key is sent, so the list
    // begins with the starting field.
    for (int i = 0; i < 15; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order,
             (QStringList{"txtRA1", "txtRA2", "txtRA3", "txtRA4", "txtRA5", "txtRA6", "cmdClose",
                          "cmdCreate", "cmdBrowse(0)", "cmdBrowse(1)", "cmdBrowse(2)",
                          "cmdBrowse(3)", "cmdBrowse(4)", "cmdBrowse(5)", "txtRA1"}));
}

void PlayListTest::longRowsKeepEveryCharacter() {
    QVERIFY(openEditor());
    // 20 characters of address and 70000 more, well past the 32767 that a QLineEdit holds by
    // default. Without a raised limit, setText() would cut the text and the next comparison would
    // fail.
    const QString longEntry = "http://long.example/" + QString(70000, QLatin1Char('a'));
    m_editor->txtRA[0]->setText(longEntry);
    QCOMPARE(m_editor->txtRA[0]->text(), longEntry);
    // Replies are queued before the click, in the order the questions will come, because the click
    // does not return until the dialogs have been answered.
    m_app.seam->queueFile(m_app.path("long.ram"));
    // Yes to "another" keeps the editor open, though with its rows emptied; the file is what shows
    // that the long entry arrived whole.
    m_app.seam->queueAnswer(Answer::Yes);
    click(m_editor->cmdCreate);
    QCOMPARE(readBytes(m_app.path("long.ram")),
             lines({longEntry.toLatin1(), "http://", "http://", "http://", "http://", "http://"}));
}

// Both texts count as "no first row": the prefix the field starts with, and nothing at all.
void PlayListTest::createWithoutAFirstRow_data() {
    QTest::addColumn<QString>("first");
    QTest::newRow("untouched") << "http://";
    QTest::newRow("empty") << "";
}

void PlayListTest::createWithoutAFirstRow() {
    QFETCH(QString, first);
    QVERIFY(openEditor());
    // The second row is filled on purpose: a link further down does not make up for a missing
    // first one.
    fillRows({first, "http://two.example/"});
    click(m_editor->cmdCreate);
    // questions() gives each question as one line: "message" with its text, or "file" with the
    // kind of dialog and its filter. Comparing the whole list also proves that no save dialog
    // followed.
    QCOMPARE(m_app.questions(), QStringList{"message " + Fill});
    const forms::MessageRequest message = m_app.seam->asked().at(0).message;
    QCOMPARE(message.title, QString("Tarnwick"));
    QCOMPARE(message.buttons, forms::Buttons::OK);
    QCOMPARE(message.icon, forms::Icon::None);
    QCOMPARE(rows(), (QStringList{first, "http://two.example/", "http://", "http://", "http://",
                                  "http://"}));
    QVERIFY(editorOpen());
}

void PlayListTest::createWrites_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("first row only: six lines")
        << QStringList{"http://one.example/a.rm"}
        << lines(
               {"http://one.example/a.rm", "http://", "http://", "http://", "http://", "http://"});
    QTest::newRow("three rows, three emptied: three lines")
        << QStringList{"http://one.example/a.rm",
                       "rtsp://two.example/b.ra",
                       "file:/media/c d.rm",
                       "",
                       "",
                       ""}
        << lines({"http://one.example/a.rm", "rtsp://two.example/b.ra", "file:/media/c d.rm"});
    // The entries here are bare words, which shows that Create does not insist on an address form.
    QTest::newRow("gaps are skipped, the rest kept in order")
        << QStringList{"one", "", "three", "", "", "six"} << lines({"one", "three", "six"});
}

void PlayListTest::createWrites() {
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, bytes);
    QVERIFY(openEditor());
    fillRows(typed);
    m_app.seam->queueFile(m_app.path("list.ram"));
    m_app.seam->queueAnswer(Answer::No);
    click(m_editor->cmdCreate);

    QCOMPARE(readBytes(m_app.path("list.ram")), bytes);
    // The save dialog comes first and "another" follows it, with no message in between to report
    // success.
    QCOMPARE(m_app.questions(), (QStringList{"file Save " + StartingFilter, "message " + Another}));
    const forms::MessageRequest another = m_app.seam->asked().at(1).message;
    QCOMPARE(another.buttons, forms::Buttons::YesNo);
    QCOMPARE(another.title, QString("Tarnwick"));
    QCOMPARE(another.icon, forms::Icon::None);
    // No: the editor unloads and the main window is enabled again.
    QVERIFY(!FormInstance<frmRAList>::loaded());
    QVERIFY(m_main->isEnabled());
}

// A row no link file can hold is refused before anything is written, in the words every writer
// uses, and the rows stay for another try.
void PlayListTest::createRefusesWhatNoLinkFileHolds() {
    QVERIFY(openEditor());
    fillRows({"http://one.example/", "http://two.example/"});
    m_editor->txtRA[2]->setText("http://a/\x1b[31m");
    const QStringList before = rows();
    m_app.seam->queueFile(m_app.path("list.ram"));
    click(m_editor->cmdCreate);
    // One message in all: the refusal. Had the save gone on, "another" would have made it two.
    QCOMPARE(m_app.messages(), 1);
    // Index 0 is the save dialog: the rows are refused after a file has been chosen, so that the
    // message can name it.
    const QString message = m_app.seam->asked().at(1).message.text;
    QVERIFY2(message.startsWith("The play list could not be saved to \"" + m_app.path("list.ram") +
                                "\"."),
             qPrintable(message));
    QVERIFY2(message.contains("a control character (U+001B) at position 10, which no link file "
                              "can hold"),
             qPrintable(message));
    // Refusing comes before opening the file, so not even an empty list.ram is left behind.
    QVERIFY(!QFileInfo::exists(m_app.path("list.ram")));
    QVERIFY(editorOpen());
    QCOMPARE(rows(), before);
}

void PlayListTest::cancelledCreateStillAsksForAnother() {
    QVERIFY(openEditor());
    fillRows({"http://one.example/"});
    // An empty name stands for a cancelled file dialog throughout these tests.
    m_app.seam->queueFile(QString());
    m_app.seam->queueAnswer(Answer::No);
    click(m_editor->cmdCreate);
    QCOMPARE(m_app.questions(), (QStringList{"file Save " + StartingFilter, "message " + Another}));
    // The folder is compared as a whole, so a file written under some other name would show up as
    // well.
    QVERIFY(QDir(m_app.files->path()).isEmpty());
    QVERIFY(!FormInstance<frmRAList>::loaded());
}

void PlayListTest::yesToAnotherEmptiesTheRows() {
    QVERIFY(openEditor());
    fillRows({"http://one.example/", "http://two.example/"});
    m_app.seam->queueFile(m_app.path("first.ram"));
    m_app.seam->queueAnswer(Answer::Yes);
    click(m_editor->cmdCreate);
    QVERIFY(editorOpen());
    QCOMPARE(rows(), QStringList(6, QString()));
    QVERIFY(!m_main->isEnabled());

    // Now the first row is empty: Create asks to fill it, Close asks the save question.
    m_app.seam->clearAsked();
    click(m_editor->cmdCreate);
    m_app.seam->queueAnswer(Answer::Cancel);
    click(m_editor->cmdClose);
    QCOMPARE(m_app.questions(), (QStringList{"message " + Fill, "message " + SaveFirst}));
    QVERIFY(editorOpen());
}

// Escape and the close box at "another" answer nothing: right after a cancelled save, with
// nothing written, the editor and its rows are still there while the question stands.
void PlayListTest::backingOutOfAnotherKeepsThePlayList() {
    QVERIFY(openEditor());
    fillRows({"http://one.example/", "http://two.example/", "", "file:/media/four.rm"});
    const QStringList before = rows();
    QStringList seen;
    // Runs while the question is still on screen and notes the state as it is then. A check after
    // the click would be too late, as the Yes that ends the question empties the rows.
    const auto look = [&] {
        seen << QStringLiteral("%1 %2 %3")
                    .arg(editorOpen() && m_editor->isVisible() ? "open" : "gone",
                         rows() == before ? "rows kept" : "rows lost",
                         QDir(m_app.files->path()).isEmpty() ? "nothing written" : "written");
    };
    m_app.seam->queueFile(QString());
    m_app.seam->queueBackOut(look); // Escape
    m_app.seam->queueBackOut(look); // the close box
    m_app.seam->queueAnswer(Answer::Yes);
    click(m_editor->cmdCreate);

    QCOMPARE(seen, QStringList(2, "open rows kept nothing written"));
    // "Another" is listed once in spite of two attempts to leave it: the same box stays up and is
    // not asked anew.
    QCOMPARE(m_app.questions(), (QStringList{"file Save " + StartingFilter, "message " + Another}));
    QCOMPARE(m_app.seam->asked().at(1).ignoredBackOuts, 2);
    // Only the click answered: Yes, so the editor stays for another list.
    QVERIFY(editorOpen());
    QCOMPARE(rows(), QStringList(6, QString()));
    QVERIFY(!m_main->isEnabled());
}

void PlayListTest::closePaths_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QByteArray>("written"); // empty: nothing written
    QTest::addColumn<bool>("emptied");
    const QByteArray all = lines({"http://one.example/", "http://two.example/",
                                  "http://four.example/", "http://", "http://"});

    QTest::newRow("first row untouched: closes at once")
        << "http://" << -1 << false << false << QByteArray() << false;
    QTest::newRow("No: closes without writing")
        << "http://one.example/" << int(Answer::No) << false << false << QByteArray() << false;
    QTest::newRow("Cancel: nothing happens")
        << "http://one.example/" << int(Answer::Cancel) << false << true << QByteArray() << false;
    QTest::newRow("Yes and a file: written, rows emptied, stays")
        << "http://one.example/" << int(Answer::Yes) << true << true << all << true;
    QTest::newRow("Yes, dialog cancelled: nothing changes")
        << "http://one.example/" << int(Answer::Yes) << false << true << QByteArray() << false;
    // With the first row empty the file has four lines. Close saves such a list, whereas Create
    // refuses it and asks for the first row.
    QTest::newRow("empty first row asks too")
        << "" << int(Answer::Yes) << true << true
        << lines({"http://two.example/", "http://four.example/", "http://", "http://"}) << true;
}

// One body for every way out through the Close button. The columns say which questions must
// appear, whether the editor survives, what the file holds and what becomes of the rows.
void PlayListTest::closePaths() {
    QFETCH(QString, first);
    QFETCH(int, answer);
    QFETCH(bool, chooseFile);
    QFETCH(bool, stays);
    QFETCH(QByteArray, written);
    QFETCH(bool, emptied);
    QVERIFY(openEditor());
    const QStringList typed = {first, "http://two.example/", "", "http://four.example/"};
    fillRows(typed);
    const QStringList before = rows();
    // Left out for the untouched row, where no question is expected; a question that came anyway
    // would appear in the list compared below.
    if (answer >= 0)
        m_app.seam->queueAnswer(Answer(answer));
    m_app.seam->queueFile(chooseFile ? m_app.path("list.ram") : QString());
    click(m_editor->cmdClose);

    QStringList expected;
    if (answer >= 0)
        expected << "message " + SaveFirst;
    // The save dialog follows only a Yes. "Another" is not expected in any case: after a
    // successful save through Close the editor simply stays with empty rows.
    if (answer == int(Answer::Yes))
        expected << "file Save " + CloseFilter;
    QCOMPARE(m_app.questions(), expected);
    if (answer >= 0) {
        QCOMPARE(m_app.seam->asked().at(0).message.buttons, forms::Buttons::YesNoCancel);
        QCOMPARE(m_app.seam->asked().at(0).message.title, QString("Tarnwick"));
    }
    QCOMPARE(FormInstance<frmRAList>::loaded() != nullptr, stays);
    // The main window is enabled exactly when the editor has gone, so this line also catches an
    // editor that unloads without giving control back.
    QCOMPARE(m_main->isEnabled(), !stays);
    if (!written.isEmpty())
        QCOMPARE(readBytes(m_app.path("list.ram")), written);
    else
        QVERIFY(QDir(m_app.files->path()).isEmpty());
    // The rows can be read only while the editor exists. After a save they are empty; after
    // Cancel, or a save dialog that was cancelled, they are as typed.
    if (stays)
        QCOMPARE(rows(), emptied ? QStringList(6, QString()) : before);
}

void PlayListTest::closeBoxAsksNothing() {
    QVERIFY(openEditor());
    fillRows({"http://one.example/", "http://two.example/"});
    // Closes the window itself instead of pressing the Close button. The typed rows are dropped
    // without the save question that cmdClose would ask in the same state.
    QVERIFY(m_editor->close());
    QVERIFY(m_app.seam->asked().isEmpty());
    QVERIFY(!FormInstance<frmRAList>::loaded());
    QVERIFY(m_main->isEnabled());
    QVERIFY(QDir(m_app.files->path()).isEmpty());
}

void PlayListTest::browse_data() {
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::newRow("chosen") << "/media/music/My Song (live).rm";
    // The path must reach the row exactly as chosen: tidying the double slash or the "/./" would
    // fail here, just as encoding the space would fail in the row above.
    QTest::newRow("odd separators kept") << "/media//music/./a.ra";
    QTest::newRow("cancelled") << QString();
}

void PlayListTest::browse() {
    QFETCH(QString, chosen);
    QVERIFY(openEditor());
    fillRows({"http://one.example/", "", "three", "typed in row four"});
    QStringList expected = rows();
    m_app.seam->queueFile(chosen);
    // Button 3 belongs to the fourth row, which already holds text: a chosen file replaces that
    // text instead of adding to it, and the other rows stay as they are.
    click(m_editor->cmdBrowse[3]);

    QCOMPARE(m_app.questions(), QStringList{"file Open " + BrowseFilter});
    if (!chosen.isEmpty())
        expected[3] = "file:" + chosen;
    QCOMPARE(rows(), expected);
    // The filter stays changed after a cancelled Browse as well, and the next Create dialog shows
    // it.
    QCOMPARE(m_editor->CDialog.filter, BrowseFilter);
}

void PlayListTest::filtersSeenByLaterDialogs_data() {
    QTest::addColumn<QString>("before"); // what was done before Create
    QTest::addColumn<QString>("filter"); // what Create's save dialog shows
    QTest::newRow("nothing") << "" << StartingFilter;
    QTest::newRow("a cancelled Browse") << "browse" << BrowseFilter;
    QTest::newRow("a Close answered Yes") << "close" << CloseFilter;
    QTest::newRow("a Close answered Yes, then a Browse") << "close browse" << BrowseFilter;
}

// Close and Browse both use the one CDialog and leave their filter in it. Create takes what it
// finds, so its filter depends on the last step before it.
void PlayListTest::filtersSeenByLaterDialogs() {
    QFETCH(QString, before);
    QFETCH(QString, filter);
    QVERIFY(openEditor());
    for (const QString& step : before.split(' ', Qt::SkipEmptyParts)) {
        // Close asks its question only if the first row has been changed, so the row is filled
        // before each step. The cancelled save dialogs below keep the editor open for the step
        // that follows.
        fillRows({"http://one.example/"});
        if (step == "browse") {
            m_app.seam->queueFile(QString());
            click(m_editor->cmdBrowse[0]);
        } else {
            m_app.seam->queueAnswer(Answer::Yes);
            m_app.seam->queueFile(QString());
            click(m_editor->cmdClose);
        }
    }
    fillRows({"http://one.example/"});
    m_app.seam->clearAsked();
    m_app.seam->queueFile(QString());
    click(m_editor->cmdCreate);
    QVERIFY(!m_app.seam->asked().isEmpty());
    // The list was cleared before Create, so index 0 is its save dialog and not a dialog from the
    // earlier steps.
    QCOMPARE(m_app.seam->asked().at(0).file.kind, forms::FileDialogKind::Save);
    QCOMPARE(m_app.seam->asked().at(0).file.filter, filter);
}

void PlayListTest::saveAfterBrowseProposesNoMediaFile_data() {
    QTest::addColumn<QString>("chosen"); // by Browse
    QTest::addColumn<bool>("byClose");   // Close answered Yes, else Create
    QTest::newRow("Create after a media file") << "/media/music/song.rm" << false;
    QTest::newRow("Create after a .ram file") << "/media/music/other.ram" << false;
    QTest::newRow("Close's Yes after a media file") << "/media/music/song.ra" << true;
}

// Enter in a save dialog that offered the media file's own name would overwrite the media with
// a play list: after a Browse, the save dialogs start in its folder with no name offered.
void PlayListTest::saveAfterBrowseProposesNoMediaFile() {
    QFETCH(QString, chosen);
    QFETCH(bool, byClose);
    QVERIFY(openEditor());
    m_app.seam->queueFile(chosen);
    click(m_editor->cmdBrowse[1]);
    fillRows({"http://one.example/"});
    // Removes the Browse dialog from the list; otherwise the search below would find that one
    // first.
    m_app.seam->clearAsked();

    if (byClose)
        m_app.seam->queueAnswer(Answer::Yes);
    m_app.seam->queueFile(QString());
    // Meant for "another", which Create asks even after a cancelled save. Close ends with the
    // cancelled dialog and asks nothing more.
    m_app.seam->queueAnswer(Answer::Yes);
    click(byClose ? m_editor->cmdClose : m_editor->cmdCreate);

    const auto& asked = m_app.seam->asked();
    // Searched for by kind because its place differs: Create opens the save dialog first, Close
    // asks the save question before it.
    const auto save = std::find_if(asked.begin(), asked.end(), [](const auto& question) {
        return question.kind == forms::ScriptedModalSeam::Asked::File;
    });
    QVERIFY(save != asked.end());
    QCOMPARE(save->file.kind, forms::FileDialogKind::Save);
    QCOMPARE(save->file.fileName, QString());
    // The folder part of the chosen path alone is kept: "/media/music/song.rm" gives
    // "/media/music" as the start and an empty file name.
    QCOMPARE(save->file.initialFolder, QString("/media/music"));
}

void PlayListTest::failedWriteKeepsTheRows_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byClose"); // Close answered Yes, else Create
    QTest::addColumn<int>("expectedErrno");
    QTest::newRow("Create into a missing folder") << "missing/list.ram" << false << ENOENT;
    // Permission bits do not hold back a process running as root, so the read-only cases need an
    // ordinary user to fail with EACCES.
    QTest::newRow("Create onto a read-only file") << "locked.ram" << false << EACCES;
    QTest::newRow("Close's Yes into a missing folder") << "missing/list.ram" << true << ENOENT;
    QTest::newRow("Close's Yes onto a read-only file") << "locked.ram" << true << EACCES;
}

void PlayListTest::failedWriteKeepsTheRows() {
    QFETCH(QString, target);
    QFETCH(bool, byClose);
    QFETCH(int, expectedErrno);
    const QByteArray old = lines({"http://old.example/"});
    // Written in all cases, so that its old content can be checked at the end even when the target
    // is the missing folder.
    QVERIFY(writeBytes(m_app.path("locked.ram"), old));
    QVERIFY(QFile::setPermissions(m_app.path("locked.ram"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(openEditor());
    fillRows({"http://one.example/", "", "http://three.example/", "", "", "six"});
    const QStringList before = rows();

    if (byClose)
        m_app.seam->queueAnswer(Answer::Yes);
    m_app.seam->queueFile(m_app.path(target));
    m_app.seam->queueAnswer(Answer::Yes); // would empty the rows if "another" were asked
    click(byClose ? m_editor->cmdClose : m_editor->cmdCreate);

    const forms::MessageRequest message = m_app.seam->asked().last().message;
    QCOMPARE(m_app.seam->asked().last().kind, forms::ScriptedModalSeam::Asked::Message);
    QCOMPARE(message.title, QString("Tarnwick"));
    QCOMPARE(message.buttons, forms::Buttons::OK);
    QVERIFY2(message.text.contains(m_app.path(target)), qPrintable(message.text));
    // The message must carry the system's reason along with the path, so the user can tell a
    // missing folder from a file that may not be written.
    QVERIFY2(message.text.contains(reason(expectedErrno)), qPrintable(message.text));
    QVERIFY(!m_app.questions().contains("message " + Another));
    // Create: the save dialog and the failure. Close: the save question, the save dialog and the
    // failure. Any extra question would raise the count.
    QCOMPARE(m_app.seam->asked().size(), byClose ? 3 : 2);
    QVERIFY(editorOpen());
    QCOMPARE(rows(), before);
    // The old list must survive whole: a failed save may neither empty the file nor write part of
    // the new list.
    QCOMPARE(readBytes(m_app.path("locked.ram")), old);
    QVERIFY(!QFile::exists(m_app.path("missing")));
    // The pointer must be an ordinary arrow again after the failure, not left in some other shape.
    QCOMPARE(m_editor->cursor().shape(), Qt::ArrowCursor);
}

void PlayListTest::componentThatCannotBeCreated() {
    // Replaces the manifest with one entry whose library does not exist, so creating the class
    // fails. The editor still opens; the failure comes up at Create, once a file has been chosen.
    com::clearManifest();
    com::addManifestEntry(CLSID_TWK_Class, m_app.path("absent/libTWK_DLL.so"));
    QVERIFY(openEditor());
    fillRows({"http://one.example/"});
    m_app.seam->queueFile(m_app.path("list.ram"));
    click(m_editor->cmdCreate);
    QCOMPARE(m_app.messages(), 1);
    const QString text = m_app.seam->asked().last().message.text;
    QVERIFY2(text.contains(m_app.path("list.ram")), qPrintable(text));
    // The reason comes from com::describe() here, not from errno, as no file was ever opened.
    QVERIFY2(text.contains(com::describe(REGDB_E_CLASSNOTREG)), qPrintable(text));
    QVERIFY(editorOpen());
    QCOMPARE(rows().first(), QString("http://one.example/"));
    QVERIFY(!QFile::exists(m_app.path("list.ram")));
}

void PlayListTest::oneWindowStartingAfresh() {
    QVERIFY(openEditor());
    frmRAList* first = m_editor;
    fillRows({"http://one.example/"});
    // Cancelled, but it still changes the filter, so the check after reopening has something to
    // find reset.
    m_app.seam->queueFile(QString());
    click(first->cmdBrowse[2]);
    // Showing the form while it is open brings back the same object with its rows, not a second
    // window.
    QVERIFY(openEditor());
    QCOMPARE(m_editor, first);
    QCOMPARE(rows().first(), QString("http://one.example/"));

    QVERIFY(m_editor->close());
    AppWindows::settle();
    QVERIFY(openEditor());
    // The fresh start is judged by its contents, not by comparing pointers, as a new object may be
    // given the address of the old one.
    QCOMPARE(rows(), QStringList(6, "http://"));
    QCOMPARE(m_editor->CDialog.filter, StartingFilter);
    QVERIFY(!m_main->isEnabled());
}

void PlayListTest::captionFromAFileStays() {
    QVERIFY(openEditor());
    m_editor->showFileTitle("songs.ram");
    QCOMPARE(m_editor->windowTitle(),
             QString("Tarnwick - RealAudio Link ( with Playing List ) Editor - songs.ram"));
    fillRows({"http://one.example/"});
    // The file saved has another name than the one in the caption, so a caption that followed the
    // save would be noticed.
    m_app.seam->queueFile(m_app.path("other.ram"));
    m_app.seam->queueAnswer(Answer::Yes);
    click(m_editor->cmdCreate);
    QVERIFY(QFile::exists(m_app.path("other.ram")));
    QCOMPARE(m_editor->windowTitle(),
             QString("Tarnwick - RealAudio Link ( with Playing List ) Editor - songs.ram"));
}

// As a person does it: Browse, pick a media file in the real dialog.
void PlayListTest::browsesThroughTheRealFileDialog() {
    // From here on the test has no seam: nothing can be queued or read from asked(), and the
    // outcome must be checked on the widgets and files.
    m_app.seam.reset(); // the real dialogs answer
    QVERIFY(writeBytes(m_app.path("song.rm"), "media"));
    QVERIFY(openEditor());
    // Only the bare name is typed later, so the dialog must start in the test's folder for
    // "song.rm" to be found there.
    m_editor->CDialog.initDir = m_app.files->path();

    QStringList shownFilters;
    // Set up before the click: the dialog is modal, and click() returns only after it has closed.
    testsupport::typeIntoNextFileDialog("song.rm", &shownFilters);
    click(m_editor->cmdBrowse[1]);

    // BrowseFilter is a single name and pattern pair, so the real dialog must offer one entry.
    QCOMPARE(shownFilters.size(), 1);
    QVERIFY2(shownFilters.first().contains("*.rm"), qPrintable(shownFilters.first()));
    QCOMPARE(m_editor->txtRA[1]->text(), "file:" + m_app.path("song.rm"));
    QCOMPARE(m_editor->txtRA[0]->text(), QString("http://"));
}

// The whole way with the real dialogs: Browse picks song.rm; Create's save dialog opens in its
// folder without offering its name; the list goes to list.ram; at "another" Escape does
// nothing, and Yes keeps the editor open with its rows emptied.
void PlayListTest::browseThenCreateThroughTheRealDialogs() {
    m_app.seam.reset(); // the real dialogs answer
    QVERIFY(writeBytes(m_app.path("song.rm"), "media"));
    QVERIFY(openEditor());
    m_editor->CDialog.initDir = m_app.files->path();
    QStringList shownFilters;
    testsupport::typeIntoNextFileDialog("song.rm", &shownFilters);
    click(m_editor->cmdBrowse[1]);
    QCOMPARE(m_editor->txtRA[1]->text(), "file:" + m_app.path("song.rm"));
    testsupport::typeInto(m_editor->txtRA[0], "http://one.example/a.rm");

    // Not empty on purpose: the test expects an empty name, and an empty start value would pass
    // even if no save dialog had appeared.
    QString offeredName = "<no save dialog>";
    QString offeredFolder;
    bool escapeIgnored = false;
    testsupport::whenShown<QFileDialog>([&](QFileDialog* dialog) {
        // The object name Qt gives the name field in its own file dialog. Without that field the
        // dialog is rejected, and offeredName keeps its start value and fails the test.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            dialog->reject();
            return;
        }
        offeredName = name->text();
        offeredFolder = dialog->directory().absolutePath();
        // Arranged from inside the file dialog's handler, before Return is sent: the question
        // follows as soon as the dialog closes, while click() on Create is still waiting.
        testsupport::whenShown<QMessageBox>([&](QMessageBox* another) {
            QTest::keyClick(another, Qt::Key_Escape);
            // Lets pending events run first, so that a box closed by Escape would already be
            // hidden when its visibility is read.
            QCoreApplication::processEvents();
            escapeIgnored = another->isVisible();
            another->button(QMessageBox::Yes)->click();
        });
        name->clear();
        QTest::keyClicks(name, "list.ram");
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(m_editor->cmdCreate);

    QCOMPARE(offeredName, QString());
    QCOMPARE(offeredFolder, QDir(m_app.files->path()).absolutePath());
    QVERIFY(escapeIgnored);
    // The media file in the same folder must keep its bytes; the list belongs in list.ram alone.
    QCOMPARE(readBytes(m_app.path("song.rm")), QByteArray("media"));
    QCOMPARE(readBytes(m_app.path("list.ram")),
             lines({"http://one.example/a.rm", ("file:" + m_app.path("song.rm")).toUtf8(),
                    "http://", "http://", "http://", "http://"}));
    QVERIFY(editorOpen());
    QCOMPARE(rows(), QStringList(6, QString()));
}

// The questions column shows which button was pressed: Create asks for the first row, Browse opens
// a file dialog, and Close on an untouched editor just closes it.
void PlayListTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("row4"); // what the fourth row holds afterwards

    QTest::newRow("Create, Return") << "cmdCreate" << int(Qt::Key_Return)
                                    << QStringList{"message " + Fill} << true << "http://";
    QTest::newRow("Create, keypad Enter")
        << "cmdCreate" << int(Qt::Key_Enter) << QStringList{"message " + Fill} << true << "http://";
    QTest::newRow("Close, Return")
        << "cmdClose" << int(Qt::Key_Return) << QStringList{} << false << "http://";
    QTest::newRow("Browse of row 4, Return")
        << "cmdBrowse(3)" << int(Qt::Key_Return) << QStringList{"file Open " + BrowseFilter} << true
        << "file:/media/four.rm";
    QTest::newRow("Browse of row 4, Space")
        << "cmdBrowse(3)" << int(Qt::Key_Space) << QStringList{"file Open " + BrowseFilter} << true
        << "file:/media/four.rm";
    // No button is the default: Enter in a row presses nothing.
    QTest::newRow("a row, Return")
        << "txtRA1" << int(Qt::Key_Return) << QStringList{} << true << "http://";
}

void PlayListTest::enterPressesTheFocusedButton() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QStringList, questions);
    QFETCH(bool, stays);
    QFETCH(QString, row4);
    QVERIFY(openEditor());
    // Found by object name, so the table can name buttons and text fields alike. "cmdBrowse(3)" is
    // the button of row four, since those names count from 0.
    auto* target = m_editor->findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    QVERIFY(target->hasFocus());
    // Queued for every row of the table, though only Browse takes it. If a key in txtRA1 pressed a
    // Browse button, the question and the path would show up.
    m_app.seam->queueFile("/media/four.rm");
    // The keypad's Enter carries the keypad modifier on a real keyboard, so it is sent with it
    // here.
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    AppWindows::settle();

    QCOMPARE(m_app.questions(), questions);
    QCOMPARE(editorOpen(), stays);
    // The row can be read only if the editor is still there; after Close the row4 column goes
    // unused.
    if (stays)
        QCOMPARE(m_editor->txtRA[3]->text(), row4);
    QVERIFY(QDir(m_app.files->path()).isEmpty());
}

void PlayListTest::escapeAtEachQuestion_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("cancelSaveDialog"); // the save dialog comes first and is cancelled
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("escapeAnswers"); // else the box stays up and No answers it
    QTest::addColumn<bool>("stays");
    // A Yes/No question has no way out but its buttons, also right after a cancelled save.
    QTest::newRow("another (Yes/No), after a cancelled save")
        << "cmdCreate" << true << Another << false << false;
    // A question with Cancel takes Escape as Cancel: nothing happens.
    QTest::newRow("save first (Yes/No/Cancel)") << "cmdClose" << false << SaveFirst << true << true;
}

// Through the real message boxes and file dialog.
void PlayListTest::escapeAtEachQuestion() {
    QFETCH(QString, button);
    QFETCH(bool, cancelSaveDialog);
    QFETCH(QString, question);
    QFETCH(bool, escapeAnswers);
    QFETCH(bool, stays);
    m_app.seam.reset(); // the real dialogs answer
    QVERIFY(openEditor());
    fillRows({"http://one.example/", "http://two.example/"});
    const QStringList before = rows();

    QString asked;
    bool upAfterEscape = false;
    // Notes whether the box outlives Escape, then presses No if it does. Without that click the
    // modal box would stay up and the click on the editor's button would never return.
    const auto answerBox = [&] {
        testsupport::whenShown<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
            QCoreApplication::processEvents();
            upAfterEscape = box->isVisible();
            if (upAfterEscape)
                box->button(QMessageBox::No)->click();
        });
    };
    if (cancelSaveDialog)
        testsupport::whenShown<QFileDialog>([&](QFileDialog* dialog) {
            // The box appears only after the save dialog has closed, so its handler is set up just
            // before the Escape that cancels the dialog.
            answerBox();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    else
        answerBox();
    click(m_editor->findChild<QPushButton*>(button));
    AppWindows::settle();

    QCOMPARE(asked, question);
    // Yes/No must still be up after Escape, so No ends it and the editor unloads. Yes/No/Cancel
    // must be gone, with the editor and its rows as they were.
    QCOMPARE(upAfterEscape, !escapeAnswers);
    QCOMPARE(editorOpen(), stays);
    if (stays)
        QCOMPARE(rows(), before);
    QVERIFY(QDir(m_app.files->path()).isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(PlayListTest)
#include "tst_ralist.moc"

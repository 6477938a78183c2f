// The forms kit: file dialog filters, the common dialog's memory, the modal seam (scripted and
// real Qt dialogs), settings and their truth rule, the busy pointer, twips and window instances.
#include "ScriptedModalSeam.h"
#include "WhenShown.h"
#include "forms/BusyPointer.h"
#include "forms/CommonDialog.h"
#include "forms/FormInstance.h"
#include "forms/ProgramIcon.h"
#include "forms/Settings.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace forms;
using testsupport::whenShown;

// The QFETCH tables below carry these enums in columns, and addColumn needs each type known to the
// meta-type system. The macro has to stand at global scope, so both sit outside the unnamed
// namespace.
Q_DECLARE_METATYPE(forms::Answer)
Q_DECLARE_METATYPE(forms::Buttons)

namespace {

// A window whose close handler can refuse.
class SampleForm : public QWidget {
public:
    // The counters are static and run on from test to test, so a test that compares them sets them
    // to zero first.
    SampleForm() { ++created; }
    ~SampleForm() override { ++destroyed; }
    static inline int created = 0;
    static inline int destroyed = 0;
    // Shared by all instances: a test that sets it must clear it again, or later closes would be
    // refused too.
    static inline bool refuseClose = false;

protected:
    // An ignored close event makes QWidget::close() return false and leaves the window up, which
    // is the refusal the form instance tests rely on.
    void closeEvent(QCloseEvent* event) override {
        if (refuseClose)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

// Description and pattern alternate between the bars. Entries are counted from 1, so 2 means the
// RealPlayer links and 3 means all files.
const QString StartingFilter = QStringLiteral(
    "Internet Link ( *.url )|*.url|RealPlayer Link ( *.ram )|*.ram|All Files ( *.* )|*.*");

} // namespace

class FormsKitTest : public QObject {
    Q_OBJECT

private:
    // A member, so that the settings folder lasts through every test; it is removed from disk with
    // the test object.
    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase();

    void filterConversion_data();
    void filterConversion();

    void commonDialogRemembersItsChoice();
    void commonDialogCancelGivesEmptyPath();

    void scriptedSeamInstallsAndRestores();
    void scriptedSeamRecordsAndAnswersInOrder();
    void scriptedSeamBacksOutWithoutAnswer_data();
    void scriptedSeamBacksOutWithoutAnswer();
    void scriptedSeamHookRunsOnceBeforeTheAnswer();
    void scriptedBackOut_data();
    void scriptedBackOut();

    void qtFileDialogAnswersPathAndFilter();
    void qtFileDialogCancel();
    void qtMessageBox_data();
    void qtMessageBox();
    void qtYesNoBoxTakesOnlyItsButtons_data();
    void qtYesNoBoxTakesOnlyItsButtons();

    void readsAsTrue_data();
    void readsAsTrue();
    void settingsRoundTripInNativeFile();
    void settingsAbsentKeyGivesDefault();
    void settingsHandWrittenListReadsWhole();

    void busyPointerOnEveryWayOut();
    void busyPointerSurvivesItsWindow();

    void twips_data();
    void twips();
    void placeAndClientSizeInTwips();

    void formInstanceShowsOneWindow();
    void formInstanceClosedWindowIsGone();
    void formInstanceRefusedCloseStaysLoaded();

    void programIconHasSmallSizes();

    void colourSettingsCompareAsSettings();
    void colourLabelPaintsFromItsSetting();
    void contrastAsWcagMeasuresIt_data();
    void contrastAsWcagMeasuresIt();
    void readableOnKeepsOrMixesTowardsTheFartherEnd_data();
    void readableOnKeepsOrMixesTowardsTheFartherEnd();
    void windowStylesSetBordersAndTaskbar_data();
    void windowStylesSetBordersAndTaskbar();
};

void FormsKitTest::initTestCase() {
    QVERIFY(m_settingsDir.isValid());
    // Sends user settings to the temporary folder instead of the real home. QSettings objects that
    // already exist keep their old path, so this has to come before the first setting is read or
    // written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

// ---------------------------------------------------------------------------------------------
// Filters

void FormsKitTest::filterConversion_data() {
    QTest::addColumn<QString>("classic");
    QTest::addColumn<QStringList>("filters");
    // The bare descriptions, in the same order as the filters; a description's place in the list
    // gives its entry number, less one.
    QTest::addColumn<QStringList>("descriptions");

    // A description keeps its own brackets and the pattern is added in a second pair. The pattern
    // *.* becomes *, because as a wildcard *.* takes only names with a dot and would hide a file
    // called README.
    QTest::newRow("main window's filter")
        << StartingFilter
        << QStringList{"Internet Link ( *.url ) (*.url)", "RealPlayer Link ( *.ram ) (*.ram)",
                       "All Files ( *.* ) (*)"}
        << QStringList{"Internet Link ( *.url )", "RealPlayer Link ( *.ram )", "All Files ( *.* )"};
    // Semicolons and the blanks around them turn into single spaces, the separator Qt expects:
    // "*.png; *.jpg ;*.gif" gives "*.png *.jpg *.gif".
    QTest::newRow("several patterns, blanks around them")
        << "Pictures|*.png; *.jpg ;*.gif" << QStringList{"Pictures (*.png *.jpg *.gif)"}
        << QStringList{"Pictures"};
    // Patterns are converted one by one: *.* becomes * and its neighbour *.url stays.
    QTest::newRow("all files among others")
        << "Mixed|*.url;*.*" << QStringList{"Mixed (*.url *)"} << QStringList{"Mixed"};
    // The bar is there but nothing follows it, so the entry counts and takes every file. The next
    // row has no bar after its last description, and that entry is dropped.
    QTest::newRow("empty pattern means every file")
        << "Anything|" << QStringList{"Anything (*)"} << QStringList{"Anything"};
    QTest::newRow("description without pattern dropped")
        << "Links|*.url|Orphan" << QStringList{"Links (*.url)"} << QStringList{"Links"};
    // An empty string must give no entry at all, not one entry with an empty description.
    QTest::newRow("no filter") << "" << QStringList{} << QStringList{};
}

void FormsKitTest::filterConversion() {
    QFETCH(QString, classic);
    QFETCH(QStringList, filters);
    QFETCH(QStringList, descriptions);
    const NameFilters converted = toNameFilters(classic);
    QCOMPARE(converted.filters, filters);
    QCOMPARE(converted.descriptions, descriptions);
}

// ---------------------------------------------------------------------------------------------
// CommonDialog

void FormsKitTest::commonDialogRemembersItsChoice() {
    // Making the seam installs it, so the dialog below reaches it through modalSeam() without
    // being handed it.
    ScriptedModalSeam seam;
    seam.queueFile("/data/links/home.url", 2);
    seam.queueFile("/other/place/next.ram");

    CommonDialog dialog;
    dialog.filter = StartingFilter;
    dialog.initDir = "/start";
    QVERIFY(dialog.showSave(nullptr));
    QCOMPARE(dialog.fileName, QString("/data/links/home.url"));
    QCOMPARE(dialog.fileTitle, QString("home.url"));
    QCOMPARE(dialog.filterIndex, 2);

    QVERIFY(dialog.showOpen(nullptr));
    QCOMPARE(dialog.fileTitle, QString("next.ram"));

    QCOMPARE(seam.asked().size(), 2);
    // A record holds the request as it stood when asked: it still shows /start and entry 1,
    // although the first choice has since changed the dialog's folder and entry.
    const FileRequest first = seam.asked().at(0).file;
    QCOMPARE(first.kind, FileDialogKind::Save);
    QCOMPARE(first.filter, StartingFilter);
    QCOMPARE(first.filterIndex, 1);
    QCOMPARE(first.initialFolder, QString("/start"));
    // The second use starts where the first choice was made, on the chosen entry and name.
    const FileRequest second = seam.asked().at(1).file;
    // The memory belongs to the dialog object and not to the kind of dialog, so a choice made in
    // showSave carries over to showOpen.
    QCOMPARE(second.kind, FileDialogKind::Open);
    QCOMPARE(second.initialFolder, QString("/data/links"));
    QCOMPARE(second.filterIndex, 2);
    QCOMPARE(second.fileName, QString("home.url"));
}

void FormsKitTest::commonDialogCancelGivesEmptyPath() {
    ScriptedModalSeam seam;
    seam.queueFile("/data/home.url");
    // An empty path stands for a cancelled file dialog.
    seam.queueFile(QString());

    CommonDialog dialog;
    dialog.filter = StartingFilter;
    dialog.initDir = "/start";
    // A successful choice comes first, so that the empty name and title checked below show that
    // the cancel cleared them, and not that they were never set.
    QVERIFY(dialog.showSave(nullptr));
    QVERIFY(!dialog.showSave(nullptr));
    QVERIFY(dialog.fileName.isEmpty());
    QVERIFY(dialog.fileTitle.isEmpty());
    // A cancel forgets the choice, not the dialog's setup.
    QCOMPARE(dialog.filter, StartingFilter);
    // The folder is that of the first choice, /data, and not the original /start: a cancel does
    // not roll back where the dialog last was.
    QCOMPARE(dialog.initDir, QString("/data"));
}

// ---------------------------------------------------------------------------------------------
// ScriptedModalSeam

void FormsKitTest::scriptedSeamInstallsAndRestores() {
    // The address is kept to check at the end that the very same seam is back, not just another of
    // its type.
    ModalSeam* qtSeam = &modalSeam();
    QVERIFY(dynamic_cast<QtModalSeam*>(qtSeam));
    {
        // The constructor installs the seam and the destructor puts back the one before it. The
        // blocks end the seams in the reverse order of their making, which this nesting depends
        // on.
        ScriptedModalSeam outer;
        QCOMPARE(&modalSeam(), &outer);
        {
            ScriptedModalSeam inner;
            QCOMPARE(&modalSeam(), &inner);
        }
        QCOMPARE(&modalSeam(), &outer);
    }
    QCOMPARE(&modalSeam(), qtSeam);
}

void FormsKitTest::scriptedSeamRecordsAndAnswersInOrder() {
    ScriptedModalSeam seam;
    seam.queueAnswer(Answer::No);
    seam.queueAnswer(Answer::Yes);
    // Queued last but asked for second: the file question takes this and passes over the waiting
    // Yes, so message answers and file answers are matched by kind. Order counts only within a
    // kind.
    seam.queueFile("/a/b.url", 0);

    QCOMPARE(msgBox("Save it?", Buttons::YesNoCancel, "Tarnwick"), Answer::No);
    const FileAnswer file = modalSeam().file(
        nullptr, FileRequest{FileDialogKind::Save, "Save", StartingFilter, 3, "/start", {}});
    QCOMPARE(file.path, QString("/a/b.url"));
    QCOMPARE(file.filterIndex, 3); // 0 queued: the asked entry stays
    QCOMPARE(msgBox("Again?", Buttons::YesNo, "Tarnwick", Icon::Question), Answer::Yes);

    const auto& asked = seam.asked();
    QCOMPARE(asked.size(), 3);
    // Messages and files share one list in the order they were asked; the kind tells whether the
    // message or the file part of a record is the one to read.
    QCOMPARE(asked[0].kind, ScriptedModalSeam::Asked::Message);
    QCOMPARE(asked[0].message.title, QString("Tarnwick"));
    QCOMPARE(asked[0].message.text, QString("Save it?"));
    QCOMPARE(asked[0].message.buttons, Buttons::YesNoCancel);
    QCOMPARE(asked[1].kind, ScriptedModalSeam::Asked::File);
    QCOMPARE(asked[1].file.filter, StartingFilter);
    QCOMPARE(asked[1].file.initialFolder, QString("/start"));
    QCOMPARE(asked[2].message.icon, Icon::Question);
}

void FormsKitTest::scriptedSeamBacksOutWithoutAnswer_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("answer");
    // With nothing queued, the scripted seam still answers at once: Cancel where there is one, the
    // lone OK, and No for a Yes/No question. That last case differs from a queued back-out, which
    // a Yes/No question ignores.
    QTest::newRow("OK") << Buttons::OK << Answer::OK;
    QTest::newRow("OK Cancel") << Buttons::OKCancel << Answer::Cancel;
    QTest::newRow("Yes No") << Buttons::YesNo << Answer::No;
    QTest::newRow("Yes No Cancel") << Buttons::YesNoCancel << Answer::Cancel;
}

void FormsKitTest::scriptedSeamBacksOutWithoutAnswer() {
    QFETCH(Buttons, buttons);
    QFETCH(Answer, answer);
    ScriptedModalSeam seam;
    QCOMPARE(msgBox("?", buttons, "Tarnwick"), answer);
    const FileAnswer file = modalSeam().file(nullptr, FileRequest{});
    QVERIFY(file.path.isEmpty());
}

void FormsKitTest::scriptedSeamHookRunsOnceBeforeTheAnswer() {
    ScriptedModalSeam seam;
    int runs = 0;
    // No list has this size, so a hook that never ran can be told from one that ran before the
    // question was recorded.
    qsizetype askedWhenRun = -1;
    // The hook must find its own question already recorded (size 1) and must be dropped after one
    // use: two questions follow, yet it runs once.
    seam.onNextQuestion([&] {
        ++runs;
        askedWhenRun = seam.asked().size();
    });
    msgBox("first", Buttons::OK, "Tarnwick");
    msgBox("second", Buttons::OK, "Tarnwick");
    QCOMPARE(runs, 1);
    // QCOMPARE wants the same type on both sides, hence the cast of the plain 1.
    QCOMPARE(askedWhenRun, qsizetype(1));
}

void FormsKitTest::scriptedBackOut_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("answer");
    // Two back-outs are queued in every row, so the count is either 0, where the first one
    // answers, or 2, where both are passed over.
    QTest::addColumn<int>("ignored"); // back-outs the question did not take
    QTest::newRow("OK: the lone OK") << Buttons::OK << Answer::OK << 0;
    QTest::newRow("OK Cancel: Cancel") << Buttons::OKCancel << Answer::Cancel << 0;
    QTest::newRow("Yes No Cancel: Cancel") << Buttons::YesNoCancel << Answer::Cancel << 0;
    QTest::newRow("Yes No: ignored, the click answers") << Buttons::YesNo << Answer::Yes << 2;
}

// Escape and the close box, queued twice before a Yes: taken as the back-out answer where the
// question has one, ignored by a Yes/No question, which waits for its click.
void FormsKitTest::scriptedBackOut() {
    QFETCH(Buttons, buttons);
    QFETCH(Answer, answer);
    QFETCH(int, ignored);
    ScriptedModalSeam seam;
    QList<qsizetype> askedWhileStanding;
    // Notes how many questions are recorded while this one still stands. A value of 1 shows that
    // an ignored back-out leaves the same question up and does not ask it again.
    const auto look = [&] { askedWhileStanding << seam.asked().size(); };
    seam.queueBackOut(look);
    seam.queueBackOut(look);
    // Used only by the Yes/No row. In the others the first back-out has already answered, and the
    // Yes stays in the queue.
    seam.queueAnswer(Answer::Yes);

    QCOMPARE(msgBox("?", buttons, "Tarnwick"), answer);
    QCOMPARE(seam.asked().size(), 1);
    QCOMPARE(seam.asked().at(0).ignoredBackOuts, ignored);
    // The list is built as count and value: 2 ignored gives {1, 1}, and 0 gives an empty list. So
    // the callback runs for ignored back-outs only, not for the one that answers.
    QCOMPARE(askedWhileStanding, QList<qsizetype>(ignored, 1));
    // Ties the scripted behaviour to the kit's own rule: canBackOut is true for each button set
    // here but Yes/No.
    QCOMPARE(canBackOut(buttons), ignored == 0);
}

// ---------------------------------------------------------------------------------------------
// The Qt seam, through the real dialogs

void FormsKitTest::qtFileDialogAnswersPathAndFilter() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString title;
    QStringList shownFilters;
    int shownIndex = -1;
    QString shownFolder;

    // Set up before seam.file() is called, because that call does not return until the dialog is
    // answered from in here. What the checks need is copied out, as they run after the call.
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        shownFolder = dialog->directory().absolutePath();
        // These are the object names inside Qt's own widget dialog; a dialog of the platform has
        // no such children.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Something has to close the dialog, or seam.file() would never return. After the reject
        // the test ends by failing on the empty filter list below.
        if (!types || !name) { // not Qt's own dialog
            dialog->reject();
            return;
        }
        for (int i = 0; i < types->count(); ++i)
            shownFilters << types->itemText(i);
        // Read before the Down key, which moves the selection.
        shownIndex = types->currentIndex();
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down); // to the third entry, All Files
        QTest::keyClicks(name, "home.url");
        QTest::keyClick(name, Qt::Key_Return);
    });

    QtModalSeam seam;
    const FileAnswer answer = seam.file(
        nullptr,
        FileRequest{FileDialogKind::Save, "Save Link As", StartingFilter, 2, dir.path(), {}});

    QCOMPARE(title, QString("Save Link As"));
    QCOMPARE(shownFolder, QDir(dir.path()).absolutePath());
    // Only the descriptions show; the asked entry is selected at the start.
    QCOMPARE(shownFilters, (QStringList{"Internet Link ( *.url )", "RealPlayer Link ( *.ram )",
                                        "All Files ( *.* )"}));
    // The request counts entries from 1 and the combo box from 0: entry 2 shows as row 1, the Down
    // key moves to row 2, and the answer reports that as entry 3.
    QCOMPARE(shownIndex, 1);
    QCOMPARE(answer.path, dir.filePath("home.url"));
    QCOMPARE(answer.filterIndex, 3);
}

void FormsKitTest::qtFileDialogCancel() {
    QTemporaryDir dir;
    whenShown<QFileDialog>([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QtModalSeam seam;
    const FileAnswer answer = seam.file(
        nullptr, FileRequest{FileDialogKind::Open, {}, StartingFilter, 1, dir.path(), {}});
    QVERIFY(answer.path.isEmpty());
}

void FormsKitTest::qtMessageBox_data() {
    QTest::addColumn<Buttons>("buttons");
    // In each row just one of key and clickButton is set, and the other is 0.
    QTest::addColumn<int>("key");         // pressed on the box, or 0
    QTest::addColumn<int>("clickButton"); // QMessageBox::StandardButton clicked, or 0
    QTest::addColumn<Answer>("answer");

    QTest::newRow("Yes No Cancel, Escape")
        << Buttons::YesNoCancel << int(Qt::Key_Escape) << 0 << Answer::Cancel;
    // Return presses the default button, which for this set is Yes.
    QTest::newRow("Yes No Cancel, Return on the default")
        << Buttons::YesNoCancel << int(Qt::Key_Return) << 0 << Answer::Yes;
    QTest::newRow("Yes No Cancel, No clicked")
        << Buttons::YesNoCancel << 0 << int(QMessageBox::No) << Answer::No;
    // There is no Escape row for Yes/No, since such a box does not take it; the next test covers
    // that.
    QTest::newRow("Yes No, No clicked")
        << Buttons::YesNo << 0 << int(QMessageBox::No) << Answer::No;
    QTest::newRow("OK Cancel, Escape")
        << Buttons::OKCancel << int(Qt::Key_Escape) << 0 << Answer::Cancel;
    // With a single button there is nothing to back out to, so Escape means the same as OK.
    QTest::newRow("OK, Escape") << Buttons::OK << int(Qt::Key_Escape) << 0 << Answer::OK;
    QTest::newRow("OK clicked") << Buttons::OK << 0 << int(QMessageBox::Ok) << Answer::OK;
}

void FormsKitTest::qtMessageBox() {
    QFETCH(Buttons, buttons);
    QFETCH(int, key);
    QFETCH(int, clickButton);
    QFETCH(Answer, answer);

    // Messages carry file names, which may look like markup: the box shows them as written.
    const QString asked = QStringLiteral("Save <b>it</b> to \"<img src=x>&amp;.ram\" now ?");
    QString title;
    QString text;
    // AutoText is the box's usual format and would render the tags in the text as rich text.
    // Starting from it, the check for PlainText passes only if the format was really read from the
    // box.
    Qt::TextFormat format = Qt::AutoText;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->button(QMessageBox::StandardButton(clickButton))->click();
    });
    QtModalSeam seam;
    QCOMPARE(seam.message(nullptr, MessageRequest{"Tarnwick", asked, buttons, Icon::None, {}}),
             answer);
    QCOMPARE(title, QString("Tarnwick"));
    QCOMPARE(text, asked);
    QCOMPARE(format, Qt::PlainText);
}

void FormsKitTest::qtYesNoBoxTakesOnlyItsButtons_data() {
    QTest::addColumn<QStringList>("backOuts"); // "Escape", "close box" (the window system's close)
    QTest::addColumn<int>("clickButton");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Escape, then Yes")
        << QStringList{"Escape"} << int(QMessageBox::Yes) << Answer::Yes;
    QTest::newRow("close box, then No")
        << QStringList{"close box"} << int(QMessageBox::No) << Answer::No;
    QTest::newRow("Escape, close box, Escape, then Yes")
        << QStringList{"Escape", "close box", "Escape"} << int(QMessageBox::Yes) << Answer::Yes;
}

// The real box: neither Escape nor the close box answers a Yes/No question (Qt's own box would
// take either as No); it stays up until Yes or No is clicked.
void FormsKitTest::qtYesNoBoxTakesOnlyItsButtons() {
    QFETCH(QStringList, backOuts);
    QFETCH(int, clickButton);
    QFETCH(Answer, answer);

    QStringList stillShown;
    // Starts as true so that the last check fails if the callback never looked at the box.
    bool offersCloseBox = true;
    whenShown<QMessageBox>([&](QMessageBox* box) {
        offersCloseBox = box->windowFlags() & Qt::WindowCloseButtonHint;
        for (const QString& backOut : backOuts) {
            // The close goes through the QWindow, as one from the window system does, and not
            // through QWidget::close().
            if (backOut == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->windowHandle()->close();
            // A close may be delivered through the event queue. Without this the box could still
            // look visible only because the event had not arrived yet.
            QCoreApplication::processEvents();
            // Names each attempt the box outlived, so a mismatch with backOuts shows which one
            // took it down.
            if (box->isVisible())
                stillShown << backOut;
        }
        box->button(QMessageBox::StandardButton(clickButton))->click();
    });
    QtModalSeam seam;
    QCOMPARE(seam.message(nullptr,
                          MessageRequest{"Tarnwick", "Another ?", Buttons::YesNo, Icon::None, {}}),
             answer);
    QCOMPARE(stillShown, backOuts);
    QVERIFY(!offersCloseBox);
}

// ---------------------------------------------------------------------------------------------
// Settings

void FormsKitTest::readsAsTrue_data() {
    QTest::addColumn<QString>("stored");
    // In the rows where the text decides, the fallback is the opposite of the expected value, so
    // handing back the fallback would fail. From "odd word" on, the text decides nothing and the
    // two are equal.
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");

    QTest::newRow("True") << "True" << false << true;
    QTest::newRow("False") << "False" << true << false;
    QTest::newRow("true, any case") << "tRUE" << false << true;
    QTest::newRow("false, blanks around") << "  false " << true << false;
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("-1") << "-1" << false << true;
    QTest::newRow("other number") << "42" << false << true;
    // Compared as a number and not as text, so any spelling of zero is false.
    QTest::newRow("zero written as decimal") << "0.0" << true << false;
    // The value must not be rounded or cut to a whole number first, as 0.5 would then become 0.
    QTest::newRow("fraction") << "0.5" << false << true;
    QTest::newRow("odd word, fallback on") << "maybe" << true << true;
    QTest::newRow("odd word, fallback off") << "maybe" << false << false;
    QTest::newRow("empty") << "" << true << true;
    QTest::newRow("not a number: nan") << "nan" << false << false;
    QTest::newRow("not a number: hex") << "0x1" << false << false;
    // The whole text has to be a number; leading digits are not enough.
    QTest::newRow("digits then text") << "1abc" << false << false;
}

void FormsKitTest::readsAsTrue() {
    QFETCH(QString, stored);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);
    // Qualified, because inside the class the plain name finds this test slot and not the function
    // under test.
    QCOMPARE(forms::readsAsTrue(stored, fallback), expected);
}

void FormsKitTest::settingsRoundTripInNativeFile() {
    SaveSetting("Tarnwick", "Options", "Show Tips at Startup", "True");
    // A second write to the same key replaces the first, which the read below confirms.
    SaveSetting("Tarnwick", "Options", "Show Tips at Startup", "False");
    SaveSetting("Tarnwick", "Options", "Show Opening at Startup", "1");
    QCOMPARE(GetSetting("Tarnwick", "Options", "Show Tips at Startup"), QString("False"));
    QCOMPARE(GetSetting("Tarnwick", "Options", "Show Opening at Startup"), QString("1"));

    // Reads the file itself, so the values must be on disk by the time SaveSetting returns. The
    // application's name serves as both folder and file name, and Qt writes blanks in a key as
    // %20.
    QFile file(m_settingsDir.filePath("Tarnwick/Tarnwick.conf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(stored.contains("[Options]"));
    QVERIFY(stored.contains("Show%20Tips%20at%20Startup=False"));
}

void FormsKitTest::settingsAbsentKeyGivesDefault() {
    QCOMPARE(GetSetting("Tarnwick", "Options", "No Such Key", "1"), QString("1"));
    // Without a default given, an absent key reads as an empty string.
    QCOMPARE(GetSetting("Tarnwick", "No Such Section", "Show Tips at Startup"), QString());
}

void FormsKitTest::settingsHandWrittenListReadsWhole() {
    // QFile::open creates the file but not the folder it goes in.
    QDir().mkpath(m_settingsDir.filePath("HandWritten"));
    QFile file(m_settingsDir.filePath("HandWritten/HandWritten.conf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An unquoted comma makes QSettings read the value as a list, here "yes" and "please", which
    // its plain string conversion would turn into nothing. GetSetting has to give the line back in
    // one piece.
    file.write("[Options]\nShow%20Tips%20at%20Startup=yes, please\n");
    // Closing writes out the buffered text before GetSetting opens the same file.
    file.close();
    QCOMPARE(GetSetting("HandWritten", "Options", "Show Tips at Startup"), QString("yes, please"));
}

// ---------------------------------------------------------------------------------------------
// BusyPointer

void FormsKitTest::busyPointerOnEveryWayOut() {
    QWidget window;
    // The guard lives inside the try block, so it is gone before the handler runs and both ways
    // out, return and exception, can be checked by the caller. A QCOMPARE that fails in here
    // leaves only the lambda.
    const auto busyThen = [&](const std::function<void()>& leave) {
        try {
            BusyPointer busy(&window);
            QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
            leave();
        } catch (const std::runtime_error&) {
        }
    };
    busyThen([] {});
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    busyThen([] { throw std::runtime_error("way out"); });
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);

    // Declared after the window, so it is destroyed first, while the window still exists.
    BusyPointer busy(&window);
    window.setCursor(Qt::ArrowCursor); // as a dialog may leave it
    busy.renew();
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
}

void FormsKitTest::busyPointerSurvivesItsWindow() {
    // On the heap, so that it can be deleted while the guard still stands. Nothing is compared:
    // the test passes if the guard's destructor runs without touching freed memory.
    auto* window = new QWidget;
    BusyPointer busy(window);
    delete window; // the guard's end must not touch it
}

// ---------------------------------------------------------------------------------------------
// Twips

void FormsKitTest::twips_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // There are 1440 twips to an inch, so at 96 dots per inch one pixel is 15 twips, and the other
    // rows follow from that.
    QTest::newRow("inch") << 1440 << 96;
    QTest::newRow("one pixel") << 15 << 1;
    // 7 / 15 is 0.47 and goes down to 0; 8 / 15 in the next row is 0.53 and goes up to 1.
    QTest::newRow("under half a pixel") << 7 << 0;
    QTest::newRow("over half a pixel") << 8 << 1;
    QTest::newRow("width of the main window") << 5940 << 396;
    QTest::newRow("height of the main window") << 585 << 39;
    QTest::newRow("rounds up") << 5175 << 345;
    QTest::newRow("rounds to nearest") << 255 << 17;
    QTest::newRow("zero") << 0 << 0;
}

void FormsKitTest::twips() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QWidget reference;
    // Every expected value assumes this resolution, so a different one fails here and not as a
    // puzzling pixel count.
    QCOMPARE(reference.logicalDpiX(), 96); // offscreen and Xvfb both give 96
    QCOMPARE(twipsToPixelsX(twips, &reference), pixels);
    QCOMPARE(twipsToPixelsY(twips, &reference), pixels);
    // With no widget to take the resolution from, the result must be the same.
    QCOMPARE(twipsToPixelsX(twips), pixels);
}

void FormsKitTest::placeAndClientSizeInTwips() {
    QWidget window;
    auto* control = new QWidget(&window);
    // Left, top, width and height are each divided by 15: 600 gives 40, 120 gives 8, 5175 gives
    // 345 and 285 gives 19.
    placeTwips(control, 600, 120, 5175, 285);
    QCOMPARE(control->geometry(), QRect(40, 8, 345, 19));
    setClientSizeTwips(&window, 5940, 585);
    // QWidget::size() leaves out the window frame, so this checks the client area.
    QCOMPARE(window.size(), QSize(396, 39));
}

// ---------------------------------------------------------------------------------------------
// FormInstance

void FormsKitTest::formInstanceShowsOneWindow() {
    SampleForm::created = 0;
    QVERIFY(!FormInstance<SampleForm>::loaded());
    SampleForm* first = FormInstance<SampleForm>::show();
    QVERIFY(first->isVisible());
    // Showing again, or loading, hands back the window that is already there; the count of 1 below
    // confirms that no other was built on the way.
    QCOMPARE(FormInstance<SampleForm>::show(), first);
    QCOMPARE(FormInstance<SampleForm>::load(), first);
    QCOMPARE(SampleForm::created, 1);
    QVERIFY(FormInstance<SampleForm>::unload());
    // Lets the deferred deletion run now. Otherwise this window's destructor could raise the
    // destroyed count after the next test has set it to zero.
    QTest::qWait(0);
}

void FormsKitTest::formInstanceClosedWindowIsGone() {
    SampleForm::created = SampleForm::destroyed = 0;
    // A QPointer becomes null when its object is deleted, so the deletion can be watched without
    // keeping a dangling pointer.
    QPointer<SampleForm> first = FormInstance<SampleForm>::show();
    // Marks this window, so that the empty title of the second one shows it was built afresh.
    first->setWindowTitle("changed");
    QVERIFY(first->close());
    // Closed means unloaded at once, even before the deferred deletion has run.
    QVERIFY(!FormInstance<SampleForm>::loaded());
    SampleForm* second = FormInstance<SampleForm>::show();
    QVERIFY(second != first.data());
    QVERIFY(second->windowTitle().isEmpty());
    QTRY_VERIFY(first.isNull());
    QCOMPARE(SampleForm::destroyed, 1);
    // The first window's late deletion must not clear the record of the second, which was loaded
    // in the meantime.
    QCOMPARE(FormInstance<SampleForm>::loaded(), second);
    QVERIFY(FormInstance<SampleForm>::unload());
    QTRY_COMPARE(SampleForm::destroyed, 2);
}

void FormsKitTest::formInstanceRefusedCloseStaysLoaded() {
    SampleForm* form = FormInstance<SampleForm>::show();
    SampleForm::refuseClose = true;
    // Unloading goes through the window's close handler: a refusal gives false and the window
    // stays the loaded one.
    QVERIFY(!FormInstance<SampleForm>::unload());
    QCOMPARE(FormInstance<SampleForm>::loaded(), form);
    // Cleared before the second try, which then succeeds with the same window.
    SampleForm::refuseClose = false;
    QVERIFY(FormInstance<SampleForm>::unload());
    QVERIFY(!FormInstance<SampleForm>::loaded());
    QTest::qWait(0);
}

// ---------------------------------------------------------------------------------------------
// Program icon

void FormsKitTest::programIconHasSmallSizes() {
    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 32, 48}) {
        // Checked apart from the pixmap, since QIcon can scale a larger image down and so hide a
        // missing small one.
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        // Drawn, not blank: the middle pixel is opaque.
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
}

// ---------------------------------------------------------------------------------------------
// Window styles and label colours

void FormsKitTest::colourSettingsCompareAsSettings() {
    // Two system slots that show the same colour on screen are still different settings.
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    const ColourSetting window = ColourSetting::windowText();
    const ColourSetting button = ColourSetting::buttonText();
    // Both slots resolve to black in this palette, so the inequality on the next line can only
    // come from comparing the settings themselves.
    QCOMPARE(window.resolve(palette), button.resolve(palette));
    QVERIFY(!(window == button));
    QVERIFY(button == ColourSetting::system(ColourSetting::Slot::ButtonText));
    QVERIFY(ColourSetting::blue() == ColourSetting::fixed(QColor(0, 0, 255)));
    // A single step in one channel is enough to make two fixed colours different.
    QVERIFY(!(ColourSetting::blue() == ColourSetting::fixed(QColor(0, 0, 254))));
    QCOMPARE(ColourSetting::blue().resolve(palette), QColor(0, 0, 255));
}

void FormsKitTest::colourLabelPaintsFromItsSetting() {
    ColourLabel label(QStringLiteral("HTTP Link"));
    QVERIFY(label.colour() == ColourSetting::buttonText());
    // The label puts the resolved colour into the WindowText role of its own palette, so that is
    // where each setting is looked for.
    QCOMPARE(label.palette().color(QPalette::WindowText),
             QGuiApplication::palette().color(QPalette::ButtonText));
    label.setColour(ColourSetting::blue());
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Goes back from a fixed colour to a system one, to show that the blue does not stick.
    label.setColour(ColourSetting::windowText());
    QCOMPARE(label.palette().color(QPalette::WindowText),
             QGuiApplication::palette().color(QPalette::WindowText));
}

void FormsKitTest::contrastAsWcagMeasuresIt_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 is 21 for
    // white and black. The lighter one always goes on top, so the order of the arguments does not
    // matter, and equal colours give 1.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("the same colour") << QColor(49, 54, 59) << QColor(49, 54, 59) << 1.0;
    QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // Published figures: #777777 on white just misses 4.5:1; pure blue on white.
    QTest::newRow("grey 777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    // Pure blue has a luminance of 0.0722, so 1.05 / 0.1222 gives 8.59.
    QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
    QTest::newRow("red on black") << QColor(255, 0, 0) << QColor(Qt::black) << 5.25;
}

void FormsKitTest::contrastAsWcagMeasuresIt() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    // The expected figures are rounded to two places, hence the tolerance.
    QVERIFY2(std::abs(contrastRatio(a, b) - expected) < 0.01,
             qPrintable(QString::number(contrastRatio(a, b))));
}

void FormsKitTest::readableOnKeepsOrMixesTowardsTheFartherEnd_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("kept"); // invalid: mixed
    QTest::newRow("blue on the light window: kept")
        << QColor(0, 0, 255) << QColor(0xef, 0xef, 0xef) << QColor(0, 0, 255);
    // About 4.54:1. One step lighter, 777777, gives the 4.48 of the table above, so this row sits
    // right at the edge.
    QTest::newRow("just readable: kept")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << QColor(0x76, 0x76, 0x76);
    // Blue reaches only about 1.4:1 here. White against this background gives about 12:1 and black
    // under 2:1, so the mix goes towards white.
    QTest::newRow("blue on a dark window: lighter")
        << QColor(0, 0, 255) << QColor(49, 54, 59) << QColor();
    QTest::newRow("yellow on white: darker")
        << QColor(255, 255, 0) << QColor(Qt::white) << QColor();
    // Black gives about 4.76:1 on this grey and white only about 4.42:1. So the text has to go
    // darker and past the background's own shade, although it starts out lighter than it.
    QTest::newRow("grey on mid grey: to an end")
        << QColor(128, 128, 128) << QColor(120, 120, 120) << QColor();
}

void FormsKitTest::readableOnKeepsOrMixesTowardsTheFartherEnd() {
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(QColor, kept);
    const QColor shown = readableOn(text, background);
    // Holds for kept and mixed colours alike.
    QVERIFY2(contrastRatio(shown, background) >= ReadableContrast, qPrintable(shown.name()));
    // A colour that is readable already must come back unchanged; the checks further down are for
    // mixed ones only.
    if (kept.isValid()) {
        QCOMPARE(shown, kept);
        return;
    }
    // Changed little: just past the mark, in the direction away from the background.
    QVERIFY2(contrastRatio(shown, background) < ReadableContrast + 1.0, qPrintable(shown.name()));
    // Works out which end is farther by contrast and not by lightness, as the mid grey row needs.
    const bool lighter =
        contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background);
    QVERIFY2(lighter ? shown.lightness() > text.lightness() : shown.lightness() < text.lightness(),
             qPrintable(shown.name()));
}

void FormsKitTest::windowStylesSetBordersAndTaskbar_data() {
    // Passed as a plain int and cast back in the test, as Border is not declared as a meta-type
    // here.
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("inTaskbar");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("minMax");
    QTest::newRow("fixed single") << int(Border::FixedSingle) << true << int(Qt::Window) << true
                                  << false;
    QTest::newRow("fixed dialog") << int(Border::FixedDialog) << true << int(Qt::Dialog) << true
                                  << false;
    // The same border as the row above; leaving the task bar is what turns the Dialog type into
    // Tool.
    QTest::newRow("dialog off the task bar")
        << int(Border::FixedDialog) << false << int(Qt::Tool) << true << false;
    // The only border here that comes with minimize and maximize buttons.
    QTest::newRow("sizable") << int(Border::Sizable) << true << int(Qt::Window) << true << true;
    QTest::newRow("no border") << int(Border::None) << false << int(Qt::SplashScreen) << false
                               << false;
}

void FormsKitTest::windowStylesSetBordersAndTaskbar() {
    QFETCH(int, border);
    QFETCH(bool, inTaskbar);
    QFETCH(int, type);
    QFETCH(bool, closeBox);
    QFETCH(bool, minMax);
    QWidget window;
    styleWindow(&window, {static_cast<Border>(border), inTaskbar});
    const Qt::WindowFlags flags = window.windowFlags();
    // Qt's window types share bits (Dialog and Tool both contain Window), so the type is masked
    // out and compared whole; testing single flags would mix them up.
    QCOMPARE(int(flags & Qt::WindowType_Mask), type);
    QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), closeBox);
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minMax);
    QCOMPARE(flags.testFlag(Qt::WindowMaximizeButtonHint), minMax);
    // A window with a title bar carries the program's icon; one without has none of its own.
    QCOMPARE(window.testAttribute(Qt::WA_SetWindowIcon), border != int(Border::None));
}

// Builds a QApplication, which the widgets need. The moc output is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FormsKitTest)
#include "tst_forms.moc"

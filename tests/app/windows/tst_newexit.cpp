// New, a dropped link file, Exit, the close box and the end of the session, through the real
// windows: the one unsaved-work question and what each answer leads to, the caption New leaves,
// and ending the program with other windows open.
#include "AppWindows.h"
#include "EventLoopExitDouble.h"
#include "MainForm.h"
#include "SessionEnd.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "frmNew.h"
#include "frmRAList.h"

#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QLibrary>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QTest>
#include <QWindow>

using forms::Answer;
using forms::FormInstance;
using testsupport::AppWindows;
using testsupport::readBytes;
using testsupport::typeInto;

namespace {

const QString Prompt = "Your Internet Shortcut haven't been saved. Do you want to save it now ?";
const QString StartingFilter =
    "Internet Link ( *.url )|*.url|RealPlayer Link ( *.ram )|*.ram|All Files ( *.* )|*.*";
const QByteArray OldLink = "http://old.example/";
const QByteArray NewLink = "http://new.example/";
const QByteArray DroppedLink = "http://dropped.example/";

enum class Command { New, Drop, Exit, CloseBox, Logout };
// What a command led to: the wizard opened (or not) for New; the dropped file read, or the
// drop refused; the program ended or stayed; the logout went on or was called off.
enum class Outcome { Wizard, NoWizard, Read, Refused, Ends, Stays, LogoutGoesOn, LogoutCalledOff };

// No queued answer: the question must not be asked at all.
constexpr int NotAsked = -1;

QByteArray shortcutFile(const QByteArray& link) {
    return "[InternetShortcut]\r\nURL=" + link + "\r\n";
}

// Every file under a folder with its bytes, to see what a command wrote.
QMap<QString, QByteArray> filesUnder(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return files;
}

// Counts the close requests each window receives: a close handler can only run on one.
class CloseWatch : public QObject {
public:
    QMap<QString, int> closes;

    void watch(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            ++closes[watched->objectName()];
        return QObject::eventFilter(watched, event);
    }
};

// Stands for the component library's help windows: a top-level window of the same program that
// the application did not create, whose close handler would ask something.
// Counts its close handler's runs in a counter of the test's own: ending the program may
// delete the window before the test looks.
class HelpLikeWindow : public QWidget {
public:
    explicit HelpLikeWindow(int& closeHandlerRuns) : m_closeHandlerRuns(closeHandlerRuns) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        ++m_closeHandlerRuns;
        forms::msgBox("Leave the help?", forms::Buttons::YesNo, "Tarnwick DLL");
        event->accept();
    }

private:
    int& m_closeHandlerRuns;
};

using CanUnloadNow = HRESULT (*)();

// Stands for the session manager's request before a logout: whether it lets the user be asked,
// and what the answer asked of it.
class SessionRequest : public session::Request {
public:
    explicit SessionRequest(bool interactive = true) : m_interactive(interactive) {}
    bool allowsInteraction() override {
        ++interactionRequests;
        return m_interactive;
    }
    void cancel() override { ++cancels; }

    int interactionRequests = 0;
    int cancels = 0;

private:
    bool m_interactive;
};

// What Qt sends the application when the session manager ends the program.
void sendQuit() {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Outcome)

class NewExitTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;
    QPointer<MainForm> m_guard;
    int m_ends = 0;
    bool m_dropTaken = false;
    SessionRequest m_session;

    void run(Command command);
    // Gives the document a file: the old link saved to `name` through the save dialog.
    [[nodiscard]] bool saveOldLinkTo(const QString& name);
    [[nodiscard]] bool ended();
    void expectPrompt(const forms::ScriptedModalSeam::Asked& asked);

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void promptThroughTheRealMessageBox();
    void closingAgainAsksAgain();
    void closeBoxWaitsWhileDisabled();
    void newSetsTheCaptionFromTheFile_data();
    void newSetsTheCaptionFromTheFile();
    void newAfterOpeningKeepsTheFile();
    void newNoThenWizardClosedKeepsTheText();
    void endingLeavesNoWindowAndAsksNothing_data();
    void endingLeavesNoWindowAndAsksNothing();

    void sessionEndAfterTheLogoutsAnswer_data();
    void sessionEndAfterTheLogoutsAnswer();
    void logoutWithoutLeaveToAsk();
    void logoutOverTheDisabledMainWindow();
    void theSessionManagersRequestIsAnswered();
};

void NewExitTest::init() {
    QVERIFY(m_app.begin());
    m_ends = 0;
    m_dropTaken = false;
    m_session = SessionRequest();
    program::setEventLoopExit([this] { ++m_ends; });
    m_main = AppWindows::showMain();
    QVERIFY(m_main);
    m_guard = m_main;
}

void NewExitTest::cleanup() {
    m_app.end();
    program::setEventLoopExit({});
}

void NewExitTest::run(Command command) {
    switch (command) {
    case Command::New:
        QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, m_main->mnmNew));
        break;
    case Command::Exit:
        QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, m_main->mnmExit));
        break;
    case Command::CloseBox:
        // What the title bar's close box does: a close request to the native window.
        m_main->windowHandle()->close();
        break;
    case Command::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_app.path("dropped.url"))});
        m_dropTaken = testsupport::dragAndDrop(m_main->URLtxt, data);
        break;
    }
    case Command::Logout:
        m_main->answerSessionEnd(m_session);
        break;
    }
}

bool NewExitTest::saveOldLinkTo(const QString& name) {
    typeInto(m_main->URLtxt, OldLink);
    m_app.seam->queueFile(m_app.path(name));
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    m_app.seam->clearAsked();
    return m_main->windowTitle() == "Tarnwick - " + QFileInfo(name).fileName() &&
           readBytes(m_app.path(name)) == shortcutFile(OldLink);
}

// The program ended: the event loop was left once and, as soon as the loop gets to it, not one
// window is left.
bool NewExitTest::ended() {
    if (m_ends != 1 || !program::hasEnded())
        return false;
    AppWindows::settle();
    return m_guard.isNull() && QApplication::topLevelWidgets().isEmpty();
}

void NewExitTest::expectPrompt(const forms::ScriptedModalSeam::Asked& asked) {
    QCOMPARE(asked.kind, forms::ScriptedModalSeam::Asked::Message);
    QCOMPARE(asked.message.text, Prompt);
    QCOMPARE(asked.message.title, QString("Tarnwick"));
    QCOMPARE(asked.message.buttons, forms::Buttons::YesNoCancel);
    QCOMPARE(asked.message.icon, forms::Icon::None);
}

// ---------------------------------------------------------------------------------------------
// Each answer for each of the three commands

void NewExitTest::outcomes_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("document");   // "fresh", or the file it was saved to
    QTest::addColumn<QString>("typed");      // typed over the text afterwards; null: nothing
    QTest::addColumn<int>("answer");         // to the prompt, or NotAsked
    QTest::addColumn<QString>("saveDialog"); // answer to a save dialog; empty: cancelled
    QTest::addColumn<QString>("writtenTo");  // the file the text went to; empty: none
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<Outcome>("outcome");

    const QString none;
    const QString marker = "( RealAudio ) ";
    struct Situation {
        const char* name;
        QString document;
        QString typed;
        int answer;
        QString saveDialog;
        QString writtenTo;
        bool writeFails;
        // What New, Exit and the close box lead to.
        Outcome onNew, onEnd;
        bool exemptOnEnd = false; // the RealAudio exemption: Exit and close ask nothing
    };
    const QList<Situation> situations = {
        {"fresh, nothing typed", "fresh", none, NotAsked, none, none, false, Outcome::Wizard,
         Outcome::Ends},
        {"http:// typed back by hand", "fresh", "http://", NotAsked, none, none, false,
         Outcome::Wizard, Outcome::Ends},
        {"text as saved", "home.url", none, NotAsked, none, none, false, Outcome::Wizard,
         Outcome::Ends},
        {"Yes, file caption: FN rewritten", "home.url", NewLink, int(Answer::Yes), none, "home.url",
         false, Outcome::Wizard, Outcome::Ends},
        {"Yes, bare caption: file chosen", "fresh", NewLink, int(Answer::Yes), "chosen.url",
         "chosen.url", false, Outcome::Wizard, Outcome::Ends},
        {"Yes, bare caption: save dialog cancelled", "fresh", NewLink, int(Answer::Yes), none, none,
         false, Outcome::Wizard, Outcome::Ends},
        {"No", "home.url", NewLink, int(Answer::No), none, none, false, Outcome::Wizard,
         Outcome::Ends},
        {"Cancel", "home.url", NewLink, int(Answer::Cancel), none, none, false, Outcome::NoWizard,
         Outcome::Stays},
        {"box closed or Escape", "fresh", NewLink, int(Answer::OK), none, none, false,
         Outcome::NoWizard, Outcome::Stays},
        {"one letter, Cancel", "fresh", "x", int(Answer::Cancel), none, none, false,
         Outcome::NoWizard, Outcome::Stays},
        {"ftp:// from a kind, Cancel", "fresh", "ftp://", int(Answer::Cancel), none, none, false,
         Outcome::NoWizard, Outcome::Stays},
        {"marker before the saved text, No", "home.url", marker + OldLink, int(Answer::No), none,
         none, false, Outcome::Wizard, Outcome::Ends, true},
        {"marker before other text, Cancel", "home.url", marker + NewLink, int(Answer::Cancel),
         none, none, false, Outcome::NoWizard, Outcome::Stays},
        {"Yes, file's folder gone: write fails", "gone/home.url", NewLink, int(Answer::Yes), none,
         none, true, Outcome::NoWizard, Outcome::Stays},
        {"Yes, bare caption: a folder chosen, write fails", "fresh", NewLink, int(Answer::Yes),
         "folder", none, true, Outcome::NoWizard, Outcome::Stays},
    };
    // A dropped link file leaves the link as New does; the logout ends the program as Exit does.
    const QList<std::pair<Command, const char*>> commands = {{Command::New, "New"},
                                                             {Command::Drop, "drop"},
                                                             {Command::Exit, "Exit"},
                                                             {Command::CloseBox, "close box"},
                                                             {Command::Logout, "logout"}};
    for (const Situation& s : situations) {
        for (const auto& [command, commandName] : commands) {
            const bool asNew = command == Command::New || command == Command::Drop;
            const bool exempt = !asNew && s.exemptOnEnd;
            Outcome outcome = asNew ? s.onNew : s.onEnd;
            if (command == Command::Drop)
                outcome = outcome == Outcome::Wizard ? Outcome::Read : Outcome::Refused;
            else if (command == Command::Logout)
                outcome =
                    outcome == Outcome::Ends ? Outcome::LogoutGoesOn : Outcome::LogoutCalledOff;
            QTest::addRow("%s: %s", commandName, s.name)
                << command << s.document << s.typed << (exempt ? NotAsked : s.answer)
                << s.saveDialog << s.writtenTo << s.writeFails << outcome;
        }
    }
}

void NewExitTest::outcomes() {
    QFETCH(Command, command);
    QFETCH(QString, document);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, saveDialog);
    QFETCH(QString, writtenTo);
    QFETCH(bool, writeFails);
    QFETCH(Outcome, outcome);

    QVERIFY(QDir(m_app.path({})).mkpath("folder"));
    if (command == Command::Drop)
        QVERIFY(testsupport::writeBytes(m_app.path("dropped.url"), shortcutFile(DroppedLink)));
    if (document != "fresh") {
        QVERIFY(QDir(m_app.path({})).mkpath(QFileInfo(document).path()));
        QVERIFY(saveOldLinkTo(document));
        if (document.startsWith("gone/"))
            QVERIFY(QDir(m_app.path("gone")).removeRecursively());
    }
    if (!typed.isNull())
        typeInto(m_main->URLtxt, typed);
    const QString text = m_main->URLtxt->text();
    const QString caption = m_main->windowTitle();
    const QString fn = m_main->FN(), ft = m_main->FT(), ourl = m_main->OURL();
    const auto filesBefore = filesUnder(m_app.path({}));

    if (answer != NotAsked)
        m_app.seam->queueAnswer(Answer(answer));
    if (!saveDialog.isEmpty())
        m_app.seam->queueFile(m_app.path(saveDialog));
    run(command);

    // The questions: the prompt, then the save dialog where the caption shows no file, then the
    // failed write's message.
    const auto& asked = m_app.seam->asked();
    const bool savesThroughDialog = answer == int(Answer::Yes) && caption == "Tarnwick";
    const qsizetype expectedQuestions =
        (answer == NotAsked ? 0 : 1) + (savesThroughDialog ? 1 : 0) + (writeFails ? 1 : 0);
    QCOMPARE(asked.size(), expectedQuestions);
    if (answer != NotAsked)
        expectPrompt(asked.first());
    if (savesThroughDialog) {
        QCOMPARE(asked.at(1).kind, forms::ScriptedModalSeam::Asked::File);
        QCOMPARE(asked.at(1).file.kind, forms::FileDialogKind::Save);
        // The prompt's save step does not switch the filter.
        QCOMPARE(asked.at(1).file.filter, StartingFilter);
    }
    if (writeFails) {
        QCOMPARE(asked.last().message.icon, forms::Icon::Critical);
        QCOMPARE(asked.last().message.title, QString("Tarnwick"));
    }

    // What was written: the text to one file, or nothing at all.
    auto expectedFiles = filesBefore;
    if (!writtenTo.isEmpty())
        expectedFiles.insert(writtenTo, shortcutFile(text.toLatin1()));
    QCOMPARE(filesUnder(m_app.path({})), expectedFiles);

    switch (outcome) {
    case Outcome::Ends:
        QVERIFY(ended());
        return;
    case Outcome::Read:
        // Read as File, Open reads it, once the gate let the document go.
        QVERIFY(m_dropTaken);
        QCOMPARE(m_ends, 0);
        QCOMPARE(m_main->URLtxt->text(), QString(DroppedLink));
        QCOMPARE(m_main->OURL(), QString(DroppedLink));
        QCOMPARE(m_main->FN(), m_app.path("dropped.url"));
        QCOMPARE(m_main->windowTitle(), QString("Tarnwick - dropped.url"));
        QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);
        return;
    case Outcome::Refused:
        QVERIFY(!m_dropTaken);
        QCOMPARE(m_ends, 0);
        QCOMPARE(m_main->windowTitle(), caption);
        break;
    case Outcome::LogoutGoesOn:
    case Outcome::LogoutCalledOff:
        QCOMPARE(m_session.cancels, outcome == Outcome::LogoutCalledOff ? 1 : 0);
        // The session manager is asked for the user's attention only to ask something.
        QCOMPARE(m_session.interactionRequests, answer == NotAsked ? 0 : 1);
        // The session manager ends the program, if it does, not the answer.
        QCOMPARE(m_ends, 0);
        QVERIFY(!program::hasEnded());
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_main->windowTitle(),
                 m_main->FN().isEmpty() ? QString("Tarnwick") : "Tarnwick - " + m_main->FT());
        break;
    case Outcome::Stays:
        QCOMPARE(m_ends, 0);
        QVERIFY(!program::hasEnded());
        AppWindows::settle();
        QVERIFY(m_guard);
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_main->windowTitle(), caption);
        break;
    case Outcome::Wizard:
    case Outcome::NoWizard: {
        QCOMPARE(m_ends, 0);
        frmNew* wizard = FormInstance<frmNew>::loaded();
        QCOMPARE(wizard != nullptr, outcome == Outcome::Wizard);
        if (wizard) {
            QVERIFY(wizard->isVisible());
            QVERIFY(!m_main->isEnabled());
        }
        // The caption by the document's file, on every way out.
        QCOMPARE(m_main->windowTitle(),
                 m_main->FN().isEmpty() ? QString("Tarnwick") : "Tarnwick - " + m_main->FT());
        break;
    }
    }
    // The text is never touched; the document only by a write.
    QCOMPARE(m_main->URLtxt->text(), text);
    if (writtenTo.isEmpty()) {
        QCOMPARE(m_main->OURL(), ourl);
        QCOMPARE(m_main->FN(), fn);
        QCOMPARE(m_main->FT(), ft);
    } else {
        QCOMPARE(m_main->OURL(), text);
        QCOMPARE(m_main->FN(), m_app.path(writtenTo));
    }
    QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);
}

// The prompt as the user sees it: the real message box, answered with Escape.
void NewExitTest::promptThroughTheRealMessageBox() {
    m_app.seam.reset();
    typeInto(m_main->URLtxt, "x");
    bool seen = false;
    testsupport::whenShown<QMessageBox>([&](QMessageBox* box) {
        seen = true;
        QCOMPARE(box->windowTitle(), QString("Tarnwick"));
        QCOMPARE(box->text(), Prompt);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    run(Command::CloseBox);
    QVERIFY(seen);
    QCOMPARE(m_ends, 0);
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->URLtxt->text(), QString("x"));
}

void NewExitTest::closingAgainAsksAgain() {
    typeInto(m_main->URLtxt, "ftp://typed/");
    run(Command::CloseBox);
    run(Command::CloseBox);
    QCOMPARE(m_app.seam->asked().size(), 2);
    expectPrompt(m_app.seam->asked().at(0));
    expectPrompt(m_app.seam->asked().at(1));
    AppWindows::settle();
    QVERIFY(m_guard && m_main->isVisible());
    QCOMPARE(m_main->URLtxt->text(), QString("ftp://typed/"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick"));

    // The third time, No: the program ends without writing.
    m_app.seam->queueAnswer(Answer::No);
    run(Command::CloseBox);
    QVERIFY(ended());
    QVERIFY(filesUnder(m_app.path({})).isEmpty());
}

// A secondary window that holds the main window disabled is answered first: the main window's
// close box neither asks nor ends anything meanwhile.
void NewExitTest::closeBoxWaitsWhileDisabled() {
    typeInto(m_main->URLtxt, "ftp://typed/");
    forms::FormInstance<frmRAList>::show();
    QVERIFY(!m_main->isEnabled());
    run(Command::CloseBox);
    QVERIFY(m_app.seam->asked().isEmpty());
    QVERIFY(!ended());
    QVERIFY(m_guard && m_main->isVisible());

    forms::FormInstance<frmRAList>::loaded()->close();
    AppWindows::settle();
    QVERIFY(m_main->isEnabled());
    m_app.seam->queueAnswer(Answer::No);
    run(Command::CloseBox);
    QCOMPARE(m_app.seam->asked().size(), 1);
    QVERIFY(ended());
}

// ---------------------------------------------------------------------------------------------
// New's caption

void NewExitTest::newSetsTheCaptionFromTheFile_data() {
    QTest::addColumn<QByteArray>("opened"); // a file opened first; empty: none
    QTest::addColumn<QString>("openedName");
    QTest::addColumn<bool>("typeAfter"); // unsaved typing, then Cancel at the prompt
    QTest::addColumn<QString>("caption");

    QTest::newRow("fresh document") << QByteArray() << QString() << false << "Tarnwick";
    QTest::newRow("fresh document, Cancel") << QByteArray() << QString() << true << "Tarnwick";
    QTest::newRow("shortcut opened")
        << shortcutFile(OldLink) << "home.url" << false << "Tarnwick - home.url";
    // A RealPlayer file leaves the caption bare but sets FN and FT: New then names the file.
    QTest::newRow("RealPlayer file opened") << QByteArray("http://stream.example/a.rm\r\n")
                                            << "song.ram" << false << "Tarnwick - song.ram";
    QTest::newRow("RealPlayer file opened, Cancel") << QByteArray("http://stream.example/a.rm\r\n")
                                                    << "song.ram" << true << "Tarnwick - song.ram";
}

void NewExitTest::newSetsTheCaptionFromTheFile() {
    QFETCH(QByteArray, opened);
    QFETCH(QString, openedName);
    QFETCH(bool, typeAfter);
    QFETCH(QString, caption);

    if (!openedName.isEmpty()) {
        QVERIFY(testsupport::writeBytes(m_app.path(openedName), opened));
        m_app.seam->queueFile(m_app.path(openedName));
        QTest::keyClick(m_main, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_main->FN(), m_app.path(openedName));
    }
    if (typeAfter) {
        typeInto(m_main->URLtxt, "telnet://host/");
        m_app.seam->queueAnswer(Answer::Cancel);
    }
    run(Command::New);
    QCOMPARE(m_main->windowTitle(), caption);
    QCOMPARE(FormInstance<frmNew>::loaded() != nullptr, !typeAfter);

    // Save right after: straight to the file when the caption names one, else the dialog.
    if (FormInstance<frmNew>::loaded())
        QVERIFY(FormInstance<frmNew>::unload());
    AppWindows::settle();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    m_app.seam->clearAsked();
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_app.fileQuestions(), caption == "Tarnwick" ? 1 : 0);
}

// Open home.url, New, pick a kind in the wizard: the caption still names home.url and Save
// rewrites it without a dialog.
void NewExitTest::newAfterOpeningKeepsTheFile() {
    QVERIFY(testsupport::writeBytes(m_app.path("home.url"), shortcutFile(OldLink)));
    m_app.seam->queueFile(m_app.path("home.url"));
    QTest::keyClick(m_main, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - home.url"));

    run(Command::New);
    QVERIFY(m_app.seam->asked().size() == 1); // the open dialog only: nothing unsaved
    frmNew* wizard = FormInstance<frmNew>::loaded();
    QVERIFY(wizard);
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - home.url"));
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    QTest::mouseClick(wizard->cmdFTP, Qt::LeftButton);
    AppWindows::settle();
    QVERIFY(!FormInstance<frmNew>::loaded());
    QCOMPARE(m_main->URLtxt->text(), QString("ftp://"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - home.url"));

    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    m_main->URLtxt->end(false);
    QTest::keyClicks(m_main->URLtxt, "files.example/");
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_app.fileQuestions(), 1);
    QCOMPARE(readBytes(m_app.path("home.url")), shortcutFile("ftp://files.example/"));
}

void NewExitTest::newNoThenWizardClosedKeepsTheText() {
    typeInto(m_main->URLtxt, "gother://typed/");
    m_app.seam->queueAnswer(Answer::No);
    run(Command::New);
    frmNew* wizard = FormInstance<frmNew>::loaded();
    QVERIFY(wizard);
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    wizard->windowHandle()->close();
    AppWindows::settle();
    QVERIFY(!FormInstance<frmNew>::loaded());
    QVERIFY(m_main->isEnabled());
    QCOMPARE(m_main->URLtxt->text(), QString("gother://typed/"));

    // Still unsaved: Exit asks.
    m_app.seam->clearAsked();
    m_app.seam->queueAnswer(Answer::Cancel);
    run(Command::Exit);
    QCOMPARE(m_app.seam->asked().size(), 1);
    expectPrompt(m_app.seam->asked().first());
    QCOMPARE(m_ends, 0);
}

// ---------------------------------------------------------------------------------------------
// Ending the program

void NewExitTest::endingLeavesNoWindowAndAsksNothing_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("Exit") << Command::Exit;
    QTest::newRow("close box") << Command::CloseBox;
}

// With the play list editor holding rows and a help-like window open, and both the main window
// and the editor holding component objects: the program ends without a close request to any
// other window, without a question, and every component object is released.
void NewExitTest::endingLeavesNoWindowAndAsksNothing() {
    QFETCH(Command, command);

    QVERIFY(saveOldLinkTo("home.url")); // the main window's component object

    frmRAList* editor = FormInstance<frmRAList>::show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    typeInto(editor->txtRA[0], "http://one.example/a.rm");
    m_app.seam->queueFile(m_app.path("list.ram"));
    m_app.seam->queueAnswer(Answer::Yes); // another: the rows are emptied, the editor stays
    QTest::mouseClick(editor->cmdCreate, Qt::LeftButton); // the editor's component object
    QVERIFY(QFile::exists(m_app.path("list.ram")));
    typeInto(editor->txtRA[0], "http://two.example/b.rm");
    typeInto(editor->txtRA[1], "http://two.example/c.rm");

    int helpCloseHandlerRuns = 0;
    auto* help = new HelpLikeWindow(helpCloseHandlerRuns);
    help->setObjectName("frmHelp");
    help->show();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    const QPointer<QWidget> helpGuard(help), editorGuard(editor);

    QLibrary library(testsupport::builtLibrary());
    const auto canUnloadNow = reinterpret_cast<CanUnloadNow>(library.resolve("DllCanUnloadNow"));
    QVERIFY(canUnloadNow);
    QCOMPARE(canUnloadNow(), S_FALSE);

    CloseWatch closes;
    for (QWidget* window : QApplication::topLevelWidgets())
        closes.watch(window);
    m_app.seam->clearAsked();

    // As after the startup wizard opened a play list: the editor is open over an enabled main
    // window, whose Exit and close box end everything.
    m_main->setEnabled(true);
    run(command);

    QVERIFY(m_app.seam->asked().isEmpty());
    QCOMPARE(helpCloseHandlerRuns, 0);
    QCOMPARE(closes.closes.value("frmRAList"), 0);
    QCOMPARE(closes.closes.value("frmHelp"), 0);
    QCOMPARE(closes.closes.value("MainForm"), command == Command::CloseBox ? 1 : 0);
    // Gone from the screen at once (if not deleted already).
    QVERIFY(helpGuard.isNull() || !helpGuard->isVisible());
    QVERIFY(editorGuard.isNull() || !editorGuard->isVisible());
    QVERIFY(m_guard.isNull() || !m_guard->isVisible());

    QVERIFY(ended());
    QVERIFY(helpGuard.isNull());
    QVERIFY(editorGuard.isNull());
    QCOMPARE(canUnloadNow(), S_OK);
    // Nothing more was written on the way out.
    QCOMPARE(readBytes(m_app.path("home.url")), shortcutFile(OldLink));
}

// ---------------------------------------------------------------------------------------------
// The end of the session

// After the logout's question let the link go, the Quit the session manager's end sends ends
// the program without asking the same again; once the link has changed, it asks as the close box
// does.
void NewExitTest::sessionEndAfterTheLogoutsAnswer_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typedAfter"); // null: nothing
    QTest::addColumn<bool>("asksAgain");

    QTest::newRow("No") << int(Answer::No) << QString() << false;
    QTest::newRow("Yes, save dialog cancelled") << int(Answer::Yes) << QString() << false;
    QTest::newRow("No, then typed on") << int(Answer::No) << "x" << true;
}

void NewExitTest::sessionEndAfterTheLogoutsAnswer() {
    QFETCH(int, answer);
    QFETCH(QString, typedAfter);
    QFETCH(bool, asksAgain);

    typeInto(m_main->URLtxt, NewLink);
    m_app.seam->queueAnswer(Answer(answer));
    run(Command::Logout);
    QCOMPARE(m_session.cancels, 0);
    expectPrompt(m_app.seam->asked().first());
    if (!typedAfter.isNull()) {
        m_main->URLtxt->end(false);
        QTest::keyClicks(m_main->URLtxt, typedAfter);
    }

    m_app.seam->clearAsked();
    m_app.seam->queueAnswer(Answer::Cancel);
    sendQuit();
    if (asksAgain) {
        QCOMPARE(m_app.seam->asked().size(), 1);
        expectPrompt(m_app.seam->asked().first());
        QCOMPARE(m_ends, 0);
        QVERIFY(m_main->isVisible());
    } else {
        QVERIFY(m_app.seam->asked().isEmpty());
        QVERIFY(ended());
    }
    QVERIFY(filesUnder(m_app.path({})).isEmpty());
}

// A session manager that gives no leave to ask (a fast logout, a checkpoint): nothing asked,
// written or called off. The end that may follow still asks, as the close box does.
void NewExitTest::logoutWithoutLeaveToAsk() {
    typeInto(m_main->URLtxt, NewLink);
    SessionRequest request(false);
    m_main->answerSessionEnd(request);
    QCOMPARE(request.interactionRequests, 1);
    QCOMPARE(request.cancels, 0);
    QVERIFY(m_app.seam->asked().isEmpty());
    QCOMPARE(m_ends, 0);

    m_app.seam->queueAnswer(Answer::Cancel);
    sendQuit();
    QCOMPARE(m_app.seam->asked().size(), 1);
    expectPrompt(m_app.seam->asked().first());
    QCOMPARE(m_ends, 0);
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->URLtxt->text(), QString(NewLink));
    QVERIFY(filesUnder(m_app.path({})).isEmpty());
}

// While the play list editor holds the main window disabled, its close box asks nothing: the
// editor is to be answered first. The session does not wait for that: the logout's question and
// its save dialog are asked all the same, and the editor still holds the main window afterwards.
void NewExitTest::logoutOverTheDisabledMainWindow() {
    typeInto(m_main->URLtxt, NewLink);
    FormInstance<frmRAList>::show();
    QVERIFY(!m_main->isEnabled());

    m_app.seam->queueAnswer(Answer::Cancel);
    run(Command::Logout);
    QCOMPARE(m_app.seam->asked().size(), 1);
    expectPrompt(m_app.seam->asked().first());
    QCOMPARE(m_session.cancels, 1);
    QVERIFY(!m_main->isEnabled());

    m_app.seam->clearAsked();
    m_app.seam->queueAnswer(Answer::Yes);
    m_app.seam->queueFile(m_app.path("chosen.url"));
    run(Command::Logout);
    QCOMPARE(m_app.questions(), (QStringList{"message " + Prompt, "file Save " + StartingFilter}));
    QCOMPARE(m_session.cancels, 1);
    QCOMPARE(readBytes(m_app.path("chosen.url")), shortcutFile(NewLink));
    QVERIFY(!m_main->isEnabled());
    QVERIFY(FormInstance<frmRAList>::loaded()->isVisible());
}

// The request as Qt makes it, with the application's own session manager: it reaches the answer.
// The offscreen platform's manager gives no leave to ask, so nothing is asked; and, an answer
// being for one request, the end that follows asks again what an earlier logout had let go.
void NewExitTest::theSessionManagersRequestIsAnswered() {
    auto* manager = QCoreApplication::instance()->findChild<QSessionManager*>();
    QVERIFY(manager);
    typeInto(m_main->URLtxt, NewLink);
    m_app.seam->queueAnswer(Answer::No);
    run(Command::Logout);
    QCOMPARE(m_app.seam->asked().size(), 1);

    emit qApp->commitDataRequest(*manager);
    QCOMPARE(m_app.seam->asked().size(), 1);
    QCOMPARE(m_ends, 0);

    m_app.seam->queueAnswer(Answer::Cancel);
    sendQuit();
    QCOMPARE(m_app.seam->asked().size(), 2);
    expectPrompt(m_app.seam->asked().last());
    QCOMPARE(m_ends, 0);
    QCOMPARE(m_main->URLtxt->text(), QString(NewLink));
}

QTEST_MAIN(NewExitTest)
#include "tst_newexit.moc"

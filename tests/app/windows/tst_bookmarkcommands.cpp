// File, Import Bookmarks... and File, Export Folder as Bookmarks... through the real main
// window: the menu items and their mnemonics in every language, the questions each asks and a
// cancel at any of them, real runs on small collections (the document left as it was), the
// progress dialog cancelled in the middle of a big one, and a target the user may not write.
// One case answers Qt's own dialogs as a person does; the others answer through the seam.
//
// Permissions decide nothing for root: where the suite runs as root, the unwritable target is
// tried again by this same binary as the unprivileged user nobody (runuser).
#include "AppWindows.h"
#include "BookmarkCommands.h"
#include "CollectionRun.h"
#include "MainForm.h"
#include "Nobody.h"
#include "TestFiles.h"
#include "WhenShown.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::AppWindows;
using testsupport::writeBytes;

namespace {

// Set in the copy of this binary that runs the unwritable case as nobody: the case's folder.
constexpr const char* CaseFolderVariable = "TWK_BOOKMARKCOMMANDS_FOLDER";

// A bookmark file as browsers export it: a link at the top, a folder with a link and a
// bookmarklet, which is skipped.
const QByteArray BookmarkFile = R"html(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><A HREF="https://www.example.com/" ADD_DATE="1700000000">Example</A>
    <DT><H3 ADD_DATE="1700000000">News</H3>
    <DL><p>
        <DT><A HREF="https://news.example.org/today">News Site</A>
        <DT><A HREF="javascript:alert(1)">Bookmarklet</A>
    </DL><p>
</DL><p>
)html";

// A bookmark file of `links` links in folders of a thousand each.
QByteArray bigBookmarkFile(int links) {
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n";
    for (int i = 0; i < links; ++i) {
        // At every thousandth link a new folder begins, after closing the one before it, so the
        // folders lie side by side and not inside each other. 2500 links give Folder 0, Folder 1
        // and Folder 2, the last with 500 links; at i = 0 there is nothing to close yet.
        if (i % 1000 == 0)
            html += (i ? "</DL><p>\n" : "") + QByteArray("<DT><H3>Folder ") +
                    QByteArray::number(i / 1000) + "</H3>\n<DL><p>\n";
        html += "<DT><A HREF=\"http://example.com/" + QByteArray::number(i) + "\">Link " +
                QByteArray::number(i) + "</A>\n";
    }
    // Two lists are still open here, the last folder's and the outermost, so this balances for one
    // link or more.
    return html + "</DL><p>\n</DL><p>\n";
}

// Every file below `folder`, by its path from there, sorted.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    // Hidden files are listed too, so a stray dot file would show in a comparison. Folders are
    // not, so an empty folder left behind does not count as something written.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, and the tests compare whole lists and pick files by index.
    files.sort();
    return files;
}

// A file that is missing or cannot be opened reads as empty bytes. A check for some content then
// fails by itself, but a check that something is absent needs QFile::exists beside it.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The counts a summary names.
struct Counts {
    // -1 stands for a text without counts, which keeps it apart from a real count of 0: the
    // unwritable target expects exactly 0 links, and a message that names no counts must not pass
    // for that.
    int links = -1, folders = -1, skipped = -1;
};
// Finds the counts anywhere in the text: "2 links, 1 folders, 1 skipped" gives {2, 1, 1}. The
// words must stand in this plural form even for one, otherwise all three stay -1.
Counts countsIn(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("(\\d+) links, (\\d+) folders, (\\d+) skipped"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

// What the commands may not touch: the document and its dialogs.
struct Untouched {
    QString caption, fn, ourl, text, initDir;

    // Taken once before a command and once after it, then compared. The braces fill the fields by
    // position, so a field added to the struct has to be added here at the same place.
    static Untouched of(const MainForm* main) {
        return {main->windowTitle(), main->FN(), main->OURL(), main->URLtxt->text(),
                main->CDialog.initDir};
    }
    // The defaulted operator compares field by field, so a new field joins the comparison without
    // a change here.
    bool operator==(const Untouched&) const = default;
};

enum class Command { Import, Export };

// Puts a whole path into a file dialog's name box and presses Enter. Typed key by key, the
// dialog's completion would take the Enter for itself.
void typePath(QLineEdit* name, const QString& path) {
    name->setFocus();
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

} // namespace

// Drives the two commands through the File menu. A test first lines up its answers, either queued
// in the seam or as whenShown callbacks on Qt's dialogs, then calls choose, which goes through the
// questions and starts the run. The run goes on after choose returns, so a test waits for the
// summary and then for runGone before it looks at the files. QTest calls init and cleanup around
// every data row, so each row has a main window and a case folder to begin with.
class BookmarkCommandsTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    // Set by init for each row and not deleted here.
    MainForm* m_main = nullptr;
    // True in the copy started by unwritableTarget, where the case's folder has already been
    // prepared.
    bool m_child = false;

    QAction* itemOf(Command command) const {
        return command == Command::Import ? m_main->mnmImportBookmarks : m_main->mnmExportBookmarks;
    }

    // Clicks through the menu bar as a person does. The answers must be in place before this call,
    // because the questions come up during it; the run they lead to is still going when it
    // returns.
    bool choose(Command command) {
        return testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, itemOf(command));
    }

    // The summary box once the run has ended: the one message with a lone OK (a question
    // before the run has Yes and No).
    const forms::MessageRequest* summary() {
        // The loop has no break, so the last lone-OK message wins. The result points into the
        // seam's record of questions, so it must not be used after the seam is reset. It is null
        // when no summary came within the minute.
        const forms::MessageRequest* found = nullptr;
        // qWaitFor handles events while it waits, and that is what lets the run finish and show
        // its summary.
        const bool shown = QTest::qWaitFor(
            [&] {
                for (const auto& asked : m_app.seam->asked())
                    if (asked.kind == forms::ScriptedModalSeam::Asked::Message &&
                        asked.message.buttons == forms::Buttons::OK)
                        found = &asked.message;
                return found != nullptr;
            },
            60000);
        return shown ? found : nullptr;
    }

    // Waits for the run to go (it goes right after its summary).
    bool runGone() const {
        // Waits up to qWaitFor's five seconds. Without this a test could compare files, or cleanup
        // could end the window, while the run is still closing down.
        return QTest::qWaitFor([this] { return m_main->Bookmarks->running() == nullptr; });
    }

    // Two links of different kinds, one of them in a subfolder, and a text file that is no link:
    // an export of this folder counts 2 links and 1 skipped. Returns an empty string if anything
    // could not be made, which callers check before going on.
    QString fixtureFolder() {
        const QString folder = m_app.path(QStringLiteral("links"));
        // The folders come first, since both must exist before the files go in; && stops at the
        // first step that fails.
        const bool made = QDir().mkpath(folder + QStringLiteral("/Sub")) &&
                          writeBytes(folder + QStringLiteral("/Home.url"),
                                     "[InternetShortcut]\r\nURL=http://home.example/\r\n") &&
                          writeBytes(folder + QStringLiteral("/Sub/Deep.desktop"),
                                     "[Desktop Entry]\nType=Link\nName=Deep\n"
                                     "URL=http://deep.example/x\n") &&
                          writeBytes(folder + QStringLiteral("/notes.txt"), "just notes\n");
        return made ? folder : QString();
    }

    // The case itself, for a process whose user the locked folder's mode does stop: called
    // directly when the suite does not run as root, otherwise in the copy.
    void unwritableTargetInProcess(Command command, const QString& folder);

private slots:
    void initTestCase() {
        // Any value counts, even an empty one; the value itself is read later as the folder's
        // path.
        m_child = qEnvironmentVariableIsSet(CaseFolderVariable);
        QVERIFY(m_app.setUp());
    }
    void init() {
        // The case folder has to be empty at this point: the cancel test lists all of it
        // afterwards and expects nothing but its own source file.
        QVERIFY(m_app.begin());
        m_main = AppWindows::showMain();
        QVERIFY(m_main);
    }
    // QTest calls this after a failed or skipped row too, so the next row does not inherit the
    // window.
    void cleanup() { m_app.end(); }

    void menuItemsFollowExportAs_data();
    void menuItemsFollowExportAs();
    void cancelAtAnyQuestionDoesNothing_data();
    void cancelAtAnyQuestionDoesNothing();
    void importWritesTheChosenKind_data();
    void importWritesTheChosenKind();
    void exportWritesABookmarkFile();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void realDialogsExportAsksBeforeReplacing();
    void failedSourceIsTold();
    void progressCancelledKeepsWhatWasWritten();
    void realDialogsImport();
    void unwritableTarget_data();
    void unwritableTarget();
};

void BookmarkCommandsTest::menuItemsFollowExportAs_data() {
    QTest::addColumn<QString>("language");
    // An empty language installs no translator, so the window shows the texts as written in the
    // source.
    QTest::newRow("en") << QString();
    QTest::newRow("de") << QStringLiteral("de");
    QTest::newRow("fr") << QStringLiteral("fr");
}

void BookmarkCommandsTest::menuItemsFollowExportAs() {
    if (m_child)
        QSKIP("run by the copy as nobody for its one case only");
    QFETCH(QString, language);
    QTranslator translator;
    if (!language.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral("tarnwick_") + language,
                                QStringLiteral(TWK_BIN_DIR "/translations")));
        QCoreApplication::installTranslator(&translator);
    }
    // The order of declaration matters: on the way out, also after a failed check, the window goes
    // first, then the translator is uninstalled, then it is destroyed. In the English row nothing
    // was installed and the removal does nothing.
    auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
    // A window of its own, built in the language.
    MainForm main;

    const QList<QAction*> items = main.mnmFile->actions();
    const qsizetype exportAs = items.indexOf(main.mnmExportAs);
    // Has to be checked before the neighbours: indexOf gives -1 for a missing item, and exportAs +
    // 1 would then quietly point at the first item of the menu.
    QVERIFY(exportAs >= 0);
    // value() gives null past the end of the list, so a menu that is too short fails the
    // comparison instead of reading out of range.
    QCOMPARE(items.value(exportAs + 1), main.mnmImportBookmarks);
    QCOMPARE(items.value(exportAs + 2), main.mnmExportBookmarks);
    QCOMPARE(items.value(exportAs + 3), main.mnmCheckLinks);
    QCOMPARE(items.value(exportAs + 4), main.mnmSpace3);
    if (language.isEmpty()) {
        QCOMPARE(main.mnmImportBookmarks->text(), QStringLiteral("&Import Bookmarks..."));
        QCOMPARE(main.mnmExportBookmarks->text(), QStringLiteral("Export Folder as &Bookmarks..."));
    } else {
        // Wording in the other languages is left to the translators; equal text would mean that
        // the entry has no translation.
        QVERIFY(main.mnmImportBookmarks->text() != QStringLiteral("&Import Bookmarks..."));
    }

    // Every item of the File menu has a mnemonic of its own; no shortcut of the window is
    // taken twice, and the new items take none.
    QStringList mnemonics;
    for (const QAction* item : items) {
        if (item->isSeparator())
            continue;
        const QString text = item->text();
        const qsizetype amp = text.indexOf(u'&');
        // Refuses a text without '&' and one that ends in it, since neither gives a key.
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        // Keys are compared without regard to case, as mnemonics work: "&Import Bookmarks..."
        // gives "i" and "Export Folder as &Bookmarks..." gives "b".
        const QString key = text.mid(amp + 1, 1).toLower();
        QVERIFY2(!mnemonics.contains(key), qPrintable(text + QStringLiteral(" clashes")));
        mnemonics << key;
    }
    QVERIFY(main.mnmImportBookmarks->shortcut().isEmpty());
    QVERIFY(main.mnmExportBookmarks->shortcut().isEmpty());
}

void BookmarkCommandsTest::cancelAtAnyQuestionDoesNothing_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("answered");      // questions answered before the one cancelled
    QTest::addColumn<QStringList>("asked"); // what was asked, in order
    const QStringList import{QStringLiteral("file Open"), QStringLiteral("file Folder"),
                             QStringLiteral("choice Write each bookmark as:")};
    const QStringList exportAsked{QStringLiteral("file Folder"), QStringLiteral("file Save")};
    // The question that is cancelled has been asked as well, hence answered + 1. With answered = 1
    // the row is "import, cancelled at 2" and expects the Open and the Folder dialog, but not the
    // choice.
    for (int answered = 0; answered < import.size(); ++answered)
        QTest::addRow("import, cancelled at %d", answered + 1)
            << Command::Import << answered << import.mid(0, answered + 1);
    for (int answered = 0; answered < exportAsked.size(); ++answered)
        QTest::addRow("export, cancelled at %d", answered + 1)
            << Command::Export << answered << exportAsked.mid(0, answered + 1);
}

void BookmarkCommandsTest::cancelAtAnyQuestionDoesNothing() {
    QFETCH(Command, command);
    QFETCH(int, answered);
    QFETCH(QStringList, asked);
    const QString source = m_app.path(QStringLiteral("bookmarks.html"));
    QVERIFY(writeBytes(source, BookmarkFile));
    const QString target = m_app.path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    // Leaves typing in the document that is not saved, so a command that reloads or clears it
    // shows up in the comparison at the end.
    testsupport::typeInto(m_main->URLtxt, QStringLiteral("http://typed.example/"));
    const Untouched before = Untouched::of(m_main);

    // The answers up to the cancel; every later question would get none (a cancel too).
    if (command == Command::Import) {
        // Only as many answers are queued as the row allows: for answered = 2 both the source and
        // the target are there, and the choice is the question left without one.
        if (answered > 0)
            m_app.seam->queueFile(source);
        if (answered > 1)
            m_app.seam->queueFile(target);
    } else if (answered > 0) {
        // An export asks for its source folder first, so the empty target folder serves as that
        // here; the Save dialog after it is the one cancelled.
        m_app.seam->queueFile(target);
    }
    QVERIFY(choose(command));

    // The file dialogs by their kind; the choice by its label.
    QStringList shown;
    // A file question is cut to its first two words, which drops the rest of its line; a choice is
    // compared whole.
    for (const QString& line : m_app.questions())
        shown << (line.startsWith(QLatin1String("file ")) ? line.section(u' ', 0, 1) : line);
    QCOMPARE(shown, asked);
    QVERIFY(!m_main->Bookmarks->running());
    QCOMPARE(filesBelow(target), QStringList());
    // Looks at the whole case folder and not just the target, so a file written anywhere else in
    // it is noticed as well.
    QCOMPARE(filesBelow(m_app.path(QString())), QStringList{QStringLiteral("bookmarks.html")});
    QCOMPARE(Untouched::of(m_main), before);
}

void BookmarkCommandsTest::importWritesTheChosenKind_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("item");
    // The rows' numbers are places in this list and are queued as the answer to the choice. A
    // different count, or another kind in first place, fails here before a row runs.
    const auto kinds = BookmarkCommands::targetKinds();
    QCOMPARE(kinds.size(), 3);
    QCOMPARE(kinds.at(0)->ending, QStringLiteral(".url")); // the one offered first
    QTest::newRow("Internet Shortcut")
        << 0 << QStringLiteral(".url") << QStringLiteral("Internet Link ( *.url )");
    QTest::newRow("Desktop Link") << 1 << QStringLiteral(".desktop")
                                  << QStringLiteral("Desktop Link ( *.desktop )");
    QTest::newRow("Web Location") << 2 << QStringLiteral(".webloc")
                                  << QStringLiteral("Web Location ( *.webloc )");
}

void BookmarkCommandsTest::importWritesTheChosenKind() {
    QFETCH(int, choice);
    QFETCH(QString, ending);
    QFETCH(QString, item);
    const QString source = m_app.path(QStringLiteral("bookmarks.html"));
    QVERIFY(writeBytes(source, BookmarkFile));
    const QString target = m_app.path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    testsupport::typeInto(m_main->URLtxt, QStringLiteral("http://typed.example/"));
    const Untouched before = Untouched::of(m_main);

    // The seam hands out file answers in the order they were queued, so this has to follow the
    // dialogs: first the bookmark file, then the folder.
    m_app.seam->queueFile(source);
    m_app.seam->queueFile(target);
    m_app.seam->queueChoice(choice);
    QVERIFY(choose(Command::Import));
    const forms::MessageRequest* box = summary();
    QVERIFY(box);
    QVERIFY(runGone());

    // The question offered the three kinds, the Internet Shortcut first.
    const auto& question = m_app.seam->asked().at(2);
    QCOMPARE(question.kind, forms::ScriptedModalSeam::Asked::Choice);
    QCOMPARE(question.choice.items.value(choice), item);
    // The preselected entry is the first one in every row, whatever the row then picks.
    QCOMPARE(question.choice.current, 0);

    // One file a bookmark, in a folder a bookmark folder; the bookmarklet is skipped and named.
    const QStringList files = filesBelow(target);
    QCOMPARE(files.size(), 2);
    // Which of the two files sorts first is not relied on: if the first does not end in "Example"
    // plus the ending, the second is taken, and the next line checks that it really is the one.
    const QString example =
        files.at(0).endsWith(QStringLiteral("Example") + ending) ? files.at(0) : files.at(1);
    QVERIFY2(example.endsWith(QStringLiteral("Example") + ending), qPrintable(files.join(',')));
    QVERIFY(readAll(target + u'/' + example).contains("https://www.example.com/"));
    const QString news = files.at(0) == example ? files.at(1) : files.at(0);
    QVERIFY2(news.endsWith(QStringLiteral("News/News Site") + ending), qPrintable(news));
    QVERIFY(readAll(target + u'/' + news).contains("https://news.example.org/today"));

    QCOMPARE(box->title, QStringLiteral("Import Bookmarks"));
    // The run succeeded, but an item was skipped, and that alone makes the box a warning.
    QCOMPARE(box->icon, forms::Icon::Warning);
    QVERIFY2(box->text.contains(source) && box->text.contains(target), qPrintable(box->text));
    const Counts counts = countsIn(box->text);
    QCOMPARE(counts.links, 2);
    QCOMPARE(counts.skipped, 1);
    // The item by its place in the tree, then why.
    QVERIFY2(box->details.startsWith(QStringLiteral("News/Bookmarklet: ")) &&
                 box->details.contains(QStringLiteral("javascript:")),
             qPrintable(box->details));
    QCOMPARE(box->details.count(u'\n'), 0); // one line an item

    // The document is not the commands' to change: the typing stays, unsaved.
    QCOMPARE(Untouched::of(m_main), before);
}

void BookmarkCommandsTest::exportWritesABookmarkFile() {
    const QString folder = fixtureFolder();
    QVERIFY(!folder.isEmpty());
    // A name without an ending gets the bookmark file's.
    const QString target = m_app.path(QStringLiteral("exported"));
    const Untouched before = Untouched::of(m_main);

    // The first file answer is the folder to export, the second the name for the Save dialog.
    m_app.seam->queueFile(folder);
    m_app.seam->queueFile(target);
    QVERIFY(choose(Command::Export));
    const forms::MessageRequest* box = summary();
    QVERIFY(box);
    QVERIFY(runGone());

    const auto& save = m_app.seam->asked().at(1).file;
    QCOMPARE(save.kind, forms::FileDialogKind::Save);
    QCOMPARE(save.fileName, QStringLiteral("bookmarks.html"));
    // The name as typed must not exist, for the ending is added before anything is written:
    // "exported" becomes "exported.html".
    QVERIFY(!QFile::exists(target));
    const QByteArray html = readAll(target + QStringLiteral(".html"));
    QVERIFY2(html.contains("HREF=\"http://home.example/\"") && html.contains(">Home</A>"),
             html.constData());
    QVERIFY(html.contains("HREF=\"http://deep.example/x\""));
    // A subfolder comes out as a bookmark folder with a heading of its own.
    QVERIFY(html.contains(">Sub</H3>"));
    QVERIFY(!html.contains("notes"));

    QCOMPARE(box->title, QStringLiteral("Export Folder as Bookmarks"));
    QCOMPARE(box->icon, forms::Icon::Warning);
    const Counts counts = countsIn(box->text);
    QCOMPARE(counts.links, 2);
    QCOMPARE(counts.skipped, 1);
    QVERIFY2(box->details.contains(QStringLiteral("notes.txt")), qPrintable(box->details));
    QCOMPARE(Untouched::of(m_main), before);
}

void BookmarkCommandsTest::exportAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("typed");    // the name given to the Save dialog
    QTest::addColumn<int>("answer");       // to the question about replacing, -1: not asked
    QTest::addColumn<QString>("nextName"); // given to the Save dialog shown again, empty: cancel
    QTest::addColumn<QString>("written");  // the bookmark file written, empty: none
    const QString old = QStringLiteral("old.html");
    const QString other = QStringLiteral("other.html");
    // The name is typed in full here, so the Save dialog itself can see that the file exists and
    // ask. The command must not ask again, and the file is replaced without a message of its own.
    QTest::newRow("ending typed: the Save dialog's own question") << old << -1 << QString() << old;
    // The dialog saw only "old", which does not exist; that "old.html" does comes out when the
    // ending is added, so the command has to ask.
    QTest::newRow("ending added, Yes")
        << QStringLiteral("old") << int(forms::Answer::Yes) << QString() << old;
    // No opens the Save dialog again, and with no file queued for it that dialog counts as
    // cancelled: nothing is written.
    QTest::newRow("ending added, No, then cancelled")
        << QStringLiteral("old") << int(forms::Answer::No) << QString() << QString();
    QTest::newRow("ending added, No, then another name")
        << QStringLiteral("old") << int(forms::Answer::No) << QStringLiteral("other") << other;
}

void BookmarkCommandsTest::exportAsksBeforeReplacing() {
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, nextName);
    QFETCH(QString, written);
    const QString folder = fixtureFolder();
    QVERIFY(!folder.isEmpty());
    const QString oldFile = m_app.path(QStringLiteral("old.html"));
    const QByteArray oldBytes = "<!-- the user's own bookmarks -->\n";
    QVERIFY(writeBytes(oldFile, oldBytes));

    m_app.seam->queueFile(folder);
    m_app.seam->queueFile(m_app.path(typed));
    // The column holds an int so that -1 can mean "not asked"; other values are turned back into
    // the answer they came from.
    if (answer >= 0)
        m_app.seam->queueAnswer(forms::Answer(answer));
    if (!nextName.isEmpty())
        m_app.seam->queueFile(m_app.path(nextName));
    QVERIFY(choose(Command::Export));

    // Builds up the expected questions step by step. The longest row, No and then another name,
    // ends as Folder, Save, message, Save, message, the last being the summary.
    QStringList expected{QStringLiteral("file Folder"), QStringLiteral("file Save")};
    if (answer >= 0)
        expected << QStringLiteral("message");
    if (answer == int(forms::Answer::No))
        expected << QStringLiteral("file Save");
    if (!written.isEmpty()) {
        // The wait comes before questions() is read below, otherwise the summary's own line could
        // still be missing from it.
        const forms::MessageRequest* box = summary();
        QVERIFY(box);
        QVERIFY(runGone());
        QCOMPARE(countsIn(box->text).links, 2);
        expected << QStringLiteral("message");
    }
    QStringList shown;
    // File questions keep two words, "file Save", and anything else keeps one, so a message is
    // compared by its kind and not by its text.
    for (const QString& line : m_app.questions())
        shown << line.section(u' ', 0, line.startsWith(QLatin1String("file ")) ? 1 : 0);
    QCOMPARE(shown, expected);
    if (answer >= 0) {
        // Third in the record, right after the Folder and the Save dialog.
        const forms::MessageRequest& question = m_app.seam->asked().at(2).message;
        QCOMPARE(question.buttons, forms::Buttons::YesNo);
        QVERIFY2(question.text.contains(oldFile), qPrintable(question.text));
    }

    // The old file is replaced only where the user said so; a name without its ending is never
    // written as it stands.
    QCOMPARE(readAll(oldFile) == oldBytes, written != QStringLiteral("old.html"));
    QVERIFY(!QFile::exists(m_app.path(QStringLiteral("old"))));
    if (!written.isEmpty())
        QVERIFY(readAll(m_app.path(written)).contains("HREF=\"http://home.example/\""));
    else
        QVERIFY(!m_main->Bookmarks->running());
}

// With the seam gone neither its queue nor summary() can be used, so the callbacks press the
// buttons and keep the texts themselves.
void BookmarkCommandsTest::realDialogsExportAsksBeforeReplacing() {
    // Qt's own dialogs: a name typed without its ending, a file there with it; No goes back to
    // the Save dialog, Yes replaces.
    m_app.seam.reset();
    const QString folder = fixtureFolder();
    QVERIFY(!folder.isEmpty());
    const QString oldFile = m_app.path(QStringLiteral("old.html"));
    QVERIFY(writeBytes(oldFile, "<!-- the user's own bookmarks -->\n"));
    const QString typed = m_app.path(QStringLiteral("old"));

    // The callbacks below hold references to these locals. That works because the function does
    // not leave before the last dialog has been answered or the wait for it has run out.
    QStringList questions;
    QString summaryText;
    // Each dialog is answered, then the one after it awaited: a dialog just answered is hidden.
    const auto answerReplace = [&questions](QMessageBox::StandardButton button,
                                            const std::function<void()>& next) {
        // The button and next are captured by value: the callback runs after answerReplace has
        // returned, when its parameters are gone.
        testsupport::whenShown<QMessageBox>([&questions, button, next](QMessageBox* box) {
            questions << box->text();
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QAbstractButton* pressed = box->button(button);
            if (!pressed) {
                // Not the question awaited (the summary, perhaps): out of the way, and failed.
                box->reject();
                QFAIL(qPrintable(QStringLiteral("no such button on: ") + box->text()));
            }
            QTest::mouseClick(pressed, Qt::LeftButton);
            next();
        });
    };
    const auto typeIntoSave = [&typed](const std::function<void()>& next) {
        testsupport::whenShown<QFileDialog>([&typed, next](QFileDialog* save) {
            QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
            // The name box is found by the object name it has in Qt's own file dialog.
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            typePath(name, typed);
            // Called after Enter has closed this dialog. Were the next one awaited earlier, a
            // dialog of the same type that is still visible could be taken for it.
            next();
        });
    };
    // Set up before choose, since the first dialog opens inside that call. The nesting is the
    // order a person sees: the folder, Save, No, Save again, Yes, the summary.
    testsupport::whenShown<QFileDialog>([&](QFileDialog* source) {
        auto* name = source->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        typePath(name, folder);
        typeIntoSave([&] {
            answerReplace(QMessageBox::No, [&] {
                typeIntoSave([&] {
                    answerReplace(QMessageBox::Yes, [&] {
                        // The summary is a QMessageBox like the question about replacing, so it is
                        // awaited only once Yes has been pressed, and its text is kept apart from
                        // the questions.
                        testsupport::whenShown<QMessageBox>([&](QMessageBox* box) {
                            summaryText = box->text();
                            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                        });
                    });
                });
            });
        });
    });
    QVERIFY(choose(Command::Export));
    QVERIFY(QTest::qWaitFor([&] { return !summaryText.isEmpty(); }, 60000));
    QVERIFY(runGone());

    // One question for each time the name was typed; the summary is not among them.
    QCOMPARE(questions.size(), 2);
    QVERIFY2(questions.at(0).contains(oldFile), qPrintable(questions.at(0)));
    QCOMPARE(countsIn(summaryText).links, 2);
    QVERIFY(readAll(oldFile).contains("HREF=\"http://home.example/\""));
    QVERIFY(!QFile::exists(typed));
}

void BookmarkCommandsTest::failedSourceIsTold() {
    // Chosen under "All Files": not a collection at all.
    const QString source = m_app.path(QStringLiteral("garbage.bin"));
    // The length is given because the data begins with a zero byte, where a constructor without a
    // length would stop and leave the file empty. 18 is three control bytes, fourteen characters
    // and the literal's closing zero.
    QVERIFY(writeBytes(source, QByteArray("\0\1\2 not bookmarks", 18)));
    const QString target = m_app.path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));

    m_app.seam->queueFile(source);
    m_app.seam->queueFile(target);
    m_app.seam->queueChoice(0);
    QVERIFY(choose(Command::Import));
    const forms::MessageRequest* box = summary();
    QVERIFY(box);
    // A source that cannot be read at all is an error, unlike a run that merely skipped items,
    // which ends in a warning.
    QCOMPARE(box->icon, forms::Icon::Critical);
    QVERIFY2(box->text.contains(QStringLiteral("could not be converted")) &&
                 box->text.contains(source),
             qPrintable(box->text));
    QCOMPARE(filesBelow(target), QStringList());
}

void BookmarkCommandsTest::progressCancelledKeepsWhatWasWritten() {
    const QString source = m_app.path(QStringLiteral("big.html"));
    // A hundred folders of a thousand links each, to keep the run going long enough for its
    // progress dialog to appear and be cancelled.
    QVERIFY(writeBytes(source, bigBookmarkFile(100000)));
    const QString target = m_app.path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));

    m_app.seam->queueFile(source);
    m_app.seam->queueFile(target);
    m_app.seam->queueChoice(0);
    QVERIFY(choose(Command::Import));
    CollectionRun* run = m_main->Bookmarks->running();
    QVERIFY(run);
    // The dialog belongs to the run and may vanish with it; the QPointer then turns null instead
    // of dangling.
    const QPointer<QProgressDialog> progress = run->progressDialog();
    QVERIFY(QTest::qWaitFor(
        [&progress] {
            const QProgressDialog* dialog = progress.data();
            // Ends the wait when the dialog is gone as well as when it is visible; the check after
            // it tells the two apart, so a run that was too quick fails with a clear reason and
            // not after ten seconds.
            return dialog == nullptr || dialog->isVisible();
        },
        10000));
    QVERIFY2(progress, "the run ended before its progress dialog was shown");
    QCOMPARE(progress->windowTitle(), QStringLiteral("Import Bookmarks"));

    // The count goes on while the window's thread is free: the label changes under our eyes.
    auto* label = progress->findChild<QLabel*>(QStringLiteral("lblProgress"));
    QVERIFY(label);
    const QString first = label->text();
    QVERIFY(QTest::qWaitFor([&] { return label->text() != first && !label->text().isEmpty(); }));
    // Expects the counts on the first line and something below them, as in "250 links, 1 folders"
    // with a second line that is not empty.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ links, \\d+ folders\\n.+"))
                 .match(label->text())
                 .hasMatch(),
             qPrintable(label->text()));
    // No message yet, so the run is still going when Cancel is pressed.
    QCOMPARE(m_app.messages(), 0);

    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    const forms::MessageRequest* box = summary();
    QVERIFY(box);
    QVERIFY(runGone());
    QCOMPARE(box->icon, forms::Icon::Warning);
    QVERIFY2(box->text.contains(QStringLiteral("cancelled")), qPrintable(box->text));
    // What was written stays, and the summary counts exactly that.
    const Counts counts = countsIn(box->text);
    // Strictly between the two ends: 0 would mean the cancel came before anything was written,
    // 100000 that it had no effect. The -1 of a text without counts is refused too.
    QVERIFY(counts.links > 0 && counts.links < 100000);
    // Each link is a file of its own, so the numbers must agree; runGone has been waited for, so
    // no file can be added after the count.
    QCOMPARE(filesBelow(target).size(), counts.links);
}

void BookmarkCommandsTest::realDialogsImport() {
    // Qt's own dialogs, answered as a person does.
    m_app.seam.reset();
    const QString source = m_app.path(QStringLiteral("bookmarks.html"));
    QVERIFY(writeBytes(source, BookmarkFile));
    const QString target = m_app.path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));

    QStringList filters;
    QString summaryText, summaryDetails, folderTitle;
    QStringList kinds;
    // Each callback registers the next one after answering its own dialog. The first two are both
    // QFileDialogs, so the second may not be awaited until Enter has closed the first.
    testsupport::whenShown<QFileDialog>([&](QFileDialog* open) {
        filters = open->nameFilters();
        auto* name = open->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        typePath(name, source);
        testsupport::whenShown<QFileDialog>([&](QFileDialog* folder) {
            folderTitle = folder->windowTitle();
            QCOMPARE(folder->fileMode(), QFileDialog::Directory);
            auto* folderName = folder->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(folderName);
            typePath(folderName, target);
            testsupport::whenShown<QInputDialog>([&](QInputDialog* question) {
                auto* list = question->findChild<QComboBox*>();
                QVERIFY(list);
                // The entries are read before the selection is moved.
                for (int i = 0; i < list->count(); ++i)
                    kinds << list->itemText(i);
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Down); // Desktop Link
                auto* buttons = question->findChild<QDialogButtonBox*>();
                QVERIFY(buttons);
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                testsupport::whenShown<QMessageBox>([&](QMessageBox* box) {
                    summaryText = box->text();
                    summaryDetails = box->detailedText();
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                });
            });
        });
    });
    QVERIFY(choose(Command::Import));
    QVERIFY(QTest::qWaitFor([&] { return !summaryText.isEmpty(); }, 60000));
    QVERIFY(runGone());

    QCOMPARE(filters.size(), 5);
    QCOMPARE(folderTitle, QStringLiteral("Choose the Folder for the Links"));
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    QCOMPARE(kinds, (QStringList{QStringLiteral("Internet Link ( *.url )"),
                                 QStringLiteral("Desktop Link ( *.desktop )"),
                                 QStringLiteral("Web Location ( *.webloc )")}));
    const QStringList files = filesBelow(target);
    QCOMPARE(files.size(), 2);
    // Shows that the Down key really changed the choice, since the entry preselected would have
    // written .url files.
    for (const QString& file : files)
        QVERIFY2(file.endsWith(QStringLiteral(".desktop")), qPrintable(file));
    QCOMPARE(countsIn(summaryText).links, 2);
    QVERIFY(summaryDetails.contains(QStringLiteral("Bookmarklet")));
}

void BookmarkCommandsTest::unwritableTarget_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("import into a folder") << Command::Import;
    QTest::newRow("export into a folder") << Command::Export;
}

void BookmarkCommandsTest::unwritableTarget() {
    QFETCH(Command, command);
    // In the copy the folder has been made and locked already, so nothing is set up here.
    if (m_child) {
        unwritableTargetInProcess(command, qEnvironmentVariable(CaseFolderVariable));
        return;
    }
    // A folder of its own, apart from the case folder, because as root it is opened to others and
    // handed over to nobody.
    QTemporaryDir stage(QDir::tempPath() + QStringLiteral("/bookmarkcommands-XXXXXX"));
    QVERIFY(stage.isValid());
    const QString folder = stage.path();
    QVERIFY(writeBytes(folder + QStringLiteral("/bookmarks.html"), BookmarkFile));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/links")));
    QVERIFY(writeBytes(folder + QStringLiteral("/links/Home.url"),
                       "[InternetShortcut]\r\nURL=http://home.example/\r\n"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/locked")));
    // Readable and enterable but not writable, for its owner too. chmod takes the path as bytes in
    // the file system's encoding, hence encodeName.
    QCOMPARE(::chmod(QFile::encodeName(folder + QStringLiteral("/locked")).constData(), 0555), 0);
    // Declared after the temporary folder and so run before that is removed, which lets the
    // removal clear anything that did get into the locked folder.
    auto restore = qScopeGuard(
        [&] { ::chmod(QFile::encodeName(folder + QStringLiteral("/locked")).constData(), 0755); });
    if (::geteuid() != 0) {
        unwritableTargetInProcess(command, folder);
        return;
    }

    // As root the folder's mode stops nothing: the case runs as nobody, in a copy of this
    // binary started through runuser.
    const testsupport::Nobody nobody = testsupport::findNobody();
    if (!nobody.usable)
        QSKIP("as root, this case runs as nobody, and runuser or nobody is missing");
    const QString self = QCoreApplication::applicationFilePath();
    QProcess may;
    // Asked as nobody and not as root, because a build folder under a private home may be closed
    // to other users even where the file itself is executable.
    may.start(nobody.runuser, {"-u", "nobody", "--", "/usr/bin/test", "-x", self});
    if (!may.waitForFinished(10000) || may.exitCode() != 0)
        QSKIP("as root, this case runs as nobody, who may not run this binary");
    // QTemporaryDir makes its folder for the owner alone, so nobody could not even enter it.
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // Only the top folder changes hands, since it serves the copy as its home. The locked folder
    // stays root's, so the copy can neither write into it nor change its mode.
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), nobody.uid, nobody.gid), 0);

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // QTest takes "function:row" as an argument, here for example "unwritableTarget:import into a
    // folder", so the copy repeats just the row that is running now.
    const QString row =
        QStringLiteral("unwritableTarget:") + QString::fromUtf8(QTest::currentDataTag());
    // The first -u belongs to runuser, the later ones to env, where they drop variables that would
    // point the copy at folders of the calling user. The arguments go over as a list without a
    // shell, so the spaces in the row's name need no quoting.
    child.start(nobody.runuser,
                {"-u", "nobody", "--", "/usr/bin/env", "-u", "TWK_REGISTRY_DIR", "-u",
                 "XDG_CONFIG_HOME", "-u", "XDG_DATA_HOME", "-u", "XDG_STATE_HOME", "HOME=" + folder,
                 "QT_QPA_PLATFORM=offscreen",
                 QString::fromLatin1(CaseFolderVariable) + u'=' + folder, self, row});
    QVERIFY(child.waitForStarted(10000));
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    // An exit code of 0 is not enough, because a skipped test gives that as well; the PASS line
    // proves that the case ran.
    QVERIFY2(output.contains(QStringLiteral("PASS   : BookmarkCommandsTest::unwritableTarget(")),
             qPrintable(output));
    // Looked at once more from this process, which as root can see whatever is in the folder.
    QCOMPARE(filesBelow(folder + QStringLiteral("/locked")), QStringList());
}

void BookmarkCommandsTest::unwritableTargetInProcess(Command command, const QString& folder) {
    const QString locked = folder + QStringLiteral("/locked");
    if (command == Command::Import) {
        m_app.seam->queueFile(folder + QStringLiteral("/bookmarks.html"));
        m_app.seam->queueFile(locked);
        m_app.seam->queueChoice(0);
    } else {
        m_app.seam->queueFile(folder + QStringLiteral("/links"));
        // The ending is typed in full and no such file exists, so no question about replacing
        // comes between.
        m_app.seam->queueFile(locked + QStringLiteral("/bookmarks.html"));
    }
    QVERIFY(choose(command));
    const forms::MessageRequest* box = summary();
    QVERIFY(box);
    QVERIFY(runGone());
    // Told, with the reason, and nothing written.
    QVERIFY(box->icon == forms::Icon::Critical || box->icon == forms::Icon::Warning);
    // The two commands may give the reason in the text or in the details, so both are searched.
    QVERIFY2((box->text + box->details).contains(QStringLiteral("Permission denied")),
             qPrintable(box->text + u'\n' + box->details));
    // The message has to state its counts even here: without them this would be -1 and fail.
    QCOMPARE(countsIn(box->text).links, 0);
    QCOMPARE(filesBelow(locked), QStringList());
}

// The main this makes passes the command line on to QTest, which is how the copy learns the one
// row it is to run.
QTEST_MAIN(BookmarkCommandsTest)
#include "tst_bookmarkcommands.moc"

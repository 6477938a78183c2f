// File, Export As... through the real main window: the link written as another desktop's link
// file, the document left exactly as it was, a failure told in one message, and the dialog
// starting where the user's files are.
#include "AppWindows.h"
#include "LinkFormats.h"
#include "MainForm.h"
#include "PropertyLists.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

using testsupport::AppWindows;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Queues the answer a file dialog is to give, clicks the menu item, then compares what the program
// asked, what lies on disk and a snapshot of the document taken just before. The answer has to be
// queued before the click, since the dialog takes it while the click is handled. QtTest runs init
// and cleanup round every data row, so the remembered export folder and filter matter only between
// exports of one row.
const QString ExportFilter =
    "Desktop Link ( *.desktop )|*.desktop|Web Location ( *.webloc )|*.webloc";

// Takes the bytes from linkformats, so a comparison with them shows that the right kind and link
// were chosen; the first two rows of ontoAFileOfItsKind_data spell bytes out instead.
QByteArray expectedBytes(bool webloc, const QString& url) {
    return linkformats::bytesFor(
               webloc ? linkformats::Format::Webloc : linkformats::Format::DesktopLink, url)
        .bytes;
}

// What Export As may not touch: the document and the document's own file dialog.
struct Untouched {
    QString caption, fn, ft, ourl, text, filter, initDir, fileName;
    int filterIndex = 0;

    // Fills the members by position, so this list must follow their declaration order. Eight of
    // them are strings, and the compiler would accept two of them swapped.
    static Untouched of(const MainForm* main) {
        return {main->windowTitle(),
                main->FN(),
                main->FT(),
                main->OURL(),
                main->URLtxt->text(),
                main->CDialog.filter,
                main->CDialog.initDir,
                main->CDialog.fileName,
                main->CDialog.filterIndex};
    }
    // Compares every member. One added to the struct but not filled in of() would keep its default
    // in both snapshots and never show a change.
    bool operator==(const Untouched&) const = default;
};

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    // Set again in init for each row and not deleted by this class.
    MainForm* m_main = nullptr;

    // An empty `chosen` plays the user cancelling the dialog. A QVERIFY that fails in here returns
    // only from this helper: the failure is recorded, but the calling test runs on.
    void exportAs(const QString& chosen, int filterIndex = 0) {
        m_app.seam->queueFile(chosen, filterIndex);
        QVERIFY(
            testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, m_main->mnmExportAs));
    }

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init() {
        QVERIFY(m_app.begin());
        m_main = AppWindows::showMain();
        QVERIFY(m_main);
    }
    void cleanup() { m_app.end(); }

    void writesTheChosenKindAndKeepsTheDocument_data();
    void writesTheChosenKindAndKeepsTheDocument();
    void ontoAFileOfItsKind_data();
    void ontoAFileOfItsKind();
    void cancelledWritesNothing();
    void failuresAreOneMessage_data();
    void failuresAreOneMessage();
    void startsWhereTheUsersFilesAre();
};

void ExportTest::writesTheChosenKindAndKeepsTheDocument_data() {
    QTest::addColumn<bool>("savedFirst"); // the document has a file of its own
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("chosen");
    // Counts from 1 in the order of ExportFilter: 1 is .desktop, 2 is .webloc.
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("written"); // the file that gets written
    QTest::addColumn<bool>("webloc");
    QTest::addColumn<QString>("url");

    QTest::newRow("desktop by its name")
        << true << "https://example.org/"
        << "a.desktop" << 1 << "a.desktop" << false << "https://example.org/";
    // An ending the export knows wins over the filter: filter 1 would have meant .desktop.
    QTest::newRow("webloc by its name, whatever the filter")
        << true << "http://a/?x&y"
        << "a.webloc" << 1 << "a.webloc" << true << "http://a/?x&y";
    QTest::newRow("no ending: the desktop filter's")
        << false << "ftp://f/"
        << "plain" << 1 << "plain.desktop" << false << "ftp://f/";
    QTest::newRow("no ending: the webloc filter's")
        << false << "ftp://f/"
        << "plain" << 2 << "plain.webloc" << true << "ftp://f/";
    // The filter's ending is added, not swapped in: a.url under filter 2 becomes a.url.webloc.
    QTest::newRow("another ending gets the filter's")
        << false << "http://a/"
        << "a.url" << 2 << "a.url.webloc" << true << "http://a/";
    // Only the exported link loses the marker; the snapshot comparison shows that the text box
    // still has it.
    QTest::newRow("RealAudio marker left out")
        << true << "( RealAudio ) http://s/a.rm"
        << "s.desktop" << 1 << "s.desktop" << false << "http://s/a.rm";
}

void ExportTest::writesTheChosenKindAndKeepsTheDocument() {
    QFETCH(bool, savedFirst);
    QFETCH(QString, link);
    QFETCH(QString, chosen);
    QFETCH(int, filterIndex);
    QFETCH(QString, written);
    QFETCH(bool, webloc);
    QFETCH(QString, url);

    testsupport::typeInto(m_main->URLtxt, link);
    // A document with no file makes Save ask for one, so doc.url is queued ahead of Ctrl+S.
    if (savedFirst) {
        m_app.seam->queueFile(m_app.path("doc.url"));
        QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_main->FN(), m_app.path("doc.url"));
    }
    // Read after the Save and before the export, so that a difference later can only come from the
    // export.
    const QByteArray documentFile = readBytes(m_app.path("doc.url"));
    const Untouched before = Untouched::of(m_main);
    // Drops the Save's own file question; otherwise it would come first in both checks after the
    // export.
    m_app.seam->clearAsked();

    exportAs(m_app.path(chosen), filterIndex);

    // A list of exactly one entry: the dialog opened once, and neither a message nor a second
    // question followed.
    QCOMPARE(m_app.questions(), QStringList{"file Save " + ExportFilter});
    QCOMPARE(m_app.seam->asked().first().file.title, QString("Export As"));
    QCOMPARE(readBytes(m_app.path(written)), expectedBytes(webloc, url));
    QVERIFY(Untouched::of(m_main) == before);
    QCOMPARE(readBytes(m_app.path("doc.url")), documentFile);

    // The next export starts where this one went, in the last chosen filter.
    exportAs({});
    // The request holds what the dialog was opened with, not the answer. After "plain" went out
    // under filter 2, this cancelled dialog must open on filter 2, although exportAs queued 0 for
    // it.
    const forms::FileRequest again = m_app.seam->asked().last().file;
    QCOMPARE(again.initialFolder, m_app.files->path());
    QCOMPARE(again.filterIndex, filterIndex);
}

// Each row: the file chosen, what it holds, and what it holds after the export of
// https://example.org/new: only the link changed (a binary list stays binary).
void ExportTest::ontoAFileOfItsKind_data() {
    using namespace testsupport::plist;
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // Stands after the URL line in both files, so the byte comparison also catches keys that are
    // moved or reordered.
    const QByteArray rest = "Name=keep\nIcon=folder\nX-Foo=bar\n";
    QTest::newRow("desktop link") << "a.desktop"
                                  << "[Desktop Entry]\nType=Link\nURL=http://old/\n" + rest
                                  << "[Desktop Entry]\nType=Link\nURL=https://example.org/new\n" +
                                         rest;
    // The dictionary is object 0, and its numbers point into the list: keys 1 and 3, values 2 and
    // 4, so URL leads to the link and Name to "keep". The new link has 23 characters against 11;
    // from 15 on, a binary list stores the length in extra bytes, and the later objects move.
    QTest::newRow("binary web location")
        << "a.webloc"
        << bplist({dict({1, 3}, {2, 4}), ascii("URL"), ascii("http://old/"), ascii("Name"),
                   ascii("keep")})
        << bplist({dict({1, 3}, {2, 4}), ascii("URL"), ascii("https://example.org/new"),
                   ascii("Name"), ascii("keep")});
    // Type=Application makes this no link file, so nothing is merged: Exec goes, and the result
    // equals a fresh export.
    QTest::newRow("an application entry is no link to keep")
        << "app.desktop" << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n")
        << expectedBytes(false, "https://example.org/new");
}

void ExportTest::ontoAFileOfItsKind() {
    QFETCH(QString, chosen);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QVERIFY(writeBytes(m_app.path(chosen), before));
    testsupport::typeInto(m_main->URLtxt, "https://example.org/new");
    // The filter index stays 0, so the ending of the chosen name has to decide the kind.
    exportAs(m_app.path(chosen));
    QCOMPARE(m_app.messages(), 0);
    QCOMPARE(readBytes(m_app.path(chosen)), after);
}

void ExportTest::cancelledWritesNothing() {
    const Untouched before = Untouched::of(m_main);
    exportAs({});
    // Shows that the dialog did open; without this, a menu item that did nothing would pass the
    // checks below.
    QCOMPARE(m_app.fileQuestions(), 1);
    QCOMPARE(m_app.messages(), 0);
    QVERIFY(Untouched::of(m_main) == before);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be found.
    QCOMPARE(QDir(m_app.files->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void ExportTest::failuresAreOneMessage_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("reason");

    // The folder must not be created to make the export work. The reason is the system's own error
    // text, looked for anywhere in the message.
    QTest::newRow("a missing folder") << "http://a/"
                                      << "missing/a.desktop"
                                      << "No such file or directory";
    QTest::newRow("a read-only file") << "http://a/"
                                      << "locked.webloc"
                                      << "Permission denied";
    QTest::newRow("an empty link") << ""
                                   << "a.desktop"
                                   << "the link is empty";
    QTest::newRow("a tab in the link") << "http://a/\tb"
                                       << "a.webloc"
                                       << "U+0009";
    QTest::newRow("an escape sequence into an existing desktop link")
        << "http://a/\x1b[31m"
        << "keep.desktop"
        << "The link holds a control character (U+001B) at position 10, which no link file can "
           "hold.";
}

void ExportTest::failuresAreOneMessage() {
    QFETCH(QString, link);
    QFETCH(QString, chosen);
    QFETCH(QString, reason);
    const QByteArray old = "old bytes\n";
    // Both files are made for every row, so the checks at the end can run whatever was chosen.
    QVERIFY(writeBytes(m_app.path("locked.webloc"), old));
    // Leaves the owner reading but not writing. Mode bits do not bind root, so the refusal needs
    // an ordinary user.
    QVERIFY(QFile::setPermissions(m_app.path("locked.webloc"), QFile::ReadOwner));
    const QByteArray kept = "[Desktop Entry]\nType=Link\nURL=http://keep/\n";
    QVERIFY(writeBytes(m_app.path("keep.desktop"), kept));

    // Typed keys cannot put a tab into the box; the text is set as a paste would.
    m_main->URLtxt->setText(link);
    const Untouched before = Untouched::of(m_main);
    exportAs(m_app.path(chosen));

    QCOMPARE(m_app.messages(), 1);
    const forms::MessageRequest message = m_app.seam->asked().last().message;
    QCOMPARE(message.title, QString("Tarnwick"));
    QCOMPARE(message.icon, forms::Icon::Critical);
    QVERIFY2(message.text.startsWith("The link could not be exported to \"" + m_app.path(chosen) +
                                     "\"."),
             qPrintable(message.text));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QVERIFY(Untouched::of(m_main) == before);
    QCOMPARE(readBytes(m_app.path("locked.webloc")), old);
    QCOMPARE(readBytes(m_app.path("keep.desktop")), kept);
    // A name that did not exist before must not be left behind, not even as an empty or partial
    // file.
    if (chosen != "locked.webloc" && chosen != "keep.desktop")
        QVERIFY(!QFile::exists(m_app.path(chosen)));
}

// Never the program's own folder (once installed, one nobody may write to): the documents folder
// while the document has no file and nothing was exported, then the last export's folder, and
// the document's folder whenever it has a file. File, Open keeps its own start.
void ExportTest::startsWhereTheUsersFilesAre() {
    const QDir files(m_app.files->path());
    QVERIFY(files.mkpath("home/Documents") && files.mkpath("config") && files.mkpath("elsewhere") &&
            files.mkpath("docs"));
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    // Runs on every way out, including the early return of a failed check, so later tests get the
    // real folders back. It holds references, so both values have to be declared before it.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
    });
    qputenv("HOME", QFile::encodeName(m_app.path("home")));
    // The empty folder has no user-dirs.dirs, which could name another documents folder, so the
    // default under HOME applies.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_app.path("config")));
    // Looks at the latest request only, so each call has to follow directly on an action that
    // opened a file dialog.
    const auto startedIn = [this] { return m_app.seam->asked().last().file.initialFolder; };

    exportAs({});
    QCOMPARE(startedIn(), m_app.path("home/Documents"));
    QVERIFY(startedIn() != com::programFolder());

    // No link is typed here: the text the window starts with is exported, and it must not be
    // empty, as an empty link is refused.
    exportAs(m_app.path("elsewhere/a.desktop"));
    QVERIFY(QFile::exists(m_app.path("elsewhere/a.desktop")));
    exportAs({});
    QCOMPARE(startedIn(), m_app.path("elsewhere"));

    testsupport::typeInto(m_main->URLtxt, "http://a.example/");
    m_app.seam->queueFile(m_app.path("docs/doc.url"));
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_main->FN(), m_app.path("docs/doc.url"));
    exportAs({});
    QCOMPARE(startedIn(), m_app.path("docs"));
    // Gives the two rules different answers: the last export went to "elsewhere", the document
    // lies in "docs", and the document wins.
    exportAs(m_app.path("elsewhere/b.webloc"));
    exportAs({});
    QCOMPARE(startedIn(), m_app.path("docs"));

    // The document's folder gone: the last export's.
    QVERIFY(QDir(m_app.path("docs")).removeRecursively());
    // The cancelled dialog before this one opened in "docs", yet "elsewhere" is still remembered:
    // cancelling does not replace the last export's folder.
    exportAs({});
    QCOMPARE(startedIn(), m_app.path("elsewhere"));

    // The classic dialog keeps its own rule: File, Open starts where its last save went, gone
    // or not.
    QTest::keyClick(m_main, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(startedIn(), m_app.path("docs"));
}

// The class has Q_OBJECT inside a .cpp file, so moc's output must be included after it.
QTEST_MAIN(ExportTest)
#include "tst_export.moc"

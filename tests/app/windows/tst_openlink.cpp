// Opening the link from the windows: the Link menu's and the kind pop-up's Open Link, its
// shortcut, the play list rows' context menu, each with the desktop behind a recorder that
// writes down the exact argument it gets; and dropping links and link files onto the main window
// and the rows.
#include "AppWindows.h"
#include "LinkHandOver.h"
#include "MainForm.h"
#include "RecordingDesktopHandler.h"
#include "TestFiles.h"
#include "frmRAList.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

using forms::FormInstance;
using testsupport::AppWindows;
using testsupport::dragAndDrop;
using testsupport::writeBytes;

namespace {

// The start that a refusal's message has in front of its reason; "message " is how questions()
// writes down a message box, and the rest is the text of the box up to the blank line.
const QString Refused = QStringLiteral("message Tarnwick did not open the link.\n\n");

} // namespace

// A test compares two records: m_desktop.opened for what went to the desktop and m_app.questions()
// for what the user was told. A link handed on fills the first, a refused link only the second,
// and a desktop that fails fills both.
class OpenLinkTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    // Set anew by init() before each test and each data row, so a pointer kept from an earlier row
    // must not be used.
    MainForm* m_main = nullptr;
    // Registered by address in init(), so it is a member that outlives every window of a test;
    // cleanup() withdraws it again.
    forms::RecordingDesktopHandler m_desktop;

    // The name goes in as it stands, the way a user would type it: "to page.txt" keeps its blank
    // and "run%00me" its percent sign. What comes out after escaping is fileLink's part.
    QString fileUrl(const QString& name) const { return "file://" + m_app.path(name); }
    // What the desktop gets for a file of the test's folder, `escaped` being its name escaped.
    QString fileLink(const QString& escaped) const {
        // Links in the folder's own path are resolved first, because the desktop gets the real
        // path. Where the temporary folder lies behind a symbolic link, a comparison with
        // m_app.path() would fail.
        const QString real = QFileInfo(m_app.files->path()).canonicalFilePath();
        // The path is escaped from its bytes on disk, and "/" is left out of the escaping so that
        // the folders stay separated.
        return "file://" + QString::fromLatin1(QFile::encodeName(real).toPercentEncoding("/")) +
               '/' + escaped;
    }
    // True once the row's context menu is on the screen, with *menu pointing to it. On false *menu
    // must not be used: it is left as it was when nothing popped up, and null when what popped up
    // is no QMenu.
    bool openRowMenu(frmRAList* editor, int index, QMenu** menu);

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init();
    void cleanup();

    void linkMenuHandsOn_data();
    void linkMenuHandsOn();
    void exactlyThroughTheSeam_data();
    void exactlyThroughTheSeam();
    void fileLinks_data();
    void fileLinks();
    void everyWayInOpensTheSame_data();
    void everyWayInOpensTheSame();
    void desktopThatFails_data();
    void desktopThatFails();
    void playListRowMenu();
    void linkFileNamedInTheMessage();

    void dropLink_data();
    void dropLink();
    void dropLinkFile();
    void dropPlayList();
    void dropsRefused_data();
    void dropsRefused();
    void dropOnPlayListRow();
    void dropsTakenAsCopies_data();
    void dropsTakenAsCopies();
};

void OpenLinkTest::init() {
    QVERIFY(m_app.begin());
    // One recorder serves all tests, so without this the links of the row before, and the failure
    // that desktopThatFails sets, would carry over.
    m_desktop = {};
    forms::setDesktopHandler(&m_desktop);
    m_main = AppWindows::showMain();
    QVERIFY(m_main);
}

void OpenLinkTest::cleanup() {
    m_app.end();
    // Withdrawn last, so that whatever ending the windows may still set off meets the recorder and
    // not the handler that null leaves in place.
    forms::setDesktopHandler(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The Link menu's Open Link: each scheme handed on, each refused kind told

void OpenLinkTest::linkMenuHandsOn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("handed"); // empty: nothing handed on
    QTest::addColumn<QString>("told");   // the reason in the message, empty when none

    // The link is also the row's name, and it must arrive unchanged, with an empty reason for "no
    // message".
    for (const char* link :
         {"http://example.org/a?b=c", "https://example.org/", "ftp://ftp.example.org/pub/",
          "rtsp://media.example.org/a.rm", "pnm://media.example.org/a.ra",
          "mms://media.example.org/a", "telnet://bbs.example.org", "gopher://gopher.example.org/"})
        QTest::newRow(link) << link << link << "";
    // The marker belongs to the text box only: the desktop gets what follows "( RealAudio ) ",
    // while the box keeps it.
    QTest::newRow("RealPlayer kind: marker dropped")
        << "( RealAudio ) http://media.example.org/a.ra"
        << "http://media.example.org/a.ra"
        << "";

    // Shared start of the reason for a scheme that is not in the list; the row adds the scheme it
    // found, with its colon.
    const QString onlyThese = "Tarnwick opens only http, https, ftp, rtsp, pnm, mms, telnet, "
                              "gopher and file links, and ";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "" << onlyThese + "\"javascript:\" is none of them.";
    QTest::newRow("data") << "data:text/html,hi"
                          << "" << onlyThese + "\"data:\" is none of them.";
    // One letter away from "gopher", which is handed on, so this row shows that a near match is
    // not enough.
    QTest::newRow("Gother kind") << "gother://example.org/"
                                 << "" << onlyThese + "\"gother:\" is none of them.";
    QTest::newRow("relative") << "example.org/page"
                              << ""
                              << "\"example.org/page\" is not a whole link: it names no scheme "
                                 "such as \"http://\" in front.";
    QTest::newRow("empty") << ""
                           << ""
                           << "There is no link to open.";
    // The text the box holds before anyone types: it has an allowed scheme, so the reason is the
    // absent host and not the scheme.
    QTest::newRow("untouched") << "http://"
                               << ""
                               << "\"http://\" names no host.";
}

void OpenLinkTest::linkMenuHandsOn() {
    QFETCH(QString, text);
    QFETCH(QString, handed);
    QFETCH(QString, told);
    testsupport::typeInto(m_main->URLtxt, text);
    QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, m_main->mnmOpenLink));

    // Whole lists are compared, so a link handed on twice fails as well as one not handed on at
    // all.
    QCOMPARE(m_desktop.opened, handed.isEmpty() ? QStringList{} : QStringList{handed});
    QCOMPARE(m_app.questions(), told.isEmpty() ? QStringList{} : QStringList{Refused + told});
    // Only a refusal leaves a request to look at; first() on the empty list of a link that was
    // handed on would be out of range.
    if (!told.isEmpty()) {
        QCOMPARE(m_app.seam->asked().first().message.title, QString("Tarnwick"));
        QCOMPARE(m_app.seam->asked().first().message.buttons, forms::Buttons::OK);
    }
    // Opening is no kind: the link stays as typed.
    QCOMPARE(m_main->URLtxt->text(), text);
}

// What the user typed is what the desktop gets, or the message says why nothing went.
void OpenLinkTest::exactlyThroughTheSeam_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("handed"); // "FILE:" and an escaped name: that file of the folder
    QTest::addColumn<QString>("told");

    // Links that a round trip through a URL class could alter: a percent sign without digits,
    // "%41" that could turn into "A", a blank, letters outside ASCII and a second "#". The same
    // text is expected on both sides.
    for (const char* link : {"https://example.com/search?q=caf%C3%A9&d=100%",
                             "https://example.com/?q=%41", "https://example.org/a b?c",
                             "https://example.org/café#Straße", "http://example.org/#a#b"})
        QTest::newRow(link) << QString::fromUtf8(link) << QString::fromUtf8(link) << "";
    // "%2F" has to stay escaped, since as a plain slash it would name another path on the server.
    QTest::newRow("the RealAudio marker") << "( RealAudio ) rtsp://example.org/a%2Fb.rm"
                                          << "rtsp://example.org/a%2Fb.rm"
                                          << "";
    // "to page.txt" is a symbolic link to "a page.html", so the link handed on names the target,
    // with its blank as %20.
    QTest::newRow("a file by its real path") << "FILE:to page.txt"
                                             << "FILE:a%20page.html"
                                             << "";
    // The folder holds a file called "run", so a name cut off at the NUL would find a real file;
    // the refusal shows that the whole name is looked at.
    QTest::newRow("a NUL in a file link")
        << "FILE:run%00me"
        << ""
        << "holds a control character, and Tarnwick does not hand such names on.";
    // The name says text, but the content starts with a byte order mark and then "[Desktop
    // Entry]", with bare carriage returns as line ends; it still counts as a link file.
    QTest::newRow("a desktop entry by content")
        << "FILE:notes.txt"
        << ""
        << "is a link file itself; open it in Tarnwick to see where it leads.";
    QTest::newRow("a script by content")
        << "FILE:script.html"
        << ""
        << "(shell script, application/x-shellscript), and Tarnwick does not start programs.";
    // The page is the same as the one that is handed on from the test's own folder; only the
    // permissions of the folder around it differ.
    QTest::newRow("in a folder anyone may write") << "FILE:open/a page.html"
                                                  << ""
                                                  << "Other users may change the folder";
}

void OpenLinkTest::exactlyThroughTheSeam() {
    QFETCH(QString, text);
    QFETCH(QString, handed);
    QFETCH(QString, told);
    // All files are made for every row, so the rows differ in nothing but the link they open.
    QVERIFY(writeBytes(m_app.path("a page.html"), "<p>hi</p>"));
    QVERIFY(QFile::link(m_app.path("a page.html"), m_app.path("to page.txt")));
    QVERIFY(writeBytes(m_app.path("run"), "text"));
    QVERIFY(writeBytes(m_app.path("notes.txt"), "\xEF\xBB\xBF[Desktop Entry]\rExec=sh\r"));
    QVERIFY(writeBytes(m_app.path("script.html"), "#!/bin/sh\necho hi\n"));
    QVERIFY(QDir().mkpath(m_app.path("open")));
    QVERIFY(writeBytes(m_app.path("open/a page.html"), "<p>hi</p>"));
    // 0x7777 gives reading, writing and executing to owner, user, group and others; the right of
    // others to write is what the last row needs.
    QVERIFY(QFile::setPermissions(m_app.path("open"), QFileDevice::Permissions(0x7777)));
    if (text.startsWith("FILE:"))
        text = fileUrl(text.mid(5));
    // The expected side goes through the other helper, because it has the real path and its name
    // is already escaped in the row.
    if (handed.startsWith("FILE:"))
        handed = fileLink(handed.mid(5));

    // Called directly, with no text box in between that could change the characters. The result is
    // true exactly when the desktop got the link.
    QCOMPARE(handover::openLink(text, m_main), !handed.isEmpty());
    QCOMPARE(m_desktop.opened, handed.isEmpty() ? QStringList{} : QStringList{handed});
    if (told.isEmpty()) {
        QCOMPARE(m_app.questions(), QStringList{});
    } else {
        QCOMPARE(m_app.questions().size(), 1);
        // Only the start and a part of the reason are compared; the rest of the message may hold
        // paths that change with each run.
        QVERIFY2(m_app.questions().first().startsWith(Refused) &&
                     m_app.questions().first().contains(told),
                 qPrintable(m_app.questions().first()));
    }
}

// These names need no escaping, so one column serves both for the typed link and for the expected
// one. "." stands for the test's folder itself.
void OpenLinkTest::fileLinks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("handed");
    QTest::addColumn<QString>("told");

    QTest::newRow("a page") << "page.html" << true << "";
    QTest::newRow("a program") << "run.sh" << false << "may be run as a program";
    QTest::newRow("a shortcut") << "home.url" << false << "is a link file itself";
    QTest::newRow("a desktop entry") << "app.desktop" << false << "is a link file itself";
    QTest::newRow("a folder") << "." << false << "is not an ordinary file";
    QTest::newRow("missing") << "gone.html" << false << "does not exist";
}

void OpenLinkTest::fileLinks() {
    QFETCH(QString, name);
    QFETCH(bool, handed);
    QFETCH(QString, told);
    QVERIFY(writeBytes(m_app.path("page.html"), "<p>hi</p>"));
    QVERIFY(writeBytes(m_app.path("run.sh"), "#!/bin/sh\n"));
    // The execute right is what this row is about: the refusal speaks of running a program, where
    // the script in exactlyThroughTheSeam is refused for its content with other words.
    QVERIFY(QFile::setPermissions(m_app.path("run.sh"), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(writeBytes(m_app.path("home.url"), "[InternetShortcut]\r\nURL=http://a.example/\r\n"));
    QVERIFY(writeBytes(m_app.path("app.desktop"), "[Desktop Entry]\nType=Application\nExec=sh\n"));

    const QString link = fileUrl(name);
    testsupport::typeInto(m_main->URLtxt, link);
    QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, m_main->mnmOpenLink));
    QCOMPARE(m_desktop.opened, handed ? QStringList{fileLink(name)} : QStringList{});
    QCOMPARE(m_app.messages(), handed ? 0 : 1);
    if (!handed)
        QVERIFY2(m_app.questions().first().contains(told), qPrintable(m_app.questions().first()));
}

// The menu item, its shortcut typed in the text box, and the pop-up's item do one thing, and
// leave the text, its undo history and the document as they were.
void OpenLinkTest::everyWayInOpensTheSame_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Link menu") << "menu";
    QTest::newRow("Ctrl+L in the text box") << "shortcut";
    QTest::newRow("kind pop-up") << "popup";
}

void OpenLinkTest::everyWayInOpensTheSame() {
    QFETCH(QString, way);
    // Gives OURL a value that differs from the typed link, so that an Open Link which wrote the
    // typed text into the document would show.
    m_main->changeDocument(
        [](linkdoc::LinkDocument& document) { document.wasSaved("http://saved.example/"); });
    testsupport::typeInto(m_main->URLtxt, "https://typed.example/");
    if (way == "menu") {
        QVERIFY(
            testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, m_main->mnmOpenLink));
    } else if (way == "shortcut") {
        // Sent to the text box and not to the window, since the box has the focus while a user
        // types and must let the shortcut through.
        QTest::keyClick(m_main->URLtxt, Qt::Key_L, Qt::ControlModifier);
    } else {
        QTest::mouseClick(m_main->lblURL, Qt::RightButton, {}, m_main->lblURL->rect().center());
        QTRY_VERIFY(m_main->mnmKind->isVisible());
        // The item's place is asked of the pop-up and clicked there, so the pop-up has to be on
        // the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(m_main->mnmKind));
        QTest::mouseClick(m_main->mnmKind, Qt::LeftButton, {},
                          m_main->mnmKind->actionGeometry(m_main->mnmKindOpenLink).center());
        QTRY_VERIFY(!m_main->mnmKind->isVisible());
    }
    QCOMPARE(m_desktop.opened, QStringList{"https://typed.example/"});
    QCOMPARE(m_app.questions(), QStringList{});
    QCOMPARE(m_main->URLtxt->text(), QString("https://typed.example/"));
    QCOMPARE(m_main->OURL(), QString("http://saved.example/"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick"));
    QVERIFY(!FormInstance<frmRAList>::loaded());
    // The typing is still the last step to undo.
    m_main->URLtxt->undo();
    QCOMPARE(m_main->URLtxt->text(), QString("http://"));
}

// A desktop that does not take the link: what it said, or, where it said nothing, that no
// program opened it.
void OpenLinkTest::desktopThatFails_data() {
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("told");
    // With no words from the desktop the message falls back on its own, which name the link and
    // leave open whether a program is absent or did not start.
    QTest::newRow("silent") << ""
                            << "The desktop has no program that opens "
                               "\"rtsp://media.example.org/a.rm\", or that program could not "
                               "be started.";
    QTest::newRow("with its reason")
        << "The desktop has no program that opens \"rtsp://media.example.org/a.rm\"."
        << "The desktop has no program that opens \"rtsp://media.example.org/a.rm\".";
}

void OpenLinkTest::desktopThatFails() {
    QFETCH(QString, said);
    QFETCH(QString, told);
    // The recorder still writes the link down when it reports failure, so opened tells what was
    // handed over and not what worked.
    m_desktop.succeeds = false;
    m_desktop.failure = said;
    testsupport::typeInto(m_main->URLtxt, "rtsp://media.example.org/a.rm");
    QTest::keyClick(m_main->URLtxt, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(m_desktop.opened, QStringList{"rtsp://media.example.org/a.rm"});
    QCOMPARE(m_app.questions(), QStringList{Refused + told});
    QCOMPARE(m_app.seam->asked().first().message.icon, forms::Icon::Warning);
    // The busy pointer of the wait is gone again.
    QVERIFY(m_main->cursor().shape() != Qt::WaitCursor);
}

bool OpenLinkTest::openRowMenu(frmRAList* editor, int index, QMenu** menu) {
    // The index counts from 0, while the menus' object names count from 1: row 2 has the menu
    // "mnuRow3".
    QLineEdit* row = editor->txtRA[static_cast<std::size_t>(index)];
    QTest::mouseClick(row, Qt::RightButton, {}, row->rect().center());
    // Qt sends the context menu event on the press or the release, depending on the platform.
    QContextMenuEvent event(QContextMenuEvent::Mouse, row->rect().center(),
                            row->mapToGlobal(row->rect().center()));
    // Sent by hand only when the click brought up no menu; otherwise the row would get the event
    // twice.
    if (!QApplication::activePopupWidget())
        QApplication::sendEvent(row, &event);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        return false;
    *menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return *menu && QTest::qWaitForWindowExposed(*menu);
}

void OpenLinkTest::playListRowMenu() {
    frmRAList* editor = FormInstance<frmRAList>::show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    editor->txtRA[2]->setText("mms://media.example.org/third");
    editor->txtRA[3]->setText("javascript:void(0)");

    QMenu* menu = nullptr;
    QVERIFY(openRowMenu(editor, 2, &menu));
    QCOMPARE(menu->objectName(), QString("mnuRow3"));
    // The row's own edit menu stays, with Open Link after it.
    QStringList names;
    // The standard edit actions carry their shortcut after a tab, so "&Undo" followed by a tab and
    // the keys is cut to "&Undo"; separators have no text and are noted as "-".
    for (QAction* action : menu->actions())
        names << (action->isSeparator() ? "-" : action->text().section(u'\t', 0, 0));
    for (const char* edit : {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"})
        QVERIFY2(names.contains(edit), qPrintable(names.join(' ')));
    // The last two entries are compared in order, which fixes the separator and the place of Open
    // Link at the end.
    QCOMPARE(names.mid(names.size() - 2), (QStringList{"-", "&Open Link"}));
    QAction* open = menu->findChild<QAction*>("mnuOpenLink");
    QCOMPARE(open->text(), QString("&Open Link"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(open).center());
    // The first menu must be gone before the second is asked for: openRowMenu takes whichever
    // pop-up is active, and would return the old one.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(m_desktop.opened, QStringList{"mms://media.example.org/third"});
    QCOMPARE(m_app.questions(), QStringList{});

    QVERIFY(openRowMenu(editor, 3, &menu));
    open = menu->findChild<QAction*>("mnuOpenLink");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(open).center());
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The recorder was not emptied in between, so the one link is still that of the third row and
    // the script link added nothing.
    QCOMPARE(m_desktop.opened.size(), 1);
    QCOMPARE(m_app.questions(),
             QStringList{Refused + "Tarnwick opens only http, https, ftp, rtsp, pnm, mms, telnet, "
                                   "gopher and file links, and \"javascript:\" is none of them."});
    QCOMPARE(editor->txtRA[3]->text(), QString("javascript:void(0)"));
}

// What "tarnwick --open-link" shows when something is wrong: the file, then the reason.
void OpenLinkTest::linkFileNamedInTheMessage() {
    const QString file = m_app.path("script.url");
    QVERIFY(writeBytes(file, "[InternetShortcut]\r\nURL=javascript:alert(1)\r\n"));
    // This message names the file and so has its own start instead of Refused; the reason after
    // the blank line is the same as for a typed link.
    QVERIFY(!handover::openLinkFile(file));
    QCOMPARE(m_app.questions(),
             QStringList{"message Tarnwick cannot open the link in \"" + file +
                         "\".\n\nTarnwick opens only http, https, ftp, rtsp, pnm, mms, telnet, "
                         "gopher and file links, and \"javascript:\" is none of them."});
    // The refusal above is dropped from the record, so that the empty list at the end speaks for
    // the good file alone.
    m_app.seam->clearAsked();

    const QString good = m_app.path("good.url");
    QVERIFY(writeBytes(good, "[InternetShortcut]\r\nURL=https://example.org/\r\n"));
    QVERIFY(handover::openLinkFile(good));
    QCOMPARE(m_desktop.opened, QStringList{"https://example.org/"});
    QCOMPARE(m_app.questions(), QStringList{});
}

// ---------------------------------------------------------------------------------------------
// Drops

void OpenLinkTest::dropLink_data() {
    QTest::addColumn<QString>("onto");
    QTest::addColumn<bool>("asUriList");
    QTest::newRow("uri-list on the text box") << "text box" << true;
    QTest::newRow("plain text on the text box") << "text box" << false;
    QTest::newRow("uri-list on the label") << "label" << true;
    QTest::newRow("plain text on the window") << "window" << false;
}

void OpenLinkTest::dropLink() {
    QFETCH(QString, onto);
    QFETCH(bool, asUriList);
    // The casts give the three branches one common type, without which the conditional does not
    // compile.
    QWidget* target = onto == "label"      ? static_cast<QWidget*>(m_main->lblURL)
                      : onto == "text box" ? static_cast<QWidget*>(m_main->URLtxt)
                                           : static_cast<QWidget*>(m_main);
    // The document gets a file and a caption first, since only then can the test see that a
    // dropped link leaves both alone.
    m_main->changeDocument([&](linkdoc::LinkDocument& document) {
        document.wasRead(m_app.path("home.url"), "home.url",
                         linkdoc::LinkDocument::Caption::ShowTitle, std::nullopt, std::nullopt);
    });
    testsupport::typeInto(m_main->URLtxt, "http://typed.example/");
    QMimeData data;
    // The blank tests the way back from QUrl to text: the box must show "a b" and not "a%20b". The
    // plain text below ends in a line feed, which must not count as a second line.
    if (asUriList)
        data.setUrls({QUrl("https://dropped.example/a b")});
    else
        data.setText("https://dropped.example/a b\n");
    QVERIFY(dragAndDrop(target, data));

    // The whole text replaced, wherever it fell, and nothing else of the document.
    QCOMPARE(m_main->URLtxt->text(), QString("https://dropped.example/a b"));
    QCOMPARE(m_main->FN(), m_app.path("home.url"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - home.url"));
    QCOMPARE(m_app.questions(), QStringList{});
    // One step, which Ctrl+Z takes back.
    QTest::keyClick(m_main->URLtxt, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_main->URLtxt->text(), QString("http://typed.example/"));
}

void OpenLinkTest::dropLinkFile() {
    const QString file = m_app.path("home.url");
    QVERIFY(writeBytes(file, "[InternetShortcut]\r\nURL=http://read.example/\r\n"));
    testsupport::typeInto(m_main->URLtxt, "http://typed.example/");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The typed link is asked about first (tst_newexit goes through every answer).
    m_app.seam->queueAnswer(forms::Answer::No);
    QVERIFY(dragAndDrop(m_main->URLtxt, data));
    QCOMPARE(m_app.messages(), 1);
    // Read as File, Open reads it.
    QCOMPARE(m_main->URLtxt->text(), QString("http://read.example/"));
    QCOMPARE(m_main->OURL(), QString("http://read.example/"));
    QCOMPARE(m_main->FN(), file);
    QCOMPARE(m_main->FT(), QString("home.url"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - home.url"));
    QCOMPARE(m_desktop.opened, QStringList{});
}

// Nothing is typed beforehand, so no question about an unsaved link comes up and no answer is
// queued.
void OpenLinkTest::dropPlayList() {
    const QString file = m_app.path("list.ram");
    QVERIFY(writeBytes(file, "http://a.example/1.ra\r\nhttp://a.example/2.ra\r\n"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(dragAndDrop(m_main->lblURL, data));
    frmRAList* editor = FormInstance<frmRAList>::loaded();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(editor->txtRA[0]->text(), QString("http://a.example/1.ra"));
    QCOMPARE(editor->txtRA[1]->text(), QString("http://a.example/2.ra"));
    QCOMPARE(m_main->FN(), file);
}

void OpenLinkTest::dropsRefused_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("two files") << "two files";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("two lines of text") << "lines";
    QTest::newRow("an image") << "image";
}

void OpenLinkTest::dropsRefused() {
    QFETCH(QString, what);
    QVERIFY(writeBytes(m_app.path("a.url"), "[InternetShortcut]\r\nURL=http://a.example/\r\n"));
    QVERIFY(writeBytes(m_app.path("b.url"), "[InternetShortcut]\r\nURL=http://b.example/\r\n"));
    testsupport::typeInto(m_main->URLtxt, "http://typed.example/");
    QMimeData data;
    if (what == "two files")
        data.setUrls(
            {QUrl::fromLocalFile(m_app.path("a.url")), QUrl::fromLocalFile(m_app.path("b.url"))});
    else if (what == "folder")
        data.setUrls({QUrl::fromLocalFile(m_app.files->path())});
    else if (what == "lines")
        data.setText("http://a.example/\nhttp://b.example/");
    else
        data.setData("image/png", QByteArray("\x89PNG", 4));
    // Text box, label and window each get the drop, as each can be the widget under the pointer. A
    // refusal on one of them says nothing about the others.
    for (QWidget* target : {static_cast<QWidget*>(m_main->URLtxt),
                            static_cast<QWidget*>(m_main->lblURL), static_cast<QWidget*>(m_main)})
        QVERIFY(!dragAndDrop(target, data));
    // The link files hold other links than the typed one, so a drop that read either of them would
    // show here.
    QCOMPARE(m_main->URLtxt->text(), QString("http://typed.example/"));
    QCOMPARE(m_main->FN(), QString());
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick"));
    QVERIFY(!FormInstance<frmRAList>::loaded());
}

void OpenLinkTest::dropOnPlayListRow() {
    frmRAList* editor = FormInstance<frmRAList>::show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QMimeData link;
    link.setUrls({QUrl("rtsp://media.example.org/dropped.rm")});
    QVERIFY(dragAndDrop(editor->txtRA[4], link));
    QCOMPARE(editor->txtRA[4]->text(), QString("rtsp://media.example.org/dropped.rm"));
    // The other rows and the main window are left alone.
    QCOMPARE(editor->txtRA[3]->text(), QString("http://"));
    QCOMPARE(m_main->URLtxt->text(), QString("http://"));
    QTest::keyClick(editor->txtRA[4], Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->txtRA[4]->text(), QString("http://"));

    // Two lines are refused on a row as they are on the main window, and the row is not filled
    // with the first of them.
    QMimeData lines;
    lines.setText("a\nb");
    QVERIFY(!dragAndDrop(editor->txtRA[0], lines));
    QCOMPARE(editor->txtRA[0]->text(), QString("http://"));
}

// A source told its drop was a move deletes what it offered (a file manager's Shift+drag): every
// drop is taken as a copy, and a source that cannot be copied from is refused.
void OpenLinkTest::dropsTakenAsCopies_data() {
    QTest::addColumn<QString>("onto");
    QTest::addColumn<bool>("file");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("taken");
    // Actions are kept as int so that the columns need no type of their own registered with Qt;
    // the test turns them back into flags.
    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    // Two kinds of data, two places and two offers make eight rows. With copy and move offered the
    // answer is copy; with move alone it is ignore, which refuses the drop.
    for (const bool file : {false, true}) {
        const char* what = file ? "file" : "link";
        for (const char* onto : {"main window", "play list row"}) {
            QTest::addRow("%s on %s, move proposed", what, onto)
                << onto << file << copyOrMove << int(Qt::CopyAction);
            QTest::addRow("%s on %s, move only", what, onto)
                << onto << file << int(Qt::MoveAction) << int(Qt::IgnoreAction);
        }
    }
}

void OpenLinkTest::dropsTakenAsCopies() {
    QFETCH(QString, onto);
    QFETCH(bool, file);
    QFETCH(int, actions);
    QFETCH(int, taken);
    const QString path = m_app.path("moved.url");
    QVERIFY(writeBytes(path, "[InternetShortcut]\r\nURL=http://moved.example/\r\n"));
    QMimeData data;
    data.setUrls({file ? QUrl::fromLocalFile(path) : QUrl("http://moved.example/")});
    // The rows called "main window" drop onto its text box.
    QWidget* target = m_main->URLtxt;
    if (onto == "play list row") {
        frmRAList* editor = FormInstance<frmRAList>::show();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        target = editor->txtRA[1];
    }
    const auto offered = Qt::DropActions(static_cast<Qt::DropAction>(actions));
    // Shift held: the modifier that asks a file manager's drag to move.
    QCOMPARE(int(testsupport::dropActionTaken(target, data, offered, Qt::ShiftModifier)), taken);
    // Not even the link file brings up a question, because nothing was typed that reading it could
    // lose.
    QCOMPARE(m_app.messages(), 0);
}

// The class is declared in a source file, so the moc output has to be included after it for its
// slots to be found.
QTEST_MAIN(OpenLinkTest)
#include "tst_openlink.moc"

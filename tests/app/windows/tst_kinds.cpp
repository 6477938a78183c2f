// Link kinds in the main window: the Link menu, the kind pop-up and how it opens, undoing a
// kind, and what a kind's text becomes on disk.
#include "AppWindows.h"
#include "LinkKinds.h"
#include "MainForm.h"
#include "TestFiles.h"
#include "frmRAList.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using testsupport::AppWindows;
using testsupport::readBytes;

// Drives the real main window with simulated menu clicks, mouse buttons and keys, then checks the
// text box, the document and the windows that opened. Qt Test runs init before and cleanup after
// each row of a data-driven test, so m_main is fetched again for each row and must not be kept
// beyond it. A slot ending in _data fills the table that the slot of the same name reads with
// QFETCH.
class KindsTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;

    // A document that belongs to a file, with typing not yet saved.
    void giveDocumentAFile();
    void expectDocumentKept();
    QPoint backgroundPoint() const;
    QWidget* target(const QString& name) const;
    bool openPopup();

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init();
    void cleanup() { m_app.end(); }

    void prefixesAreExact();
    void kindFromLinkMenu_data();
    void kindFromLinkMenu();
    void kindFromPopup_data();
    void kindFromPopup();
    void popupOpensOnRightReleaseOnly_data();
    void popupOpensOnRightReleaseOnly();
    void popupChoosesWithEitherButton_data();
    void popupChoosesWithEitherButton();
    void undoBringsBackTheTyping_data();
    void undoBringsBackTheTyping();
    void playListEditorIsOneWindow();
    void realPlayerKindSavedAsMetafile();
};

void KindsTest::init() {
    QVERIFY(m_app.begin());
    m_main = AppWindows::showMain();
    // A null window fails init, and Qt Test then skips the test body, so the tests use m_main
    // without checking it again.
    QVERIFY(m_main);
}

void KindsTest::giveDocumentAFile() {
    // The saved link differs from the text typed afterwards, so a later check can tell the
    // document's link from the text box.
    m_main->changeDocument([&](linkdoc::LinkDocument& document) {
        document.wasSavedAs(m_app.path("home.url"), "home.url", "http://saved.example/");
    });
    testsupport::typeInto(m_main->URLtxt, "http://typed.example/page");
}

// Choosing a kind may alter the text box but not the document: path, title, saved link and caption
// must still be those giveDocumentAFile set, so that must have run first. The last check is that
// no question was put to the user.
void KindsTest::expectDocumentKept() {
    QCOMPARE(m_main->FN(), m_app.path("home.url"));
    QCOMPARE(m_main->FT(), QString("home.url"));
    QCOMPARE(m_main->OURL(), QString("http://saved.example/"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - home.url"));
    QVERIFY(m_app.seam->asked().isEmpty());
}

QPoint KindsTest::backgroundPoint() const {
    // Below the text box, inside the client area.
    const QRect text = m_main->URLtxt->geometry();
    // The geometry is in the parent's coordinates, so the point, five pixels under the box's
    // bottom edge, is mapped from the parent to the main window.
    return m_main->URLtxt->parentWidget()->mapTo(m_main,
                                                 QPoint(text.center().x(), text.bottom() + 5));
}

// A name other than the two tested here falls through to the main window. The "background" rows
// rely on that, and a misspelt name would land there too.
QWidget* KindsTest::target(const QString& name) const {
    if (name == "label")
        return m_main->lblURL;
    if (name == "text box")
        return m_main->URLtxt;
    return m_main;
}

bool KindsTest::openPopup() {
    // Sends both press and release. The menu can count as visible before it is on screen, so the
    // exposure is awaited as well, before callers click at positions inside it. A timeout gives
    // false, which callers must check.
    QTest::mouseClick(m_main->lblURL, Qt::RightButton, {}, m_main->lblURL->rect().center());
    return QTest::qWaitFor([this] { return m_main->mnmKind->isVisible(); }) &&
           QTest::qWaitForWindowExposed(m_main->mnmKind);
}

void KindsTest::prefixesAreExact() {
    QStringList prefixes;
    for (const auto& kind : linkkinds::table())
        prefixes << kind.prefix;
    // The order counts as well as the text: it is the order of the pop-up's rows, 0 to 6. The
    // empty string at 3 belongs to the play list kind, which opens an editor instead of filling in
    // a prefix.
    QCOMPARE(prefixes, (QStringList{"http://", "ftp://", "( RealAudio ) http://", "", "telnet://",
                                    "gother://", "https://"}));
    QVERIFY(!linkkinds::prefixOf(linkkinds::Kind::RealPlayerList));
    // Seven kinds take the indexes 0 to 6, so -1 and 7 are the nearest values outside on either
    // side.
    QVERIFY(!linkkinds::kindAt(-1));
    QVERIFY(!linkkinds::kindAt(7));
}

void KindsTest::kindFromLinkMenu_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text"); // empty: the play list editor opens instead
    QTest::newRow("HTTP") << "mnmHTTP"
                          << "http://";
    QTest::newRow("FTP") << "mnmFTP"
                         << "ftp://";
    QTest::newRow("RealPlayer") << "mnmRA"
                                << "( RealAudio ) http://";
    QTest::newRow("RealPlayer with play list") << "mnuRAList" << QString();
    QTest::newRow("Telnet") << "mnmTelnet"
                            << "telnet://";
    QTest::newRow("Gother") << "mnmGother"
                            << "gother://";
    QTest::newRow("SSL HTTP") << "mnmSSL"
                              << "https://";
}

void KindsTest::kindFromLinkMenu() {
    QFETCH(QString, item);
    QFETCH(QString, text);
    giveDocumentAFile();
    // Looked up by object name, so the names in the table must match those set in the window.
    auto* action = m_main->findChild<QAction*>(item);
    QVERIFY(action);
    QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, action));

    QCOMPARE(m_main->URLtxt->text(), text.isEmpty() ? QString("http://typed.example/page") : text);
    // Checks both directions: the editor is loaded for the play list and for no other row.
    QCOMPARE(forms::FormInstance<frmRAList>::loaded() != nullptr, text.isEmpty());
    expectDocumentKept();
}

void KindsTest::kindFromPopup_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text"); // empty: the play list editor opens instead
    QTest::newRow("0 HTTP") << 0 << "http://";
    QTest::newRow("1 FTP") << 1 << "ftp://";
    QTest::newRow("2 RealPlayer") << 2 << "( RealAudio ) http://";
    QTest::newRow("3 play list") << 3 << QString();
    QTest::newRow("4 Telnet") << 4 << "telnet://";
    QTest::newRow("5 Gother") << 5 << "gother://";
    QTest::newRow("6 SSL HTTP") << 6 << "https://";
}

void KindsTest::kindFromPopup() {
    QFETCH(int, index);
    QFETCH(QString, text);
    giveDocumentAFile();
    QVERIFY(openPopup());
    QAction* item = m_main->mnmURLLink[static_cast<std::size_t>(index)];
    // A QMenu paints its items itself, with no child widget for each, so the click goes to the
    // centre of the item's rectangle in the menu's own coordinates.
    QTest::mouseClick(m_main->mnmKind, Qt::LeftButton, {},
                      m_main->mnmKind->actionGeometry(item).center());
    QTRY_VERIFY(!m_main->mnmKind->isVisible());

    QCOMPARE(m_main->URLtxt->text(), text.isEmpty() ? QString("http://typed.example/page") : text);
    frmRAList* editor = forms::FormInstance<frmRAList>::loaded();
    QCOMPARE(editor != nullptr, text.isEmpty());
    if (editor) {
        QVERIFY(editor->isVisible());
        // While the editor is open the main window is disabled, which makes the editor act as
        // modal.
        QVERIFY(!m_main->isEnabled());
    }
    expectDocumentKept();
}

void KindsTest::popupOpensOnRightReleaseOnly_data() {
    QTest::addColumn<QString>("over");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    // Three places by three buttons make nine rows; the pop-up is expected in two of them, right
    // button over the label and over the background.
    for (const QString over : {"label", "background", "text box"}) {
        QTest::addRow("%s, left", qPrintable(over)) << over << int(Qt::LeftButton) << false;
        QTest::addRow("%s, middle", qPrintable(over)) << over << int(Qt::MiddleButton) << false;
        QTest::addRow("%s, right", qPrintable(over))
            << over << int(Qt::RightButton) << (over != "text box");
    }
}

void KindsTest::popupOpensOnRightReleaseOnly() {
    QFETCH(QString, over);
    QFETCH(int, button);
    QFETCH(bool, opens);
    QWidget* widget = target(over);
    const QPoint at = widget == m_main ? backgroundPoint() : widget->rect().center();
    // Worked out before the press, because the pop-up must open with its corner exactly where the
    // mouse was.
    const QPoint global = widget->mapToGlobal(at);
    if (widget == m_main)
        QCOMPARE(m_main->childAt(at), m_main->URLtxt->parentWidget()); // truly the background

    // The press alone opens nothing: the pop-up waits for the release.
    QTest::mousePress(widget, Qt::MouseButton(button), {}, at);
    QVERIFY(!m_main->mnmKind->isVisible());
    // Repeats until none is left, as closing one pop-up can make another the active one.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close(); // the text box's own edit menu, which opens on the press
    QTest::mouseRelease(widget, Qt::MouseButton(button), {}, at);
    // Lets events queued by the release run first. Most rows expect nothing to open, so there is
    // no condition to wait for.
    QCoreApplication::processEvents();

    QCOMPARE(m_main->mnmKind->isVisible(), opens);
    if (opens) {
        QCOMPARE(m_main->mnmKind->pos(), global);
        QCOMPARE(m_main->mnmKind->defaultAction(), m_main->mnmURLLink[0]);
        m_main->mnmKind->close();
    }
    // Opening and closing the pop-up without a choice must leave the starting text as it was.
    QCOMPARE(m_main->URLtxt->text(), QString("http://"));
}

void KindsTest::popupChoosesWithEitherButton_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
}

void KindsTest::popupChoosesWithEitherButton() {
    QFETCH(int, button);
    QVERIFY(openPopup());
    QTest::mouseClick(m_main->mnmKind, Qt::MouseButton(button), {},
                      m_main->mnmKind->actionGeometry(m_main->mnmURLLink[1]).center());
    QTRY_VERIFY(!m_main->mnmKind->isVisible());
    QCOMPARE(m_main->URLtxt->text(), QString("ftp://"));
}

void KindsTest::undoBringsBackTheTyping_data() {
    QTest::addColumn<bool>("fromPopup");
    QTest::newRow("Link menu") << false;
    QTest::newRow("pop-up") << true;
}

void KindsTest::undoBringsBackTheTyping() {
    QFETCH(bool, fromPopup);
    testsupport::typeInto(m_main->URLtxt, "http://example.com/long/typed/address");
    if (fromPopup) {
        QVERIFY(openPopup());
        // Item 5 is the same kind as mnmGother in the other branch, so both ways in share the
        // checks below.
        QTest::mouseClick(m_main->mnmKind, Qt::LeftButton, {},
                          m_main->mnmKind->actionGeometry(m_main->mnmURLLink[5]).center());
        QTRY_VERIFY(!m_main->mnmKind->isVisible());
    } else {
        QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, m_main->mnmGother));
    }
    QCOMPARE(m_main->URLtxt->text(), QString("gother://"));
    // The key clicks below are sent straight to the box and would not show a lost focus, while a
    // user's Ctrl+Z needs it there.
    QVERIFY(m_main->URLtxt->hasFocus());

    // A single undo must restore the whole address, so the kind has to go in as one undoable edit.
    // QLineEdit::setText would clear the undo history and break this.
    QTest::keyClick(m_main->URLtxt, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_main->URLtxt->text(), QString("http://example.com/long/typed/address"));
    // And forward again.
    QTest::keyClick(m_main->URLtxt, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_main->URLtxt->text(), QString("gother://"));
}

void KindsTest::playListEditorIsOneWindow() {
    QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, m_main->mnuRAList));
    frmRAList* first = forms::FormInstance<frmRAList>::loaded();
    QVERIFY(first);
    testsupport::typeInto(first->txtRA[0], "http://stream.example/one.rm");
    // The main window is disabled now; the pop-up's item is the other way in.
    m_main->setEnabled(true);
    QVERIFY(openPopup());
    QTest::mouseClick(m_main->mnmKind, Qt::LeftButton, {},
                      m_main->mnmKind->actionGeometry(m_main->mnmURLLink[3]).center());
    QTRY_VERIFY(!m_main->mnmKind->isVisible());
    QCOMPARE(forms::FormInstance<frmRAList>::loaded(), first);
    // The typed row shows that the editor was reused with its contents, which an equal pointer
    // alone would not prove.
    QCOMPARE(first->txtRA[0]->text(), QString("http://stream.example/one.rm"));
}

// A RealPlayer kind, completed and saved, is written as a single-link metafile.
void KindsTest::realPlayerKindSavedAsMetafile() {
    QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, m_main->mnmRA));
    QTest::keyClick(m_main->URLtxt, Qt::Key_End);
    QTest::keyClicks(m_main->URLtxt, "media.example/song.rm");
    // The answer has to be queued before the click, since Save As asks for the file while the
    // click is being handled.
    m_app.seam->queueFile(m_app.path("song.ram"));
    QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, m_main->mnmSaveAs));
    QCOMPARE(m_app.fileQuestions(), 1);
    QVERIFY(m_app.seam->asked().at(0).file.filter.startsWith("RealAudio Link ( *.ram )"));
    // The "( RealAudio ) " marker is for display only: the file gets the bare address and a CR LF.
    QCOMPARE(readBytes(m_app.path("song.ram")), QByteArray("http://media.example/song.rm\r\n"));
}

QTEST_MAIN(KindsTest)
#include "tst_kinds.moc"

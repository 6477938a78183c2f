// File, Open through the main window: the dialog as it stands, each kind of file into the link
// document and the play list editor, cancelled and failed readings, and long links.
#include "AppWindows.h"
#include "MainForm.h"
#include "TestFiles.h"
#include "component/ComRuntime.h"
#include "frmRAList.h"

#include <QLineEdit>
#include <QTest>
#include <QWindow>

using forms::Answer;
using forms::FormInstance;
using testsupport::AppWindows;
using testsupport::readBytes;
using testsupport::typeInto;
using testsupport::writeBytes;

namespace {

const QString StartingFilter =
    "Internet Link ( *.url )|*.url|RealPlayer Link ( *.ram )|*.ram|All Files ( *.* )|*.*";
const QString RealPlayerFilter = "RealAudio Link ( *.ram )|*.ram|Internet Link ( *.url )|*.url";
const QString EditorCaption = "Tarnwick - RealAudio Link ( with Playing List ) Editor - ";

QByteArray shortcutFile(const QByteArray& link) {
    return "[InternetShortcut]\r\nURL=" + link + "\r\n";
}

// The link document as the user and the next save see it.
struct Document {
    QString text, ourl, fn, ft, caption;
    bool operator==(const Document&) const = default;
};

char* toString(const Document& d) {
    return QTest::toString(QStringLiteral("text=%1 OURL=%2 FN=%3 FT=%4 caption=%5")
                               .arg(d.text, d.ourl, d.fn, d.ft, d.caption));
}

} // namespace

class OpenTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;

    Document document() const {
        return {m_main->URLtxt->text(), m_main->OURL(), m_main->FN(), m_main->FT(),
                m_main->windowTitle()};
    }
    // File, Open from the menu with the mouse, the dialog answered with `name` (empty: cancel).
    void openThroughMenu(const QString& name);
    void openWithCtrlO(const QString& name);
    QStringList editorRows() const;

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init();
    void cleanup() { m_app.end(); }

    void opens_data();
    void opens();
    void dialogAsItStands();
    void cancelledDialogChangesNothing();
    void sameFileTwice_data();
    void sameFileTwice();
    void longLinkThroughOpenAndSave();
    void leftoverCopyIsNamedAtOpenAndSave();
};

void OpenTest::init() {
    QVERIFY(m_app.begin());
    m_main = AppWindows::showMain();
    QVERIFY(m_main);
}

void OpenTest::openThroughMenu(const QString& name) {
    if (!name.isEmpty())
        m_app.seam->queueFile(m_app.path(name));
    QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, m_main->mnmOpen));
}

void OpenTest::openWithCtrlO(const QString& name) {
    if (!name.isEmpty())
        m_app.seam->queueFile(m_app.path(name));
    QTest::keyClick(m_main, Qt::Key_O, Qt::ControlModifier);
}

QStringList OpenTest::editorRows() const {
    QStringList rows;
    if (const frmRAList* editor = FormInstance<frmRAList>::loaded())
        for (const QLineEdit* row : editor->txtRA)
            rows << row->text();
    return rows;
}

// Each kind of file, opened over a document that has a file (old.url) and unsaved typing.
void OpenTest::opens_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");     // the link text afterwards; null: as it was
    QTest::addColumn<bool>("captioned");   // the caption names the file afterwards
    QTest::addColumn<bool>("completed");   // FN and FT name the file afterwards
    QTest::addColumn<QStringList>("rows"); // the play list editor's rows; empty: not opened

    const QStringList none;
    QTest::newRow("shortcut") << "home.url" << shortcutFile("http://home.example/")
                              << "http://home.example/" << true << true << none;
    QTest::newRow("line 2 exactly URL=")
        << "bare.url" << shortcutFile("") << "" << true << true << none;
    QTest::newRow("one-line .ram")
        << "song.ram" << QByteArray("rtsp://s.example/a.rm\r\n")
        << "( RealAudio ) rtsp://s.example/a.rm" << false << true << none;
    QTest::newRow("three-line play list")
        << "list.ram" << QByteArray("http://a/1.rm\r\nhttp://a/2.rm\r\nhttp://a/3.rm\r\n")
        << "( RealAudio ) http://a/1.rm" << false << true
        << QStringList{"http://a/1.rm", "http://a/2.rm", "http://a/3.rm", "", "", ""};
    QTest::newRow(".ram whose line 2 is empty")
        << "gap.ram" << QByteArray("http://a/1.rm\r\n\r\nhttp://a/3.rm\r\n")
        << "( RealAudio ) http://a/1.rm" << false << true << none;
    QTest::newRow("upper-case LIST.RAM is a shortcut")
        << "LIST.RAM" << QByteArray("http://a/1.rm\r\nhttp://a/2.rm\r\n") << "://a/2.rm" << true
        << true << none;
    QTest::newRow("failed: one line") << "short.url" << QByteArray("[InternetShortcut]\r\n")
                                      << QString() << false << false << none;
    QTest::newRow("failed: empty .ram")
        << "empty.ram" << QByteArray() << QString() << false << false << none;
    QTest::newRow("failed: a folder")
        << "folder.url" << QByteArray() << QString() << false << false << none;
}

void OpenTest::opens() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, captioned);
    QFETCH(bool, completed);
    QFETCH(QStringList, rows);

    if (name == "folder.url")
        QVERIFY(QDir(m_app.path({})).mkpath(name));
    else
        QVERIFY(writeBytes(m_app.path(name), bytes));

    typeInto(m_main->URLtxt, "http://saved/");
    m_app.seam->queueFile(m_app.path("old.url"));
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    typeInto(m_main->URLtxt, "http://typed/");
    const Document before = document();
    QCOMPARE(before.caption, QString("Tarnwick - old.url"));
    const QString filter = m_main->CDialog.filter;
    const QString folder = m_main->CDialog.initDir;
    m_app.seam->clearAsked();

    Qt::CursorShape duringDialog = Qt::ArrowCursor;
    m_app.seam->onNextQuestion([&] { duringDialog = m_main->cursor().shape(); });
    openThroughMenu(name);

    // One open dialog with the filter and folder the dialog held, and no message on any path.
    QCOMPARE(m_app.seam->asked().size(), 1);
    const forms::FileRequest asked = m_app.seam->asked().first().file;
    QCOMPARE(asked.kind, forms::FileDialogKind::Open);
    QCOMPARE(asked.filter, filter);
    QCOMPARE(asked.initialFolder, folder);
    QCOMPARE(duringDialog, Qt::WaitCursor);
    QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);

    Document expected = before;
    if (completed) {
        expected.fn = m_app.path(name);
        expected.ft = name;
    }
    if (!text.isNull())
        expected.text = expected.ourl = text;
    if (captioned)
        expected.caption = "Tarnwick - " + name;
    QCOMPARE(document(), expected);

    QCOMPARE(editorRows(), rows);
    if (!rows.isEmpty()) {
        frmRAList* editor = FormInstance<frmRAList>::loaded();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->windowTitle(), EditorCaption + name);
        QVERIFY(!m_main->isEnabled());
    }
}

// The dialog shows what it holds: the starting filter and the program's folder, and after a
// RealPlayer link was saved, the RealPlayer filter. Open itself sets neither.
void OpenTest::dialogAsItStands() {
    openWithCtrlO({});
    QCOMPARE(m_app.seam->asked().size(), 1);
    QCOMPARE(m_app.seam->asked().last().file.filter, StartingFilter);
    QCOMPARE(m_app.seam->asked().last().file.initialFolder, com::programFolder());

    typeInto(m_main->URLtxt, "( RealAudio ) http://s.example/a.rm");
    m_app.seam->queueFile(m_app.path("a.ram"));
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readBytes(m_app.path("a.ram")), QByteArray("http://s.example/a.rm\r\n"));

    openThroughMenu({});
    QCOMPARE(m_app.seam->asked().size(), 3);
    QCOMPARE(m_app.seam->asked().last().file.filter, RealPlayerFilter);
    QCOMPARE(m_app.seam->asked().last().file.initialFolder,
             QFileInfo(m_app.path("a.ram")).absolutePath());
    QCOMPARE(m_main->CDialog.filter, RealPlayerFilter);
}

void OpenTest::cancelledDialogChangesNothing() {
    QVERIFY(writeBytes(m_app.path("home.url"), shortcutFile("http://home.example/")));
    openWithCtrlO("home.url");
    typeInto(m_main->URLtxt, "http://typed/");
    const Document before = document();
    openThroughMenu({});
    QCOMPARE(document(), before);
    QCOMPARE(m_main->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!FormInstance<frmRAList>::loaded());
    QCOMPARE(m_app.messages(), 0);
}

void OpenTest::sameFileTwice_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("shortcut") << "twice.url" << shortcutFile("http://twice.example/");
    QTest::newRow("play list") << "twice.ram" << QByteArray("http://a/1.rm\r\nhttp://a/2.rm\r\n");
}

void OpenTest::sameFileTwice() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(m_app.path(name), bytes));

    QList<Document> documents;
    QList<QStringList> rows;
    QStringList editorCaptions;
    for (int i = 0; i < 2; ++i) {
        typeInto(m_main->URLtxt, "http://typed/");
        openWithCtrlO(name);
        documents << document();
        rows << editorRows();
        if (frmRAList* editor = FormInstance<frmRAList>::loaded()) {
            editorCaptions << editor->windowTitle();
            editor->windowHandle()->close(); // its close box asks nothing
            AppWindows::settle();
            m_main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_main));
        }
    }
    QCOMPARE(documents.at(1), documents.at(0));
    QCOMPARE(rows.at(1), rows.at(0));
    QCOMPARE(documents.at(0).fn, m_app.path(name));
    if (name.endsWith(".ram")) {
        QCOMPARE(rows.at(0).size(), 6);
        QCOMPARE(editorCaptions, QStringList(2, EditorCaption + name));
    }
    QCOMPARE(m_app.messages(), 0);
    // Closed after each reading: it can be replaced at once.
    QVERIFY(QFile::remove(m_app.path(name)));
}

// 100,000 characters from a file stay whole in the text box, and Save writes them all back.
void OpenTest::longLinkThroughOpenAndSave() {
    const QByteArray link = "data:text/plain," + QByteArray(100000, 'q');
    QVERIFY(writeBytes(m_app.path("long.url"), shortcutFile(link)));
    openThroughMenu("long.url");
    QCOMPARE(m_main->URLtxt->text().size(), link.size());
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - long.url"));

    m_main->URLtxt->setFocus();
    m_main->URLtxt->end(false);
    QTest::keyClicks(m_main->URLtxt, "zz");
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_app.fileQuestions(), 1); // the open dialog only
    QCOMPARE(readBytes(m_app.path("long.url")), shortcutFile(link + "zz"));
    QCOMPARE(m_main->OURL().size(), link.size() + 2);
}

// A rewrite in place that was killed left a copy of the file's old bytes beside it: opening the
// file says where it is, and so does saving it; the copy stays for the user to decide.
void OpenTest::leftoverCopyIsNamedAtOpenAndSave() {
    QVERIFY(writeBytes(m_app.path("home.url"), shortcutFile("http://half-written")));
    const QString copy = m_app.path(".home.url.twk-old");
    QVERIFY(writeBytes(copy, shortcutFile("http://as-it-was")));

    openThroughMenu("home.url");
    QCOMPARE(m_main->URLtxt->text(), QString("http://half-written"));
    QCOMPARE(m_app.messages(), 1);
    const QString named = m_app.questions().last();
    QVERIFY2(named.contains(copy) && named.contains(m_app.path("home.url")), qPrintable(named));

    typeInto(m_main->URLtxt, "http://mended");
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readBytes(m_app.path("home.url")), shortcutFile("http://mended"));
    QCOMPARE(m_app.messages(), 2);
    QVERIFY(m_app.questions().last().contains(copy));
    QCOMPARE(readBytes(copy), shortcutFile("http://as-it-was"));
}

QTEST_MAIN(OpenTest)
#include "tst_open.moc"

// Saving over link files that other programs made, through the main window. Save, Save As and
// Create change only an Internet Shortcut's link line, and the file opens again with the new
// link; a table of odd shortcuts is read before and after a save by the program and by its
// peers (Python's configparser, GLib's key files). A .desktop or .webloc file opened and saved
// keeps its kind and all it held but its link, as its own readers see (desktop-file-validate,
// GLib, plistlib), whichever way it came in (File, Open, a drop, the startup wizard, the command
// line); a RealPlayer link, which such a file cannot hold, goes elsewhere or nowhere.
#include "AppWindows.h"
#include "MainForm.h"
#include "PropertyLists.h"
#include "StartupFile.h"
#include "TestFiles.h"
#include "forms/FormInstance.h"
#include "frmOpening.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using testsupport::AppWindows;
using testsupport::readBytes;
using testsupport::typeInto;
using testsupport::writeBytes;

namespace {

// Made by a browser: a property store before the section, icon and hot key after the link.
const QByteArray browserMade = "[{000214A0-0000-0000-C000-000000000046}]\r\n"
                               "Prop3=19,11\r\n"
                               "[InternetShortcut]\r\n"
                               "IDList=\r\n"
                               "URL=https://old.example/\r\n"
                               "IconFile=https://old.example/favicon.ico\r\n"
                               "IconIndex=1\r\n"
                               "HotKey=0\r\n"
                               "Modified=20F06BA06D07BD014D\r\n";

// Made on a desktop that ends lines in LF, with a byte order mark.
const QByteArray lfWithMark = "\xEF\xBB\xBF[InternetShortcut]\n"
                              "URL=https://old.example/\n"
                              "IconIndex=3\n";

QByteArray withLink(QByteArray bytes, const QByteArray& link) {
    return bytes.replace("URL=https://old.example/", "URL=" + link);
}

// The Python that has GLib's introspection (python3-gi): the system's.
QString systemPython() {
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin", "/bin"});
    return python.isEmpty() ? QStandardPaths::findExecutable("python3") : python;
}

// Runs a Python script over `arguments` and returns what it printed, stdout then stderr.
QString python(const char* script, const QStringList& arguments) {
    QProcess process;
    process.start(systemPython(), QStringList{"-c", QString::fromUtf8(script)} + arguments);
    if (!process.waitForFinished(30000))
        return QStringLiteral("python3 did not finish");
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// How the peers read a shortcut's link: configparser as Python programs read .ini files (no
// interpolation, a key or section seen twice taken as the last one), and GLib's key file. Section
// and key are looked for in any case, as on Windows; "<none>" where a peer finds no link.
const char* const ShortcutPeers = R"(
import configparser, sys
from gi.repository import GLib
path = sys.argv[1]
try:
    cp = configparser.RawConfigParser(strict=False)
    cp.read(path, encoding="utf-8")
    found = [s for s in cp.sections() if s.lower() == "internetshortcut"]
    by_cp = cp.get(found[-1], "url") if found and cp.has_option(found[-1], "url") else "<none>"
except Exception as e:
    by_cp = "<%s>" % type(e).__name__
try:
    kf = GLib.KeyFile()
    kf.load_from_file(path, GLib.KeyFileFlags.NONE)
    by_glib = "<none>"
    for group in kf.get_groups()[0]:
        if group.lower() == "internetshortcut":
            for key in kf.get_keys(group)[0]:
                if key.lower() == "url":
                    by_glib = kf.get_value(group, key)
except Exception as e:
    by_glib = "<%s>" % type(e).__name__
print("configparser=%s glib=%s" % (by_cp, by_glib))
)";

QString peersRead(const QString& link, const QString& glib = {}) {
    return QStringLiteral("configparser=%1 glib=%2\n").arg(link, glib.isEmpty() ? link : glib);
}

} // namespace

class KeepShortcutTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;

    void clickMenu(QMenu* menu, QAction* item) {
        QVERIFY(testsupport::clickMenuItem(m_main->menuBar(), menu, item));
    }

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init() {
        QVERIFY(m_app.begin());
        m_main = AppWindows::showMain();
        QVERIFY(m_main);
    }
    void cleanup() { m_app.end(); }

    void savingKeepsWhatOthersStored_data();
    void savingKeepsWhatOthersStored();
    void oddShortcutsReadAlikeBeforeAndAfterASave_data();
    void oddShortcutsReadAlikeBeforeAndAfterASave();
    void aFileKeepsItsKind_data();
    void aFileKeepsItsKind();
    void aRealPlayerLinkOverAWebLocationGoesElsewhere();

private:
    // Reads `file` into the main window the way `way` names. Each reading goes into the same
    // document, but through its own caller, which hands on its own path and title.
    void openBy(const QString& way, const QString& file) {
        if (way == "File, Open") {
            m_app.seam->queueFile(file);
            clickMenu(m_main->mnmFile, m_main->mnmOpen);
        } else if (way == "drop") {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file)});
            QVERIFY(testsupport::dragAndDrop(m_main->URLtxt, data));
        } else if (way == "startup wizard") {
            const QPointer<frmOpening> wizard = forms::FormInstance<frmOpening>::show();
            QVERIFY(QTest::qWaitForWindowExposed(wizard));
            QTest::mouseClick(wizard->optExist, Qt::LeftButton);
            m_app.seam->queueFile(file);
            QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
            AppWindows::settle();
            QVERIFY(wizard.isNull());
            // Where the wizard was, the window manager makes the main window active again;
            // the offscreen platform has none to do it.
            m_main->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_main));
        } else if (way == "command line") {
            QVERIFY(startup::openFileAtStart(file));
        } else {
            QFAIL(qPrintable("no way in: " + way));
        }
    }

    // The file read in by `way`, then the link typed over and Ctrl+S. A RealPlayer file read
    // into a fresh document leaves the caption bare, so its Save asks where to: the same file
    // is chosen.
    void openEditAndSave(const QString& file, const QString& link,
                         const QString& way = "File, Open") {
        openBy(way, file);
        if (QTest::currentTestFailed())
            return;
        typeInto(m_main->URLtxt, link);
        if (file.endsWith(".ram"))
            m_app.seam->queueFile(file);
        QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    }
};

void KeepShortcutTest::savingKeepsWhatOthersStored_data() {
    QTest::addColumn<QString>("command"); // how the file is written
    QTest::addColumn<QByteArray>("foreign");
    QTest::newRow("Save after File, Open") << "save" << browserMade;
    QTest::newRow("Save As over it") << "save as" << browserMade;
    QTest::newRow("Create over it, LF and a byte order mark") << "create" << lfWithMark;
}

void KeepShortcutTest::savingKeepsWhatOthersStored() {
    QFETCH(QString, command);
    QFETCH(QByteArray, foreign);
    const QString file = m_app.path("made-elsewhere.url");
    QVERIFY(writeBytes(file, foreign));

    if (command == "save") {
        m_app.seam->queueFile(file);
        clickMenu(m_main->mnmFile, m_main->mnmOpen);
        QCOMPARE(m_main->URLtxt->text(), QString("https://old.example/"));
        typeInto(m_main->URLtxt, "http://edited.example/");
        QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    } else {
        typeInto(m_main->URLtxt, "http://edited.example/");
        m_app.seam->queueFile(file);
        if (command == "save as")
            clickMenu(m_main->mnmFile, m_main->mnmSaveAs);
        else
            clickMenu(m_main->mnmLink, m_main->mnmCreate);
    }
    QCOMPARE(m_app.messages(), 0);
    QCOMPARE(readBytes(file), withLink(foreign, "http://edited.example/"));
    QCOMPARE(m_main->windowTitle(), QString("Tarnwick - made-elsewhere.url"));
    QCOMPARE(m_main->OURL(), QString("http://edited.example/"));

    // The line written is the line the reading takes.
    typeInto(m_main->URLtxt, "http://typed-over/");
    m_app.seam->queueFile(file);
    clickMenu(m_main->mnmFile, m_main->mnmOpen);
    QCOMPARE(m_main->URLtxt->text(), QString("http://edited.example/"));
}

// Each row: a shortcut, the link the program reads from it, what the peers read (configparser,
// and GLib where it differs), and the file after a save of http://new.example/ over it.
void KeepShortcutTest::oddShortcutsReadAlikeBeforeAndAfterASave_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("programReads");
    QTest::addColumn<QString>("peersBefore");
    QTest::addColumn<QByteArray>("after");

    const QByteArray n = "http://new.example/";
    QTest::newRow("line 2 a URL= of another section")
        << QByteArray("[Other]\r\nURL=http://line2/\r\n[InternetShortcut]\r\nURL=http://real/\r\n"
                      "IconIndex=1\r\n")
        << "http://real/" << peersRead("http://real/")
        << "[Other]\r\nURL=http://line2/\r\n[InternetShortcut]\r\nURL=" + n + "\r\nIconIndex=1\r\n";
    // Windows takes the first copy, GLib and configparser the last; after a save all agree.
    QTest::newRow("the section twice")
        << QByteArray("[InternetShortcut]\r\nURL=http://one/\r\n[InternetShortcut]\r\n"
                      "URL=http://two/\r\nIconIndex=1\r\n")
        << "http://one/" << peersRead("http://two/")
        << "[InternetShortcut]\r\nURL=" + n + "\r\n[InternetShortcut]\r\nURL=" + n +
               "\r\nIconIndex=1\r\n";
    QTest::newRow("URL= twice")
        << QByteArray("[InternetShortcut]\r\nURL=http://one/\r\nIconIndex=1\r\nURL=http://two/\r\n")
        << "http://one/" << peersRead("http://two/")
        << "[InternetShortcut]\r\nURL=" + n + "\r\nIconIndex=1\r\nURL=" + n + "\r\n";
    QTest::newRow("lower case") << QByteArray(
                                       "[internetshortcut]\r\nurl=http://lc/\r\nIconIndex=1\r\n")
                                << "http://lc/" << peersRead("http://lc/")
                                << "[internetshortcut]\r\nurl=" + n + "\r\nIconIndex=1\r\n";
    QTest::newRow("[DEFAULT] first")
        << QByteArray("[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=http://d/\r\n"
                      "IconIndex=1\r\n")
        << "http://d/" << peersRead("http://d/")
        << "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=" + n +
               "\r\nIconIndex=1\r\n";
    // No link line in the section: line 2 by position, as configparser's defaults give it; GLib
    // finds none. The save puts a link line into the section, which every reader then takes.
    QTest::newRow("[DEFAULT] holding the only URL")
        << QByteArray("[DEFAULT]\r\nURL=http://default/\r\n[InternetShortcut]\r\nIconIndex=1\r\n")
        << "http://default/" << peersRead("http://default/", "<none>")
        << "[DEFAULT]\r\nURL=http://default/\r\n[InternetShortcut]\r\nIconIndex=1\r\nURL=" + n +
               "\r\n";
    QTest::newRow("blanks round =")
        << QByteArray("[InternetShortcut]\r\nURL = http://sp/\r\nIconIndex=1\r\n") << "http://sp/"
        << peersRead("http://sp/") << "[InternetShortcut]\r\nURL = " + n + "\r\nIconIndex=1\r\n";
}

void KeepShortcutTest::oddShortcutsReadAlikeBeforeAndAfterASave() {
    QFETCH(QByteArray, before);
    QFETCH(QString, programReads);
    QFETCH(QString, peersBefore);
    QFETCH(QByteArray, after);
    const QString file = m_app.path("odd.url");
    QVERIFY(writeBytes(file, before));
    QCOMPARE(python(ShortcutPeers, {file}), peersBefore);

    m_app.seam->queueFile(file);
    clickMenu(m_main->mnmFile, m_main->mnmOpen);
    QCOMPARE(m_main->URLtxt->text(), programReads);
    typeInto(m_main->URLtxt, "http://new.example/");
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_app.messages(), 0);
    QCOMPARE(readBytes(file), after);

    QCOMPARE(python(ShortcutPeers, {file}), peersRead("http://new.example/"));
    typeInto(m_main->URLtxt, "http://typed-over/");
    m_app.seam->queueFile(file);
    clickMenu(m_main->mnmFile, m_main->mnmOpen);
    QCOMPARE(m_main->URLtxt->text(), QString("http://new.example/"));
}

// Each row: a way the file comes in, a file of another desktop's kind (or one of the
// component's) as others made it, and after Save with http://edited.example/?a=1&b=2 typed into
// it: the exact bytes, or, for a binary list, what plistlib reads from it. Every file is taken
// in every way.
void KeepShortcutTest::aFileKeepsItsKind_data() {
    using namespace testsupport::plist;
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    struct File {
        const char* what;
        QString name;
        QByteArray before;
        QByteArray after;
    };
    QList<File> files;

    const QByteArray desktopHead = "[Desktop Entry]\nType=Link\nName=keep\nName[de]=behalten\n"
                                   "Icon=folder\n";
    const QByteArray desktopTail = "X-Foo=bar\n\n[X-Other]\nURL=keep\n";
    files.append({"desktop link", "made-elsewhere.desktop",
                  desktopHead + "URL=http://old.example/\n" + desktopTail,
                  desktopHead + "URL=http://edited.example/?a=1&b=2\n" + desktopTail});
    const QByteArray name = "\t<key>Name</key>\n\t<string>keep</string>\n</dict>";
    files.append({"XML web location", "made-elsewhere.webloc",
                  xmlWebloc("http://old.example/").replace("</dict>", name),
                  xmlWebloc("http://edited.example/?a=1&amp;b=2").replace("</dict>", name)});
    files.append(
        {"binary web location, named in capitals", "MADE-ELSEWHERE.WEBLOC",
         bplist({dict({1, 3}, {2, 4}), ascii("URL"), ascii("http://old.example/"), ascii("Name"),
                 ascii("keep")}),
         QByteArray("True [('Name', 'keep'), ('URL', 'http://edited.example/?a=1&b=2')]\n")});
    files.append({"RealPlayer file: the component's own line", "stream.ram",
                  QByteArray("# made elsewhere\r\nhttp://old.example/a.rm\r\n"),
                  QByteArray("http://edited.example/?a=1&b=2\r\n")});

    for (const char* way : {"File, Open", "drop", "startup wizard", "command line"})
        for (const File& file : files)
            QTest::addRow("%s, %s", file.what, way)
                << way << file.name << file.before << file.after;
}

void KeepShortcutTest::aFileKeepsItsKind() {
    QFETCH(QString, way);
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString file = m_app.path(name);
    QVERIFY(writeBytes(file, before));
    const bool realPlayer = name.endsWith(".ram");
    const QString typed = "http://edited.example/?a=1&b=2";
    openEditAndSave(file, realPlayer ? "( RealAudio ) " + typed : typed, way);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_app.messages(), 0);
    QCOMPARE(m_main->OURL(), realPlayer ? "( RealAudio ) " + typed : typed);
    QCOMPARE(m_main->FN(), file);

    if (before.startsWith("bplist")) {
        const char* const plistlib = R"(
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    data = f.read()
print(data.startswith(b"bplist00"), sorted(plistlib.loads(data).items()))
)";
        QCOMPARE(python(plistlib, {file}), QString::fromUtf8(after));
    } else {
        QCOMPARE(readBytes(file), after);
    }
    if (name.endsWith(".desktop")) {
        QProcess validate;
        validate.start(QStandardPaths::findExecutable("desktop-file-validate"), {file});
        QVERIFY(validate.waitForFinished(20000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
        const char* const glib = R"(
import sys
from gi.repository import GLib
kf = GLib.KeyFile()
kf.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
print(kf.get_string("Desktop Entry", "URL"), kf.get_string("Desktop Entry", "Name"))
)";
        QCOMPARE(python(glib, {file}), typed + " keep\n");
    }

    // Opened again, it gives what was saved; a second save changes it no more.
    m_app.seam->queueFile(file);
    clickMenu(m_main->mnmFile, m_main->mnmOpen);
    QCOMPARE(m_main->URLtxt->text(), realPlayer ? "( RealAudio ) " + typed : typed);
    const QByteArray once = readBytes(file);
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readBytes(file), once);
}

// A .webloc holds a web address, not a RealPlayer link: Save says so and offers Save As. Yes
// writes a metafile where the dialog says, No writes nothing; the web location stays as it was.
void KeepShortcutTest::aRealPlayerLinkOverAWebLocationGoesElsewhere() {
    const QString file = m_app.path("page.webloc");
    const QByteArray page = testsupport::plist::xmlWebloc("http://page.example/");
    QVERIFY(writeBytes(file, page));
    const QString stream = "( RealAudio ) http://media.example/a.rm";

    m_app.seam->queueAnswer(forms::Answer::No);
    openEditAndSave(file, stream);
    QCOMPARE(m_app.messages(), 1);
    const forms::MessageRequest said = m_app.seam->asked().last().message;
    QCOMPARE(said.buttons, forms::Buttons::YesNo);
    QCOMPARE(said.text, "\"" + file +
                            "\" is a web location (.webloc), which cannot hold a RealPlayer "
                            "link.\n\nDo you want to save the link in another file?");
    QCOMPARE(readBytes(file), page);
    QCOMPARE(m_main->OURL(), QString("http://page.example/"));

    m_app.seam->clearAsked();
    m_app.seam->queueAnswer(forms::Answer::Yes);
    m_app.seam->queueFile(m_app.path("a.ram"));
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_app.questions().size(), 2);
    QVERIFY(m_app.questions().last().startsWith("file Save RealAudio Link ( *.ram )"));
    QCOMPARE(readBytes(m_app.path("a.ram")), QByteArray("http://media.example/a.rm\r\n"));
    QCOMPARE(readBytes(file), page);
    QCOMPARE(m_main->FN(), m_app.path("a.ram"));
    QCOMPARE(m_main->OURL(), stream);

    // The document is now the metafile's: Save writes there without a question.
    m_app.seam->clearAsked();
    typeInto(m_main->URLtxt, "( RealAudio ) http://media.example/b.rm");
    QTest::keyClick(m_main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_app.seam->asked().size(), 0);
    QCOMPARE(readBytes(m_app.path("a.ram")), QByteArray("http://media.example/b.rm\r\n"));
}

QTEST_MAIN(KeepShortcutTest)
#include "tst_keepshortcut.moc"

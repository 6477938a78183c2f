// Saving over an Internet Shortcut that other programs made, through the main window: Save,
// Save As and Create change only the link line, and the file opens again with the new link.
#include "AppWindows.h"
#include "MainForm.h"
#include "TestFiles.h"

#include <QLineEdit>
#include <QTest>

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

QTEST_MAIN(KeepShortcutTest)
#include "tst_keepshortcut.moc"

// Every way a link file comes into the main window (File, Open, a dropped file, the startup
// wizard, the command line) names a leftover recovery copy of it in the same way, whether the
// reading completes or not; only the command line then also tells why a file was not read.
#include "AppWindows.h"
#include "MainForm.h"
#include "StartupFile.h"
#include "TestFiles.h"
#include "frmOpening.h"

#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

using forms::FormInstance;
using testsupport::AppWindows;
using testsupport::writeBytes;

class OpenFileTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;

    // Opens the file at `path` the way `way` names, from a fresh start.
    void openBy(const QString& way, const QString& path);

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init() { QVERIFY(m_app.begin()); }
    void cleanup() { m_app.end(); }

    void leftoverCopyNamedByEveryWayIn_data();
    void leftoverCopyNamedByEveryWayIn();
};

void OpenFileTest::openBy(const QString& way, const QString& path) {
    if (way == "command line") {
        startup::openFileAtStart(path);
        return;
    }
    MainForm* main = AppWindows::showMain();
    QVERIFY(main);
    if (way == "File, Open") {
        m_app.seam->queueFile(path);
        QVERIFY(testsupport::clickMenuItem(main->menuBar(), main->mnmFile, main->mnmOpen));
    } else if (way == "drop") {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QVERIFY(testsupport::dragAndDrop(main->URLtxt, data));
    } else if (way == "startup wizard") {
        frmOpening* wizard = FormInstance<frmOpening>::show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard));
        QTest::mouseClick(wizard->optExist, Qt::LeftButton);
        m_app.seam->queueFile(path);
        QTest::mouseClick(wizard->cmdOK, Qt::LeftButton);
        AppWindows::settle();
    } else {
        QFAIL(qPrintable("no way in: " + way));
    }
}

void OpenFileTest::leftoverCopyNamedByEveryWayIn_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("toldWhyNot"); // a message after the notice says why it was not read

    for (const QString way : {"File, Open", "drop", "startup wizard", "command line"}) {
        QTest::addRow("%s, read", qPrintable(way)) << way << true << false;
        QTest::addRow("%s, not read", qPrintable(way)) << way << false << (way == "command line");
    }
}

void OpenFileTest::leftoverCopyNamedByEveryWayIn() {
    QFETCH(QString, way);
    QFETCH(bool, readable);
    QFETCH(bool, toldWhyNot);

    const QString path = m_app.path("home.url");
    QVERIFY(writeBytes(path, readable ? "[InternetShortcut]\r\nURL=http://half-written/\r\n"
                                      : "[InternetShortcut]\r\n"));
    const QString copy = m_app.path(".home.url.twk-old");
    QVERIFY(writeBytes(copy, "[InternetShortcut]\r\nURL=http://as-it-was/\r\n"));

    openBy(way, path);
    if (QTest::currentTestFailed())
        return;

    // One notice naming the file and its copy, before anything else is said.
    QCOMPARE(m_app.messages(), toldWhyNot ? 2 : 1);
    const QString notice = m_app.questions().at(m_app.fileQuestions());
    QVERIFY2(notice.contains(copy) && notice.contains(path), qPrintable(notice));
    if (toldWhyNot)
        QVERIFY(m_app.questions().last().contains("Tarnwick cannot open the file"));

    const MainForm* main = MainForm::loaded();
    QVERIFY(main);
    QCOMPARE(main->FN(), readable ? path : QString());
    QCOMPARE(main->OURL(), readable ? QString("http://half-written/") : QString());
    // The copy stays for the user to decide.
    QCOMPARE(testsupport::readBytes(copy),
             QByteArray("[InternetShortcut]\r\nURL=http://as-it-was/\r\n"));
}

QTEST_MAIN(OpenFileTest)
#include "tst_openfile.moc"

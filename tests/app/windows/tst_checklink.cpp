// Link, Check Link through the real widgets, against the suite's web server on loopback: what
// each kind of link is found to be, said in a message box; the window taking typing while a
// slow check runs, with the menu item waiting; closing the window while a check runs.
#include "AppWindows.h"
#include "CheckServer.h"
#include "MainForm.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>

using testsupport::AppWindows;

class CheckLinkTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;
    std::unique_ptr<testsupport::CheckServer> m_server;

    void checkLink() {
        QVERIFY(
            testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmLink, m_main->mnmCheckLink));
    }

private slots:
    void initTestCase() {
        testsupport::unsetProxies();
        QVERIFY(m_app.setUp());
        m_server = std::make_unique<testsupport::CheckServer>();
        QVERIFY2(m_server->running(), "the suite's web server did not start");
    }
    void cleanupTestCase() { m_server.reset(); }
    void init() {
        QVERIFY(m_app.begin());
        m_main = AppWindows::showMain();
        QVERIFY(m_main);
    }
    void cleanup() { m_app.end(); }

    void said_data() {
        QTest::addColumn<QString>("path"); // on the server, or a whole link
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        const QString ok = m_server->http("ok");
        QTest::newRow("alive") << "ok"
                               << "The link works (HTTP 200)." << int(forms::Icon::Information);
        QTest::newRow("moved") << "moved301"
                               << "The link has moved for good (HTTP 301) to:\n" + ok +
                                      "\n\nThe new address is the one to keep."
                               << int(forms::Icon::Warning);
        QTest::newRow("redirected")
            << "temp307"
            << "The link works through a temporary redirect (HTTP 307) to:\n" + ok
            << int(forms::Icon::Information);
        QTest::newRow("dead") << "gone404"
                              << "The link is dead: the server answered HTTP 404 Not Found."
                              << int(forms::Icon::Warning);
        QTest::newRow("RealPlayer link, marker dropped")
            << "( RealAudio ) " + m_server->http("gone410")
            << "The link is dead: the server answered HTTP 410 Gone." << int(forms::Icon::Warning);
        QTest::newRow("unreachable")
            << "http://nowhere.invalid/"
            << "The link could not be reached: name not found." << int(forms::Icon::Warning);
        QTest::newRow("not checked")
            << "ftp://ftp.example.com/"
            << "The link was not checked: ftp: links are not checked." << int(forms::Icon::Warning);
    }
    void said() {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QFETCH(int, icon);
        const QString link = path.contains(u':') ? path : m_server->http(path);
        testsupport::typeInto(m_main->URLtxt, link);
        checkLink();
        QTRY_COMPARE_WITH_TIMEOUT(m_app.messages(), qsizetype(1), 15000);
        QCOMPARE(m_app.questions(), QStringList{"message " + message});
        QCOMPARE(int(m_app.seam->asked().first().message.icon), icon);
        QCOMPARE(m_app.seam->asked().first().message.title, QString("Tarnwick"));
        // The link is only looked at.
        QCOMPARE(m_main->URLtxt->text(), link);
        QVERIFY(m_main->mnmCheckLink->isEnabled());
    }

    // A slow server holds neither the window nor its typing; the item waits for the answer.
    void windowStaysResponsive() {
        testsupport::typeInto(m_main->URLtxt, m_server->http("slow"));
        checkLink();
        QVERIFY(!m_main->mnmCheckLink->isEnabled());
        QTest::qWait(200);
        QTest::keyClicks(m_main->URLtxt, "?typed");
        QVERIFY(m_main->URLtxt->text().endsWith("slow?typed"));
        QCOMPARE(m_app.messages(), qsizetype(0));
        QTRY_COMPARE_WITH_TIMEOUT(m_app.messages(), qsizetype(1), 15000);
        QVERIFY(m_main->mnmCheckLink->isEnabled());
    }

    // The check goes with the window: no message comes after it is gone.
    void closingEndsTheCheck() {
        testsupport::typeInto(m_main->URLtxt, m_server->http("slow"));
        checkLink();
        delete m_main;
        m_main = nullptr;
        QTest::qWait(3500);
        QCOMPARE(m_app.messages(), qsizetype(0));
    }
};

QTEST_MAIN(CheckLinkTest)
#include "tst_checklink.moc"

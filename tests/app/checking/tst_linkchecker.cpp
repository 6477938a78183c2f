// The link checker against a web server the suite starts on loopback addresses: a table of
// links and what each is found to be (every result, the fall-back to GET, redirects followed by
// hand, loops, timeouts, closed connections, an untrusted certificate, names under .invalid),
// the links that need no request, one request for a link named twice, the limits of requests at
// once in all and per host, and a cancel; the links of several sources gathered, or not when
// the gathering is told to stop.
#include "CheckServer.h"
#include "CheckSources.h"
#include "LinkChecker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using linkcheck::Finding;
using linkcheck::LinkChecker;
using linkcheck::Result;

Q_DECLARE_METATYPE(linkcheck::Result)

namespace {

// Checks `links` to their end and gives each link's finding, and how often each was found.
struct Run {
    QHash<QString, Finding> findings;
    QHash<QString, int> times;
    bool finished = false;
};

Run checkAll(const QStringList& links, const linkcheck::Limits& limits = {}) {
    LinkChecker checker(limits);
    Run run;
    QObject::connect(&checker, &LinkChecker::checked,
                     [&run](const QString& link, const Finding& finding) {
                         run.findings.insert(link, finding);
                         ++run.times[link];
                     });
    QEventLoop loop;
    QObject::connect(&checker, &LinkChecker::finished, &loop, [&] {
        run.finished = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    for (const QString& link : links)
        checker.add(link);
    checker.start();
    loop.exec();
    return run;
}

} // namespace

class TestLinkChecker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testsupport::unsetProxies();
        m_server = std::make_unique<testsupport::CheckServer>(
            QStringList{"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5",
                        "127.0.0.6", "127.0.0.7"});
        QVERIFY2(m_server->running(), "the suite's web server did not start");
    }
    void cleanupTestCase() { m_server.reset(); }

    void findings_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Result>("result");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("detail"); // a part of it; "" checks nothing
        const auto& s = *m_server;
        const QString ok = s.http("ok");
        QTest::newRow("200") << ok << Result::Alive << 200 << "";
        QTest::newRow("301") << s.http("moved301") << Result::Moved << 301 << ok;
        QTest::newRow("308") << s.http("moved308") << Result::Moved << 308 << ok;
        QTest::newRow("302") << s.http("found302") << Result::Redirected << 302 << ok;
        QTest::newRow("303") << s.http("see303") << Result::Redirected << 303 << ok;
        QTest::newRow("307") << s.http("temp307") << Result::Redirected << 307 << ok;
        QTest::newRow("301 to another host")
            << s.http("absolute301") << Result::Moved << 301 << s.http("ok", "127.0.0.2");
        // The address kept is where the permanent redirects lead, not a temporary one after.
        QTest::newRow("301 then 302")
            << s.http("movedthentemp") << Result::Moved << 301 << s.http("found302");
        QTest::newRow("302 then 301") << s.http("tempthenmoved") << Result::Redirected << 302 << ok;
        QTest::newRow("301 to a 404") << s.http("movedtodead") << Result::Dead << 404 << "";
        QTest::newRow("404") << s.http("gone404") << Result::Dead << 404 << "Not Found";
        QTest::newRow("410") << s.http("gone410") << Result::Dead << 410 << "Gone";
        QTest::newRow("500") << s.http("error500") << Result::Dead << 500 << "";
        QTest::newRow("HEAD refused with 405") << s.http("nohead") << Result::Alive << 200 << "";
        QTest::newRow("HEAD refused with 501") << s.http("notimpl") << Result::Alive << 200 << "";
        QTest::newRow("HEAD closes the connection")
            << s.http("headclose") << Result::Alive << 200 << "";
        QTest::newRow("closed connection")
            << s.http("close") << Result::Unreachable << 0 << "connection closed";
        QTest::newRow("refused") << s.closed("ok") << Result::Unreachable << 0
                                 << "connection refused";
        QTest::newRow("loop") << s.http("loop/a") << Result::Unreachable << 302 << "redirect loop";
        QTest::newRow("10 redirects")
            << s.http("far/10") << Result::Moved << 301 << s.http("far/0");
        QTest::newRow("11 redirects")
            << s.http("far/11") << Result::Unreachable << 301 << "more than 10 redirects";
        QTest::newRow("timeout") << s.http("slow") << Result::Unreachable << 0 << "timed out";
        QTest::newRow("credentials asked") << s.http("auth") << Result::Dead << 401 << "";
        QTest::newRow("credentials in the address are not sent")
            << s.http("auth").replace("http://", "http://me:secret@") << Result::Dead << 401 << "";
        QTest::newRow("cookie not kept")
            << s.http("setcookie") << Result::Redirected << 302 << s.http("nocookie");
        QTest::newRow("User-Agent")
            << s.http("agentis?Tarnwick/" TWK_PROJECT_VERSION) << Result::Alive << 200 << "";
        QTest::newRow("untrusted certificate")
            << s.https("ok") << Result::Certificate << 0 << "self-signed";
        QTest::newRow("name under .invalid")
            << "http://nowhere.invalid/" << Result::Unreachable << 0 << "name not found";
    }
    void findings() {
        QFETCH(QString, link);
        QFETCH(Result, result);
        QFETCH(int, code);
        QFETCH(QString, detail);
        const Run run = checkAll({link}, {.timeoutMs = 1000});
        QVERIFY(run.finished);
        const Finding finding = run.findings.value(link);
        QCOMPARE(linkcheck::resultWord(finding.result), linkcheck::resultWord(result));
        QCOMPARE(finding.code, code);
        QVERIFY2(finding.detail.contains(detail, Qt::CaseInsensitive), qPrintable(finding.detail));
    }

    // Links that need no request, and file: links by the file alone.
    void withoutRequest_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Result>("result");
        QTest::newRow("file there")
            << QUrl::fromLocalFile(QDir::tempPath()).toString() << Result::Alive;
        QTest::newRow("file missing") << "file:///no/such/file/here.html" << Result::Dead;
        QTest::newRow("ftp") << "ftp://ftp.example.com/pub/" << Result::NotChecked;
        QTest::newRow("rtsp") << "rtsp://media.example.com/a.rm" << Result::NotChecked;
        QTest::newRow("mailto") << "mailto:me@example.com" << Result::NotChecked;
        QTest::newRow("no scheme") << "www.example.com" << Result::NotChecked;
        QTest::newRow("empty") << "" << Result::NotChecked;
        QTest::newRow("http without host") << "http:///path" << Result::Unreachable;
        QTest::newRow(".invalid itself") << "https://invalid/" << Result::Unreachable;
    }
    void withoutRequest() {
        QFETCH(QString, link);
        QFETCH(Result, result);
        const Run run = checkAll({link});
        QVERIFY(run.finished);
        QCOMPARE(run.times.value(link), 1);
        QCOMPARE(linkcheck::resultWord(run.findings.value(link).result),
                 linkcheck::resultWord(result));
    }

    // A link named in several places is asked once and found once; a HEAD refused is asked
    // again with GET, once.
    void sameLinkOnce() {
        m_server->reset();
        const QString link = m_server->http("nohead?once");
        const Run run = checkAll({link, link, m_server->http("ok?once"), link});
        QVERIFY(run.finished);
        QCOMPARE(run.times.value(link), 1);
        QCOMPARE(run.findings.size(), 2);
        const QJsonObject seen = m_server->stats().value("seen").toObject();
        QCOMPARE(seen.value("HEAD /nohead?once").toInt(), 1);
        QCOMPARE(seen.value("GET /nohead?once").toInt(), 1);
        QCOMPARE(seen.value("HEAD /ok?once").toInt(), 1);
    }

    // No host ever sees more than 2 requests at once, and never more than 8 run in all; both
    // limits are reached, so the checking is as parallel as they allow.
    void limits() {
        m_server->reset();
        QStringList links;
        const QStringList hosts{"127.0.0.2", "127.0.0.3", "127.0.0.4",
                                "127.0.0.5", "127.0.0.6", "127.0.0.7"};
        for (int i = 0; i < 5; ++i)
            for (const QString& host : hosts)
                links << m_server->http(QStringLiteral("delay/300/%1").arg(i), host);
        QElapsedTimer clock;
        clock.start();
        const Run run = checkAll(links);
        QVERIFY(run.finished);
        QCOMPARE(run.findings.size(), links.size());
        for (const Finding& finding : run.findings)
            QCOMPARE(finding.result, Result::Alive);
        const QJsonObject stats = m_server->stats();
        QCOMPARE(stats.value("most_total").toInt(), 8);
        const QJsonObject most = stats.value("most").toObject();
        for (const QString& host : hosts)
            QVERIFY2(most.value(host).toInt() <= 2, qPrintable(host));
        QVERIFY(std::any_of(hosts.begin(), hosts.end(),
                            [&](const QString& h) { return most.value(h).toInt() == 2; }));

        // One host alone: two at a time.
        m_server->reset();
        QStringList one;
        for (int i = 0; i < 6; ++i)
            one << m_server->http(QStringLiteral("delay/200/%1").arg(i), "127.0.0.2");
        QVERIFY(checkAll(one).finished);
        QCOMPARE(m_server->stats().value("most").toObject().value("127.0.0.2").toInt(), 2);
    }

    // A cancel aborts what runs and drops what waits: no finding and no end come after it.
    void cancel() {
        LinkChecker checker({.timeoutMs = 10000});
        int found = 0;
        bool finished = false;
        connect(&checker, &LinkChecker::checked, this, [&] { ++found; });
        connect(&checker, &LinkChecker::finished, this, [&] { finished = true; });
        for (int i = 0; i < 20; ++i)
            checker.add(m_server->http(QStringLiteral("slow?%1").arg(i)));
        checker.start();
        QTest::qWait(300);
        QVERIFY(checker.isRunning());
        checker.cancel();
        QVERIFY(!checker.isRunning());
        QTest::qWait(3500);
        QCOMPARE(found, 0);
        QVERIFY(!finished);
    }

    // The gathering a window runs on a thread of its own: every source's links when let run; a
    // stop already asked for reads none of them (a folder is given whole or not at all).
    void gatherStops_data() {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("links");
        QTest::newRow("let run") << false << 4;
        QTest::newRow("told to stop") << true << 0;
    }
    void gatherStops() {
        QFETCH(bool, stop);
        QFETCH(int, links);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (int i = 0; i < 3; ++i) {
            QFile file(folder.filePath(QStringLiteral("site%1.url").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[InternetShortcut]\r\nURL=http://site.example/" + QByteArray::number(i));
        }

        // A folder, and one of its files as a source of its own.
        const std::atomic<bool> cancel{stop};
        const linkcheck::Gathered gathered =
            linkcheck::gather({folder.path(), folder.filePath("site1.url")}, &cancel);
        QCOMPARE(gathered.entries.size(), qsizetype(links));
        QCOMPARE(gathered.cancelled, stop);
        QVERIFY(gathered.unreadable.isEmpty());
    }

private:
    std::unique_ptr<testsupport::CheckServer> m_server;
};

QTEST_GUILESS_MAIN(TestLinkChecker)
#include "tst_linkchecker.moc"

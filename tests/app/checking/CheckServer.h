// The checker suites' web server (checkserver.py) as a fixture: started on loopback addresses
// only, its ports read from its first line, stopped with the suite.
#pragma once

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

// The proxy settings a run may inherit from its environment: loopback needs no proxy, whatever
// the environment running the suites says.
inline constexpr const char* ProxyVariables[] = {"http_proxy",  "https_proxy", "HTTP_PROXY",
                                                 "HTTPS_PROXY", "all_proxy",   "ALL_PROXY"};

inline void unsetProxies() {
    for (const char* name : ProxyVariables)
        qunsetenv(name);
}

class CheckServer {
public:
    // 127.0.0.1 and the other hosts, each a loopback address.
    explicit CheckServer(const QStringList& hosts = {QStringLiteral("127.0.0.1")}) {
        QStringList arguments{QStringLiteral(TWK_CHECKSERVER), m_folder.path()};
        arguments += hosts;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"), arguments);
        if (!m_process.waitForStarted(5000))
            return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
        }
        const QJsonObject ports = QJsonDocument::fromJson(m_process.readLine()).object();
        const QJsonObject http = ports.value(QStringLiteral("http")).toObject();
        for (auto it = http.begin(); it != http.end(); ++it)
            m_http.insert(it.key(), it.value().toInt());
        m_https = ports.value(QStringLiteral("https")).toInt();
        m_closed = ports.value(QStringLiteral("closed")).toInt();
    }
    ~CheckServer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool running() const { return !m_http.isEmpty() && m_https > 0; }

    // http://HOST:PORT/PATH
    QString http(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const {
        return QStringLiteral("http://%1:%2/%3").arg(host).arg(m_http.value(host)).arg(path);
    }
    QString https(const QString& path) const {
        return QStringLiteral("https://127.0.0.1:%1/%2").arg(m_https).arg(path);
    }
    QString closed(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_closed).arg(path);
    }

    // What the server saw: {"seen": {"HEAD /ok": 1, ...}, "most": {"127.0.0.2": 2, ...},
    // "most_total": 8}.
    QJsonObject stats() const { return fetch(QStringLiteral("stats")); }
    void reset() const { fetch(QStringLiteral("reset")); }

private:
    QJsonObject fetch(const QString& path) const {
        QNetworkAccessManager network;
        network.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(http(path))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    QHash<QString, int> m_http;
    int m_https = 0;
    int m_closed = 0;
};

} // namespace testsupport

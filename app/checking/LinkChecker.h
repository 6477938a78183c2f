// Checks links over the network on the event loop, never a thread per link:
//   - http and https: a HEAD request, then GET where HEAD is refused (405, 501) or the
//     connection fails oddly on it (closed, a broken answer); redirects are followed by hand, up
//     to a limit, so that permanent ones (301, 308) are told from temporary ones and a loop is
//     one finding; each request has a timeout of its own;
//   - at most `atOnce` requests in all and `perHost` to one host, so that no site is hammered;
//   - an honest User-Agent ("Tarnwick/4.0.0"), no cookie kept, no credentials given (a server
//     asking for them gets no answer, and its 401 is the finding), certificates checked (an
//     untrusted one is a finding of its own), the desktop's proxy settings used;
//   - file: links: whether the file is there; names under .invalid, which never resolve, fail
//     without a look-up; every other scheme is not checked.
// The same link text added twice is checked once and found once.
#pragma once

#include "Finding.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <deque>
#include <memory>
#include <unordered_map>

class QNetworkAccessManager;
class QNetworkReply;

namespace linkcheck {

struct Limits {
    int timeoutMs = 10000; // per request
    int atOnce = 8;        // requests in all
    int perHost = 2;       // requests to one host
    int redirects = 10;    // redirects followed for one link
};

class LinkChecker : public QObject {
    Q_OBJECT
public:
    explicit LinkChecker(const Limits& limits = {}, QObject* parent = nullptr);
    ~LinkChecker() override;

    // Adds a link to check; a text added before is not checked again. May be called while a
    // check runs.
    void add(const QString& link);
    // Starts (or goes on with) the links added; findings come from the event loop.
    void start();
    // Stops: running requests are aborted, waiting links dropped; no finding comes after it,
    // and finished() is not emitted.
    void cancel();

    qsizetype linksAdded() const { return m_known.size(); }
    qsizetype linksFound() const { return m_found; }
    bool isRunning() const;

signals:
    void checked(const QString& link, const linkcheck::Finding& finding);
    // Every link added has its finding.
    void finished();

private:
    struct Job;
    // A host's links waiting: fresh ones as their text alone (shared with the set of links
    // known, so that a long list costs little), and ones on their way (a redirect, HEAD asked
    // again with GET), which go first.
    struct Host {
        std::deque<QString> fresh;
        std::deque<std::unique_ptr<Job>> resumed;
        int active = 0;
        bool waiting() const { return !fresh.empty() || !resumed.empty(); }
    };
    struct Running;

    void queue(const QString& host, const QString& link);
    void resume(std::unique_ptr<Job> job);
    Host& waitingHost(const QString& host);
    void schedulePump();
    void pump();
    void launch(std::unique_ptr<Job> job);
    void done(QNetworkReply* reply);
    void conclude(const Job& job, const Finding& finding);

    Limits m_limits;
    QNetworkAccessManager* m_network;
    QSet<QString> m_known;
    std::deque<std::pair<QString, Finding>> m_ready; // findings made without a request
    std::unordered_map<QString, Host> m_hosts;
    std::deque<QString> m_hostsWaiting; // hosts with waiting jobs, taken in turn
    std::unordered_map<QNetworkReply*, std::unique_ptr<Running>> m_running;
    qsizetype m_waiting = 0;
    qsizetype m_found = 0;
    bool m_started = false;
    bool m_pumpScheduled = false;
    bool m_cancelled = false;
};

} // namespace linkcheck

/*
 * Checks links over the network, several at once but with a limit for each host, and reports one
 * finding a link through a signal. add() settles what needs no request and queues the rest by
 * host; pump() emits the settled findings and launches requests; done() either concludes a link or
 * puts its job back for another request, then schedules pump() again. This state has no locks, so
 * it relies on the object being used from its own thread, with the event loop running.
 */
#include "LinkChecker.h"

#include "AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <optional>

namespace linkcheck {

namespace {

// Keeps nothing and gives nothing: no site learns from one request what another set.
class NoCookies : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

bool isWeb(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// A name under .invalid never resolves (RFC 6761): no look-up is made for it, so that checking
// it never leaves the machine.
bool isInvalidName(const QString& host) {
    return host == u"invalid" || host.endsWith(u".invalid");
}

// The finding of a link that needs no request, or nullopt.
std::optional<Finding> withoutRequest(const QString& link, const QUrl& url) {
    // A bare host name parses as a path without a scheme, so it ends here as well.
    if (link.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return Finding{Result::NotChecked, 0,
                       QCoreApplication::translate("LinkCheck", "not an address")};
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file") {
        const QFileInfo file(url.toLocalFile());
        // exists() is true for a folder too, so a link to a folder counts as alive.
        if (file.exists())
            return Finding{Result::Alive, 0, {}};
        return Finding{Result::Dead, 0, QCoreApplication::translate("LinkCheck", "no such file")};
    }
    if (!isWeb(url))
        return Finding{
            Result::NotChecked, 0,
            QCoreApplication::translate("LinkCheck", "%1: links are not checked").arg(scheme)};
    if (url.host().isEmpty())
        return Finding{Result::Unreachable, 0,
                       QCoreApplication::translate("LinkCheck", "no host in the address")};
    if (isInvalidName(url.host().toLower()))
        return Finding{Result::Unreachable, 0,
                       QCoreApplication::translate("LinkCheck", "name not found")};
    return std::nullopt;
}

bool isRedirect(int code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

bool isPermanent(int code) {
    return code == 301 || code == 308;
}

// Failures of a HEAD request after which a GET may still get an answer: servers that close the
// connection on HEAD or answer it with something that is no HTTP.
bool worthAGet(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownContentError:
        return true;
    default:
        return false;
    }
}

// Neither scheme nor port is part of the key, so http and https addresses on one host share its
// limit.
QString hostKey(const QUrl& url) {
    return url.host().toLower();
}

} // namespace

// One link on its way through one or more requests. It is owned by a Running while a request is
// out and by its host's resumed queue between requests.
struct LinkChecker::Job {
    QString link; // as added: the key of its finding
    QUrl url;     // the address asked now
    QList<QUrl> visited;
    bool useGet = false;
    // Once false it stays false, which freezes movedTo at the last address reached by permanent
    // redirects alone.
    bool permanentSoFar = true; // every redirect so far was permanent
    int firstRedirect = 0;      // the code of the first redirect, 0 before one
    std::optional<QUrl> movedTo;
};

// The state of a single request, kept in m_running under its reply until done() or cancel() takes
// it out.
struct LinkChecker::Running {
    std::unique_ptr<Job> job;
    QString host;
    QTimer timer;
    bool timedOut = false;
    int status = 0; // a GET's status, taken before its body is dropped
    QByteArray location;
    QString certificateProblem;
};

LinkChecker::LinkChecker(const Limits& limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this)) {
    qRegisterMetaType<linkcheck::Finding>();
    // The desktop's proxy settings (its environment's http_proxy, no_proxy, ...) hold here as
    // in the browser.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // The manager takes ownership of the jar.
    m_network->setCookieJar(new NoCookies(m_network));
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // No credentials: a server that asks gets no answer, and its 401 or 407 is what is found.
}

LinkChecker::~LinkChecker() {
    cancel();
}

// Settled findings that are not yet emitted count as running too, and before start() the answer is
// false however much is queued.
bool LinkChecker::isRunning() const {
    return m_started && !m_cancelled && (m_waiting > 0 || !m_running.empty() || !m_ready.empty());
}

// Links are compared by their exact text and remembered for the life of the object, so a duplicate
// gives no second finding. The text is stored untrimmed, as it is the key under which the finding
// is reported.
void LinkChecker::add(const QString& link) {
    if (m_cancelled || m_known.contains(link))
        return;
    m_known.insert(link);
    QUrl url(link.trimmed(), QUrl::TolerantMode);
    if (const std::optional<Finding> finding = withoutRequest(link, url)) {
        m_ready.emplace_back(link, *finding);
    } else {
        queue(hostKey(url), link);
    }
    if (m_started)
        schedulePump();
}

void LinkChecker::start() {
    m_started = true;
    schedulePump();
}

// Final: nothing resets the flag, so later calls of add() and start() have no effect, and neither
// checked nor finished is emitted afterwards.
void LinkChecker::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_ready.clear();
    m_hosts.clear();
    m_hostsWaiting.clear();
    m_waiting = 0;
    // The map is emptied before any reply is touched. Each reply is disconnected before abort(),
    // since aborting finishes it and would otherwise call done().
    auto running = std::move(m_running);
    m_running.clear();
    for (auto& [reply, state] : running) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Keeps the rule that a host stands in m_hostsWaiting once while it has waiting jobs. It must be
// called before the job is added, because it tests whether the host had none.
LinkChecker::Host& LinkChecker::waitingHost(const QString& host) {
    Host& entry = m_hosts[host];
    if (!entry.waiting())
        m_hostsWaiting.push_back(host);
    return entry;
}

void LinkChecker::queue(const QString& host, const QString& link) {
    waitingHost(host).fresh.push_back(link);
    ++m_waiting;
}

// Goes to the front, so a link already begun is finished before its host's fresh links. The host
// is taken from the current address, which a redirect may have changed.
void LinkChecker::resume(std::unique_ptr<Job> job) {
    waitingHost(hostKey(job->url)).resumed.push_front(std::move(job));
    ++m_waiting;
}

// Several calls before the event loop turns lead to one pump(). The queued call also means that
// add() and start() never emit a signal themselves.
void LinkChecker::schedulePump() {
    if (m_pumpScheduled || m_cancelled)
        return;
    m_pumpScheduled = true;
    QMetaObject::invokeMethod(this, &LinkChecker::pump, Qt::QueuedConnection);
}

void LinkChecker::pump() {
    m_pumpScheduled = false;
    if (m_cancelled)
        return;
    // Findings made without a request go out first, a batch at a time, so that a long list of
    // them does not hold the event loop.
    for (int i = 0; i < 256 && !m_ready.empty() && !m_cancelled; ++i) {
        // The finding is taken out of the queue before the signal, because a slot may call add()
        // or cancel() and change the queue.
        auto [link, finding] = std::move(m_ready.front());
        m_ready.pop_front();
        ++m_found;
        emit checked(link, finding);
    }
    if (m_cancelled)
        return;
    if (!m_ready.empty())
        schedulePump();

    // Hosts are taken in turn; one at its limit keeps its place for when a request ends.
    std::size_t looked = 0;
    // looked counts the hosts in a row found at their limit. With three hosts waiting and all full
    // it reaches 3 and the loop ends, where it would otherwise rotate them forever; a launch sets
    // it back to 0.
    while (static_cast<int>(m_running.size()) < m_limits.atOnce && looked < m_hostsWaiting.size()) {
        const QString host = m_hostsWaiting.front();
        m_hostsWaiting.pop_front();
        Host& entry = m_hosts[host];
        if (entry.active >= m_limits.perHost) {
            m_hostsWaiting.push_back(host);
            ++looked;
            continue;
        }
        looked = 0;
        std::unique_ptr<Job> job;
        if (!entry.resumed.empty()) {
            job = std::move(entry.resumed.front());
            entry.resumed.pop_front();
        } else {
            job = std::make_unique<Job>();
            // Only the text was queued, so the address is parsed again here, in the same way as in
            // add().
            job->link = entry.fresh.front();
            entry.fresh.pop_front();
            job->url = QUrl(job->link.trimmed(), QUrl::TolerantMode);
            // Credentials written into an address are not sent either.
            job->url.setUserInfo({});
            // The first address counts as visited, so a redirect back to it is seen as a loop.
            job->visited << job->url;
        }
        --m_waiting;
        // Back to the end of the line if it has more, so a host with many links does not hold up
        // the others.
        if (entry.waiting())
            m_hostsWaiting.push_back(host);
        launch(std::move(job));
    }

    // Also reached when start() finds nothing to do. A new link added later starts another round,
    // which ends with finished again.
    if (m_waiting == 0 && m_running.empty() && m_ready.empty())
        emit finished();
}

// Sends one request for the job's current address, HEAD unless useGet is set, and takes over the
// job until done().
void LinkChecker::launch(std::unique_ptr<Job> job) {
    QNetworkRequest request(job->url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tarnwick/%1.%2.%3")
                                                            .arg(appinfo::Major)
                                                            .arg(appinfo::Minor)
                                                            .arg(appinfo::Revision));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // A cached answer would say nothing about whether the link works now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    const QString host = hostKey(job->url);
    ++m_hosts[host].active;
    const bool get = job->useGet;
    QNetworkReply* reply = get ? m_network->get(request) : m_network->head(request);
    auto state = std::make_unique<Running>();
    state->job = std::move(job);
    state->host = host;
    // The plain pointer stays good when the map changes, since the map holds the state through a
    // unique_ptr.
    Running* running = state.get();
    m_running.emplace(reply, std::move(state));

    running->timer.setSingleShot(true);
    connect(&running->timer, &QTimer::timeout, reply, [running, reply] {
        // Set before abort(), because done() reads it when the aborted reply finishes and then
        // drops this state.
        running->timedOut = true;
        reply->abort();
    });
    running->timer.start(m_limits.timeoutMs);
    connect(reply, &QNetworkReply::sslErrors, this, [running](const QList<QSslError>& errors) {
        // Not ignored: the handshake fails, and this says why.
        if (!errors.isEmpty() && running->certificateProblem.isEmpty())
            running->certificateProblem = errors.first().errorString();
    });
    if (get) {
        // The status and the headers are all a check needs: the body is never read.
        connect(reply, &QNetworkReply::metaDataChanged, this, [running, reply] {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // The signal can come more than once; the first valid status is kept.
            if (!status.isValid() || running->status != 0)
                return;
            running->status = status.toInt();
            running->location = reply->rawHeader("Location");
            // Queued, so that the reply is not aborted from inside its own signal.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        });
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] { done(reply); });
}

// Settles one finished request. A timeout is judged first, then any HTTP status, and only without
// a status the network error.
void LinkChecker::done(QNetworkReply* reply) {
    const auto found = m_running.find(reply);
    if (found == m_running.end())
        return;
    // The request leaves the map and gives back its host's place before any signal, so a slot that
    // calls cancel() does not meet it again.
    std::unique_ptr<Running> running = std::move(found->second);
    m_running.erase(found);
    reply->deleteLater();
    running->timer.stop();
    --m_hosts[running->host].active;
    std::unique_ptr<Job> job = std::move(running->job);

    const auto next = [this](std::unique_ptr<Job> again) {
        resume(std::move(again));
        schedulePump();
    };

    int status = running->status;
    QByteArray location = running->location;
    // A HEAD request stores nothing while it runs, so its status is read here; without an answer
    // toInt() gives 0.
    if (status == 0) {
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        location = reply->rawHeader("Location");
    }

    if (running->timedOut) {
        // The division is by a double, so 2500 ms is shown as "2.5 s".
        conclude(*job, {Result::Unreachable, 0,
                        QCoreApplication::translate("LinkCheck", "timed out after %1 s")
                            .arg(m_limits.timeoutMs / 1000.0)});
    } else if (status > 0) {
        // The server refuses the method, not the address, so GET is tried once. useGet is never
        // reset: later redirects of this link use GET too, and a GET answered with 405 ends as
        // Dead.
        if (!job->useGet && (status == 405 || status == 501)) {
            job->useGet = true;
            next(std::move(job));
        } else if (isRedirect(status) && !location.isEmpty()) {
            // Location may be relative, so it is resolved against the address just asked.
            const QUrl target = job->url.resolved(QUrl::fromEncoded(location));
            if (job->visited.contains(target)) {
                conclude(*job, {Result::Unreachable, status,
                                QCoreApplication::translate("LinkCheck", "redirect loop")});
            } else if (job->visited.size() > m_limits.redirects) {
                // visited also holds the first address: with a limit of 5 it has six entries after
                // five redirects, and the sixth redirect is refused.
                conclude(*job, {Result::Unreachable, status,
                                QCoreApplication::translate("LinkCheck", "more than %1 redirects")
                                    .arg(m_limits.redirects)});
            } else if (!isWeb(target) || target.host().isEmpty()) {
                conclude(*job, {Result::Unreachable, status,
                                QCoreApplication::translate(
                                    "LinkCheck", "redirected to %1, which is not checked")
                                    .arg(target.toString())});
            } else {
                if (job->firstRedirect == 0)
                    job->firstRedirect = status;
                // For 301 to A, then 302 to B, movedTo stays A and the link is reported as moved
                // to A. For 302 to A, then 301 to B, movedTo stays empty and the link is reported
                // as redirected to B.
                if (job->permanentSoFar && isPermanent(status))
                    job->movedTo = target;
                else
                    job->permanentSoFar = false;
                job->visited << target;
                job->url = target;
                // add() made this test for the first address only, so each redirect target needs
                // it again.
                if (isInvalidName(hostKey(target)))
                    conclude(*job, {Result::Unreachable, 0,
                                    QCoreApplication::translate("LinkCheck", "name not found")});
                else
                    next(std::move(job));
            }
        } else if (status >= 200 && status < 300) {
            // The address to keep is where the permanent redirects at the start lead; temporary
            // ones after them (to a log-in page, a language) are the site's business.
            if (job->movedTo && *job->movedTo != job->visited.first())
                conclude(*job, {Result::Moved, job->firstRedirect, job->movedTo->toString()});
            else if (job->firstRedirect != 0)
                conclude(*job, {Result::Redirected, job->firstRedirect, job->url.toString()});
            else
                conclude(*job, {Result::Alive, status, {}});
        } else {
            // The phrase can be empty, as HTTP/2 sends none.
            const QString phrase =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            conclude(*job, {Result::Dead, status, phrase});
        }
    } else {
        const QNetworkReply::NetworkError error = reply->error();
        // Tested before the retry, since a GET would meet the same certificate.
        if (!running->certificateProblem.isEmpty() ||
            error == QNetworkReply::SslHandshakeFailedError) {
            conclude(*job, {Result::Certificate, 0,
                            running->certificateProblem.isEmpty() ? reply->errorString()
                                                                  : running->certificateProblem});
        } else if (!job->useGet && worthAGet(error)) {
            job->useGet = true;
            next(std::move(job));
        } else {
            QString reason;
            switch (error) {
            case QNetworkReply::HostNotFoundError:
                reason = QCoreApplication::translate("LinkCheck", "name not found");
                break;
            case QNetworkReply::ConnectionRefusedError:
                reason = QCoreApplication::translate("LinkCheck", "connection refused");
                break;
            case QNetworkReply::RemoteHostClosedError:
                reason = QCoreApplication::translate("LinkCheck", "connection closed");
                break;
            default:
                reason = reply->errorString();
                break;
            }
            conclude(*job, {Result::Unreachable, 0, reason});
        }
    }
    // Fills the place just freed, or lets pump() emit finished when this was the last link. After
    // a retry the call is already scheduled and this does nothing.
    schedulePump();
}

// Reports under the link as it was added, not the address reached, so the receiver can match it to
// its own list.
void LinkChecker::conclude(const Job& job, const Finding& finding) {
    ++m_found;
    emit checked(job.link, finding);
}

} // namespace linkcheck

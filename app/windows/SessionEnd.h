// The end of the desktop session (a logout) as the main window meets it. The session manager
// asks through QGuiApplication::commitDataRequest, with a QSessionManager that only Qt can make:
// the answer takes a Request, which the real manager is adapted to and a test can stand in for.
// When the session then ends the program, Qt sends the application a Quit event.
#pragma once

#include <QObject>
#include <functional>

class QSessionManager;

namespace session {

// What the answer to the session manager uses of it.
class Request {
public:
    virtual ~Request() = default;
    // Whether the user may be asked now. It may wait until the session manager gives this
    // program its turn, and is to be called only when there is something to ask.
    virtual bool allowsInteraction() = 0;
    // Calls the logout off (where the session manager allows it).
    virtual void cancel() = 0;
};

// The session manager's own request.
class ManagerRequest final : public Request {
public:
    explicit ManagerRequest(QSessionManager& manager) : m_manager(manager) {}
    bool allowsInteraction() override;
    void cancel() override;

private:
    QSessionManager& m_manager;
};

// Hands every request of the session manager to `answer`, for as long as `receiver` lives.
void answerCommitData(QObject* receiver, std::function<void(Request&)> answer);

// Watches the application for its Quit events (what Qt sends when the session manager ends the
// program) and hands each to `take`, which returns whether it dealt with it; one it did not goes
// on to Qt, which closes every window. Installed on the application for its own lifetime.
class QuitWatch : public QObject {
public:
    QuitWatch(std::function<bool()> take, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_take;
};

} // namespace session

#include "SessionEnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <utility>

namespace session {

bool ManagerRequest::allowsInteraction() {
    return m_manager.allowsInteraction();
}

void ManagerRequest::cancel() {
    m_manager.cancel();
}

void answerCommitData(QObject* receiver, std::function<void(Request&)> answer) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // Direct: the manager is lent for the signal's duration only, and the answer (a question
    // included) has to be given before the session manager hears back.
    QObject::connect(
        application, &QGuiApplication::commitDataRequest, receiver,
        [answer = std::move(answer)](QSessionManager& manager) {
            ManagerRequest request(manager);
            answer(request);
        },
        Qt::DirectConnection);
}

QuitWatch::QuitWatch(std::function<bool()> take, QObject* parent)
    : QObject(parent), m_take(std::move(take)) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool QuitWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && m_take())
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace session

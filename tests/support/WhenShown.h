// Answering a real modal dialog from inside the loop that shows it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace testsupport {

// Calls `act` with the first visible top-level widget of type T once it appears (from inside
// the modal loop that shows it); fails the test if none comes within five seconds.
template <typename T> void whenShown(std::function<void(T*)> act) {
    auto* poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(found);
                return;
            }
        }
        if (++*waited > 500) {
            poll->stop();
            poll->deleteLater();
            QFAIL("the dialog never appeared");
        }
    });
    poll->start(10);
}

} // namespace testsupport

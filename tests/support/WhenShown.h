// Answering a real modal dialog from inside the loop that shows it.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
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

// Answers the next real file dialog as a person does: types `fileName` and presses Enter. The
// dialog's name filters go to `shownFilters`. A dialog that is not Qt's own is cancelled.
inline void typeIntoNextFileDialog(const QString& fileName, QStringList* shownFilters) {
    whenShown<QFileDialog>([fileName, shownFilters](QFileDialog* dialog) {
        *shownFilters = dialog->nameFilters();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            dialog->reject();
            return;
        }
        QTest::keyClicks(name, fileName);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

} // namespace testsupport

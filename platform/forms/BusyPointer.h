// Shows the busy pointer over a window for the length of a scope, and the normal pointer on
// every way out of it.
#pragma once

#include <QPointer>
#include <QWidget>

namespace forms {

class BusyPointer {
public:
    explicit BusyPointer(QWidget* window);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Sets the busy pointer again (after a dialog that showed its own).
    void renew();

private:
    QPointer<QWidget> m_window;
};

} // namespace forms

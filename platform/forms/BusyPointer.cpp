/*
 * Puts the wait cursor on one window and unsets it on destruction; both steps are skipped once the
 * window is gone.
 */
#include "BusyPointer.h"

namespace forms {

BusyPointer::BusyPointer(QWidget* window) : m_window(window) {
    renew();
}

BusyPointer::~BusyPointer() {
    if (m_window)
        m_window->unsetCursor();
}

void BusyPointer::renew() {
    if (m_window)
        m_window->setCursor(Qt::WaitCursor);
}

} // namespace forms

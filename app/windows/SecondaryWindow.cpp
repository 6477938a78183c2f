/*
 * Ties the main window's enabled state to the lifetime of a secondary window. The constructor
 * disables it, and an accepted close or the destructor, whichever comes first, enables it again
 * through unloaded.
 */
#include "SecondaryWindow.h"

#include "MainForm.h"
#include "forms/Keyboard.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"

#include <QCloseEvent>

SecondaryWindow::SecondaryWindow() {
    MainForm::setMainEnabled(false);
}

SecondaryWindow::~SecondaryWindow() {
    // A window destroyed without being closed unloads too.
    if (!m_unloaded)
        unloaded();
}

void SecondaryWindow::fixClientSizeTwips(int width, int height) {
    setFixedSize(forms::twipsToPixelsX(width, this), forms::twipsToPixelsY(height, this));
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && !m_unloaded)
        unloaded();
}

void SecondaryWindow::keyPressEvent(QKeyEvent* event) {
    if (!forms::enterPressesFocusedButton(this, event))
        QWidget::keyPressEvent(event);
}

void SecondaryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_centre)
        return;
    m_centre = false;
    forms::centreOnScreen(this);
}

void SecondaryWindow::unloaded() {
    // Keeps a later destructor from enabling the main window again, when another window may have
    // disabled it since.
    m_unloaded = true;
    MainForm::setMainEnabled(true);
}

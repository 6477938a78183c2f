#include "TopicPage.h"

#include "forms/Accessibility.h"
#include "forms/FormInstance.h"
#include "forms/Keyboard.h"
#include "forms/Twips.h"
#include "frmHelp.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

namespace twk::help {

TopicPage::TopicPage(const Layout& layout, std::initializer_list<Control> controls)
    : HelpWindow(layout.name, layout.style), m_centred(layout.centred) {
    setFixedSize(forms::twipsToPixelsX(layout.clientWidth, this),
                 forms::twipsToPixelsY(layout.clientHeight, this));
    // The back label's colour follows the mouse over the page's own background.
    setMouseTracking(true);

    QPushButton* unnamedBullet = nullptr;
    // The back label is not in the focus order: from the keyboard, Escape or Alt+Left goes
    // back, as in a browser, wherever the focus is on the page.
    QList<QKeySequence> backKeys = QKeySequence::keyBindings(QKeySequence::Back);
    backKeys << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence& keys : backKeys)
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &TopicPage::back);

    for (const Control& c : controls) {
        QWidget* control = nullptr;
        // The page's texts are marked for translation under the page's name.
        const QString caption =
            c.caption ? QCoreApplication::translate(layout.name, c.caption) : QString();
        switch (c.kind) {
        case Control::Bullet:
            // Marks an answer line; it takes the focus and can be pressed, and does nothing.
            unnamedBullet = new QPushButton(this);
            control = unnamedBullet;
            break;
        case Control::Label:
        case Control::Back: {
            auto* label = c.kind == Control::Back ? new forms::ColourLabel(caption, this)
                                                  : new QLabel(caption, this);
            label->setTextFormat(Qt::PlainText);
            label->setFont(forms::arialFont(8.25, true));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            control = label;
            // A bullet has no caption: a screen reader names it by the answer line it marks.
            if (unnamedBullet && c.kind == Control::Label) {
                unnamedBullet->setAccessibleName(caption);
                unnamedBullet = nullptr;
            }
            if (c.kind == Control::Back) {
                lblBack = static_cast<forms::ColourLabel*>(label);
                lblBack->setMouseTracking(true);
                lblBack->installEventFilter(this);
                forms::actAsLink(lblBack, [this] { back(); });
            }
            break;
        }
        }
        control->setObjectName(QLatin1String(c.name));
        forms::placeTwips(control, c.left, c.top, c.width, c.height);
    }
}

void TopicPage::showEvent(QShowEvent* event) {
    HelpWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    if (m_centred)
        forms::centreOnScreen(this);
}

void TopicPage::mouseMoveEvent(QMouseEvent* event) {
    // Only the page's own background restores the colour: moves over the other labels reach
    // the page too (labels do not take them), and change nothing.
    const QPoint at = event->position().toPoint();
    if (lblBack && rect().contains(at) && !childAt(at))
        lblBack->setColour(forms::ColourSetting::buttonText());
    HelpWindow::mouseMoveEvent(event);
}

bool TopicPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lblBack)
        return HelpWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        lblBack->setColour(forms::ColourSetting::blue());
        return true;
    case QEvent::MouseButtonPress:
        m_backPressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = m_backPressed && mouse->button() == Qt::LeftButton &&
                           lblBack->rect().contains(mouse->position().toPoint());
        m_backPressed = false;
        if (click)
            back();
        return true;
    }
    default:
        return HelpWindow::eventFilter(watched, event);
    }
}

void TopicPage::keyPressEvent(QKeyEvent* event) {
    // Enter presses a bullet as Space does (and, as a click, that does nothing).
    if (!forms::enterPressesFocusedButton(this, event))
        HelpWindow::keyPressEvent(event);
}

void TopicPage::back() {
    close();
    // Raised when it is open, else made afresh with its topics.
    forms::FormInstance<frmHelp>::show();
}

} // namespace twk::help

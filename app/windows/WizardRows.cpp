/*
 * Gives pairs of button and label one shared behaviour through a single event filter. add stores
 * each pair with its action, and eventFilter looks up the pair behind an event with rowOf. A
 * label's click is put together here from press and release, while a button reports its own
 * through the clicked signal.
 */
#include "WizardRows.h"

#include "forms/Accessibility.h"
#include "forms/ProgramIcon.h"
#include "forms/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

void WizardRows::add(QPushButton* button, forms::ColourLabel* label, const QString& toolTip,
                     std::function<void()> action) {
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    label->setToolTip(toolTip);
    // The label does what a click on it does for a screen reader's default action too.
    forms::actAsLink(label, action);
    for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(label)}) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    // A button lets moves it does not want travel on to the window's background handler.
    button->setAttribute(Qt::WA_NoMousePropagation);
    QObject::connect(button, &QPushButton::clicked, this, [action] { action(); });
    // The action is moved only here, last, because the link handler and the clicked connection
    // above each need it intact.
    m_rows.push_back({button, label, std::move(action)});
}

void WizardRows::withoutMouseHandling(QWidget* control) {
    // A QLabel ignores mouse events, which then travel on to the window's background handler.
    control->setMouseTracking(true);
    control->setAttribute(Qt::WA_NoMousePropagation);
}

// The result points into m_rows, so it holds only until add next grows the vector.
const WizardRows::Row* WizardRows::rowOf(const QObject* control) const {
    for (const Row& row : m_rows)
        if (row.button == control || row.label == control)
            return &row;
    return nullptr;
}

bool WizardRows::eventFilter(QObject* watched, QEvent* event) {
    const Row* row = rowOf(watched);
    if (!row)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        row->label->setColour(forms::ColourSetting::blue());
        if (watched == row->label) {
            event->accept(); // not the background's move
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    // Qt sends a double-click event in place of the second press, so counting it as a press lets
    // two quick clicks run the action twice.
    case QEvent::MouseButtonDblClick:
        if (watched == row->label) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_pressed = row->label;
            event->accept();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == row->label) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click needs a left press and a left release on the same label, with the release
            // inside its box: pressing, dragging off and letting go does nothing.
            const bool click = mouse->button() == Qt::LeftButton && m_pressed == row->label &&
                               row->label->rect().contains(mouse->position().toPoint());
            // Cleared before the action runs, since an action may close the window.
            m_pressed = nullptr;
            event->accept();
            if (click)
                row->action();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QLabel* makeLogo(QWidget* form, int left, int top, int width, int height) {
    auto* logo = new QLabel(form);
    logo->setObjectName(QStringLiteral("imgLogo"));
    forms::placeTwips(logo, left, top, width, height);
    // The picture is requested at the label's own size, so the label has to be placed first.
    logo->setPixmap(forms::programPicture(logo->size()));
    logo->setScaledContents(true);
    logo->setAccessibleName(QCoreApplication::translate("WizardRows", "Tarnwick logo"));
    WizardRows::withoutMouseHandling(logo);
    return logo;
}

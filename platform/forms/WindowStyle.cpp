#include "WindowStyle.h"

#include "Accessibility.h"
#include "ProgramIcon.h"
#include "Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace forms {

void styleWindow(QWidget* window, const WindowStyle& style) {
    Qt::WindowFlags flags = style.border == Border::FixedDialog ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint;
    switch (style.border) {
    case Border::None:
        flags |= Qt::FramelessWindowHint;
        break;
    case Border::Sizable:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
        break;
    case Border::FixedSingle:
    case Border::FixedDialog:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        break;
    }
    if (style.closeBox && style.border != Border::None)
        flags |= Qt::WindowCloseButtonHint;
    // Qt's only portable way to keep a window off the task bar is the tool window type; on X11
    // it sets _NET_WM_STATE_SKIP_TASKBAR.
    if (!style.showInTaskbar && style.border != Border::None)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    if (!style.showInTaskbar && style.border == Border::None)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::SplashScreen | Qt::FramelessWindowHint;
    window->setWindowFlags(flags);
    // A screen reader tells a dialog from a main window by its role, not by its frame.
    setAccessibleRole(window, style.border == Border::FixedDialog ? QAccessible::Dialog
                                                                  : QAccessible::Window);
    // A window without a title bar shows no icon: converting one for it costs start-up time.
    if (style.border != Border::None)
        window->setWindowIcon(programIcon());
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void placeOnScreenTwips(QWidget* window, int left, int top) {
    window->move(twipsToPixelsX(left, window), twipsToPixelsY(top, window));
}

QFont arialFont(qreal points, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

ColourSetting ColourSetting::system(Slot slot) {
    ColourSetting setting;
    setting.m_isSystem = true;
    setting.m_slot = slot;
    return setting;
}

ColourSetting ColourSetting::fixed(QColor colour) {
    ColourSetting setting;
    setting.m_isSystem = false;
    setting.m_colour = colour;
    return setting;
}

QColor ColourSetting::resolve(const QPalette& palette) const {
    if (!m_isSystem)
        return m_colour;
    return palette.color(m_slot == Slot::WindowText ? QPalette::WindowText : QPalette::ButtonText);
}

QString ColourSetting::describe() const {
    if (m_isSystem)
        return m_slot == Slot::WindowText ? QStringLiteral("window text")
                                          : QStringLiteral("button text");
    return m_colour.name();
}

ColourLabel::ColourLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    repaintColour();
}

void ColourLabel::setColour(const ColourSetting& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    repaintColour();
}

void ColourLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new system palette changes what a system colour slot shows.
    if (event->type() == QEvent::ApplicationPaletteChange)
        repaintColour();
}

void ColourLabel::repaintColour() {
    QPalette pal = palette();
    const QColor shown = m_colour.resolve(QGuiApplication::palette());
    pal.setColor(QPalette::Active, QPalette::WindowText, shown);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, shown);
    setPalette(pal);
}

} // namespace forms

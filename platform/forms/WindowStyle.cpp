/*
 * Gives windows their frame, place and colours. Window flags are gathered from the border style
 * and set in one go. The colour half rests on relative luminance: contrast ratios are built from
 * it, the search for a legible text colour tests those ratios, and a colour setting uses that
 * search when it resolves against a palette. The label at the end writes the resolved colour into
 * its own palette, and does so again when the application palette changes.
 */
#include "WindowStyle.h"

#include "Accessibility.h"
#include "ProgramIcon.h"
#include "Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace forms {

void styleWindow(QWidget* window, const WindowStyle& style) {
    Qt::WindowFlags flags = style.border == Border::FixedDialog ? Qt::Dialog : Qt::Window;
    // With this hint Qt adds no title bar parts by itself, so a window gets just those chosen
    // below.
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
    // The mask swaps only the window type; the hints gathered so far stay.
    if (!style.showInTaskbar && style.border == Border::None)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::SplashScreen | Qt::FramelessWindowHint;
    // Qt hides a visible window when its flags change, so style a window before showing it.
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
    // move() places the frame's corner, hence the frame's rectangle. Before the first show the
    // frame's size is not known yet and this equals the client area.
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

namespace {

double channelLuminance(float channel) {
    // Undoes the sRGB curve, because the luminance weights apply to linear light: a channel of 0.5
    // counts as about 0.214.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF()) +
           0.0722 * channelLuminance(rgb.blueF());
}

// A share of 0 gives `from` and 1 gives `to`: 100 towards 255 at 0.2 is 131. Alpha is dropped.
QColor mixed(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace

// The order of the colours does not matter. The result runs from 1 for equal luminance to 21 for
// black on white (1.05 / 0.05).
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& text, const QColor& background) {
    if (contrastRatio(text, background) >= ReadableContrast)
        return text;
    // Towards whichever end of the scale lies farther from the background.
    const QColor end = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background)
                           ? QColor(Qt::white)
                           : QColor(Qt::black);
    // Going outwards in fortieths, the first candidate that passes stays closest to the wanted
    // colour; black towards white starts at 6 in each channel. Step 40 would be the end itself,
    // which is returned after the loop.
    constexpr int Steps = 40;
    for (int step = 1; step < Steps; ++step) {
        const QColor candidate = mixed(text.toRgb(), end, double(step) / Steps);
        if (contrastRatio(candidate, background) >= ReadableContrast)
            return candidate;
    }
    return end;
}

// Compares the two colours with each other, not with a fixed threshold; equal luminance counts as
// light.
bool isDark(const QPalette& palette) {
    return relativeLuminance(palette.color(QPalette::Window)) <
           relativeLuminance(palette.color(QPalette::WindowText));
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
    // A fixed colour is returned unchanged, except one equal to blue(): that follows the palette's
    // link colour, shifted if needed to be legible on the window background.
    if (!m_isSystem)
        return *this == blue()
                   ? readableOn(palette.color(QPalette::Link), palette.color(QPalette::Window))
                   : m_colour;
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

// The setPalette call in repaintColour raises PaletteChange, a different event, so this does not
// call itself over and over.
void ColourLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new system palette changes what a system colour slot shows.
    if (event->type() == QEvent::ApplicationPaletteChange)
        repaintColour();
}

void ColourLabel::repaintColour() {
    QPalette pal = palette();
    // Resolved against the application's palette, since the label's own already holds the colour
    // written last time. The disabled group is left alone, so a disabled label keeps its usual
    // look.
    const QColor shown = m_colour.resolve(QGuiApplication::palette());
    pal.setColor(QPalette::Active, QPalette::WindowText, shown);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, shown);
    setPalette(pal);
}

} // namespace forms

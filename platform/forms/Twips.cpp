#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace forms {

namespace {

constexpr double TwipsPerInch = 1440.0;

int toPixels(int twips, int dpi) {
    return static_cast<int>(std::lround(twips * static_cast<double>(dpi) / TwipsPerInch));
}

int screenDpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
}

int screenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

} // namespace

// A desktop's display scaling (Xft.dpi 120, 144, 192 in the X resources, or QT_SCALE_FACTOR)
// reaches Qt 6 as a device pixel ratio of 1.25, 1.5 or 2 while the logical resolution stays at
// 96: a layout comes out in the same logical pixels, which the ratio enlarges together with the
// fonts. With Qt's scaling turned off (QT_ENABLE_HIGHDPI_SCALING=0) the logical resolution is
// Xft.dpi itself, and twips and point sizes grow with it alike.
int twipsToPixelsX(int twips, const QWidget* reference) {
    return toPixels(twips, reference ? reference->logicalDpiX() : screenDpiX());
}

int twipsToPixelsY(int twips, const QWidget* reference) {
    return toPixels(twips, reference ? reference->logicalDpiY() : screenDpiY());
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twipsToPixelsX(left, control), twipsToPixelsY(top, control),
                         twipsToPixelsX(width, control), twipsToPixelsY(height, control));
}

void setClientSizeTwips(QWidget* window, int width, int height) {
    window->resize(twipsToPixelsX(width, window), twipsToPixelsY(height, window));
}

} // namespace forms

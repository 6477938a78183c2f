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

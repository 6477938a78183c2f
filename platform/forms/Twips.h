// Layout in twips: 1440 to the inch at the screen's logical resolution.
#pragma once

class QWidget;

namespace forms {

int twipsToPixelsX(int twips, const QWidget* reference = nullptr);
int twipsToPixelsY(int twips, const QWidget* reference = nullptr);

// Places a control by the four numbers of a layout table (left, top, width, height).
void placeTwips(QWidget* control, int left, int top, int width, int height);
// Sizes a window's client area.
void setClientSizeTwips(QWidget* window, int width, int height);

} // namespace forms

// What assistive technology (a screen reader, through AT-SPI) is told about the forms' windows
// and the labels that act as links. Qt describes a plain parentless QWidget as a filler with no
// role of a window, and a clickable label as static text it cannot activate.
#pragma once

#include <QAccessible>
#include <functional>

class QLabel;
class QWidget;

namespace forms {

// Reports `window` (a top level) with `role`, QAccessible::Window (a frame) or
// QAccessible::Dialog, and its caption as its name. styleWindow calls it for every window.
void describeWindow(QWidget* window, QAccessible::Role role);

// Reports `label` as a link whose default action, "press", runs `press`, as a click on it does.
void actAsLink(QLabel* label, std::function<void()> press);

} // namespace forms

// What assistive technology (a screen reader, through AT-SPI) is told about the forms' windows
// and the labels that act as links. Qt describes a plain parentless QWidget as a filler with no
// role of a window, and a clickable label as static text it cannot activate.
#pragma once

#include <QAccessible>
#include <functional>

class QLabel;
class QWidget;

namespace forms {

// Reports `widget` with `role` where Qt's own would mislead: a window (a top level) as
// QAccessible::Window (a frame) or QAccessible::Dialog, named by its caption (styleWindow does
// this for every window); a frame drawn as a rule as a separator, one that groups controls as
// a pane.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

// Reports `label` as a link whose default action, "press", runs `press`, as a click on it does.
void actAsLink(QLabel* label, std::function<void()> press);

} // namespace forms

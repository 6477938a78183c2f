// A unit built as the core's own are, that uses a widget: Qt's root include folder, which QtCore
// needs, lets it compile, and the core's link boundary must catch it by the widget symbols it
// uses (core_link_boundary).
#include "LinkDocument.h"

#include <QtWidgets/QWidget>

int widgetCrossing() {
    return QWidget().isVisible() ? 1 : 0;
}

// Built by the core_has_no_widgets test, which passes only when this fails to compile: the core
// links QtCore alone, so no widget header is there to include.
#include "LinkDocument.h"

#include <QWidget>

int coreBoundary() {
    return QWidget().isVisible() ? 1 : 0;
}

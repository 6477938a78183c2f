#include "LinkDragging.h"

#include "LinkDrop.h"

#include <QDragMoveEvent>

namespace linkdrop {

bool answerDrag(QEvent* event) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove)
        return false;
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (classify(drag->mimeData()).kind == Drop::Kind::Nothing)
        drag->ignore();
    else
        drag->acceptProposedAction();
    return true;
}

} // namespace linkdrop

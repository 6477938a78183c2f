/*
 * Accepts or ignores a passing drag by what linkdrop::classify finds in its data, with acceptance
 * narrowed to sources that offer a copy.
 */
#include "LinkDragging.h"

#include "LinkDrop.h"

#include <QDragMoveEvent>

namespace linkdrag {

bool answerDrag(QEvent* event) {
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove)
        return false;
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (linkdrop::classify(drag->mimeData()).kind == linkdrop::Drop::Kind::Nothing)
        drag->ignore();
    else
        acceptAsCopy(drag);
    return true;
}

void acceptAsCopy(QDropEvent* event) {
    if (!event->possibleActions().testFlag(Qt::CopyAction)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace linkdrag

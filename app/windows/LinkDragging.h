// What a window that takes dropped links answers while a drag passes over it: every such
// window accepts exactly what a drop there would use.
#pragma once

class QDropEvent;
class QEvent;

namespace linkdrag {

// For a drag entering or moving over a control: accepts it where its data holds a link or one
// link file, else ignores it. Whether `event` was such a drag event (the caller is then done).
bool answerDrag(QEvent* event);

// Takes a drop, or a drag passing over, as a copy whatever the source proposed: a source told
// "moved" (a file manager's drag with Shift held) deletes its own file or text afterwards. A
// source that offers no copy is refused.
void acceptAsCopy(QDropEvent* event);

} // namespace linkdrag

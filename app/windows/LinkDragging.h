// What a window that takes dropped links answers while a drag passes over it: every such
// window accepts exactly what a drop there would use.
#pragma once

class QEvent;

namespace linkdrop {

// For a drag entering or moving over a control: accepts it where its data holds a link or one
// link file, else ignores it. Whether `event` was such a drag event (the caller is then done).
bool answerDrag(QEvent* event);

} // namespace linkdrop

// The program's end as a test watches it: installed in place of leaving the event loop, so that
// endProgram runs in full and the suite's own event loop goes on.
#pragma once

#include "EndProgram.h"

#include <functional>

namespace program {

// `exit` runs where endProgram would leave the event loop (a suite counts the ends there); an
// empty function puts the program's own way back. Each call clears the ended state, so the next
// test can end again.
void setEventLoopExit(std::function<void()> exit);

} // namespace program

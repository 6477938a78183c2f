/*
 * Wraps a function in an EventLoopExit object and installs it; an empty function installs null
 * instead.
 */
#include "EventLoopExitDouble.h"

#include <utility>

namespace program {

namespace {

class FunctionExit : public EventLoopExit {
public:
    void exit() override { m_exit(); }
    void set(std::function<void()> exit) { m_exit = std::move(exit); }

private:
    std::function<void()> m_exit;
};

} // namespace

void setEventLoopExit(std::function<void()> exit) {
    // Static, since its address is passed on below.
    static FunctionExit installed;
    // Tested before the move, which leaves `exit` unspecified.
    const bool replaces = static_cast<bool>(exit);
    installed.set(std::move(exit));
    installEventLoopExit(replaces ? &installed : nullptr);
}

} // namespace program

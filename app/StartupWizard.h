// How the splash and the tip of the day open the startup wizard: through one hook that the
// program sets at start, so that neither window needs to know the wizard's window class.
#pragma once

#include <functional>

namespace startup {

// Shows the startup wizard, modeless (its loading disables the main window). Unset, nothing
// opens.
inline std::function<void()> showStartupWizard;

inline void openStartupWizard() {
    if (showStartupWizard)
        showStartupWizard();
}

} // namespace startup

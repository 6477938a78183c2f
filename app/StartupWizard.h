// How the splash and the tip of the day open the startup wizard, and how the splash opens a
// file named on the command line: through hooks that the program sets at start, so that
// neither window needs to know the wizard's window class or the command line.
#pragma once

#include <functional>

namespace startup {

// Shows the startup wizard, modeless (its loading disables the main window). Unset, nothing
// opens.
inline std::function<void()> showStartupWizard;

// Opens the file named on the command line. Set, the splash's timer shows the main window and
// runs this in place of the tip of the day and the startup wizard: the user already said what to
// do. Unset (no file named), the two preferences decide.
inline std::function<void()> openNamedFile;

inline void openStartupWizard() {
    if (showStartupWizard)
        showStartupWizard();
}

} // namespace startup

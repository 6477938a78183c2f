// The help browser's entry: what Show_Help does.
#pragma once

#include "component/ComTypes.h"

namespace twk::help {

// Returned when the caller has no widget application on this thread to show windows in.
inline constexpr HRESULT NoWindowSystem = E_UNEXPECTED;

// Shows the help index, made afresh when it is not open, else brought to the front, and
// returns at once: the windows run in the caller's event loop until the user closes them.
HRESULT showIndex();

} // namespace twk::help

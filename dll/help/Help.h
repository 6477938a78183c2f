// The help browser's entry: what Show_Help does.
#pragma once

#include "component/ComTypes.h"

namespace twk::help {

// Returned when no window can be shown to a person: the caller's application has no widgets or
// lives on another thread, or no display could be opened.
inline constexpr HRESULT NoWindowSystem = E_UNEXPECTED;

// Shows the help index, made afresh when it is not open, else brought to the front. In a host
// with a widget application it returns at once and the windows run in the host's event loop;
// in a host without one it returns when the user has closed the last help window.
HRESULT showIndex();

} // namespace twk::help

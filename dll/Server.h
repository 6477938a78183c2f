// The library as an in-process server: its live objects, factory locks and open windows, which
// decide whether it may be unloaded, and the help browser's entry.
#pragma once

#include "component/ComTypes.h"

#include <QString>

namespace twk::server {

void objectCreated();
void objectDestroyed();
void windowOpened();
void windowClosed();
bool canUnload();

// The library's own file, absolute (empty where the loader cannot tell).
QString libraryPath();

// Opens the help browser: shows the help index and returns at once.
HRESULT showHelp();

} // namespace twk::server

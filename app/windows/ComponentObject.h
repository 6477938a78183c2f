// A window's own component object: created by the window's first call through it and kept
// until the window goes. Each window that calls the component holds one of these.
#pragma once

#include "TWK_DLL.h"
#include "component/ComRuntime.h"

#include <QString>

namespace component {

// Creates `object` when it holds none yet; S_OK when it holds one afterwards.
HRESULT createOnFirstUse(com::Ptr<_TWK_Class>& object);

// Why a write could not even start: the library that writes link files cannot be created.
QString startFailure(HRESULT hr);

} // namespace component

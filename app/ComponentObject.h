// A window's own component object, created by its first call and kept while the window lives.
#pragma once

#include "TWK_DLL.h"
#include "component/ComRuntime.h"

namespace component {

// Creates `object` when it does not exist yet; S_OK when it exists afterwards. A failed
// creation leaves it empty, so the next call tries again.
inline HRESULT ensure(com::Ptr<_TWK_Class>& object) {
    if (object)
        return S_OK;
    const HRESULT hr = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                        IID__TWK_Class, object.out());
    if (SUCCEEDED(hr) && !object)
        return E_POINTER;
    return hr;
}

} // namespace component

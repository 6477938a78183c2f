#include "ComponentObject.h"

#include <QCoreApplication>

namespace component {

HRESULT createOnFirstUse(com::Ptr<_TWK_Class>& object) {
    if (object)
        return S_OK;
    const HRESULT hr = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                        IID__TWK_Class, object.out());
    if (SUCCEEDED(hr) && !object)
        return E_POINTER;
    return hr;
}

QString startFailure(HRESULT hr) {
    return QCoreApplication::translate("MainForm",
                                       "The component that writes link files (%1) could not be "
                                       "started: %2")
        .arg(QLatin1String(TWK_DLL_FILE_NAME), com::describe(hr));
}

} // namespace component

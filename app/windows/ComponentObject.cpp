#include "ComponentObject.h"

#include "LeftoverCopies.h"
#include "LinkDocument.h"
#include "LinkFormats.h"
#include "forms/Modal.h"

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

bool writeFile(com::Ptr<_TWK_Class>& object, const QString& path, const QStringList& links,
               const QString& failed, QWidget* window,
               const std::function<HRESULT(_TWK_Class&)>& write) {
    for (const QString& link : links) {
        if (const QString flaw = linkformats::flawIn(link); !flaw.isEmpty()) {
            forms::msgBox(failed + QStringLiteral("\n\n") + flaw, forms::Buttons::OK,
                          linkdoc::BareTitle, forms::Icon::Critical, window);
            return false;
        }
    }
    HRESULT hr = createOnFirstUse(object);
    if (FAILED(hr)) {
        forms::msgBox(failed + QStringLiteral("\n\n") + startFailure(hr), forms::Buttons::OK,
                      linkdoc::BareTitle, forms::Icon::Critical, window);
        return false;
    }
    hr = write(*object.get());
    leftover::tellAboutCopies(path, window);
    if (FAILED(hr)) {
        forms::msgBox(failed + QStringLiteral("\n\n") + com::describe(hr), forms::Buttons::OK,
                      linkdoc::BareTitle, forms::Icon::Critical, window);
        return false;
    }
    return true;
}

} // namespace component

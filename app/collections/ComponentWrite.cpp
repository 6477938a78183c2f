/*
 * Writes a link file through a COM object that the caller keeps. writeWithComponent first makes
 * sure the object exists, then makes the one call chosen and turns a failed HRESULT into text. The
 * object stays in the caller's pointer, so later writes skip the creation.
 */
#include "ComponentWrite.h"

#include <QCoreApplication>

namespace component {

HRESULT createOnFirstUse(com::Ptr<_TWK_Class>& object) {
    if (object)
        return S_OK;
    const HRESULT hr = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                        IID__TWK_Class, object.out());
    // A success code that leaves the pointer empty counts as a failure, so that writeWithComponent
    // can dereference the object after checking the HRESULT alone.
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

QString writeWithComponent(com::Ptr<_TWK_Class>& object, const QString& path,
                           linkfilekinds::ComponentCall call,
                           const std::array<QString, 6>& streams) {
    HRESULT hr = createOnFirstUse(object);
    if (FAILED(hr))
        return startFailure(hr);
    com::Bstr fileName(path);
    switch (call) {
    case linkfilekinds::ComponentCall::CreateFile: {
        com::Bstr link(streams[0]);
        hr = object->Create_File(fileName.address(), link.address());
        break;
    }
    case linkfilekinds::ComponentCall::CreatePlayList: {
        // Named locals keep the strings alive until the call returns, since it is given only their
        // addresses.
        com::Bstr s1(streams[0]), s2(streams[1]), s3(streams[2]), s4(streams[3]), s5(streams[4]),
            s6(streams[5]);
        hr = object->Create_RAList(fileName.address(), s1.address(), s2.address(), s3.address(),
                                   s4.address(), s5.address(), s6.address());
        break;
    }
    // No call to make: the caller gets E_NOTIMPL as a sentence, not an empty string that would
    // read as written.
    case linkfilekinds::ComponentCall::None:
        hr = E_NOTIMPL;
        break;
    }
    return FAILED(hr) ? com::describe(hr) + u'.' : QString();
}

} // namespace component

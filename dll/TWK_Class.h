// TWK_Class: the component's one class. It keeps no state; every method works on its
// arguments alone.
#pragma once

#include "TWK_DLL.h"

#include <atomic>

namespace twk {

// Implements the contract's interface as one reference-counted object whose methods can be called
// in two ways: directly through the method table, or by name through GetIDsOfNames and then
// Invoke. The overrides must keep the signatures declared in TWK_DLL.h, since callers see the
// object only through that interface.
class TWK_Class final : public _TWK_Class {
public:
    TWK_Class();
    // The destructor of _TWK_Class is protected, so code holding only an interface pointer cannot
    // delete the object; it gives its reference back with Release.
    ~TWK_Class();
    TWK_Class(const TWK_Class&) = delete;
    TWK_Class& operator=(const TWK_Class&) = delete;

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                          DISPID* ids) override;
    HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;

    // _TWK_Class
    HRESULT Main() override;
    HRESULT Show_Help() override;
    HRESULT Create_File(BSTR* FileName, BSTR* URLtxt) override;
    HRESULT Create_RAList(BSTR* FileName, BSTR* URL1, BSTR* URL2, BSTR* URL3, BSTR* URL4,
                          BSTR* URL5, BSTR* URL6) override;
    HRESULT StartSysInfo() override;
    HRESULT GetKeyValue(LONG* KeyRoot, BSTR* KeyName, BSTR* SubKeyRef, BSTR* KeyVal,
                        VARIANT_BOOL* Result) override;

private:
    HRESULT invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

    // Starts at one, so whoever creates the object already holds a reference without calling
    // AddRef. Atomic, so that counts made on different threads are not lost.
    std::atomic<ULONG> m_refs{1};
};

} // namespace twk

// The contract between TWK_DLL and its callers: the identities of the type library, the class
// and its interface, and the interface's method table. Callers include this header and nothing
// else of the library; they never link it.
#pragma once

#include "component/ComTypes.h"

// LIBID of the type library TWK_DLL, version 1.0.
inline constexpr GUID LIBID_TWK_DLL = {
    0x877547A6, 0x418E, 0x4F34, {0x84, 0xDF, 0x0B, 0x18, 0xCD, 0xDE, 0x72, 0xAD}};

// CLSID of TWK_Class.
inline constexpr CLSID CLSID_TWK_Class = {
    0x48551731, 0x83DF, 0x415B, {0x9B, 0x92, 0x30, 0xF8, 0x73, 0xF2, 0x31, 0xF6}};

// IID of _TWK_Class, TWK_Class's default (dual) interface.
inline constexpr IID IID__TWK_Class = {
    0x03506137, 0x4BEC, 0x4918, {0xAD, 0x35, 0x0A, 0x6D, 0x5B, 0x0C, 0x4B, 0xB6}};

// The library file that serves CLSID_TWK_Class when it stands beside the program.
inline constexpr char TWK_DLL_FILE_NAME[] = "libTWK_DLL.so";
inline constexpr char TWK_DLL_PROGID[] = "TWK_DLL.TWK_Class";

// Member identifiers for calls by name.
enum : DISPID {
    DISPID_TWK_Main = 1,
    DISPID_TWK_Show_Help = 2,
    DISPID_TWK_Create_File = 3,
    DISPID_TWK_Create_RAList = 4,
    DISPID_TWK_StartSysInfo = 5,
    DISPID_TWK_GetKeyValue = 6,
};

// The method table, after IUnknown's three and IDispatch's four, holds these six in this
// order; every argument is passed by reference. A failing write returns an HRESULT that
// carries the errno (ERRNO_FROM_HRESULT).
struct _TWK_Class : IDispatch {
    virtual HRESULT Main() = 0;
    virtual HRESULT Show_Help() = 0;
    virtual HRESULT Create_File(BSTR* FileName, BSTR* URLtxt) = 0;
    virtual HRESULT Create_RAList(BSTR* FileName, BSTR* URL1, BSTR* URL2, BSTR* URL3, BSTR* URL4,
                                  BSTR* URL5, BSTR* URL6) = 0;
    virtual HRESULT StartSysInfo() = 0;
    virtual HRESULT GetKeyValue(LONG* KeyRoot, BSTR* KeyName, BSTR* SubKeyRef, BSTR* KeyVal,
                                VARIANT_BOOL* Result) = 0;

protected:
    ~_TWK_Class() = default;
};

// What the library file says of itself, where standard tools read it without loading the
// library: `readelf -p .twk_versioninfo libTWK_DLL.so` lists the version strings (language
// US English 0x0409, code page 1200), `readelf -p .twk_typelib libTWK_DLL.so` the type library.

#define TWK_SECTION(name) __attribute__((section(name), used))

namespace {

TWK_SECTION(".twk_versioninfo")
const char versionInfo[] =
    "FileVersion (numeric)=4.0.0.0\0"
    "ProductVersion (numeric)=4.0.0.0\0"
    "FileType=dynamic-link library\0"
    "Translation=0409 04B0\0"
    "Comments=Writes Internet Shortcut files and RealPlayer metafiles for "
    "Tarnwick, and opens its help.\0"
    "CompanyName=N/A\0"
    "FileDescription=Tarnwick DLL v4.00\0"
    "LegalCopyright=Copyright (C) " TWK_COPYRIGHT_YEARS " " TWK_COPYRIGHT_HOLDER "\0"
    "ProductName=Tarnwick\0"
    "FileVersion=4.00\0"
    "ProductVersion=4.00\0"
    "InternalName=TWK_DLL\0"
    "OriginalFilename=TWK_DLL.dll\0"
    "OLESelfRegister=\0";

// TYPELIB 1: the type library, in the interface definition language it was written in.
TWK_SECTION(".twk_typelib")
const char typeLibrary[] =
    "[uuid(877547A6-418E-4F34-84DF-0B18CDDE72AD), version(1.0), helpstring(\"Tarnwick DLL \")]\n"
    "library TWK_DLL {\n"
    "  importlib(\"stdole2.tlb\");\n"
    "  [odl, uuid(03506137-4BEC-4918-AD35-0A6D5B0C4BB6), hidden, dual, nonextensible, "
    "oleautomation]\n"
    "  interface _TWK_Class : IDispatch {\n"
    "    [id(1)] HRESULT Main();\n"
    "    [id(2)] HRESULT Show_Help();\n"
    "    [id(3)] HRESULT Create_File([in, out] BSTR* FileName, [in, out] BSTR* URLtxt);\n"
    "    [id(4)] HRESULT Create_RAList([in, out] BSTR* FileName, [in, out] BSTR* URL1, "
    "[in, out] BSTR* URL2, [in, out] BSTR* URL3, [in, out] BSTR* URL4, [in, out] BSTR* URL5, "
    "[in, out] BSTR* URL6);\n"
    "    [id(5)] HRESULT StartSysInfo();\n"
    "    [id(6)] HRESULT GetKeyValue([in, out] long* KeyRoot, [in, out] BSTR* KeyName, "
    "[in, out] BSTR* SubKeyRef, [in, out] BSTR* KeyVal, [out, retval] VARIANT_BOOL* Result);\n"
    "  };\n"
    "  [uuid(48551731-83DF-415B-9B92-30F873F231F6)]\n"
    "  coclass TWK_Class { [default] interface _TWK_Class; };\n"
    "};\n";

} // namespace

// What the library file says of itself, where standard tools read it without loading the
// library: `readelf -p .twk_versioninfo libTWK_DLL.so` lists the version strings (language
// US English 0x0409, code page 1200), `readelf -p .twk_typelib libTWK_DLL.so` the type library.

#include "TWK_DLL.h"

#include <array>
#include <cstdint>
#include <string_view>

// Puts two constant texts into named sections of the library: a fixed list of version strings and
// a type library text generated from the contract. The generator runs the same write() twice
// during compilation, first without a buffer to learn the length, then into an array of that
// length. Both runs must therefore emit the same characters. The `used` attribute keeps the
// constants in the object file although no code refers to them.
#define TWK_SECTION(name) __attribute__((section(name), used))

namespace {

// Adjacent literals join with nothing between them, so each entry carries its own \0; without it
// two entries would read as one string.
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

// TYPELIB 1: the type library, in the interface definition language, written at compile time
// from the contract: its identifiers and its table of methods.
class TypeLibraryText {
public:
    // Counts only, when `out` is null.
    explicit constexpr TypeLibraryText(char* out) : m_out(out) {}

    constexpr std::size_t size() const { return m_size; }

    // Call it once per object: m_size is never reset, so a second call would continue behind the
    // first text and run past a buffer sized for one.
    constexpr void write() {
        put("[uuid(");
        guid(LIBID_TWK_DLL);
        put("), version(1.0), helpstring(\"Tarnwick DLL \")]\n"
            "library TWK_DLL {\n"
            "  importlib(\"stdole2.tlb\");\n"
            "  [odl, uuid(");
        guid(IID__TWK_Class);
        put("), hidden, dual, nonextensible, oleautomation]\n"
            "  interface _TWK_Class : IDispatch {\n");
        for (const TWK_Method& m : TWK_Methods)
            method(m);
        put("  };\n"
            "  [uuid(");
        guid(CLSID_TWK_Class);
        put(")]\n"
            "  coclass TWK_Class { [default] interface _TWK_Class; };\n"
            "};\n");
    }

private:
    // The count advances with or without a buffer, which is what makes the measured size match the
    // written one.
    constexpr void put(std::string_view text) {
        for (const char c : text) {
            if (m_out)
                m_out[m_size] = c;
            ++m_size;
        }
    }

    // Fixed width, highest digit first, leading zeros kept: hex(0x0B, 2) shifts by 4 for "0", then
    // by 0 for "B".
    constexpr void hex(std::uint32_t value, int digits) {
        for (int d = digits - 1; d >= 0; --d) {
            const char c = "0123456789ABCDEF"[(value >> (4 * d)) & 0xF];
            put(std::string_view(&c, 1));
        }
    }

    // The recursion writes the higher digits first: 12 calls decimal(1), then adds "2". Zero skips
    // the recursion and still gives "0".
    constexpr void decimal(std::uint32_t value) {
        if (value >= 10)
            decimal(value / 10);
        const char c = static_cast<char>('0' + value % 10);
        put(std::string_view(&c, 1));
    }

    constexpr void guid(const GUID& g) {
        hex(g.Data1, 8);
        put("-");
        hex(g.Data2, 4);
        put("-");
        hex(g.Data3, 4);
        put("-");
        // The first two bytes of Data4 form a group of their own, so LIBID_TWK_DLL ends in
        // "84DF-0B18CDDE72AD".
        for (int i = 0; i < 8; ++i) {
            if (i == 2)
                put("-");
            hex(g.Data4[i], 2);
        }
    }

    // Create_File, for example, becomes "[id(3)] HRESULT Create_File([in, out] BSTR* FileName,
    // [in, out] BSTR* URLtxt);".
    constexpr void method(const TWK_Method& m) {
        put("    [id(");
        decimal(static_cast<std::uint32_t>(m.id));
        put(")] HRESULT ");
        put(m.name);
        put("(");
        bool first = true;
        for (const TWK_Parameter& p : m.parameters()) {
            put(first ? "" : ", ");
            first = false;
            switch (p.kind) {
            case TWK_Kind::Text:
            case TWK_Kind::TextOut:
                put("[in, out] BSTR* ");
                break;
            case TWK_Kind::Number:
                put("[in, out] long* ");
                break;
            // A retval must be the last parameter; the contract's method() already refuses to
            // compile a row with Truth anywhere else.
            case TWK_Kind::Truth:
                put("[out, retval] VARIANT_BOOL* ");
                break;
            }
            put(p.name);
        }
        put(");\n");
    }

    char* m_out;
    std::size_t m_size = 0;
};

constexpr std::size_t typeLibrarySize() {
    TypeLibraryText counter(nullptr);
    counter.write();
    return counter.size();
}

// The extra element is never written and stays zero from the initializer, so the text ends in a
// NUL that size() does not count.
constexpr std::array<char, typeLibrarySize() + 1> typeLibraryText() {
    std::array<char, typeLibrarySize() + 1> text{};
    TypeLibraryText writer(text.data());
    writer.write();
    return text;
}

TWK_SECTION(".twk_typelib")
constexpr std::array<char, typeLibrarySize() + 1> typeLibrary = typeLibraryText();

} // namespace

// The contract between TWK_DLL and its callers: the identities of the type library, the class
// and its interface, the interface's method table, and the one table that describes its methods
// (names, member identifiers, arguments, what each is for). Callers include this header and
// nothing else of the library; they never link it.
//
// Adding a method:
//  1. Declare it in _TWK_Class below, after the last method. Callers in other languages call
//     through the method table by slot: the slots already there never move.
//  2. Give it the next member identifier in the DISPID_TWK_ enum. An identifier once given is
//     never changed or given again: callers may have kept it.
//  3. Give it a row at the end of TWK_Methods: its name, that identifier, each parameter with its
//     TWK_Kind in declaration order (the result last), its TWK_Effect and its usage sentence. The
//     row does not compile unless its parameters match the declaration, nor when its name or
//     identifier is another row's. A parameter type no TWK_Kind covers needs a new kind, which
//     Invoke's argument conversion (TWK_Class.cpp) and twk's argument parsing (tools/) read.
//  4. Declare and implement it in twk::TWK_Class (TWK_Class.h, TWK_Class.cpp); a null argument
//     pointer gives E_POINTER. GetIDsOfNames and Invoke find it through the row and need nothing
//     more; Invoke's failure description (failureDescription) needs a case only where the result
//     code alone would mislead the caller.
//  5. Tests (tests/dll/tst_dispatch.cpp): its slot at the end of TwkClassTable and a call through
//     it in methodTableOrder, which prove the table's order, and a row in
//     namesAreCaseInsensitive; its name in helpListsEveryMethod (tests/tools/tst_tools.cpp); then
//     its own behaviour, through the table and by name.
//  6. What its usage sentence does not say goes into README.md's twk section and the text of
//     twk(1) (docs/man/twk.1.in).
// Calls by name, the type library's text (VersionInfo.cpp), twk's --help, the METHODS list of
// twk(1) and the member range of the Invoke fuzzer follow from the row with no further edit.
#pragma once

#include "component/ComTypes.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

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

namespace twk::contract {

// Texts known at compile time: string literals and what joined() makes of them.
template <typename T> struct TextLength;
template <std::size_t N> struct TextLength<char[N]> { static constexpr std::size_t value = N - 1; };
template <std::size_t N> struct TextLength<std::array<char, N>> {
    static constexpr std::size_t value = N - 1;
};

// A text joined from parts at compile time; NUL-terminated, so that C and C++ read it alike.
template <typename... T> consteval auto joined(const T&... parts) {
    std::array<char, (TextLength<T>::value + ... + 0) + 1> out{};
    std::size_t at = 0;
    const auto append = [&](const char* part, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            out[at++] = part[i];
    };
    (append(std::data(parts), TextLength<T>::value), ...);
    return out;
}

// An ASCII text known at compile time as UTF-16, for callers that hold text that way.
template <typename T> consteval auto widened(const T& ascii) {
    constexpr std::size_t length = TextLength<T>::value;
    std::array<char16_t, length + 1> out{};
    for (std::size_t i = 0; i < length; ++i)
        out[i] = static_cast<char16_t>(std::data(ascii)[i]);
    return out;
}

template <typename Char, std::size_t N>
constexpr std::basic_string_view<Char> view(const std::array<Char, N>& text) {
    return {text.data(), N - 1};
}

} // namespace twk::contract

// The RealAudio marker: a link text that begins with it is a single RealPlayer link. The
// application shows it in front of a stream's address; Create_File writes a text that begins
// with the marker and "http://" as a one-line metafile, without the marker.
inline constexpr char TWK_RealAudioMarker[] = "( RealAudio ) ";
inline constexpr auto TWK_RealAudioHttpPrefix =
    twk::contract::joined(TWK_RealAudioMarker, "http://");
// The same texts in UTF-16, for text held that way (a QStringView takes the views).
inline constexpr auto TWK_RealAudioMarkerUtf16 = twk::contract::widened(TWK_RealAudioMarker);
inline constexpr std::u16string_view TWK_RealAudioMarkerText =
    twk::contract::view(TWK_RealAudioMarkerUtf16);
inline constexpr auto TWK_RealAudioHttpPrefixUtf16 =
    twk::contract::widened(TWK_RealAudioHttpPrefix);
inline constexpr std::u16string_view TWK_RealAudioHttpPrefixText =
    twk::contract::view(TWK_RealAudioHttpPrefixUtf16);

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

// ---------------------------------------------------------------------------------------------
// What describes a method in TWK_Methods

// One parameter of a method, in the order of its declaration.
enum class TWK_Kind : unsigned char {
    Text,    // BSTR*, read by the method
    TextOut, // BSTR*, written by the method (a caller passes it to get a text back)
    Number,  // LONG* (a registry root, where a method takes one)
    Truth,   // VARIANT_BOOL*, the method's result (last)
};

struct TWK_Parameter {
    const char* name;
    TWK_Kind kind;
};

// What a method does beyond its result, for callers that prepare for it.
enum class TWK_Effect : unsigned char {
    None,
    WritesFile,   // its first argument names the file
    ShowsWindows, // it needs a window system
};

inline constexpr std::size_t TWK_MaxParameters = 8;

struct TWK_Method {
    const char* name;
    DISPID id;
    std::array<TWK_Parameter, TWK_MaxParameters> parameterSlots;
    std::size_t parameterCount;
    TWK_Effect effect;
    const char* usage; // what it does, in one sentence for a person (twk --help, twk(1))
    // Calls the method with its arguments, one pointer a parameter in declaration order.
    HRESULT (*call)(_TWK_Class& object, void* const* arguments);

    constexpr std::span<const TWK_Parameter> parameters() const {
        return {parameterSlots.data(), parameterCount};
    }
    // The arguments a caller passes by name: every parameter but the result.
    constexpr std::size_t argumentCount() const {
        return parameterCount > 0 && parameterSlots[parameterCount - 1].kind == TWK_Kind::Truth
                   ? parameterCount - 1
                   : parameterCount;
    }
    constexpr bool returnsTruth() const { return argumentCount() != parameterCount; }
};

namespace twk::contract {

template <typename P> consteval bool fits(TWK_Kind kind) {
    if constexpr (std::is_same_v<P, BSTR*>)
        return kind == TWK_Kind::Text || kind == TWK_Kind::TextOut;
    else if constexpr (std::is_same_v<P, LONG*>)
        return kind == TWK_Kind::Number;
    else if constexpr (std::is_same_v<P, VARIANT_BOOL*>)
        return kind == TWK_Kind::Truth;
    else
        return false;
}

template <typename... P>
consteval bool fitsSignature(HRESULT (_TWK_Class::*)(P...),
                             std::initializer_list<TWK_Parameter> parameters) {
    if (parameters.size() != sizeof...(P))
        return false;
    const TWK_Parameter* p = parameters.begin();
    return (fits<P>((p++)->kind) && ... && true);
}

template <typename... P, std::size_t... I>
HRESULT callWith(_TWK_Class& object, HRESULT (_TWK_Class::*member)(P...), void* const* arguments,
                 std::index_sequence<I...>) {
    return (object.*member)(static_cast<P>(arguments[I])...);
}

template <typename... P> constexpr std::size_t arity(HRESULT (_TWK_Class::*)(P...)) {
    return sizeof...(P);
}

template <auto Member> HRESULT call(_TWK_Class& object, void* const* arguments) {
    return callWith(object, Member, arguments, std::make_index_sequence<arity(Member)>{});
}

// A row of TWK_Methods. It does not compile unless the parameters match the member's
// declaration one for one, the result (if any) last.
template <auto Member>
consteval TWK_Method method(const char* name, DISPID id,
                            std::initializer_list<TWK_Parameter> parameters, TWK_Effect effect,
                            const char* usage) {
    if (!fitsSignature(Member, parameters) || parameters.size() > TWK_MaxParameters)
        throw "the parameters do not match the method's declaration";
    TWK_Method m{name, id, {}, parameters.size(), effect, usage, &call<Member>};
    std::size_t i = 0;
    for (const TWK_Parameter& p : parameters) {
        if (p.kind == TWK_Kind::Truth && i + 1 != parameters.size())
            throw "only the last parameter can be the result";
        m.parameterSlots[i++] = p;
    }
    return m;
}

inline constexpr auto createFileUsage = joined(
    "writes an Internet Shortcut file, or a RealPlayer metafile for a text that begins with \"",
    TWK_RealAudioHttpPrefix, "\"");

} // namespace twk::contract

// ---------------------------------------------------------------------------------------------
// The methods of _TWK_Class, in the order of its method table

inline constexpr std::array TWK_Methods{
    twk::contract::method<&_TWK_Class::Main>("Main", DISPID_TWK_Main, {}, TWK_Effect::None,
                                             "does nothing"),
    twk::contract::method<&_TWK_Class::Show_Help>(
        "Show_Help", DISPID_TWK_Show_Help, {}, TWK_Effect::ShowsWindows,
        "opens the help browser and waits until its windows are closed"),
    twk::contract::method<&_TWK_Class::Create_File>(
        "Create_File", DISPID_TWK_Create_File,
        {{"FileName", TWK_Kind::Text}, {"URLtxt", TWK_Kind::Text}}, TWK_Effect::WritesFile,
        twk::contract::createFileUsage.data()),
    twk::contract::method<&_TWK_Class::Create_RAList>(
        "Create_RAList", DISPID_TWK_Create_RAList,
        {{"FileName", TWK_Kind::Text},
         {"URL1", TWK_Kind::Text},
         {"URL2", TWK_Kind::Text},
         {"URL3", TWK_Kind::Text},
         {"URL4", TWK_Kind::Text},
         {"URL5", TWK_Kind::Text},
         {"URL6", TWK_Kind::Text}},
        TWK_Effect::WritesFile, "writes a RealPlayer play list of the entries that are not empty"),
    twk::contract::method<&_TWK_Class::StartSysInfo>(
        "StartSysInfo", DISPID_TWK_StartSysInfo, {}, TWK_Effect::ShowsWindows,
        "starts the system information tool, or says it is unavailable"),
    twk::contract::method<&_TWK_Class::GetKeyValue>(
        "GetKeyValue", DISPID_TWK_GetKeyValue,
        {{"KeyRoot", TWK_Kind::Number},
         {"KeyName", TWK_Kind::Text},
         {"SubKeyRef", TWK_Kind::Text},
         {"KeyVal", TWK_Kind::TextOut},
         {"Result", TWK_Kind::Truth}},
        TWK_Effect::None,
        "reads a registry value; prints True or False, then the text read. KeyRoot is "
        "HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE (or HKCR, HKCU, HKLM) or a "
        "number"),
};

namespace twk::contract {

// Names are matched without regard to case (ASCII: the names are).
constexpr bool sameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace twk::contract

static_assert(
    [] {
        for (std::size_t i = 0; i < TWK_Methods.size(); ++i)
            for (std::size_t j = i + 1; j < TWK_Methods.size(); ++j)
                if (TWK_Methods[i].id == TWK_Methods[j].id ||
                    twk::contract::sameName(TWK_Methods[i].name, TWK_Methods[j].name))
                    return false;
        return true;
    }(),
    "every method has a name and a member identifier of its own");

// The row of a member identifier, or none.
constexpr const TWK_Method* TWK_findMethod(DISPID id) {
    for (const TWK_Method& m : TWK_Methods)
        if (m.id == id)
            return &m;
    return nullptr;
}

#include "TWK_Class.h"

#include "LinkFiles.h"
#include "Server.h"
#include "SysInfo.h"
#include "component/ComRuntime.h"
#include "fileio/SafeWrite.h"
#include "help/Help.h"

#include <QString>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace twk {
namespace {

// How Invoke passes each argument on to the method table.
enum class Arg { Text, Number, TextOut };

struct Method {
    QStringView name;
    DISPID id;
    std::vector<Arg> args;
};

const std::array<Method, 6>& methods() {
    static const std::array<Method, 6> table{{
        {u"Main", DISPID_TWK_Main, {}},
        {u"Show_Help", DISPID_TWK_Show_Help, {}},
        {u"Create_File", DISPID_TWK_Create_File, {Arg::Text, Arg::Text}},
        {u"Create_RAList",
         DISPID_TWK_Create_RAList,
         {Arg::Text, Arg::Text, Arg::Text, Arg::Text, Arg::Text, Arg::Text, Arg::Text}},
        {u"StartSysInfo", DISPID_TWK_StartSysInfo, {}},
        {u"GetKeyValue", DISPID_TWK_GetKeyValue, {Arg::Number, Arg::Text, Arg::Text, Arg::TextOut}},
    }};
    return table;
}

const Method* findMethod(DISPID id) {
    for (const Method& m : methods())
        if (m.id == id)
            return &m;
    return nullptr;
}

QString text(const BSTR* value) {
    return value ? com::fromBstr(*value) : QString();
}

HRESULT writeFile(const BSTR* fileName, const QByteArray& bytes) {
    return HRESULT_FROM_ERRNO(writeFileSafely(text(fileName), bytes));
}

// The writers' arguments by name, in order: a refusal names the one it is about.
constexpr std::array<const char*, 2> createFileArguments{"FileName", "URLtxt"};
constexpr std::array<const char*, 7> createRAListArguments{"FileName", "URL1", "URL2", "URL3",
                                                           "URL4",     "URL5", "URL6"};

// An argument of a writer that cannot be written exactly: the call is refused (E_INVALIDARG)
// before any file is touched, rather than writing another name or extra lines and reporting
// success. The windows never pass such text; hosts and twk can.
struct Refusal {
    const char* argument = nullptr;
    links::FoundFlaw flaw;

    explicit operator bool() const { return argument != nullptr; }
};

QStringView view(const BSTR* value) {
    return value && *value ? QStringView(*value, SysStringLen(*value)) : QStringView();
}

// The first argument that cannot be written exactly, the file name first, or none.
template <std::size_t N>
Refusal refusalOf(const std::array<const char*, N>& names, const std::array<BSTR*, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        const QStringView value = view(values[i]);
        if (const links::FoundFlaw flaw =
                i == 0 ? links::flawInName(value) : links::flawInText(value))
            return {names[i], flaw};
    }
    return {};
}

QString describe(const Refusal& refusal) {
    const links::FoundFlaw& f = refusal.flaw;
    QString what;
    QString why;
    switch (f.flaw) {
    case links::Flaw::Nul:
        what = QStringLiteral("a NUL character");
        why = QStringLiteral("which no file name or link text can hold");
        break;
    case links::Flaw::CarriageReturn:
    case links::Flaw::LineFeed:
        what = f.flaw == links::Flaw::LineFeed ? QStringLiteral("a line feed (LF)")
                                               : QStringLiteral("a carriage return (CR)");
        why = QStringLiteral("which would start a line of its own in the file");
        break;
    case links::Flaw::UnpairedSurrogate:
        what = QStringLiteral("an unpaired surrogate (U+%1)")
                   .arg(QString::number(f.unit, 16).toUpper());
        why = QStringLiteral("which has no form in UTF-8, the encoding names and link files are "
                             "written in");
        break;
    case links::Flaw::None:
        break;
    }
    return QStringLiteral("Invalid procedure call or argument: %1 holds %2 at position %3, %4; "
                          "nothing was written")
        .arg(QLatin1String(refusal.argument), what)
        .arg(f.position)
        .arg(why);
}

// The arguments of one call by name, unpacked from their variants. Strings passed by value
// are borrowed, except a by-value out argument, which gets a copy of its own to write to.
class Arguments {
public:
    explicit Arguments(std::size_t count) { m_byValue.reserve(count); } // keeps pointers stable
    ~Arguments() {
        for (const ByValue& v : m_byValue)
            if (v.owned)
                SysFreeString(v.text);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // Returns S_OK or DISP_E_TYPEMISMATCH.
    HRESULT add(Arg kind, VARIANT* v) {
        v = throughReferences(v);
        if (!v)
            return DISP_E_TYPEMISMATCH;
        if (kind == Arg::Number)
            return addNumber(*v);
        if (v->vt == (VT_BSTR | VT_BYREF)) {
            if (!v->pbstrVal)
                return DISP_E_TYPEMISMATCH;
            m_texts.push_back(v->pbstrVal);
            return S_OK;
        }
        if (v->vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        const bool copy = kind == Arg::TextOut;
        BSTR value = copy ? SysAllocStringLen(v->bstrVal, SysStringLen(v->bstrVal)) : v->bstrVal;
        m_byValue.push_back({value, copy});
        m_texts.push_back(&m_byValue.back().text);
        return S_OK;
    }

    // The i-th string argument (numbers are not counted).
    BSTR* text(std::size_t i) { return m_texts.at(i); }
    LONG* number() { return m_numberRef ? m_numberRef : &m_number; }

private:
    // A caller may pass a variant that refers to another variant (a script's argument handed on
    // by reference). Such chains are short; a longer one, or one that comes back on itself, is
    // not an argument but a fault of the caller, and following it could run forever.
    static constexpr int maxReferenceHops = 4;

    static VARIANT* throughReferences(VARIANT* v) {
        for (int hops = 0; v && v->vt == (VT_VARIANT | VT_BYREF); ++hops) {
            if (hops == maxReferenceHops)
                return nullptr;
            v = v->pvarVal;
        }
        return v;
    }

    struct ByValue {
        BSTR text;
        bool owned;
    };

    HRESULT addNumber(const VARIANT& v) {
        switch (v.vt) {
        case VT_I4:
            m_number = v.lVal;
            return S_OK;
        case VT_I2:
            m_number = v.iVal;
            return S_OK;
        case VT_I4 | VT_BYREF:
            m_numberRef = v.plVal;
            return v.plVal ? S_OK : DISP_E_TYPEMISMATCH;
        case VT_I2 | VT_BYREF:
            if (!v.piVal)
                return DISP_E_TYPEMISMATCH;
            m_number = *v.piVal;
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
        }
    }

    std::vector<BSTR*> m_texts;
    std::vector<ByValue> m_byValue;
    LONG m_number = 0;
    LONG* m_numberRef = nullptr;
};

QString cannotWrite(Arguments& args, HRESULT hr) {
    return QStringLiteral("Cannot write the file \"%1\": %2")
        .arg(text(args.text(0)), com::describe(hr));
}

QString failureDescription(DISPID id, Arguments& args, HRESULT hr) {
    switch (id) {
    case DISPID_TWK_Create_File:
        if (const Refusal r = refusalOf(createFileArguments, {args.text(0), args.text(1)}))
            return describe(r);
        return cannotWrite(args, hr);
    case DISPID_TWK_Create_RAList:
        if (const Refusal r = refusalOf(createRAListArguments,
                                        {args.text(0), args.text(1), args.text(2), args.text(3),
                                         args.text(4), args.text(5), args.text(6)}))
            return describe(r);
        return cannotWrite(args, hr);
    case DISPID_TWK_GetKeyValue:
        if (hr == E_INVALIDARG)
            return QStringLiteral("Invalid procedure call or argument: the registry value \"%1\" "
                                  "holds no data")
                .arg(text(args.text(1)));
        break;
    case DISPID_TWK_StartSysInfo:
        return QStringLiteral("%1 (no message box can be shown in this program)")
            .arg(QLatin1String(sysinfo::unavailableMessage));
    case DISPID_TWK_Show_Help:
        if (hr == help::NoWindowSystem)
            return QStringLiteral("The help windows cannot be shown in this program: it has no "
                                  "window system on this thread, or no display could be opened");
        break;
    default:
        break;
    }
    return com::describe(hr);
}

// EXCEPINFO is an output only: whatever it holds on entry is not ours (it may be stale or
// uninitialised), so it is overwritten, never freed.
void resetException(EXCEPINFO* info) {
    if (info)
        std::memset(info, 0, sizeof(EXCEPINFO));
}

void fillException(EXCEPINFO* info, HRESULT hr, const QString& description) {
    if (!info)
        return;
    resetException(info);
    info->bstrSource = com::toBstr(QString::fromLatin1(TWK_DLL_PROGID));
    info->bstrDescription = com::toBstr(description);
    info->scode = hr;
}

} // namespace

TWK_Class::TWK_Class() {
    server::objectCreated();
}
TWK_Class::~TWK_Class() {
    server::objectDestroyed();
}

HRESULT TWK_Class::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID__TWK_Class) {
        *object = static_cast<_TWK_Class*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TWK_Class::AddRef() {
    return ++m_refs;
}

ULONG TWK_Class::Release() {
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TWK_Class::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0; // calls by name go through GetIDsOfNames alone
    return S_OK;
}

HRESULT TWK_Class::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT TWK_Class::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    if (!names[0])
        return DISP_E_UNKNOWNNAME;
    const QString wanted = QString::fromUtf16(names[0]);
    for (const Method& m : methods()) {
        if (wanted.compare(m.name, Qt::CaseInsensitive) == 0) {
            ids[0] = m.id;
            // Arguments go by position only; names of arguments are not known.
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT TWK_Class::Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
    resetException(excepInfo);
    // No exception may cross into a caller that need not be C++ at all.
    try {
        return invoke(member, riid, lcid, flags, params, result, excepInfo, argErr);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT TWK_Class::invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                          VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    const Method* method = findMethod(member);
    if (!method || !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    const UINT given = params ? params->cArgs : 0;
    if (params && params->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    if (given != method->args.size())
        return DISP_E_BADPARAMCOUNT;
    if (given > 0 && !params->rgvarg)
        return E_INVALIDARG;

    Arguments args(given);
    for (UINT i = 0; i < given; ++i) {
        // Arguments come last first.
        const UINT slot = given - 1 - i;
        if (FAILED(args.add(method->args[i], &params->rgvarg[slot]))) {
            if (argErr)
                *argErr = slot;
            return DISP_E_TYPEMISMATCH;
        }
    }

    HRESULT hr = S_OK;
    VARIANT_BOOL found = VARIANT_FALSE;
    switch (member) {
    case DISPID_TWK_Main:
        hr = Main();
        break;
    case DISPID_TWK_Show_Help:
        hr = Show_Help();
        break;
    case DISPID_TWK_Create_File:
        hr = Create_File(args.text(0), args.text(1));
        break;
    case DISPID_TWK_Create_RAList:
        hr = Create_RAList(args.text(0), args.text(1), args.text(2), args.text(3), args.text(4),
                           args.text(5), args.text(6));
        break;
    case DISPID_TWK_StartSysInfo:
        hr = StartSysInfo();
        break;
    case DISPID_TWK_GetKeyValue:
        hr = GetKeyValue(args.number(), args.text(0), args.text(1), args.text(2), &found);
        break;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
    if (FAILED(hr)) {
        fillException(excepInfo, hr, failureDescription(member, args, hr));
        return DISP_E_EXCEPTION;
    }
    if (result) {
        VariantInit(result);
        if (member == DISPID_TWK_GetKeyValue) {
            result->vt = VT_BOOL;
            result->boolVal = found;
        }
    }
    return S_OK;
}

HRESULT TWK_Class::Main() {
    return S_OK;
}

HRESULT TWK_Class::Show_Help() {
    return server::showHelp();
}

HRESULT TWK_Class::Create_File(BSTR* FileName, BSTR* URLtxt) {
    if (!FileName || !URLtxt)
        return E_POINTER;
    // Refused quietly, as a file that cannot be written is: the caller reports it.
    if (refusalOf(createFileArguments, {FileName, URLtxt}))
        return E_INVALIDARG;
    return writeFile(FileName, links::linkFileBytes(text(URLtxt)));
}

HRESULT TWK_Class::Create_RAList(BSTR* FileName, BSTR* URL1, BSTR* URL2, BSTR* URL3, BSTR* URL4,
                                 BSTR* URL5, BSTR* URL6) {
    if (!FileName || !URL1 || !URL2 || !URL3 || !URL4 || !URL5 || !URL6)
        return E_POINTER;
    if (refusalOf(createRAListArguments, {FileName, URL1, URL2, URL3, URL4, URL5, URL6}))
        return E_INVALIDARG;
    return writeFile(FileName, links::playListBytes({text(URL1), text(URL2), text(URL3), text(URL4),
                                                     text(URL5), text(URL6)}));
}

HRESULT TWK_Class::StartSysInfo() {
    return sysinfo::startSysInfo();
}

HRESULT TWK_Class::GetKeyValue(LONG* KeyRoot, BSTR* KeyName, BSTR* SubKeyRef, BSTR* KeyVal,
                               VARIANT_BOOL* Result) {
    if (!KeyRoot || !KeyName || !SubKeyRef || !KeyVal || !Result)
        return E_POINTER;
    QString value = text(KeyVal);
    bool found = false;
    const HRESULT hr = sysinfo::getKeyValue(*KeyRoot, text(KeyName), text(SubKeyRef), value, found);
    if (FAILED(hr))
        return hr;
    if (value != text(KeyVal)) {
        SysFreeString(*KeyVal);
        *KeyVal = com::toBstr(value);
    }
    *Result = found ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace twk

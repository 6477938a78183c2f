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
#include <span>
#include <string_view>

namespace twk {
namespace {

QString text(const BSTR* value) {
    return value ? com::fromBstr(*value) : QString();
}

HRESULT writeFile(const BSTR* fileName, const QByteArray& bytes) {
    return HRESULT_FROM_ERRNO(writeFileSafely(text(fileName), bytes));
}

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

constexpr const TWK_Method& row(DISPID id) {
    return *TWK_findMethod(id);
}

// The first argument of a writer that cannot be written exactly, the file name (its first
// argument) first, or none. `arguments` are all the writer's, texts, in the order of its row.
Refusal refusalOf(const TWK_Method& writer, std::span<BSTR* const> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const QStringView value = view(arguments[i]);
        if (const links::FoundFlaw flaw =
                i == 0 ? links::flawInName(value) : links::flawInText(value))
            return {writer.parameters()[i].name, flaw};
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
    case links::Flaw::Control:
    case links::Flaw::NonCharacter:
        what = QStringLiteral("%1 (U+%2)")
                   .arg(f.flaw == links::Flaw::Control ? QStringLiteral("a control character")
                                                       : QStringLiteral("a non-character"),
                        QString::number(f.unit, 16).toUpper().rightJustified(4, u'0'));
        why = QStringLiteral("which no link file can hold");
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

// The arguments of one call by name, unpacked from their variants into what the method takes:
// one pointer a parameter, in the order of its row. Strings passed by value are borrowed,
// except a by-value out text, which gets a copy of its own to write to; numbers passed by value
// are held here.
class Arguments {
public:
    Arguments() = default;
    ~Arguments() {
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_owned[i])
                SysFreeString(m_texts[i]);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;

    // The next argument. Returns S_OK or DISP_E_TYPEMISMATCH.
    HRESULT add(TWK_Kind kind, VARIANT* v) {
        v = throughReferences(v);
        if (!v)
            return DISP_E_TYPEMISMATCH;
        const std::size_t i = m_count;
        if (kind == TWK_Kind::Number)
            return take(number(*v, m_numbers[i]));
        if (v->vt == (VT_BSTR | VT_BYREF))
            return take(v->pbstrVal);
        if (v->vt != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        m_owned[i] = kind == TWK_Kind::TextOut;
        m_texts[i] =
            m_owned[i] ? SysAllocStringLen(v->bstrVal, SysStringLen(v->bstrVal)) : v->bstrVal;
        return take(&m_texts[i]);
    }

    // Where the method puts its truth value, after the arguments.
    void addResult(VARIANT_BOOL* result) { m_pointers[m_count++] = result; }

    void* const* pointers() const { return m_pointers.data(); }
    std::size_t size() const { return m_count; }
    // The i-th parameter, a text.
    BSTR* text(std::size_t i) const { return static_cast<BSTR*>(m_pointers.at(i)); }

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

    // The number a variant holds, by reference where it can be, else copied to `held`.
    static LONG* number(const VARIANT& v, LONG& held) {
        switch (v.vt) {
        case VT_I4:
            held = v.lVal;
            return &held;
        case VT_I2:
            held = v.iVal;
            return &held;
        case VT_I4 | VT_BYREF:
            return v.plVal;
        case VT_I2 | VT_BYREF:
            if (!v.piVal)
                return nullptr;
            held = *v.piVal;
            return &held;
        default:
            return nullptr;
        }
    }

    HRESULT take(void* pointer) {
        if (!pointer)
            return DISP_E_TYPEMISMATCH;
        m_pointers[m_count++] = pointer;
        return S_OK;
    }

    std::array<void*, TWK_MaxParameters> m_pointers{};
    std::array<BSTR, TWK_MaxParameters> m_texts{};
    std::array<bool, TWK_MaxParameters> m_owned{};
    std::array<LONG, TWK_MaxParameters> m_numbers{};
    std::size_t m_count = 0;
};

// The text argument of `method` called `name`, as its row names it.
QString argument(const TWK_Method& method, const Arguments& args, std::string_view name) {
    const std::span<const TWK_Parameter> parameters = method.parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return text(args.text(i));
    return {};
}

// What a failed call by name says. A writer's failure names the argument it refused, or the
// file it could not write (its first argument); the other methods say more than their result
// code only where the code alone would mislead.
QString failureDescription(const TWK_Method& method, const Arguments& args, HRESULT hr) {
    if (method.effect == TWK_Effect::WritesFile) {
        std::array<BSTR*, TWK_MaxParameters> texts{};
        for (std::size_t i = 0; i < args.size(); ++i)
            texts[i] = args.text(i);
        if (const Refusal r = refusalOf(method, std::span(texts.data(), args.size())))
            return describe(r);
        return QStringLiteral("Cannot write the file \"%1\": %2")
            .arg(text(args.text(0)), com::describe(hr));
    }
    switch (method.id) {
    case DISPID_TWK_GetKeyValue:
        if (hr == E_INVALIDARG)
            return QStringLiteral("Invalid procedure call or argument: the registry value \"%1\" "
                                  "holds no data")
                .arg(argument(method, args, "SubKeyRef"));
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
    for (const TWK_Method& m : TWK_Methods) {
        if (wanted.compare(QLatin1StringView(m.name), Qt::CaseInsensitive) == 0) {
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
    const TWK_Method* method = TWK_findMethod(member);
    if (!method || !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        return DISP_E_MEMBERNOTFOUND;
    const UINT given = params ? params->cArgs : 0;
    if (params && params->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    if (given != method->argumentCount())
        return DISP_E_BADPARAMCOUNT;
    if (given > 0 && !params->rgvarg)
        return E_INVALIDARG;

    Arguments args;
    for (UINT i = 0; i < given; ++i) {
        // Arguments come last first.
        const UINT slot = given - 1 - i;
        if (FAILED(args.add(method->parameters()[i].kind, &params->rgvarg[slot]))) {
            if (argErr)
                *argErr = slot;
            return DISP_E_TYPEMISMATCH;
        }
    }
    VARIANT_BOOL truth = VARIANT_FALSE;
    if (method->returnsTruth())
        args.addResult(&truth);

    const HRESULT hr = method->call(*this, args.pointers());
    if (FAILED(hr)) {
        fillException(excepInfo, hr, failureDescription(*method, args, hr));
        return DISP_E_EXCEPTION;
    }
    if (result) {
        VariantInit(result);
        if (method->returnsTruth()) {
            result->vt = VT_BOOL;
            result->boolVal = truth;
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
    if (refusalOf(row(DISPID_TWK_Create_File), std::array{FileName, URLtxt}))
        return E_INVALIDARG;
    const QString url = text(URLtxt);
    if (!links::makesShortcut(url))
        return writeFile(FileName, links::linkFileBytes(url));
    // A shortcut other programs made keeps what they stored in it: the new bytes are made from
    // the file the write goes to, as it is opened for the write.
    return HRESULT_FROM_ERRNO(writeFileSafely(
        text(FileName), links::MaxKeptFileBytes,
        [&url](const std::optional<QByteArray>& old) { return links::linkFileBytes(url, old); }));
}

HRESULT TWK_Class::Create_RAList(BSTR* FileName, BSTR* URL1, BSTR* URL2, BSTR* URL3, BSTR* URL4,
                                 BSTR* URL5, BSTR* URL6) {
    if (!FileName || !URL1 || !URL2 || !URL3 || !URL4 || !URL5 || !URL6)
        return E_POINTER;
    if (refusalOf(row(DISPID_TWK_Create_RAList),
                  std::array{FileName, URL1, URL2, URL3, URL4, URL5, URL6}))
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

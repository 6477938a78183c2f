// Creating component objects by class identifier, and the conversions callers need around it.
#pragma once

#include "ComTypes.h"

#include <QString>
#include <optional>

namespace com {

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex, as the registry stores it.
QString guidToString(const GUID& guid);
std::optional<GUID> guidFromString(const QString& text);

// BSTR <-> QString. The BSTR returned is the caller's to free.
BSTR toBstr(const QString& text);
QString fromBstr(BSTR text);

// A readable reason for a failure code: the errno's text where it carries one.
QString describe(HRESULT hr);

// Owns one BSTR for the length of a scope.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const QString& text) : m_bstr(toBstr(text)) {}
    ~Bstr() { SysFreeString(m_bstr); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR* address() { return &m_bstr; }
    BSTR get() const { return m_bstr; }
    QString text() const { return fromBstr(m_bstr); }

private:
    BSTR m_bstr = nullptr;
};

// Holds one interface reference and releases it.
template <typename Interface> class Ptr {
public:
    Ptr() = default;
    ~Ptr() { reset(); }
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    Ptr(Ptr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    Ptr& operator=(Ptr&& other) noexcept {
        if (this != &other) {
            reset();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }

    Interface* get() const { return m_p; }
    Interface* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void** out() {
        reset();
        return reinterpret_cast<void**>(&m_p);
    }
    void reset() {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    Interface* m_p = nullptr;
};

// The folder that holds the running program file.
QString programFolder();

// Registration-free activation, as an application manifest gives it: the class lives in the
// named library file. A relative name is looked for beside the program; an absolute path is
// taken as it is. Declaring an entry loads nothing.
void addManifestEntry(const CLSID& clsid, const QString& libraryFile);
void clearManifest();

// Finds the library that serves `clsid`: the manifest's file when it exists, else the class's
// InprocServer32 path from the per-user, then the machine registry hive.
std::optional<QString> findServer(const CLSID& clsid);

// Whether a library file is loaded into this process (without loading it).
bool isLibraryLoaded(const QString& libraryFile);

} // namespace com

// Loads the serving library at the first object of its class and keeps it loaded: its windows
// may outlive every object, and code of a library with live Qt windows must never go away.
// Returns REGDB_E_CLASSNOTREG when neither the manifest nor the registry knows the class.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object);
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID riid, void** object);

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

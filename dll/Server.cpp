/*
 * Gives a host COM's way into the library: it hands out a class factory, answers whether the
 * library may be unloaded, and writes or removes its registry entries. DllGetClassObject returns
 * the one static factory, whose CreateInstance makes a TWK_Class; objects, factory locks and
 * windows each raise a counter, and DllCanUnloadNow agrees only when all three are zero.
 * Registration and unregistration build their keys from the same class table, change the registry
 * inside a transaction, and reach commit() only after every step before it has succeeded.
 */
#include "Server.h"

#include "TWK_Class.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "help/Help.h"
#include "registry/Registry.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <atomic>
#include <dlfcn.h>

// C linkage keeps the plain names a host looks up, and default visibility keeps them exported even
// in a build that hides its symbols.
#define TWK_EXPORT extern "C" __attribute__((visibility("default")))

namespace twk::server {
namespace {

// Atomic, because objects, locks and windows may come and go on different threads. Every increment
// needs its matching decrement, or canUnload() stays false for good.
std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};
std::atomic<long> openWindows{0};

// The factory is a static object: it lives as long as the library and counts only locks.
class ClassFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed answers, since no reference count ends a static object. Holding the factory alone
    // therefore does not stop canUnload(); a host that wants the library to stay calls LockServer.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // An outer object would have to share its identity with the new one, which TWK_Class does
        // not support.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* instance = new (std::nothrow) TWK_Class;
        if (!instance)
            return E_OUTOFMEMORY;
        // For an interface the object lacks, this adds no reference and leaves the caller's
        // pointer null; the Release below then deletes the object, which takes it out of
        // liveObjects again.
        const HRESULT hr = instance->QueryInterface(riid, object);
        instance->Release(); // the caller's reference, if any, keeps it alive
        return hr;
    }
    HRESULT LockServer(BOOL lock) override {
        if (lock)
            ++serverLocks;
        else if (serverLocks > 0)
            --serverLocks;
        return S_OK;
    }
};

ClassFactory factory;

// What the library registers, one row a class; both registration and unregistration read it.
struct ClassEntry {
    const CLSID& clsid;
    const char* progId;
};
const ClassEntry classes[] = {{.clsid = CLSID_TWK_Class, .progId = TWK_DLL_PROGID}};

constexpr char typeLibVersion[] = "1.0";
constexpr char typeLibHelpString[] = "Tarnwick DLL ";
constexpr char interfaceName[] = "_TWK_Class";
// The standard marshaller for dual interfaces described by a type library.
constexpr char dualInterfaceMarshaller[] = "{00020424-0000-0000-C000-000000000046}";

// The registry calls take 8-bit strings. The returned array must outlive the call that uses its
// constData(); as a temporary inside the argument list it does.
QByteArray key(const QString& path) {
    return path.toLocal8Bit();
}

// One string value that registration writes below HKEY_CLASSES_ROOT.
struct Entry {
    QString key;
    const char* name = nullptr; // the key's default value
    QString value;
};

LSTATUS registerEntry(const Entry& entry) {
    HKEY opened = nullptr;
    // Opens the key if it is there and creates it, with any missing parents, if not, so
    // registering again overwrites the old values.
    LSTATUS rc = RegCreateKeyExA(HKEY_CLASSES_ROOT, key(entry.key).constData(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &opened, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    const QByteArray data = entry.value.toLocal8Bit();
    // The size of a REG_SZ value counts the terminating NUL: "1.0" is stored as 4 bytes.
    rc = RegSetValueExA(opened, entry.name, 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(data.constData()),
                        static_cast<DWORD>(data.size() + 1));
    RegCloseKey(opened);
    return rc;
}

// Eight values for each class and eight for the interface and type library, 16 with the one class
// in the table. A key with two values, such as InprocServer32, has two rows, the second of which
// finds the key already made.
QList<Entry> registrationEntries(const QString& library) {
    const QString libId = com::guidToString(LIBID_TWK_DLL);
    const QString iid = com::guidToString(IID__TWK_Class);
    const QString version = QString::fromLatin1(typeLibVersion);
    QList<Entry> entries;
    for (const ClassEntry& c : classes) {
        const QString clsidKey = QStringLiteral("CLSID\\") + com::guidToString(c.clsid);
        const QString progId = QString::fromLatin1(c.progId);
        entries += {
            {.key = clsidKey, .value = progId},
            {.key = clsidKey + QStringLiteral("\\InprocServer32"), .value = library},
            {.key = clsidKey + QStringLiteral("\\InprocServer32"),
             .name = "ThreadingModel",
             .value = QStringLiteral("Apartment")},
            {.key = clsidKey + QStringLiteral("\\ProgID"), .value = progId},
            {.key = clsidKey + QStringLiteral("\\TypeLib"), .value = libId},
            {.key = clsidKey + QStringLiteral("\\VERSION"), .value = version},
            {.key = progId, .value = progId},
            {.key = progId + QStringLiteral("\\Clsid"), .value = com::guidToString(c.clsid)},
        };
    }
    const QString ifKey = QStringLiteral("Interface\\") + iid;
    const QString libKey = QStringLiteral("TypeLib\\%1\\%2").arg(libId, version);
    entries += {
        {.key = ifKey, .value = QString::fromLatin1(interfaceName)},
        {.key = ifKey + QStringLiteral("\\ProxyStubClsid32"),
         .value = QString::fromLatin1(dualInterfaceMarshaller)},
        {.key = ifKey + QStringLiteral("\\TypeLib"), .value = libId},
        {.key = ifKey + QStringLiteral("\\TypeLib"), .name = "Version", .value = version},
        {.key = libKey, .value = QString::fromLatin1(typeLibHelpString)},
        {.key = libKey + QStringLiteral("\\0\\win32"), .value = library},
        {.key = libKey + QStringLiteral("\\FLAGS"), .value = QStringLiteral("0")},
        {.key = libKey + QStringLiteral("\\HELPDIR"), .value = QFileInfo(library).absolutePath()},
    };
    return entries;
}

// The keys that belong to the library alone; unregistering removes them whole.
QStringList ownedKeys() {
    // Each top-level key that registrationEntries() writes must be covered here, or unregistering
    // leaves it behind. The version is not needed: removing the type library's key takes "1.0"
    // below it along.
    QStringList keys;
    for (const ClassEntry& c : classes)
        keys << QStringLiteral("CLSID\\") + com::guidToString(c.clsid)
             << QString::fromLatin1(c.progId);
    keys << QStringLiteral("Interface\\") + com::guidToString(IID__TWK_Class)
         << QStringLiteral("TypeLib\\") + com::guidToString(LIBID_TWK_DLL);
    return keys;
}

// The keys above the library's own that registration makes where they are missing, deepest
// first, relative to the hive. Left empty, they are removed again: an empty key holds
// nothing anyone could miss.
const char* const parentKeys[] = {"Software\\Classes\\CLSID", "Software\\Classes\\Interface",
                                  "Software\\Classes\\TypeLib", "Software\\Classes", "Software"};

LSTATUS removeEmptyParents() {
    const HKEY hive = registry::classesRootHive();
    for (const char* path : parentKeys) {
        HKEY opened = nullptr;
        // A parent that is absent or cannot be opened is passed over, not treated as a failure.
        if (RegOpenKeyExA(hive, path, 0, KEY_READ, &opened) != ERROR_SUCCESS)
            continue;
        DWORD subKeys = 0;
        DWORD values = 0;
        const LSTATUS rc = RegQueryInfoKeyA(opened, nullptr, nullptr, nullptr, &subKeys, nullptr,
                                            nullptr, &values, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(opened);
        // RegDeleteTreeA would take everything below the path with it, so this test is what
        // protects other programs' keys. One foreign class below CLSID keeps CLSID, and through it
        // Classes and Software.
        if (rc != ERROR_SUCCESS || subKeys != 0 || values != 0)
            continue;
        if (const LSTATUS deleted = RegDeleteTreeA(hive, path); deleted != ERROR_SUCCESS)
            return deleted;
    }
    return ERROR_SUCCESS;
}

} // namespace

QString libraryPath() {
    Dl_info info{};
    // Asks the loader which file holds this function's address, which gives the library and not
    // the host program. The path is made absolute because processes with other working directories
    // will read it from the registry.
    if (::dladdr(reinterpret_cast<void*>(&objectCreated), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    return {};
}

void objectCreated() {
    ++liveObjects;
}
void objectDestroyed() {
    --liveObjects;
}
void windowOpened() {
    ++openWindows;
}
void windowClosed() {
    --openWindows;
}
bool canUnload() {
    return liveObjects == 0 && serverLocks == 0 && openWindows == 0;
}

HRESULT showHelp() {
    return help::showIndex();
}

} // namespace twk::server

using namespace twk::server;

TWK_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // One factory serves every row and always makes a TWK_Class, so a second class in the table
    // would need a factory of its own.
    for (const ClassEntry& c : classes)
        if (c.clsid == clsid)
            return factory.QueryInterface(riid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

TWK_EXPORT HRESULT DllCanUnloadNow() {
    // S_FALSE is a success code too, so a caller has to compare with S_OK rather than use
    // SUCCEEDED.
    return canUnload() ? S_OK : S_FALSE;
}

// Registration is one change of the hive: all of it is written, in one write, or none of it.
TWK_EXPORT HRESULT DllRegisterServer() {
    // Found before the transaction starts: without a path there is nothing useful to register, and
    // the registry is not touched.
    const QString library = libraryPath();
    if (library.isEmpty())
        return SELFREG_E_CLASS;
    registry::Transaction transaction(HKEY_CLASSES_ROOT);
    if (transaction.status() != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(transaction.status());
    for (const Entry& entry : registrationEntries(library))
        if (const LSTATUS rc = registerEntry(entry); rc != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(rc);
    return HRESULT_FROM_WIN32(transaction.commit());
}

TWK_EXPORT HRESULT DllUnregisterServer() {
    registry::Transaction transaction(HKEY_CLASSES_ROOT);
    if (transaction.status() != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(transaction.status());
    for (const QString& k : ownedKeys()) {
        const LSTATUS rc = RegDeleteTreeA(HKEY_CLASSES_ROOT, key(k).constData());
        // A key that is already gone counts as removed, so unregistering twice, or after a partial
        // registration, still succeeds.
        if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
            return HRESULT_FROM_WIN32(rc);
    }
    // Has to follow the loop above: while the library's own keys exist, their parents are not
    // empty.
    if (const LSTATUS rc = removeEmptyParents(); rc != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(rc);
    return HRESULT_FROM_WIN32(transaction.commit());
}

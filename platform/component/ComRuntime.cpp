/*
 * Creates component objects in this process from shared libraries, and converts the identifiers,
 * strings and error codes that go with them. CoCreateInstance asks CoGetClassObject for a factory,
 * which finds the library through findServer, loads it once and calls its DllGetClassObject
 * export. Manifest entries and loaded handles live in one process-wide Runtime, whose mutex guards
 * both maps. Entries must be added before the first creation that relies on them.
 */
#include "ComRuntime.h"

#include "fileio/SafeWrite.h"
#include "registry/Registry.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace com {

// The result doubles as the manifest's hash key and as part of the registry path, so its format
// must stay the same for both.
QString guidToString(const GUID& g) {
    return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                             g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                             g.Data4[5], g.Data4[6], g.Data4[7]);
}

// Braces are optional but are stripped only as a pair. The width checks ensure that each group
// fits its field before conversion.
std::optional<GUID> guidFromString(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(u'{') && t.endsWith(u'}'))
        t = t.mid(1, t.size() - 2);
    const QStringList parts = t.split(u'-');
    static constexpr int widths[] = {8, 4, 4, 4, 12};
    if (parts.size() != 5)
        return std::nullopt;
    for (int i = 0; i < 5; ++i) {
        if (parts[i].size() != widths[i])
            return std::nullopt;
        for (QChar c : parts[i])
            if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
                return std::nullopt;
    }
    GUID g{};
    g.Data1 = parts[0].toUInt(nullptr, 16);
    g.Data2 = static_cast<std::uint16_t>(parts[1].toUInt(nullptr, 16));
    g.Data3 = static_cast<std::uint16_t>(parts[2].toUInt(nullptr, 16));
    // The last two groups join into 16 digits, two per byte: byte 0 comes from offset 0 and byte 7
    // from offset 14.
    const QString tail = parts[3] + parts[4];
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = static_cast<std::uint8_t>(tail.mid(i * 2, 2).toUInt(nullptr, 16));
    return g;
}

// The length is passed along, so the text may contain null characters.
BSTR toBstr(const QString& text) {
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()),
                             static_cast<UINT>(text.size()));
}

QString fromBstr(BSTR text) {
    return text ? QString::fromUtf16(text, static_cast<qsizetype>(SysStringLen(text))) : QString();
}

// An errno carried in the code takes precedence over the switch.
QString describe(HRESULT hr) {
    if (const int err = ERRNO_FROM_HRESULT(hr))
        return twk::describeWriteFailure(err);
    switch (hr) {
    case REGDB_E_CLASSNOTREG:
        return QCoreApplication::translate(
            "ComRuntime", "The component is not installed (its class is not registered)");
    case CO_E_DLLNOTFOUND:
        return QCoreApplication::translate("ComRuntime",
                                           "The component library could not be loaded");
    case CO_E_ERRORINDLL:
        return QCoreApplication::translate("ComRuntime",
                                           "The component library is not a valid component server");
    case CLASS_E_CLASSNOTAVAILABLE:
        return QCoreApplication::translate("ComRuntime",
                                           "The component library does not serve this class");
    case E_NOINTERFACE:
        return QCoreApplication::translate(
            "ComRuntime", "The component does not support the requested interface");
    case E_OUTOFMEMORY:
        return QCoreApplication::translate("ComRuntime", "Out of memory");
    case E_INVALIDARG:
        return QCoreApplication::translate("ComRuntime", "Invalid argument");
    case E_NOTIMPL:
        return QCoreApplication::translate("ComRuntime", "Not implemented");
    default:
        // The unsigned 32-bit cast keeps the number to eight hex digits, as in "Error 0x80004005".
        return QCoreApplication::translate("ComRuntime", "Error 0x%1")
            .arg(static_cast<std::uint32_t>(hr), 8, 16, QChar(u'0'));
    }
}

QString programFolder() {
    // /proc/self/exe names the program file itself, whatever folder it was started from.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // Without a readable link the current folder stands in.
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

namespace {

// Take the mutex before touching either map.
struct Runtime {
    QMutex mutex;
    QHash<QString, QString> manifest; // CLSID string -> library file
    QHash<QString, void*> loaded;     // library path -> handle, kept for the process's life
};

Runtime& runtime() {
    static Runtime instance;
    return instance;
}

std::optional<QString> registeredServer(HKEY hive, const QString& clsid) {
    const QByteArray key =
        QStringLiteral("Software\\Classes\\CLSID\\%1\\InprocServer32").arg(clsid).toLocal8Bit();
    HKEY opened = nullptr;
    if (RegOpenKeyExA(hive, key.constData(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<QString> result;
    DWORD type = 0;
    DWORD size = 0;
    // A null value name reads the key's default value. This first call only asks for the type and
    // size.
    if (RegQueryValueExA(opened, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        QByteArray data(static_cast<qsizetype>(size), '\0');
        if (RegQueryValueExA(opened, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                             &size) == ERROR_SUCCESS) {
            // The stored size may count the terminating null, so the text is cut at the first one:
            // six bytes holding "/a.so" and a null give five characters.
            data.truncate(qstrnlen(data.constData(), static_cast<uint>(size)));
            if (!data.isEmpty())
                result = QString::fromLocal8Bit(data);
        }
    }
    RegCloseKey(opened);
    return result;
}

} // namespace

void addManifestEntry(const CLSID& clsid, const QString& libraryFile) {
    Runtime& rt = runtime();
    QMutexLocker lock(&rt.mutex);
    rt.manifest.insert(guidToString(clsid), libraryFile);
}

void clearManifest() {
    Runtime& rt = runtime();
    QMutexLocker lock(&rt.mutex);
    rt.manifest.clear();
}

std::optional<QString> findServer(const CLSID& clsid) {
    const QString key = guidToString(clsid);
    QString declared;
    {
        // The lock covers only the copy, so file checks and registry reads run without it.
        Runtime& rt = runtime();
        QMutexLocker lock(&rt.mutex);
        declared = rt.manifest.value(key);
    }
    if (!declared.isEmpty()) {
        const QString path = QFileInfo(declared).isAbsolute()
                                 ? declared
                                 : programFolder() + QLatin1Char('/') + declared;
        // A declared file that does not exist is passed over, and the registry gets its turn.
        if (QFileInfo(path).isFile())
            return path;
    }
    // The first hive with a path wins, and the path is not checked here; a missing file shows up
    // later as CO_E_DLLNOTFOUND.
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        if (auto path = registeredServer(hive, key))
            return path;
    return std::nullopt;
}

bool isLibraryLoaded(const QString& libraryFile) {
    const QByteArray name = QFile::encodeName(libraryFile);
    void* handle = ::dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle); // drops only the reference RTLD_NOLOAD just took
    return true;
}

} // namespace com

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* /*reserved*/, REFIID riid,
                         void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    // Must run before the lock below: findServer takes the same mutex, and QMutex is not
    // recursive.
    const std::optional<QString> server = com::findServer(clsid);
    if (!server)
        return REGDB_E_CLASSNOTREG;

    com::Runtime& rt = com::runtime();
    void* handle = nullptr;
    {
        // Held across dlopen, so concurrent first calls load and record a library once. A failed
        // load is not recorded, and the next call tries again.
        QMutexLocker lock(&rt.mutex);
        handle = rt.loaded.value(*server);
        if (!handle) {
            // Never unloaded: the library's windows may outlive every object it handed out.
            handle = ::dlopen(QFile::encodeName(*server).constData(),
                              RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            if (!handle)
                return CO_E_DLLNOTFOUND;
            rt.loaded.insert(*server, handle);
        }
    }
    auto getClassObject =
        reinterpret_cast<PFN_DllGetClassObject>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    // Called with the mutex released, so the library may itself create components from here.
    return getClassObject(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Releases the factory on return, after CreateInstance has finished with it.
    com::Ptr<IClassFactory> factory;
    const HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, factory.out());
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, riid, object);
}

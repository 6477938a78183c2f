// regsvr: registers or unregisters an in-process component library.
//
//   regsvr [/u] [/machine] LIBRARY
//
// Calls the library's DllRegisterServer (or, with /u, DllUnregisterServer). The entries go to
// the per-user registry hive, or with /machine to the machine hive.

#include "component/ComRuntime.h"
#include "component/ComTypes.h"
#include "registry/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <dlfcn.h>

namespace {

// Why a registration failed, in words: the registry's own account where it has one (it names
// the hive file), else what the result code says.
QString reasonOf(HRESULT hr, HKEY hive) {
    const QString told = registry::lastFailure();
    if (!told.isEmpty())
        return told;
    const QString file = registry::hiveFile(hive);
    switch (WIN32_FROM_HRESULT(hr)) {
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("the hive file %1 may not be written").arg(file);
    case ERROR_DISK_FULL:
        return QStringLiteral("the disk that holds %1 is full").arg(file);
    case ERROR_REGISTRY_CORRUPT:
        return QStringLiteral("the hive file %1 holds text that could not be written back as "
                              "it is; it was left unchanged")
            .arg(file);
    case ERROR_REGISTRY_IO_FAILED:
        return QStringLiteral("the hive file %1 could not be read or written").arg(file);
    default:
        return com::describe(hr);
    }
}

void usage() {
    std::fprintf(stderr, "Usage: regsvr [/u] [/machine] LIBRARY\n"
                         "  /u        unregister instead of register\n"
                         "  /machine  use the machine hive instead of the per-user hive\n");
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    bool machine = false;
    QString library;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.compare(QLatin1String("/u"), Qt::CaseInsensitive) == 0 || arg == "-u")
            unregister = true;
        else if (arg.compare(QLatin1String("/machine"), Qt::CaseInsensitive) == 0 ||
                 arg == "--machine")
            machine = true;
        else if (arg == "/?" || arg == "-h" || arg == "--help") {
            usage();
            return 0;
        } else if (library.isEmpty())
            library = arg;
        else {
            usage();
            return 2;
        }
    }
    if (library.isEmpty()) {
        usage();
        return 2;
    }

    // dlopen searches the library path for a bare name; a file named here is meant as a file.
    const QString path = QFileInfo(library).absoluteFilePath();
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", qPrintable(path), ::dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<PFN_DllRegisterServer>(::dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "regsvr: %s is not a self-registering library (no %s)\n",
                     qPrintable(path), entry);
        return 1;
    }
    const HKEY hive = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    RegSetClassesRootHive(hive);
    const HRESULT hr = function();
    if (FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s in %s failed: %s (0x%08X)\n", entry, qPrintable(path),
                     qPrintable(reasonOf(hr, hive)), static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("%s in %s succeeded (%s hive).\n", entry, qPrintable(path),
                machine ? "machine" : "per-user");
    return 0;
}

// Small helpers the suites share: files, hives and component objects.
#pragma once

#include "TWK_DLL.h"
#include "TestFiles.h"
#include "component/ComRuntime.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

namespace testsupport {

// The built component library, taken by its absolute path as a manifest entry.
inline QString builtLibrary() {
    return QStringLiteral(TWK_BIN_DIR "/libTWK_DLL.so");
}

inline void useBuiltLibrary() {
    com::addManifestEntry(CLSID_TWK_Class, builtLibrary());
}

// Points both registry hives at `folder` (for this process and the programs it starts).
inline void useRegistryFolder(const QString& folder) {
    qputenv("TWK_REGISTRY_DIR", QFile::encodeName(folder));
}

// Writes a hive file from the lines after the format's header.
inline bool writeHive(const QString& folder, const char* hive, const QByteArray& body) {
    return writeBytes(folder + QLatin1Char('/') + QLatin1String(hive) + QLatin1String(".reg"),
                      "Windows Registry Editor Version 5.00\r\n\r\n" + body);
}

inline com::Ptr<_TWK_Class> createComponent() {
    com::Ptr<_TWK_Class> object;
    const HRESULT hr = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                        IID__TWK_Class, object.out());
    if (FAILED(hr))
        qWarning("CoCreateInstance failed: %s", qPrintable(com::describe(hr)));
    return object;
}

} // namespace testsupport

// Helpers of the registry suites: hive files in a temporary folder, and reads and writes that
// go through the public functions only.
#pragma once

#include "TestFiles.h"
#include "registry/Registry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstring>

namespace regtest {

inline constexpr REGSAM lookupAccess = 0x2003F; // what the system information lookup asks for
inline constexpr QByteArrayView header = "Windows Registry Editor Version 5.00";

using testsupport::readBytes;
using testsupport::writeBytes;

inline QString userHive() {
    return registry::hiveFile(HKEY_CURRENT_USER);
}
inline QString machineHive() {
    return registry::hiveFile(HKEY_LOCAL_MACHINE);
}

// A hive file of the current folder: the header, a blank line, then `body`.
inline bool writeHive(HKEY hive, const QByteArray& body) {
    return writeBytes(registry::hiveFile(hive), header.toByteArray() + "\n\n" + body);
}

inline void useFolder(const QString& folder) {
    qputenv("TWK_REGISTRY_DIR", QFile::encodeName(folder));
}

// A string value's bytes as the A functions give them: the text and its NUL.
inline QByteArray sz(const char* text) {
    return QByteArray(text, qsizetype(std::strlen(text)) + 1);
}

struct Read {
    LSTATUS status = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    QByteArray data;
};

// Opens `keyPath` as the system information lookup does, asks for the size, then reads the
// data into a buffer of exactly that size. A size that disagrees between the two queries
// shows as status -1.
inline Read readValue(HKEY root, const char* keyPath, const char* name) {
    HKEY key = nullptr;
    Read r;
    r.status = RegOpenKeyExA(root, keyPath, 0, lookupAccess, &key);
    if (r.status != ERROR_SUCCESS)
        return r;
    DWORD size = 0;
    r.status = RegQueryValueExA(key, name, nullptr, &r.type, nullptr, &size);
    if (r.status == ERROR_SUCCESS) {
        r.data = QByteArray(qsizetype(size), '\xAA');
        DWORD got = size;
        r.status = RegQueryValueExA(key, name, nullptr, &r.type,
                                    reinterpret_cast<BYTE*>(r.data.data()), &got);
        if (r.status == ERROR_SUCCESS && got != size)
            r.status = -1;
    }
    RegCloseKey(key);
    return r;
}

inline LSTATUS setValue(HKEY root, const char* keyPath, const char* name, DWORD type,
                        const QByteArray& data) {
    HKEY key = nullptr;
    LSTATUS rc = RegCreateKeyExA(root, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                 nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    rc = RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.constData()),
                        DWORD(data.size()));
    RegCloseKey(key);
    return rc;
}

inline LSTATUS keyStatus(HKEY root, const char* keyPath) {
    HKEY key = nullptr;
    const LSTATUS rc = RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key);
    if (rc == ERROR_SUCCESS)
        RegCloseKey(key);
    return rc;
}

} // namespace regtest

// The predefined root keys as the platform names and numbers them: the name, the short name a
// caller may give instead, and the value of the key's handle. One table for the store, its hive
// files and every caller that takes a root by name. Plain code on QtCore.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace registry {

struct RootKey {
    const char* name;      // "HKEY_CURRENT_USER": also its hive file's name and its sections'
    const char* shortName; // "HKCU"
    std::uint32_t handle;  // the value of the predefined key's handle
    bool ownHive;          // a hive file of its own holds it (the classes root is a merged view)
};

inline constexpr RootKey ClassesRoot{"HKEY_CLASSES_ROOT", "HKCR", 0x80000000u, false};
inline constexpr RootKey CurrentUser{"HKEY_CURRENT_USER", "HKCU", 0x80000001u, true};
inline constexpr RootKey LocalMachine{"HKEY_LOCAL_MACHINE", "HKLM", 0x80000002u, true};

inline constexpr const RootKey* RootKeys[] = {&ClassesRoot, &CurrentUser, &LocalMachine};

// The root key whose name is exactly `name`; null when none is.
inline const RootKey* rootKeyCalled(QStringView name) {
    for (const RootKey* key : RootKeys)
        if (name == QLatin1String(key->name))
            return key;
    return nullptr;
}

// The root key a person means by `text`: its name or its short name, in capitals or not.
inline const RootKey* rootKeyNamed(QStringView text) {
    const QString upper = text.toString().toUpper();
    for (const RootKey* key : RootKeys)
        if (upper == QLatin1String(key->name) || upper == QLatin1String(key->shortName))
            return key;
    return nullptr;
}

} // namespace registry

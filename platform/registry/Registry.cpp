#include "Registry.h"

#include "Hive.h"
#include "HiveFile.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>

using namespace registry::detail;

namespace {

enum class Root { CurrentUser, LocalMachine, ClassesRoot };

// A key as the caller sees it: a root (a hive, or the merged classes view), the path below
// it, and the rights it was opened with.
struct KeyRef {
    Root root;
    QStringList path;
    REGSAM access;
};

} // namespace

// An opened key. Handles are plain allocations; the store keeps the set of live ones so that
// a stale or foreign handle is recognised instead of followed.
struct HKEY__ {
    KeyRef ref;
};

namespace {

constexpr REGSAM DELETE_RIGHT = 0x00010000;
constexpr REGSAM anyWriteRight = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE_RIGHT;

// A place in one hive file.
struct Place {
    Root hive; // CurrentUser or LocalMachine
    QStringList path;
};

const QStringList& classesPath() {
    static const QStringList path{QStringLiteral("Software"), QStringLiteral("Classes")};
    return path;
}

QString rootName(Root hive) {
    return hive == Root::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                     : QStringLiteral("HKEY_LOCAL_MACHINE");
}

HKEY predefinedKey(Root hive) {
    return hive == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

LSTATUS statusOfErrno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

QString fromAnsi(const char* text) {
    return text ? QString::fromLocal8Bit(text) : QString();
}

bool isStorableKeyPath(const QStringList& path) {
    return std::all_of(path.begin(), path.end(),
                       [](const QString& part) { return isStorableName(part); });
}

// The one copy of the registry's state in the process. Never destroyed: a handle closed
// during static destruction must still find it.
class Store {
public:
    std::mutex mutex;
    Root classesTarget = Root::CurrentUser;

    std::optional<KeyRef> resolve(HKEY key) const {
        if (key == HKEY_CLASSES_ROOT)
            return KeyRef{Root::ClassesRoot, {}, KEY_ALL_ACCESS};
        if (key == HKEY_CURRENT_USER)
            return KeyRef{Root::CurrentUser, {}, KEY_ALL_ACCESS};
        if (key == HKEY_LOCAL_MACHINE)
            return KeyRef{Root::LocalMachine, {}, KEY_ALL_ACCESS};
        if (m_handles.contains(key))
            return key->ref;
        return std::nullopt;
    }

    HKEY open(KeyRef ref) {
        auto* handle = new HKEY__{std::move(ref)};
        m_handles.insert(handle);
        return handle;
    }

    bool close(HKEY key) {
        if (m_handles.erase(key) == 0)
            return false;
        delete key;
        return true;
    }

    // The hive as its file holds it now.
    LoadedHive& hive(Root root) {
        LoadedHive& h = m_hives[root == Root::CurrentUser ? 0 : 1];
        refresh(h, registry::hiveFile(predefinedKey(root)), rootName(root));
        return h;
    }

    // Where reads look, in order: the classes view reads the user's classes first.
    QList<Place> readPlaces(const KeyRef& ref) const {
        if (ref.root != Root::ClassesRoot)
            return {{ref.root, ref.path}};
        const QStringList path = classesPath() + ref.path;
        return {{Root::CurrentUser, path}, {Root::LocalMachine, path}};
    }

    Place writePlace(const KeyRef& ref) const {
        if (ref.root != Root::ClassesRoot)
            return {ref.root, ref.path};
        return {classesTarget, classesPath() + ref.path};
    }

    // The root of every view exists, even the classes view of two empty hives.
    bool exists(const KeyRef& ref) {
        if (ref.path.isEmpty())
            return true;
        for (const Place& place : readPlaces(ref))
            if (hive(place.hive).root.find(place.path))
                return true;
        return false;
    }

    LSTATUS checkWritable(Root root) {
        const LoadedHive& h = hive(root);
        return h.unreadable || !userMayWrite(h.path) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    }

    LSTATUS commit(Root root) {
        LoadedHive& h = m_hives[root == Root::CurrentUser ? 0 : 1];
        return statusOfErrno(save(h, rootName(root)));
    }

private:
    LoadedHive m_hives[2];
    std::unordered_set<HKEY> m_handles;
};

Store& store() {
    static Store* instance = new Store;
    return *instance;
}

KeyRef below(const KeyRef& parent, const QStringList& subPath, REGSAM access) {
    return {parent.root, parent.path + subPath, access};
}

} // namespace

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, REGSAM desired,
                      PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const std::optional<KeyRef> parent = s.resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    // Opening succeeds whatever the mask asks, also on a hive the user may not write: the
    // rights are checked by the write that needs them.
    KeyRef ref = below(*parent, splitKeyPath(fromAnsi(subKey)), desired);
    if (!s.exists(ref))
        return ERROR_FILE_NOT_FOUND;
    *result = s.open(std::move(ref));
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* dataSize) {
    if (reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const std::optional<KeyRef> ref = s.resolve(key);
    if (!ref)
        return ERROR_INVALID_HANDLE;
    if (!(ref->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;

    const QString name = fromAnsi(valueName);
    const Value* value = nullptr;
    for (const Place& place : s.readPlaces(*ref)) {
        if (const Key* k = s.hive(place.hive).root.find(place.path))
            value = k->value(name);
        if (value)
            break;
    }
    if (!value)
        return ERROR_FILE_NOT_FOUND;

    const QByteArray bytes = isTextType(value->type) ? wideToLocal8Bit(value->data) : value->data;
    const auto needed = static_cast<DWORD>(bytes.size());
    if (type)
        *type = value->type;
    if (!data) {
        if (dataSize)
            *dataSize = needed;
        return ERROR_SUCCESS;
    }
    if (*dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (needed > 0)
        std::memcpy(data, bytes.constData(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* /*keyClass*/,
                        DWORD /*options*/, REGSAM desired, void* /*security*/, PHKEY result,
                        DWORD* disposition) {
    if (!result || !subKey || reserved != 0)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const std::optional<KeyRef> parent = s.resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    const QStringList subPath = splitKeyPath(fromAnsi(subKey));
    if (!isStorableKeyPath(subPath))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref = below(*parent, subPath, desired);

    if (s.exists(ref)) {
        if (disposition)
            *disposition = REG_OPENED_EXISTING_KEY;
        *result = s.open(std::move(ref));
        return ERROR_SUCCESS;
    }
    if (!(parent->access & KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    if (!s.exists(*parent))
        return ERROR_FILE_NOT_FOUND;
    const Place place = s.writePlace(ref);
    if (const LSTATUS rc = s.checkWritable(place.hive))
        return rc;
    if (!s.hive(place.hive).root.ensure(place.path))
        return ERROR_INVALID_PARAMETER;
    if (const LSTATUS rc = s.commit(place.hive))
        return rc;
    if (disposition)
        *disposition = REG_CREATED_NEW_KEY;
    *result = s.open(std::move(ref));
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type,
                       const BYTE* data, DWORD dataSize) {
    // A name must fit on its line of the hive file; the platform would take a line break,
    // but no caller of ours needs one.
    const QString name = fromAnsi(valueName);
    if (reserved != 0 || (!data && dataSize > 0) || !isStorableName(name))
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const std::optional<KeyRef> ref = s.resolve(key);
    if (!ref)
        return ERROR_INVALID_HANDLE;
    if (!(ref->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!s.exists(*ref))
        return ERROR_FILE_NOT_FOUND;
    const Place place = s.writePlace(*ref);
    if (const LSTATUS rc = s.checkWritable(place.hive))
        return rc;
    // Through the classes view the key may so far exist only in the other hive.
    Key* target = s.hive(place.hive).root.ensure(place.path);
    if (!target)
        return ERROR_INVALID_PARAMETER;

    const QByteArrayView given(data, static_cast<qsizetype>(dataSize));
    target->setValue(name, type, isTextType(type) ? local8BitToWide(given) : given.toByteArray());
    return s.commit(place.hive);
}

LSTATUS RegDeleteTreeA(HKEY key, const char* subKey) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const std::optional<KeyRef> ref = s.resolve(key);
    if (!ref)
        return ERROR_INVALID_HANDLE;
    if (!(ref->access & anyWriteRight))
        return ERROR_ACCESS_DENIED;
    const QStringList subPath = splitKeyPath(fromAnsi(subKey));
    // "\\" names no key; taking it for "everything below" would be a costly misreading.
    if (subPath.isEmpty() && subKey && *subKey)
        return ERROR_INVALID_PARAMETER;
    const Place place = s.writePlace(below(*ref, subPath, ref->access));
    if (const LSTATUS rc = s.checkWritable(place.hive))
        return rc;
    LoadedHive& h = s.hive(place.hive);
    Key* doomed = h.root.find(place.path);
    if (!doomed)
        return ERROR_FILE_NOT_FOUND;
    if (subPath.isEmpty())
        doomed->clear();
    else
        h.root.remove(place.path);
    return s.commit(place.hive);
}

LSTATUS RegSetClassesRootHive(HKEY hive) {
    Root target;
    if (hive == HKEY_CURRENT_USER)
        target = Root::CurrentUser;
    else if (hive == HKEY_LOCAL_MACHINE)
        target = Root::LocalMachine;
    else
        return ERROR_INVALID_PARAMETER;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.classesTarget = target;
    return ERROR_SUCCESS;
}

namespace registry {

QString hiveFile(HKEY hive) {
    QString name;
    if (hive == HKEY_CURRENT_USER)
        name = QStringLiteral("HKEY_CURRENT_USER.reg");
    else if (hive == HKEY_LOCAL_MACHINE)
        name = QStringLiteral("HKEY_LOCAL_MACHINE.reg");
    else
        return {};

    const QString dir = qEnvironmentVariable("TWK_REGISTRY_DIR");
    if (!dir.isEmpty())
        return QDir(dir).filePath(name);
    if (hive == HKEY_LOCAL_MACHINE)
        return QStringLiteral("/etc/xdg/Tarnwick/registry/") + name;
    // As the XDG rules say: an unset, empty or relative XDG_CONFIG_HOME means ~/.config.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Tarnwick/registry/") + name;
}

} // namespace registry

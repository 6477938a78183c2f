#include "Registry.h"

#include "Hive.h"
#include "HiveFile.h"
#include "fileio/OrdinaryFile.h"
#include "fileio/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <unordered_set>

using namespace registry::detail;

namespace {

enum class Root { CurrentUser, LocalMachine, ClassesRoot };

// A key as the caller sees it: a root (a hive, or the merged classes view), the path below
// it, and the rights it was opened with.
struct KeyRef {
    Root root;
    QStringList path{};
    REGSAM access = 0;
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

const registry::RootKey& rootKeyOf(Root hive) {
    return hive == Root::CurrentUser ? registry::CurrentUser : registry::LocalMachine;
}

QString rootName(Root hive) {
    return QLatin1String(rootKeyOf(hive).name);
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
    case twk::NoPlaceForRecoveryCopy:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case cannotKeepEverything:
        return ERROR_REGISTRY_CORRUPT;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

QString reasonOf(int err) {
    return twk::describeWriteFailure(err);
}

QString fromAnsi(const char* text) {
    return text ? QString::fromLocal8Bit(text) : QString();
}

// An advisory lock on the folder of a hive file: every process that changes a hive of that
// folder takes it for its whole read-modify-write, and readers take it shared. The folder, not
// the file, because the file is replaced by rename.
struct FolderLock {
    int fd = -1;
    int depth = 0;
    bool exclusive = false;
};

// What becomes of the changes a call or a transaction made to a hive's model when it ends.
enum class Changes { Write, Forget };

// An open transaction on one hive: the file locked and read once, written once at commit.
struct OpenTransaction {
    bool active = false;
    LSTATUS status = ERROR_SUCCESS;
};

// The one copy of the registry's state in the process. Never destroyed: a handle closed
// during static destruction must still find it.
class Store {
public:
    // Recursive: a transaction holds it from begin to commit while its calls take it again.
    std::recursive_mutex mutex;
    Root classesTarget = Root::CurrentUser;
    QString lastFailure;

    std::optional<KeyRef> resolve(HKEY key) const {
        if (key == HKEY_CLASSES_ROOT)
            return KeyRef{.root = Root::ClassesRoot, .access = KEY_ALL_ACCESS};
        if (key == HKEY_CURRENT_USER)
            return KeyRef{.root = Root::CurrentUser, .access = KEY_ALL_ACCESS};
        if (key == HKEY_LOCAL_MACHINE)
            return KeyRef{.root = Root::LocalMachine, .access = KEY_ALL_ACCESS};
        if (m_handles.contains(key))
            return key->ref;
        return std::nullopt;
    }

    // The key behind a handle that holds at least one of the rights in `anyOf`.
    LSTATUS resolveFor(HKEY key, REGSAM anyOf, KeyRef& ref) const {
        std::optional<KeyRef> found = resolve(key);
        if (!found)
            return ERROR_INVALID_HANDLE;
        if (!(found->access & anyOf))
            return ERROR_ACCESS_DENIED;
        ref = std::move(*found);
        return ERROR_SUCCESS;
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

    // The hive as its file holds it now (or, while it is locked for a change, as the change
    // has it so far).
    LoadedHive& hive(Root root) {
        LoadedHive& h = slot(root);
        const QString path = registry::hiveFile(predefinedKey(root));
        if (h.pinned) {
            refresh(h, path, rootName(root));
            return h;
        }
        // Read under a shared lock, so that a file rewritten in place is never seen half done.
        const QString folder = QFileInfo(path).absolutePath();
        const bool locked = lockFolder(folder, false) == 0;
        refresh(h, path, rootName(root));
        if (locked)
            unlockFolder(folder);
        return h;
    }

    // Where reads look, in order: the classes view reads the user's classes first.
    QList<Place> readPlaces(const KeyRef& ref) const {
        if (ref.root != Root::ClassesRoot)
            return {{.hive = ref.root, .path = ref.path}};
        const QStringList path = classesPath() + ref.path;
        return {{.hive = Root::CurrentUser, .path = path},
                {.hive = Root::LocalMachine, .path = path}};
    }

    Place writePlace(const KeyRef& ref) const {
        if (ref.root != Root::ClassesRoot)
            return {.hive = ref.root, .path = ref.path};
        return {.hive = classesTarget, .path = classesPath() + ref.path};
    }

    // The root of every view exists, even the classes view of two empty hives.
    bool exists(const KeyRef& ref) {
        if (ref.path.isEmpty())
            return true;
        for (const Place& place : readPlaces(ref))
            if (hive(place.hive).model.root().find(place.path))
                return true;
        return false;
    }

    // One call's change of `root`'s hive: `change` makes it in the hive's model and returns the
    // call's status. Inside a transaction the hive was locked and read when the transaction
    // began, and its commit writes what the model marks as changed; otherwise the file is
    // locked and read now, and written at once.
    template <typename Fn> LSTATUS makeChange(Root root, Fn&& change) {
        if (const OpenTransaction& t = m_transactions[index(root)]; t.active)
            return t.status == ERROR_SUCCESS ? change(slot(root).model) : t.status;
        if (const LSTATUS rc = lockForChange(root))
            return rc;
        const LSTATUS rc = change(slot(root).model);
        return finishChange(root, rc, rc == ERROR_SUCCESS ? Changes::Write : Changes::Forget);
    }

    // `owner`: false when a transaction on the hive is open already (this one joins it).
    LSTATUS beginTransaction(Root root, bool& owner) {
        OpenTransaction& t = m_transactions[index(root)];
        owner = !t.active;
        if (owner) {
            t.status = lockForChange(root);
            t.active = true;
        }
        return t.status;
    }

    LSTATUS endTransaction(Root root, Changes changes) {
        OpenTransaction& t = m_transactions[index(root)];
        if (!t.active)
            return ERROR_INVALID_PARAMETER;
        LSTATUS rc = t.status;
        if (rc == ERROR_SUCCESS)
            rc = finishChange(root, rc, changes);
        t = {};
        return rc;
    }

    // The hive's name, or a name on a key path, as the hive file can hold it.
    bool canHold(Root root, const QStringList& names) {
        const HiveDocument& doc = hive(root).document;
        return std::all_of(names.begin(), names.end(),
                           [&doc](const QString& n) { return doc.canHold(n); });
    }

private:
    static int index(Root root) { return root == Root::CurrentUser ? 0 : 1; }
    LoadedHive& slot(Root root) { return m_hives[index(root)]; }

    LSTATUS fail(int err, const QString& what) {
        lastFailure = what;
        return statusOfErrno(err);
    }

    LSTATUS lockForChange(Root root) {
        const QString path = registry::hiveFile(predefinedKey(root));
        const QString folder = QFileInfo(path).absolutePath();
        if (!rootMayWrite(path))
            return fail(EACCES, QStringLiteral("the hive file %1 is read-only").arg(path));
        if (const int err = makeFolders(folder))
            return fail(
                err, QStringLiteral("the folder %1 cannot be made: %2").arg(folder, reasonOf(err)));
        if (const int err = lockFolder(folder, true))
            return fail(
                err,
                QStringLiteral("the folder %1 cannot be locked: %2").arg(folder, reasonOf(err)));
        LoadedHive& h = hive(root);
        h.pinned = true;
        if (h.readError == notOrdinaryFile) {
            const mode_t found = h.foundType;
            release(root);
            return fail(notOrdinaryFile,
                        QStringLiteral("the hive file %1 is not an ordinary file but %2; nothing "
                                       "was written")
                            .arg(path, twk::describeFileType(found)));
        }
        if (h.readError) {
            const int err = h.readError;
            release(root);
            return fail(
                err,
                QStringLiteral("the hive file %1 cannot be read: %2").arg(path, reasonOf(err)));
        }
        if (!h.document.writable()) {
            release(root);
            return fail(cannotKeepEverything,
                        QStringLiteral("the hive file %1 holds text that could not be written "
                                       "back as it is; it was left unchanged")
                            .arg(path));
        }
        return ERROR_SUCCESS;
    }

    // Ends a change of the hive locked by lockForChange(): writes or forgets what its model
    // marks as changed, then unlocks the hive.
    LSTATUS finishChange(Root root, LSTATUS rc, Changes changes) {
        if (!slot(root).model.changes().empty())
            rc = changes == Changes::Write ? write(root) : (drop(root), rc);
        release(root);
        return rc;
    }

    LSTATUS write(Root root) {
        LoadedHive& h = slot(root);
        const int err = save(h, rootName(root));
        if (err == cannotKeepEverything)
            return fail(err, QStringLiteral("the hive file %1 holds text that the change would "
                                            "not have kept; it was left unchanged")
                                 .arg(h.path));
        if (err)
            return fail(err, QStringLiteral("the hive file %1 cannot be written: %2")
                                 .arg(h.path, reasonOf(err)));
        return ERROR_SUCCESS;
    }

    void drop(Root root) { slot(root).loaded = false; }

    void release(Root root) {
        LoadedHive& h = slot(root);
        h.pinned = false;
        unlockFolder(QFileInfo(registry::hiveFile(predefinedKey(root))).absolutePath());
    }

    int lockFolder(const QString& folder, bool exclusive) {
        FolderLock& l = m_locks[folder];
        if (l.depth == 0) {
            l.fd =
                ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (l.fd < 0) {
                const int err = errno;
                m_locks.erase(folder);
                return err;
            }
        }
        if (l.depth == 0 || (exclusive && !l.exclusive)) {
            while (::flock(l.fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
                if (errno == EINTR)
                    continue;
                const int err = errno;
                if (l.depth == 0) {
                    ::close(l.fd);
                    m_locks.erase(folder);
                }
                return err;
            }
            l.exclusive = l.exclusive || exclusive;
        }
        ++l.depth;
        return 0;
    }

    void unlockFolder(const QString& folder) {
        const auto it = m_locks.find(folder);
        if (it == m_locks.end() || --it->second.depth > 0)
            return;
        ::close(it->second.fd); // closing the last descriptor releases the lock
        m_locks.erase(it);
    }

    LoadedHive m_hives[2];
    OpenTransaction m_transactions[2];
    std::map<QString, FolderLock> m_locks;
    std::unordered_set<HKEY> m_handles;
};

Store& store() {
    static Store* instance = new Store;
    return *instance;
}

KeyRef below(const KeyRef& parent, const QStringList& subPath, REGSAM access) {
    return {.root = parent.root, .path = parent.path + subPath, .access = access};
}

// Runs `call` on the key behind the handle `key`, which must hold one of the rights `anyOf`,
// with the store locked throughout.
template <typename Fn> LSTATUS onKey(HKEY key, REGSAM anyOf, Fn&& call) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    KeyRef ref;
    if (const LSTATUS rc = s.resolveFor(key, anyOf, ref))
        return rc;
    return call(s, ref);
}

enum class IfMissing { Fail, Create };

// Creates the key `ref` below `parent`, which is missing as far as a look without the lock
// could tell. `disposition` says whether it was created or another program made it meanwhile.
LSTATUS createKey(Store& s, const KeyRef& parent, const KeyRef& ref, DWORD& disposition) {
    if (!(parent.access & KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    if (!s.exists(parent))
        return ERROR_FILE_NOT_FOUND;
    const Place place = s.writePlace(ref);
    return s.makeChange(place.hive, [&](Hive& model) {
        // Under the lock the file may tell otherwise: look again there.
        if (s.exists(ref))
            return ERROR_SUCCESS;
        if (!s.exists(parent))
            return ERROR_FILE_NOT_FOUND;
        if (!s.canHold(place.hive, model.spelled(place.path)) || !model.addKey(place.path))
            return ERROR_INVALID_PARAMETER;
        disposition = REG_CREATED_NEW_KEY;
        return ERROR_SUCCESS;
    });
}

// The key `subKey` below `key`, opened with the rights `desired`; created first where it is
// missing and `ifMissing` says so.
LSTATUS openKey(HKEY key, const char* subKey, REGSAM desired, IfMissing ifMissing, PHKEY result,
                DWORD* disposition) {
    *result = nullptr;
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const std::optional<KeyRef> parent = s.resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    const QStringList subPath = splitKeyPath(fromAnsi(subKey));
    if (ifMissing == IfMissing::Create &&
        !std::all_of(subPath.begin(), subPath.end(), isStorableName))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref = below(*parent, subPath, desired);
    DWORD how = REG_OPENED_EXISTING_KEY;
    if (!s.exists(ref)) {
        if (ifMissing == IfMissing::Fail)
            return ERROR_FILE_NOT_FOUND;
        if (const LSTATUS rc = createKey(s, *parent, ref, how))
            return rc;
    }
    if (disposition)
        *disposition = how;
    *result = s.open(std::move(ref));
    return ERROR_SUCCESS;
}

} // namespace

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD /*options*/, REGSAM desired,
                      PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    // Opening succeeds whatever the mask asks, also on a hive the user may not write: the
    // rights are checked by the write that needs them.
    return openKey(key, subKey, desired, IfMissing::Fail, result, nullptr);
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* dataSize) {
    if (reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    return onKey(key, KEY_QUERY_VALUE, [&](Store& s, const KeyRef& ref) -> LSTATUS {
        const QString name = fromAnsi(valueName);
        const Value* value = nullptr;
        for (const Place& place : s.readPlaces(ref)) {
            if (const Key* k = s.hive(place.hive).model.root().find(place.path))
                value = k->value(name);
            if (value)
                break;
        }
        if (!value)
            return ERROR_FILE_NOT_FOUND;

        const QByteArray bytes =
            isTextType(value->type) ? wideToLocal8Bit(value->data) : value->data;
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
    });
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
    return openKey(key, subKey, desired, IfMissing::Create, result, disposition);
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type,
                       const BYTE* data, DWORD dataSize) {
    // A name must fit on its line of the hive file; the platform would take a line break,
    // but no caller of ours needs one.
    const QString name = fromAnsi(valueName);
    if (reserved != 0 || (!data && dataSize > 0) || !isStorableName(name))
        return ERROR_INVALID_PARAMETER;
    return onKey(key, KEY_SET_VALUE, [&](Store& s, const KeyRef& ref) -> LSTATUS {
        if (!s.exists(ref))
            return ERROR_FILE_NOT_FOUND;
        const Place place = s.writePlace(ref);
        const QByteArrayView given(data, static_cast<qsizetype>(dataSize));
        return s.makeChange(place.hive, [&](Hive& model) {
            if (!s.exists(ref))
                return ERROR_FILE_NOT_FOUND;
            if (!s.canHold(place.hive, model.spelled(place.path) + QStringList{name}))
                return ERROR_INVALID_PARAMETER;
            // Through the classes view the key may so far exist only in the other hive; the value
            // makes it in this one.
            const bool set =
                model.setValue(place.path, name, type,
                               isTextType(type) ? local8BitToWide(given) : given.toByteArray());
            return set ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
        });
    });
}

LSTATUS RegDeleteTreeA(HKEY key, const char* subKey) {
    return onKey(key, anyWriteRight, [&](Store& s, const KeyRef& ref) -> LSTATUS {
        const QStringList subPath = splitKeyPath(fromAnsi(subKey));
        // "\\" names no key; taking it for "everything below" would be a costly misreading.
        if (subPath.isEmpty() && subKey && *subKey)
            return ERROR_INVALID_PARAMETER;
        const Place place = s.writePlace(below(ref, subPath, ref.access));
        return s.makeChange(place.hive, [&](Hive& model) {
            const bool found =
                subPath.isEmpty() ? model.clearKey(place.path) : model.removeKey(place.path);
            return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
    });
}

LSTATUS RegQueryInfoKeyA(HKEY key, char* keyClass, DWORD* classSize, DWORD* reserved,
                         DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* maxClassLength,
                         DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                         DWORD* securityDescriptorSize, void* lastWriteTime) {
    if (reserved)
        return ERROR_INVALID_PARAMETER;
    return onKey(
        key, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, [&](Store& s, const KeyRef& ref) -> LSTATUS {
            // The classes view merges both hives: names count once.
            std::unordered_set<QString> keyNames;
            std::unordered_set<QString> valueNames;
            DWORD longestKey = 0, longestName = 0, longestData = 0;
            bool found = ref.path.isEmpty();
            for (const Place& place : s.readPlaces(ref)) {
                const Key* k = s.hive(place.hive).model.root().find(place.path);
                if (!k)
                    continue;
                found = true;
                for (const auto& [folded, child] : k->children()) {
                    keyNames.insert(folded);
                    longestKey = std::max(longestKey, DWORD(child->name().toLocal8Bit().size()));
                }
                for (const auto& [folded, value] : k->values()) {
                    if (!valueNames.insert(folded).second)
                        continue;
                    longestName = std::max(longestName, DWORD(value.name.toLocal8Bit().size()));
                    const QByteArray data =
                        isTextType(value.type) ? wideToLocal8Bit(value.data) : value.data;
                    longestData = std::max(longestData, DWORD(data.size()));
                }
            }
            if (!found)
                return ERROR_FILE_NOT_FOUND;
            if (keyClass && classSize && *classSize > 0)
                keyClass[0] = '\0';
            const auto give = [](DWORD* out, DWORD value) {
                if (out)
                    *out = value;
            };
            give(classSize, 0);
            give(subKeys, DWORD(keyNames.size()));
            give(maxSubKeyLength, longestKey);
            give(maxClassLength, 0);
            give(values, DWORD(valueNames.size()));
            give(maxValueNameLength, longestName);
            give(maxValueLength, longestData);
            give(securityDescriptorSize, 0);
            if (lastWriteTime)
                std::memset(lastWriteTime, 0, 8);
            return ERROR_SUCCESS;
        });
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

namespace {

std::optional<Root> hiveOf(HKEY hive) {
    if (hive == HKEY_CURRENT_USER)
        return Root::CurrentUser;
    if (hive == HKEY_LOCAL_MACHINE)
        return Root::LocalMachine;
    if (hive == HKEY_CLASSES_ROOT)
        return store().classesTarget;
    return std::nullopt;
}

} // namespace

Transaction::Transaction(HKEY hive) {
    Store& s = store();
    s.mutex.lock();
    const std::optional<Root> root = hiveOf(hive);
    if (!root) {
        m_status = ERROR_INVALID_PARAMETER;
        return;
    }
    m_hive = static_cast<int>(*root);
    m_status = s.beginTransaction(*root, m_owner);
}

Transaction::~Transaction() {
    Store& s = store();
    if (m_owner && m_hive >= 0)
        s.endTransaction(static_cast<Root>(m_hive), Changes::Forget);
    s.mutex.unlock();
}

LSTATUS Transaction::commit() {
    if (!m_owner || m_hive < 0)
        return m_status;
    m_owner = false;
    return m_status = store().endTransaction(static_cast<Root>(m_hive), Changes::Write);
}

QString lastFailure() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.lastFailure;
}

HKEY classesRootHive() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return predefinedKey(s.classesTarget);
}

QString hiveFile(HKEY hive) {
    QString name;
    if (hive == HKEY_CURRENT_USER)
        name = rootName(Root::CurrentUser) + QStringLiteral(".reg");
    else if (hive == HKEY_LOCAL_MACHINE)
        name = rootName(Root::LocalMachine) + QStringLiteral(".reg");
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

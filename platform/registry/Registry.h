// A registry store kept in ".reg" text files, with the advapi32 functions that read and write it.
//
// Two hives: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each one file ("Windows Registry Editor
// Version 5.00"). With TWK_REGISTRY_DIR set, both files live in that folder
// (HKEY_CURRENT_USER.reg, HKEY_LOCAL_MACHINE.reg); otherwise the per-user hive is
// $XDG_CONFIG_HOME/Tarnwick/registry/HKEY_CURRENT_USER.reg (~/.config when XDG_CONFIG_HOME is
// unset) and the machine hive /etc/xdg/Tarnwick/registry/HKEY_LOCAL_MACHINE.reg.
//
// HKEY_CLASSES_ROOT reads the per-user classes (HKEY_CURRENT_USER\Software\Classes) before the
// machine's (HKEY_LOCAL_MACHINE\Software\Classes); it writes to the classes of the hive that
// RegSetClassesRootHive names, the per-user hive unless told otherwise.
#pragma once

#include "RootKeys.h"
#include "component/ComTypes.h"

#include <QString>

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

#define TWK_PREDEFINED_KEY(value) (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(value)))
#define HKEY_CLASSES_ROOT TWK_PREDEFINED_KEY(registry::ClassesRoot.handle)
#define HKEY_CURRENT_USER TWK_PREDEFINED_KEY(registry::CurrentUser.handle)
#define HKEY_LOCAL_MACHINE TWK_PREDEFINED_KEY(registry::LocalMachine.handle)

// Return codes, as the platform numbers them.
inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
inline constexpr LSTATUS ERROR_DISK_FULL = 112;
// A hive file holds text the store could not write back exactly as it is (bytes that are not
// text in the file's encoding, say); it refuses to change it rather than lose anything.
inline constexpr LSTATUS ERROR_REGISTRY_CORRUPT = 1015;
// A hive file could not be read or written (a folder that cannot be created, a lock that
// cannot be taken, a hive name that leads to a folder, a pipe or a device rather than an
// ordinary file); the change is not kept.
inline constexpr LSTATUS ERROR_REGISTRY_IO_FAILED = 1016;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

// Access rights.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Rights are checked when used: reading values needs KEY_QUERY_VALUE in the mask the key was
// opened with, setting them KEY_SET_VALUE, creating a subkey KEY_CREATE_SUB_KEY, deleting a
// tree any of these write rights; the predefined roots have them all. Without the right, or on
// a hive the user may read but not write, the call fails with ERROR_ACCESS_DENIED. So opening
// a key of such a hive succeeds whatever the mask asks; only a later write through it fails.
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM desired, PHKEY result);

// Data comes back as the platform gives it: text types (1, 2, 7) in the locale's 8-bit
// encoding with their terminating NUL counted in the size; ERROR_MORE_DATA with the needed
// size when the buffer is too small; only the size when `data` is null.
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* dataSize);

LSTATUS RegCloseKey(HKEY key);

// Opens `subKey` when it exists (REG_OPENED_EXISTING_KEY; nothing is written), otherwise
// creates it with any missing parents (REG_CREATED_NEW_KEY).
LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                        REGSAM desired, void* security, PHKEY result, DWORD* disposition);

// Text types are given in the locale's 8-bit encoding, as the A functions take them. Names
// with a line break are refused (ERROR_INVALID_PARAMETER): the hive file could not hold them.
LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type,
                       const BYTE* data, DWORD dataSize);

// Deletes `subKey` (or, with a null or empty `subKey`, everything below `key`) with all its
// subkeys and values.
LSTATUS RegDeleteTreeA(HKEY key, const char* subKey);

// How many subkeys and values `key` has, and the longest name and data among them (in the
// locale's 8-bit encoding). Keys have no class and no security descriptor here: those come
// back empty, and the last write time zero. Every pointer may be null.
LSTATUS RegQueryInfoKeyA(HKEY key, char* keyClass, DWORD* classSize, DWORD* reserved,
                         DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* maxClassLength,
                         DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                         DWORD* securityDescriptorSize, void* lastWriteTime);

// Which hive HKEY_CLASSES_ROOT writes to: HKEY_CURRENT_USER (the default) or
// HKEY_LOCAL_MACHINE.
LSTATUS RegSetClassesRootHive(HKEY hive);

namespace registry {

// Many changes of one hive as one read-modify-write: the hive file is locked and read when the
// transaction begins, every Reg* call of this process until commit() works on that copy (other
// threads wait), and commit() writes the file once and unlocks it. Destroyed without commit(),
// nothing is written: the hive stays as it was. Changes outside the transaction's hive are
// made one call at a time, as always. A single write call outside a transaction is a
// transaction of its own.
class Transaction {
public:
    // HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, or HKEY_CLASSES_ROOT for the hive its writes go to.
    explicit Transaction(HKEY hive);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // ERROR_SUCCESS once the hive is locked and read; otherwise why it could not be, and every
    // change in it fails the same way.
    LSTATUS status() const { return m_status; }
    LSTATUS commit();

private:
    int m_hive = -1;
    bool m_owner = false; // false while joined to a transaction already open on the hive
    LSTATUS m_status = ERROR_SUCCESS;
};

// Why the last change that failed failed, naming the hive file (unreadable, read-only, full
// disk, ...); empty when none has.
QString lastFailure();

// The hive HKEY_CLASSES_ROOT writes to (see RegSetClassesRootHive).
HKEY classesRootHive();

// The file that holds a hive (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE), by the rules above.
QString hiveFile(HKEY hive);

} // namespace registry

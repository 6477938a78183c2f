// The registry functions as callers meet them: handles, return codes, buffer sizes, hives the
// user may not write, deleting trees, the merged classes view and where the hive files live.
#include "RegistryTestKit.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace regtest;

namespace {

// One section with one string value. writeHive puts the header and a blank line in front of it, so
// the text starts at the section line. The C++ escapes make each doubled backslash a single one in
// the file.
const QByteArray toolKey = "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shared Tools\\MSINFO]\n"
                           "\"PATH\"=\"/opt/tools/msinfo32\"\n";
// The key of toolKey's section, without the root's name. Tests write the one and open the other,
// so the two have to change together.
constexpr char toolPath[] = "Software\\Microsoft\\Shared Tools\\MSINFO";

// Makes a handle out of a plain number. The tests use it in two ways: as a root value to be
// refused, and as a non-null filler for an output handle, so that a call which clears the handle
// can be told from one that leaves it alone.
HKEY fakeHandle(std::uintptr_t value) {
    return reinterpret_cast<HKEY>(value);
}

// chmod follows links, so a link given here would change the mode of its target. False means the
// mode was not set, and a test that goes on regardless would check rights that are not in force.
bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Follows a link to its target, as setMode does. If stat fails, the zeroed struct makes the result
// 0, which differs from the modes the tests expect (0444 and 0640), so a missing file shows as a
// failed comparison.
mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // st_mode also holds the file type; the mask leaves the permission bits with setuid, setgid
    // and sticky.
    return st.st_mode & 07777;
}

// Opens the key if it exists and makes it otherwise; `disposition` tells which. Any failure comes
// back as null and its code is lost, so tests that check the code call RegCreateKeyExA themselves.
// The caller closes the handle.
HKEY createKey(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS,
               DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root, path, 0, nullptr, 0, access, nullptr, &key, disposition) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Writes through a handle that is already open, where setValue opens the key anew with all rights.
// Tests of closed handles, deleted keys and limited rights need this one. The size counts the NUL:
// "x" is passed as 2 bytes.
LSTATUS setString(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          DWORD(std::strlen(text) + 1));
}

// Restores an environment variable when the test ends, however it ends.
class EnvGuard {
public:
    // qgetenv gives an empty array both for a variable that is unset and for one that is set to
    // nothing, so m_had records the difference. The guard has to be made before the test changes
    // the variable.
    explicit EnvGuard(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_value = qgetenv(name);
    }
    // A failed QCOMPARE or QVERIFY returns from the test function, and the destructor still runs
    // then. A variable that was unset is removed again, not left behind as an empty one.
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, perhaps after someone else had set it.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // The pointer is kept, not the text, so the name has to outlive the guard; the callers pass
    // string literals.
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

enum class BadHandle { Null, Foreign, UnknownRoot, Closed };

// Whether a file was put in place anew (a rename gives it a new inode) since the probe.
class FileStampProbe {
public:
    // Takes the inode when it is made, so it has to be made before the write it watches. The path
    // is looked up anew at each call of replaced().
    explicit FileStampProbe(const QString& path) : m_path(path), m_inode(inodeOf(path)) {}
    // Writing into the existing file keeps its inode and gives false here; a new file renamed over
    // the old one gives true.
    bool replaced() const { return inodeOf(m_path) != m_inode; }

private:
    // A file that is missing gives 0, because stat then leaves the zeroed struct as it was.
    static ino_t inodeOf(const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    }
    QString m_path;
    ino_t m_inode;
};

} // namespace

// Lets QVariant carry the enum, which addColumn and QFETCH need. The macro has to stand outside
// the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(BadHandle)

class RegistryAccessTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name and runs init before and cleanup after each test function,
    // and again for each row of one that has data.
    void init();
    void cleanup();

    // A slot whose name ends in _data is not a test of its own: it fills the table of rows for the
    // slot with the rest of its name.
    void refusesBadHandles_data();
    void refusesBadHandles();
    void refusesBadArguments();
    void reportsMissingKeysAndValues();
    void querySizes_data();
    void querySizes();
    void closesHandles();
    void createsKeys();

    void readOnlyHiveOpensButRefusesWrites();
    void readOnlyFolderRefusesNewHive();
    void keyWithoutWriteRightsRefusesWrites();
    void failedWriteKeepsNothing();
    void hiveThatIsNoFileRefusesChanges_data();
    void hiveThatIsNoFileRefusesChanges();
    void writesThroughLinkKeepingMode();

    void deletesTrees();
    void deletesKeysNamedBeforeADeletion_data();
    void deletesKeysNamedBeforeADeletion();
    void deletingKeepsParentsSpelling_data();
    void deletingKeepsParentsSpelling();
    void classesRootReadsUserFirst();
    void classesRootWritesToChosenHive();

    void hiveFileLocation();
    void followsTheFolderSetting();
    void concurrentWriters();
    void concurrentPrograms();
    void transactionIsAllOrNothing();

private:
    // The folder of the running test. It outlives cleanup and is removed when the next init
    // replaces it, or with the test object, which is why cleanup has to make it writable first.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Gives each test and each data row an empty folder of its own, so no hive file carries over from
// one to the next.
void RegistryAccessTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    useFolder(m_dir->path());
    // The choice of hive for class writes belongs to the process, not to the folder. Some tests
    // leave it on the machine hive, or may stop early while it is there, so it is put back here.
    QCOMPARE(RegSetClassesRootHive(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

// Runs after a failed test too, when readOnlyFolderRefusesNewHive may have stopped with the folder
// still at 0555.
void RegistryAccessTest::cleanup() {
    // Give back write permission so that the folder can be removed.
    setMode(m_dir->path(), 0755);
}

// ---------------------------------------------------------------------------------------------
// Handles and arguments

void RegistryAccessTest::refusesBadHandles_data() {
    QTest::addColumn<BadHandle>("kind");
    QTest::newRow("null") << BadHandle::Null;
    QTest::newRow("foreign pointer") << BadHandle::Foreign;
    QTest::newRow("root the store does not have (HKEY_USERS)") << BadHandle::UnknownRoot;
    QTest::newRow("closed handle") << BadHandle::Closed;
}

// Hands one bad handle to the open, query, create, set, delete and close calls in turn. All of
// them must answer ERROR_INVALID_HANDLE, and the hive file must stay the same byte for byte.
void RegistryAccessTest::refusesBadHandles() {
    QFETCH(BadHandle, kind);
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, toolKey));
    const QByteArray before = readBytes(machineHive());

    // A real address that is not a key. Its value is compared with 0 at the end, so a call that
    // took it for a handle and wrote through it would show.
    int foreignObject = 0;
    HKEY bad = nullptr;
    switch (kind) {
    case BadHandle::Null:
        break;
    case BadHandle::Foreign:
        bad = reinterpret_cast<HKEY>(&foreignObject);
        break;
    case BadHandle::UnknownRoot:
        bad = fakeHandle(0x80000003u);
        break;
    case BadHandle::Closed:
        // The key still exists after the close, so a refusal can only be about the handle. The
        // close call further down is then the second one for this handle.
        QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, toolPath, 0, KEY_ALL_ACCESS, &bad),
                 ERROR_SUCCESS);
        QCOMPARE(RegCloseKey(bad), ERROR_SUCCESS);
        break;
    }

    // Starts out non-null, so the check after the open proves that a failed call clears the output
    // handle.
    HKEY result = fakeHandle(1);
    QCOMPARE(RegOpenKeyExA(bad, "", 0, KEY_READ, &result), ERROR_INVALID_HANDLE);
    QVERIFY(result == nullptr);
    DWORD size = 0;
    QCOMPARE(RegQueryValueExA(bad, "PATH", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    QCOMPARE(RegCreateKeyExA(bad, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
             ERROR_INVALID_HANDLE);
    QCOMPARE(setString(bad, "PATH", "x"), ERROR_INVALID_HANDLE);
    QCOMPARE(RegDeleteTreeA(bad, nullptr), ERROR_INVALID_HANDLE);
    QCOMPARE(RegCloseKey(bad), ERROR_INVALID_HANDLE);
    QCOMPARE(foreignObject, 0);
    QCOMPARE(readBytes(machineHive()), before);
}

// Each call gets one bad argument among good ones, so the code it returns is about that argument.
// The end of the test checks that none of the refused calls left a trace in the hive.
void RegistryAccessTest::refusesBadArguments() {
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, toolKey));
    HKEY key = createKey(HKEY_LOCAL_MACHINE, toolPath);
    QVERIFY(key);
    BYTE buffer[16] = {};
    DWORD size = sizeof buffer;
    DWORD reserved = 0;
    HKEY result = nullptr;

    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, toolPath, 0, KEY_READ, nullptr),
             ERROR_INVALID_PARAMETER);
    // A buffer without a size: the call has no way to know how much fits.
    QCOMPARE(RegQueryValueExA(key, "PATH", nullptr, nullptr, buffer, nullptr),
             ERROR_INVALID_PARAMETER);
    // The reserved pointer itself must be null. Pointing it at a zero is refused as well.
    QCOMPARE(RegQueryValueExA(key, "PATH", &reserved, nullptr, buffer, &size),
             ERROR_INVALID_PARAMETER);
    QCOMPARE(RegCreateKeyExA(key, "X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr, nullptr),
             ERROR_INVALID_PARAMETER);
    // A null path is refused here, while an empty one opens the key itself again, as createsKeys
    // shows.
    QCOMPARE(
        RegCreateKeyExA(key, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
        ERROR_INVALID_PARAMETER);
    QCOMPARE(RegCreateKeyExA(key, "X", 1, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
             ERROR_INVALID_PARAMETER);
    // Hive files are text with one section line for each key, so a line break in a name would tear
    // that line in two. The same goes for the value name below.
    QCOMPARE(RegCreateKeyExA(key, "line\nbreak", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result,
                             nullptr),
             ERROR_INVALID_PARAMETER);
    // Null data with a size of 4 promises bytes that are not there.
    QCOMPARE(RegSetValueExA(key, "V", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    QCOMPARE(RegSetValueExA(key, "V", 1, REG_BINARY, buffer, 4), ERROR_INVALID_PARAMETER);
    QCOMPARE(RegSetValueExA(key, "two\nlines", 0, REG_BINARY, buffer, 4), ERROR_INVALID_PARAMETER);
    // Once the stray backslash is dropped, the path names the root itself, which may not be
    // deleted this way.
    QCOMPARE(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "\\"), ERROR_INVALID_PARAMETER);
    // The classes root is a merged view without a hive file of its own, so it cannot be the place
    // its own writes go to.
    QCOMPARE(RegSetClassesRootHive(HKEY_CLASSES_ROOT), ERROR_INVALID_PARAMETER);
    QCOMPARE(RegSetClassesRootHive(nullptr), ERROR_INVALID_PARAMETER);
    // The refused create calls above shared this variable; it would be non-null if one of them had
    // handed out a handle.
    QVERIFY(result == nullptr);

    // A key too deep for the platform is refused, not built.
    QByteArray deep;
    // Makes "k\k\...": 600 levels in 1200 characters, with a trailing backslash.
    for (int i = 0; i < 600; ++i)
        deep += "k\\";
    QCOMPARE(RegCreateKeyExA(key, deep.constData(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result,
                             nullptr),
             ERROR_INVALID_PARAMETER);

    // Nothing of it reached the hive.
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, "PATH").data, sz("/opt/tools/msinfo32"));
    // "V" is the name the refused set calls used, with good data in the case where only the
    // reserved argument was wrong.
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, "V").status, ERROR_FILE_NOT_FOUND);
    QCOMPARE(keyStatus(HKEY_LOCAL_MACHINE, "Software"), ERROR_SUCCESS);
    QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
}

void RegistryAccessTest::reportsMissingKeysAndValues() {
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, toolKey));
    HKEY result = fakeHandle(1);
    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nowhere", 0, lookupAccess, &result),
             ERROR_FILE_NOT_FOUND);
    QVERIFY(result == nullptr);
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, "NoSuchValue").status, ERROR_FILE_NOT_FOUND);
    // A null name asks for the key's default value, written as "@" in a hive file. The section has
    // none, so this is a missing value and not a bad argument.
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, nullptr).status, ERROR_FILE_NOT_FOUND);
    QCOMPARE(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Nowhere"), ERROR_FILE_NOT_FOUND);
    // The machine hive's key is not in the user's hive.
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, toolPath), ERROR_FILE_NOT_FOUND);

    // A key deleted while a handle to it is open.
    HKEY key = createKey(HKEY_LOCAL_MACHINE, toolPath);
    QVERIFY(key);
    // Deletes two levels above the open key, which therefore goes along with its parents.
    QCOMPARE(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Microsoft"), ERROR_SUCCESS);
    DWORD size = 0;
    QCOMPARE(RegQueryValueExA(key, "PATH", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // Writing through the handle must not bring the deleted key back; the status of its parent is
    // checked next.
    QCOMPARE(setString(key, "PATH", "again"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(keyStatus(HKEY_LOCAL_MACHINE, "Software\\Microsoft"), ERROR_FILE_NOT_FOUND);
    // The handle outlives its key and still has to be closed, which succeeds as usual.
    QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
}

// Each row stores some bytes and then asks for them with a buffer of a given size. With
// ERROR_MORE_DATA, the expected size is the one that would have been enough.
void RegistryAccessTest::querySizes_data() {
    QTest::addColumn<DWORD>("type");
    QTest::addColumn<QByteArray>("stored"); // as given to RegSetValueExA
    QTest::addColumn<int>("bufferSize");    // -1: no buffer, ask for the size
    QTest::addColumn<LSTATUS>("status");
    QTest::addColumn<DWORD>("size");

    // sz adds the NUL, so 1023 characters become 1024 bytes and just fill a buffer of 1024. The
    // next array is one byte longer, to stand just past that edge.
    const QByteArray chars1023 = sz(QByteArray(1023, 'a').constData());
    const QByteArray chars1024 = sz(QByteArray(1024, 'a').constData());
    QTest::newRow("1023 chars fill 1024 bytes")
        << REG_SZ << chars1023 << 1024 << ERROR_SUCCESS << DWORD(1024);
    QTest::newRow("1024 chars need 1025 bytes")
        << REG_SZ << chars1024 << 1024 << ERROR_MORE_DATA << DWORD(1025);
    QTest::newRow("1024 chars in 1025 bytes")
        << REG_SZ << chars1024 << 1025 << ERROR_SUCCESS << DWORD(1025);
    // Without a buffer the call succeeds and gives the size, although no data was handed out.
    QTest::newRow("size only") << REG_SZ << chars1024 << -1 << ERROR_SUCCESS << DWORD(1025);
    QTest::newRow("empty text is its NUL") << REG_SZ << sz("") << 1024 << ERROR_SUCCESS << DWORD(1);
    // A buffer of size 0 is still a buffer, not a request for the size. It is enough for a value
    // of no bytes at all, while the row after next needs one byte for a lone NUL.
    QTest::newRow("empty buffer, empty data")
        << REG_SZ << QByteArray() << 0 << ERROR_SUCCESS << DWORD(0);
    QTest::newRow("empty buffer") << REG_SZ << sz("") << 0 << ERROR_MORE_DATA << DWORD(1);
    // Ten two-byte characters: 11 wide units stored, 21 bytes handed out.
    QTest::newRow("multibyte text counts its bytes")
        << REG_EXPAND_SZ << sz(QByteArray("\xC3\xBC").repeated(10).constData()) << 21
        << ERROR_SUCCESS << DWORD(21);
    // The ten characters take 20 bytes and would fit, but their NUL would not. The call has to
    // refuse and not hand out text without its end.
    QTest::newRow("multibyte text, one byte short")
        << REG_EXPAND_SZ << sz(QByteArray("\xC3\xBC").repeated(10).constData()) << 20
        << ERROR_MORE_DATA << DWORD(21);
    QTest::newRow("dword in 3 bytes")
        << REG_DWORD << QByteArray::fromHex("01020304") << 3 << ERROR_MORE_DATA << DWORD(4);
    QTest::newRow("dword in 4 bytes")
        << REG_DWORD << QByteArray::fromHex("01020304") << 4 << ERROR_SUCCESS << DWORD(4);
    QTest::newRow("binary size only")
        << REG_BINARY << QByteArray(5000, '\x7F') << -1 << ERROR_SUCCESS << DWORD(5000);
}

// Stores the row's value, reads it back once and checks the code, the size, the type and the bytes
// of the buffer, those past its stated end included.
void RegistryAccessTest::querySizes() {
    QFETCH(DWORD, type);
    QFETCH(QByteArray, stored);
    QFETCH(int, bufferSize);
    QFETCH(LSTATUS, status);
    QFETCH(DWORD, size);

    QCOMPARE(setValue(HKEY_LOCAL_MACHINE, toolPath, "V", type, stored), ERROR_SUCCESS);
    HKEY key = nullptr;
    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, toolPath, 0, lookupAccess, &key), ERROR_SUCCESS);
    // A bufferSize of -1 counts as 0 here, so even a row without a buffer gets 8 bytes that can be
    // compared afterwards.
    QByteArray buffer(qMax(bufferSize, 0) + 8, '\xEE'); // 8 guard bytes past the end
    // A value none of the rows uses as a type, so the comparison below shows that the call filled
    // it in.
    DWORD gotType = 0xFFFF;
    DWORD gotSize = DWORD(qMax(bufferSize, 0));
    // Null only for -1. A row with size 0 passes a real pointer, which keeps the two cases apart.
    BYTE* data = bufferSize < 0 ? nullptr : reinterpret_cast<BYTE*>(buffer.data());
    QCOMPARE(RegQueryValueExA(key, "V", nullptr, &gotType, data, &gotSize), status);
    // Holds on success and on ERROR_MORE_DATA alike: 1024 characters offered 1024 bytes report
    // 1025, the size to try next.
    QCOMPARE(gotSize, size);
    QCOMPARE(gotType, type);
    RegCloseKey(key);

    const QByteArray untouched(buffer.size(), '\xEE');
    if (status == ERROR_SUCCESS && data) {
        QCOMPARE(buffer.left(qsizetype(size)), stored);
        // The rest must still be filler. For the row with empty text in a 1024-byte buffer, 1 byte
        // is data and the other 1031, guard bytes included, are unchanged.
        QCOMPARE(buffer.mid(qsizetype(size)), untouched.mid(qsizetype(size)));
    } else {
        // When only the size was asked for, or the buffer is too small, nothing at all is copied,
        // not even the part that would fit.
        QCOMPARE(buffer, untouched);
    }
}

void RegistryAccessTest::closesHandles() {
    // Closing a root succeeds and changes nothing: the next lines go on using HKEY_CURRENT_USER.
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        QCOMPARE(RegCloseKey(root), ERROR_SUCCESS);
    HKEY first = createKey(HKEY_CURRENT_USER, "Software\\A");
    HKEY second = nullptr;
    QCOMPARE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &second), ERROR_SUCCESS);
    // Opening one key twice must give two different handles, or closing the first would also end
    // the second.
    QVERIFY(first && second && first != second);
    QCOMPARE(RegCloseKey(first), ERROR_SUCCESS);
    QCOMPARE(RegCloseKey(first), ERROR_INVALID_HANDLE);
    // The other handle to the same key lives on.
    DWORD size = 0;
    // The missing value is the proof: the handle was accepted and the name looked up. A dead
    // handle would give ERROR_INVALID_HANDLE.
    QCOMPARE(RegQueryValueExA(second, "none", nullptr, nullptr, nullptr, &size),
             ERROR_FILE_NOT_FOUND);
    QCOMPARE(RegCloseKey(second), ERROR_SUCCESS);
}

void RegistryAccessTest::createsKeys() {
    DWORD disposition = 0;
    // The path has two keys that do not exist yet; the missing parent "Made" is made on the way.
    HKEY made = createKey(HKEY_CURRENT_USER, "Software\\Made\\Deep", KEY_ALL_ACCESS, &disposition);
    QVERIFY(made);
    QCOMPARE(disposition, REG_CREATED_NEW_KEY);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\Made"), ERROR_SUCCESS);
    // The new key is in the file at once, although it has no value yet.
    QVERIFY(readBytes(userHive()).contains("[HKEY_CURRENT_USER\\Software\\Made\\Deep]\n"));

    // Stray backslashes name the same key.
    HKEY again =
        createKey(HKEY_CURRENT_USER, "\\software\\\\MADE\\deep\\", KEY_ALL_ACCESS, &disposition);
    // The path differs from the first one in case as well as in backslashes, and must still lead
    // to the existing key.
    QVERIFY(again);
    QCOMPARE(disposition, REG_OPENED_EXISTING_KEY);
    QCOMPARE(setString(again, "V", "through the second handle"), ERROR_SUCCESS);

    // Relative to an opened key; an empty path opens that key again.
    HKEY parent = createKey(HKEY_CURRENT_USER, "Software\\Made");
    HKEY same = createKey(parent, "", KEY_ALL_ACCESS, &disposition);
    QCOMPARE(disposition, REG_OPENED_EXISTING_KEY);
    HKEY child = createKey(parent, "Deep", KEY_ALL_ACCESS, &disposition);
    QCOMPARE(disposition, REG_OPENED_EXISTING_KEY);
    DWORD size = 0;
    // The value was set as "V" through another handle and is asked for as "v": value names ignore
    // case, and handles to one key see the same values.
    QCOMPARE(RegQueryValueExA(child, "v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    // sizeof counts the literal's NUL, so this is 25 characters and 1, which is 26.
    QCOMPARE(size, DWORD(sizeof "through the second handle"));
    HKEY opened = nullptr;
    // A leading backslash does not lead back to the root: the path stays relative to the handle
    // given.
    QCOMPARE(RegOpenKeyExA(parent, "\\Deep", 0, KEY_READ, &opened), ERROR_SUCCESS);
    // Six opens gave six handles, and each can be closed once, even where several stand for the
    // same key.
    for (HKEY k : {made, again, parent, same, child, opened})
        QCOMPARE(RegCloseKey(k), ERROR_SUCCESS);
}

// ---------------------------------------------------------------------------------------------
// Rights

// The system information lookup asks for more than reading; on a hive the user may only
// read, it must still get its key, and every write must leave the file as it was.
void RegistryAccessTest::readOnlyHiveOpensButRefusesWrites() {
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, toolKey));
    QVERIFY(setMode(machineHive(), 0444));
    const QByteArray before = readBytes(machineHive());

    HKEY key = nullptr;
    // The rights asked for include setting values, and the open grants them all the same. The
    // file's mode counts only when something is written, which is why this same handle can write
    // near the end of the test.
    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, toolPath, 0, lookupAccess, &key), ERROR_SUCCESS);
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, "PATH").data, sz("/opt/tools/msinfo32"));

    // Expected whoever runs the test. Root could write the file in spite of its mode, so the
    // refusal has to come from looking at the mode.
    QCOMPARE(setString(key, "PATH", "/elsewhere"), ERROR_ACCESS_DENIED);
    QCOMPARE(setString(key, "New", "x"), ERROR_ACCESS_DENIED);
    HKEY result = fakeHandle(1);
    QCOMPARE(RegCreateKeyExA(key, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
             ERROR_ACCESS_DENIED);
    QVERIFY(result == nullptr);
    QCOMPARE(RegDeleteTreeA(key, nullptr), ERROR_ACCESS_DENIED);
    QCOMPARE(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software"), ERROR_ACCESS_DENIED);
    // Choosing a read-only hive for class writes is allowed; the write itself is what fails. The
    // choice stays until the next init.
    QCOMPARE(RegSetClassesRootHive(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    QCOMPARE(setValue(HKEY_CLASSES_ROOT, ".x", "", REG_SZ, sz("y")), ERROR_ACCESS_DENIED);

    // Creating a key that exists only opens it.
    DWORD disposition = 0;
    HKEY existing = createKey(HKEY_LOCAL_MACHINE, toolPath, lookupAccess, &disposition);
    QVERIFY(existing);
    QCOMPARE(disposition, REG_OPENED_EXISTING_KEY);

    QCOMPARE(readBytes(machineHive()), before);
    QCOMPARE(modeOf(machineHive()), mode_t(0444));
    // The file is known to be unchanged by now; this asks the functions again, so that a refused
    // write kept only in memory would show.
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, "PATH").data, sz("/opt/tools/msinfo32"));
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, "New").status, ERROR_FILE_NOT_FOUND);

    // The other hive is writable all along, and this one is once its file is.
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("ok")), ERROR_SUCCESS);
    QVERIFY(setMode(machineHive(), 0644));
    // The handle opened while the file was read-only works as soon as the file is writable,
    // without opening the key again.
    QCOMPARE(setString(key, "PATH", "/elsewhere"), ERROR_SUCCESS);
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, toolPath, "PATH").data, sz("/elsewhere"));
    RegCloseKey(existing);
    RegCloseKey(key);
}

void RegistryAccessTest::readOnlyFolderRefusesNewHive() {
    // The hive file is missing and its folder may not be written...
    QVERIFY(setMode(m_dir->path(), 0555));
    // A hive without a file reads as an empty one, and the root of an empty hive can be opened.
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, ""), ERROR_SUCCESS);
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("x")), ERROR_ACCESS_DENIED);
    QVERIFY(!QFile::exists(userHive()));

    // ...nor may the nearest folder that exists, when the hive's own folder is missing.
    useFolder(m_dir->filePath("missing/deeper"));
    // Neither "missing" nor "deeper" exists, so the nearest existing folder is the test's own one,
    // still at 0555.
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("x")), ERROR_ACCESS_DENIED);
    // The refusal must not leave part of the path behind.
    QVERIFY(!QFile::exists(m_dir->filePath("missing")));

    // A writable parent: the folders are made.
    QVERIFY(setMode(m_dir->path(), 0755));
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("x")), ERROR_SUCCESS);
    QVERIFY(QFile::exists(m_dir->filePath("missing/deeper/HKEY_CURRENT_USER.reg")));
}

// Here the file itself is writable, so the refusals come from the rights each handle was opened
// with.
void RegistryAccessTest::keyWithoutWriteRightsRefusesWrites() {
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, toolKey));
    const QByteArray before = readBytes(machineHive());
    HKEY reading = nullptr;
    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, toolPath, 0, KEY_READ, &reading), ERROR_SUCCESS);
    QCOMPARE(setString(reading, "PATH", "x"), ERROR_ACCESS_DENIED);
    HKEY result = nullptr;
    QCOMPARE(
        RegCreateKeyExA(reading, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &result, nullptr),
        ERROR_ACCESS_DENIED);
    QCOMPARE(RegDeleteTreeA(reading, nullptr), ERROR_ACCESS_DENIED);
    QCOMPARE(readBytes(machineHive()), before);
    RegCloseKey(reading);

    HKEY nothing = nullptr;
    // A key can be opened with no rights at all, but then even asking for a value's size is
    // denied.
    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, toolPath, 0, 0, &nothing), ERROR_SUCCESS);
    DWORD size = 0;
    QCOMPARE(RegQueryValueExA(nothing, "PATH", nullptr, nullptr, nullptr, &size),
             ERROR_ACCESS_DENIED);
    RegCloseKey(nothing);

    HKEY writing = nullptr;
    // The counterpart to the refusals above: with KEY_WRITE the same write goes through.
    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, toolPath, 0, KEY_WRITE, &writing), ERROR_SUCCESS);
    QCOMPARE(setString(writing, "PATH", "x"), ERROR_SUCCESS);
    RegCloseKey(writing);
}

// A write the disk refuses is reported, and nothing of it is kept in memory either.
void RegistryAccessTest::failedWriteKeepsNothing() {
    // A file system of its own, so small that the hive fills it: the new file cannot be made.
    const QString small = m_dir->filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkdir(small));
    // Mounting takes privileges that the test may not have; it is then skipped, not failed.
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("no file system could be mounted here to fill up");
    // Runs on an early return too, so that the folder can be removed later. MNT_DETACH takes the
    // mount out of the tree even if something in it is still in use.
    auto unmount =
        qScopeGuard([&small] { ::umount2(QFile::encodeName(small).constData(), MNT_DETACH); });
    useFolder(small);
    // Header, section line and value come to 12072 bytes. They fit into the 16 KB once, but a
    // second, slightly longer copy beside them does not.
    QVERIFY(writeHive(HKEY_CURRENT_USER,
                      "[HKEY_CURRENT_USER\\Filler]\n\"F\"=\"" + QByteArray(12000, 'f') + "\"\n"));
    const QByteArray before = readBytes(userHive());

    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("x")), ERROR_DISK_FULL);
    // The reason must carry the system's own text for a full disk, so that a user can act on it.
    QVERIFY2(registry::lastFailure().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(registry::lastFailure()));
    // A key left in memory would be found here although the file does not hold it.
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(readBytes(userHive()), before);
}

// A hive name that leads to no ordinary file holds no hive: it reads as an empty one, and every
// change fails with a reason that says what is there, instead of being written where nothing
// keeps it. What is there is left as it was; the other hive goes on as ever.
void RegistryAccessTest::hiveThatIsNoFileRefusesChanges_data() {
    // A kind that starts with a slash is the target of a link; the others are words the test
    // compares with to choose what it makes.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what"); // as the reason names it
    // Reading this device never comes to an end, so the test could not finish if it were read like
    // a file.
    QTest::newRow("a link to /dev/zero") << "/dev/zero"
                                         << "a character device";
    // Writes to this device succeed and vanish; without the refusal a change would be reported as
    // done and be lost.
    QTest::newRow("a link to /dev/null") << "/dev/null"
                                         << "a character device";
    // Opening such a pipe for reading normally waits for a writer, so a plain open would hang the
    // test.
    QTest::newRow("a pipe without a writer") << "pipe"
                                             << "a pipe (FIFO)";
    QTest::newRow("a folder") << "folder"
                              << "a folder";
    QTest::newRow("a link to a folder") << "link to a folder"
                                        << "a folder";
}

void RegistryAccessTest::hiveThatIsNoFileRefusesChanges() {
    QFETCH(QString, kind);
    QFETCH(QString, what);
    const QString hive = userHive();
    const QByteArray name = QFile::encodeName(hive);
    if (kind.startsWith(u'/'))
        QVERIFY(QFile::link(kind, hive));
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(hive));
    else
        QVERIFY(QDir().mkdir(m_dir->filePath("elsewhere")) &&
                QFile::link(m_dir->filePath("elsewhere"), hive));
    // lstat looks at the link itself and not at its target, so a link replaced by a file would
    // show as another type.
    struct stat was {};
    QCOMPARE(::lstat(name.constData(), &was), 0);

    // Reading does not fail: the root opens, and keys below it are simply not there.
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, ""), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("x")),
             ERROR_REGISTRY_IO_FAILED);
    // Taken right after the failed write, before other calls can fail with a reason of their own.
    const QString reason = registry::lastFailure();
    QVERIFY2(reason.contains(hive) && reason.contains("not an ordinary file") &&
                 reason.contains(what),
             qPrintable(reason));
    // The key does not exist either, yet the state of the hive is what is reported, not
    // ERROR_FILE_NOT_FOUND.
    QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "Software"), ERROR_REGISTRY_IO_FAILED);
    QCOMPARE(RegSetClassesRootHive(HKEY_CURRENT_USER), ERROR_SUCCESS);
    {
        // A transaction on the classes root stands for the chosen hive, here the user's. It
        // reports the trouble from the start through status(), and changes made inside it fail
        // with the same code.
        registry::Transaction transaction(HKEY_CLASSES_ROOT);
        QCOMPARE(transaction.status(), ERROR_REGISTRY_IO_FAILED);
        QCOMPARE(setValue(HKEY_CLASSES_ROOT, ".x", "", REG_SZ, sz("y")), ERROR_REGISTRY_IO_FAILED);
    }
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A"), ERROR_FILE_NOT_FOUND);

    struct stat is {};
    QCOMPARE(::lstat(name.constData(), &is), 0);
    QCOMPARE(is.st_mode, was.st_mode);
    // The same inode means that no new file was renamed over what was there.
    QCOMPARE(is.st_ino, was.st_ino);
    // Nothing was made beside it or in it.
    QStringList expected{"HKEY_CURRENT_USER.reg"};
    if (kind == "link to a folder")
        expected << "elsewhere";
    // Hidden and System are needed for the list to be complete: a temporary file may be hidden,
    // and pipes and devices count as system entries.
    QStringList found =
        QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    expected.sort();
    found.sort();
    QCOMPARE(found, expected);
    if (kind.contains("folder"))
        QVERIFY(QDir(hive).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot));
    QCOMPARE(setValue(HKEY_LOCAL_MACHINE, "Software\\A", "V", REG_SZ, sz("x")), ERROR_SUCCESS);

    // An ordinary file in its place is a hive again.
    QVERIFY(kind == "folder" ? QDir().rmdir(hive) : QFile::remove(hive));
    // The hive's state is looked at again, so the same process can write as soon as the obstacle
    // is gone.
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("x")), ERROR_SUCCESS);
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\A", "V").data, sz("x"));
}

void RegistryAccessTest::writesThroughLinkKeepingMode() {
    QVERIFY(QDir(m_dir->path()).mkdir("real"));
    const QString target = m_dir->filePath("real/user.reg");
    QVERIFY(writeBytes(target, header.toByteArray() + "\n"));
    // An unusual mode, so that a new file made with the default one would be noticed.
    QVERIFY(setMode(target, 0640));
    QVERIFY(QFile::link(target, userHive()));

    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("x")), ERROR_SUCCESS);
    // The write must go to the link's target. Renaming a new file over the link itself would leave
    // the target old and the link gone.
    QVERIFY(QFileInfo(userHive()).isSymLink());
    QVERIFY(readBytes(target).contains("\"V\"=\"x\""));
    // A new file put in place of the old one has to be given the old one's mode.
    QCOMPARE(modeOf(target), mode_t(0640));
    // No temporary file is left behind.
    QCOMPARE(QDir(m_dir->filePath("real")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"user.reg"});
}

// ---------------------------------------------------------------------------------------------
// Deleting and the classes view

void RegistryAccessTest::deletesTrees() {
    // "B2" starts with "B": it must outlive the deletion of "B", which would fail if paths were
    // compared as mere prefixes.
    for (const char* path : {"Software\\A\\B\\C", "Software\\A\\B2"})
        QCOMPARE(setValue(HKEY_CURRENT_USER, path, "V", REG_DWORD, QByteArray(4, '\1')),
                 ERROR_SUCCESS);
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A\\B", "V", REG_SZ, sz("b")), ERROR_SUCCESS);
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("a")), ERROR_SUCCESS);

    QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "software\\a\\b"), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A\\B"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A\\B\\C"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A\\B2"), ERROR_SUCCESS);
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\A", "V").data, sz("a"));
    const QByteArray text = readBytes(userHive());
    // The closing bracket belongs to the search: "\B]" finds a section line for B, but not the one
    // for B2, which has to be there.
    QVERIFY2(!text.contains("\\B]") && !text.contains("\\C]"), text.constData());
    QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\A\\B"), ERROR_FILE_NOT_FOUND);

    // Without a subkey: everything below the key goes, the key stays.
    HKEY a = createKey(HKEY_CURRENT_USER, "Software\\A");
    // A null subkey empties the key of its values as well as its subkeys, which is why "V" is
    // looked for below.
    QCOMPARE(RegDeleteTreeA(a, nullptr), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A"), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A\\B2"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\A", "V").status, ERROR_FILE_NOT_FOUND);
    // An empty path means the same as a null one, and emptying a key that is already empty
    // succeeds.
    QCOMPARE(RegDeleteTreeA(a, ""), ERROR_SUCCESS);
    RegCloseKey(a);

    QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software"), ERROR_FILE_NOT_FOUND);
    // With the last key gone the file stays, as a header and one line end.
    QCOMPARE(readBytes(userHive()), header.toByteArray() + "\n");
}

// A section that a later deletion voided still names every key on its path: here B, through
// the section of B\C that "[-...\B\C]" voided. Deleting A (or everything below it) must not
// leave that header behind to bring B back when the file is read.
void RegistryAccessTest::deletesKeysNamedBeforeADeletion_data() {
    QTest::addColumn<bool>("wholeTree"); // RegDeleteTree of A itself, or of everything below A
    QTest::newRow("the key and its tree") << true;
    QTest::newRow("only what is below the key") << false;
}

void RegistryAccessTest::deletesKeysNamedBeforeADeletion() {
    QFETCH(bool, wholeTree);
    // The first section makes A, B and C; the deletion line takes away C alone. B then exists
    // without a section of its own, only because a voided section names it.
    QVERIFY(writeHive(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\Software\\A\\B\\C]\n"
                                         "\"x\"=\"1\"\n\n"
                                         "[-HKEY_CURRENT_USER\\Software\\A\\B\\C]\n\n"
                                         "[HKEY_CURRENT_USER\\Software\\A]\n"
                                         "\"V\"=\"a\"\n"));
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A\\B"), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A\\B\\C"), ERROR_FILE_NOT_FOUND);

    if (wholeTree) {
        QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\A"), ERROR_SUCCESS);
    } else {
        HKEY a = createKey(HKEY_CURRENT_USER, "Software\\A");
        QCOMPARE(RegDeleteTreeA(a, nullptr), ERROR_SUCCESS);
        RegCloseKey(a);
    }
    // As the store has it, and as a fresh reading of the file has it.
    for (int pass = 0; pass < 2; ++pass) {
        // Made in both passes but used in the second, where a copy in a new folder has to be read
        // from disk and cannot be answered from what is in memory.
        QTemporaryDir fresh;
        if (pass == 1) {
            QVERIFY(QFile::copy(userHive(), fresh.filePath("HKEY_CURRENT_USER.reg")));
            useFolder(fresh.path());
        }
        QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A\\B"), ERROR_FILE_NOT_FOUND);
        // Deleting the whole tree takes A too; deleting what is below it leaves A, without its
        // value "V".
        QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A"),
                 wholeTree ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
        QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software"), ERROR_SUCCESS);
        QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\A", "V").status, ERROR_FILE_NOT_FOUND);
    }
}

// A file that spells a key two ways ("Software", later "SOFTWARE") reads as the first
// spelling. Deleting the key whose section held that first spelling must keep it: the file
// must not come to read as "SOFTWARE", which the store would refuse to write.
void RegistryAccessTest::deletingKeepsParentsSpelling_data() {
    // Each row sets either `deleted` or `below` and leaves the other empty; the test chooses the
    // kind of deletion by that.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("deleted");   // RegDeleteTree of this key below the user hive
    QTest::addColumn<QByteArray>("below");     // or, when set, of everything below this key
    QTest::addColumn<QByteArray>("staying");   // a key whose value "w" must stay
    QTest::addColumn<QByteArray>("firstLine"); // the first section line of the file after
    // Deleting X takes away the one section that spelled "Software", and the section of Y alone
    // would make the file read as "SOFTWARE". So a bare section line for "Software" has to come
    // first.
    QTest::newRow("a key and its tree")
        << QByteArray("[HKEY_CURRENT_USER\\Software\\X]\n\"v\"=\"1\"\n\n"
                      "[HKEY_CURRENT_USER\\SOFTWARE\\Y]\n\"w\"=\"2\"\n")
        << QByteArray("Software\\X") << QByteArray() << QByteArray("Software\\Y")
        << QByteArray("[HKEY_CURRENT_USER\\Software]");
    // A itself stays here, so the line that keeps the first spelling is the one for Software\A,
    // and no separate line for "Software" is needed in front.
    QTest::newRow("everything below a key")
        << QByteArray("[HKEY_CURRENT_USER\\Software\\A\\B]\n\"v\"=\"1\"\n\n"
                      "[HKEY_CURRENT_USER\\SOFTWARE\\A]\n\"x\"=\"3\"\n\n"
                      "[HKEY_CURRENT_USER\\SOFTWARE\\Y]\n\"w\"=\"2\"\n")
        << QByteArray() << QByteArray("Software\\A") << QByteArray("Software\\Y")
        << QByteArray("[HKEY_CURRENT_USER\\Software\\A]");
}

void RegistryAccessTest::deletingKeepsParentsSpelling() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, deleted);
    QFETCH(QByteArray, below);
    QFETCH(QByteArray, staying);
    QFETCH(QByteArray, firstLine);
    QVERIFY(writeHive(HKEY_CURRENT_USER, body));
    if (below.isEmpty()) {
        QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, deleted.constData()), ERROR_SUCCESS);
        QCOMPARE(keyStatus(HKEY_CURRENT_USER, deleted.constData()), ERROR_FILE_NOT_FOUND);
    } else {
        // The key exists already, so this only opens it.
        HKEY key = createKey(HKEY_CURRENT_USER, below.constData());
        QCOMPARE(RegDeleteTreeA(key, nullptr), ERROR_SUCCESS);
        RegCloseKey(key);
        QCOMPARE(keyStatus(HKEY_CURRENT_USER, below.constData()), ERROR_SUCCESS);
        QCOMPARE(readValue(HKEY_CURRENT_USER, below.constData(), "x").status, ERROR_FILE_NOT_FOUND);
    }
    // The path says "Software\Y" while the body says "SOFTWARE\Y"; both name the same key.
    QCOMPARE(readValue(HKEY_CURRENT_USER, staying.constData(), "w").data, sz("2"));
    const QByteArray text = readBytes(userHive());
    // The line ends on both sides make sure that it is a whole line.
    QVERIFY2(text.contains("\n" + firstLine + "\n"), text.constData());
    // The header has no bracket, so the first one in the text begins the first section line. It
    // has to be the expected one, as the first spelling in the file is the one that counts.
    QVERIFY2(text.indexOf('[') == text.indexOf(firstLine), text.constData());
}

void RegistryAccessTest::classesRootReadsUserFirst() {
    QVERIFY(writeHive(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\Software\\Classes\\.both]\n"
                                         "@=\"user\"\n\"UserOnly\"=\"u\"\n"));
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, "[HKEY_LOCAL_MACHINE\\Software\\Classes\\.both]\n"
                                          "@=\"machine\"\n\"MachineOnly\"=\"m\"\n"
                                          "[HKEY_LOCAL_MACHINE\\Software\\Classes\\.machine]\n"
                                          "@=\"m2\"\n"));
    // A null name asks for the default value. Both hives have one, and the user's wins.
    QCOMPARE(readValue(HKEY_CLASSES_ROOT, ".both", nullptr).data, sz("user"));
    QCOMPARE(readValue(HKEY_CLASSES_ROOT, ".BOTH", "UserOnly").data, sz("u"));
    // The merge works value by value: the user hive has this key but not this value, so the
    // machine's is found.
    QCOMPARE(readValue(HKEY_CLASSES_ROOT, ".both", "MachineOnly").data, sz("m"));
    // An empty name means the default value, just as a null one does.
    QCOMPARE(readValue(HKEY_CLASSES_ROOT, ".machine", "").data, sz("m2"));
    QCOMPARE(keyStatus(HKEY_CLASSES_ROOT, ".none"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(keyStatus(HKEY_CLASSES_ROOT, ""), ERROR_SUCCESS);
}

void RegistryAccessTest::classesRootWritesToChosenHive() {
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, "[HKEY_LOCAL_MACHINE\\Software\\Classes\\.machine]\n"
                                          "@=\"m\"\n"));
    const QByteArray machineBefore = readBytes(machineHive());

    // Per user by default, also for a key that so far only the machine has.
    QCOMPARE(setValue(HKEY_CLASSES_ROOT, ".new", "", REG_SZ, sz("n")), ERROR_SUCCESS);
    // The key can be seen through the classes root already, but only from the machine hive. The
    // write makes a key of the same name in the user hive and does not follow the existing one.
    QCOMPARE(setValue(HKEY_CLASSES_ROOT, ".machine", "Added", REG_SZ, sz("a")), ERROR_SUCCESS);
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Classes\\.new", "").data, sz("n"));
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Classes\\.machine", "Added").data, sz("a"));
    // The user's new key has no default value, so the machine's still shows through.
    QCOMPARE(readValue(HKEY_CLASSES_ROOT, ".machine", "").data, sz("m"));
    QCOMPARE(readBytes(machineHive()), machineBefore);

    QCOMPARE(RegSetClassesRootHive(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    QCOMPARE(setValue(HKEY_CLASSES_ROOT, ".new2\\Sub", "", REG_SZ, sz("n2")), ERROR_SUCCESS);
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, "Software\\Classes\\.new2\\Sub", "").data, sz("n2"));
    // The write went to the chosen hive alone, with no copy in the other.
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\Classes\\.new2"), ERROR_FILE_NOT_FOUND);

    // Deleting goes to the chosen hive too.
    QCOMPARE(RegDeleteTreeA(HKEY_CLASSES_ROOT, ".new"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(RegDeleteTreeA(HKEY_CLASSES_ROOT, ".new2"), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_LOCAL_MACHINE, "Software\\Classes\\.new2"), ERROR_FILE_NOT_FOUND);
    // The earlier delete of ".new" failed because that key is in the user hive; with the choice
    // back there, the same call finds it.
    QCOMPARE(RegSetClassesRootHive(HKEY_CURRENT_USER), ERROR_SUCCESS);
    QCOMPARE(RegDeleteTreeA(HKEY_CLASSES_ROOT, ".new"), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CLASSES_ROOT, ".new"), ERROR_FILE_NOT_FOUND);
}

// ---------------------------------------------------------------------------------------------
// Files

void RegistryAccessTest::hiveFileLocation() {
    // The test changes both variables for the whole process. init sets the first one again for
    // later tests, but nothing there restores the second.
    EnvGuard dirGuard("TWK_REGISTRY_DIR");
    EnvGuard configGuard("XDG_CONFIG_HOME");

    // With this variable set, both hives lie directly in the folder it names, with no further
    // folders below it.
    qputenv("TWK_REGISTRY_DIR", "/srv/reg");
    QCOMPARE(registry::hiveFile(HKEY_CURRENT_USER),
             QStringLiteral("/srv/reg/HKEY_CURRENT_USER.reg"));
    QCOMPARE(registry::hiveFile(HKEY_LOCAL_MACHINE),
             QStringLiteral("/srv/reg/HKEY_LOCAL_MACHINE.reg"));
    // The merged view and a null handle have no file of their own, and get a null string instead
    // of a path.
    QCOMPARE(registry::hiveFile(HKEY_CLASSES_ROOT), QString());
    QCOMPARE(registry::hiveFile(nullptr), QString());

    qunsetenv("TWK_REGISTRY_DIR");
    qputenv("XDG_CONFIG_HOME", "/home/u/cfg");
    QCOMPARE(registry::hiveFile(HKEY_CURRENT_USER),
             QStringLiteral("/home/u/cfg/Tarnwick/registry/HKEY_CURRENT_USER.reg"));
    // XDG_CONFIG_HOME is about the user's settings, so it moves the user hive and leaves the
    // machine hive where it is.
    QCOMPARE(registry::hiveFile(HKEY_LOCAL_MACHINE),
             QStringLiteral("/etc/xdg/Tarnwick/registry/HKEY_LOCAL_MACHINE.reg"));
    const QString home = QDir::homePath() + "/.config/Tarnwick/registry/HKEY_CURRENT_USER.reg";
    // An empty or relative value counts as none, and the hive falls back to .config in the home
    // folder, the same as when the variable is unset.
    for (const char* unusable : {"", "relative/cfg"}) {
        qputenv("XDG_CONFIG_HOME", unusable);
        QCOMPARE(registry::hiveFile(HKEY_CURRENT_USER), home);
    }
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(registry::hiveFile(HKEY_CURRENT_USER), home);
}

void RegistryAccessTest::followsTheFolderSetting() {
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("first")), ERROR_SUCCESS);
    QTemporaryDir other;
    useFolder(other.path());
    // The folder is looked up again at each call; what was read from the first folder must not
    // answer for the second.
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\A"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\A", "V", REG_SZ, sz("second")), ERROR_SUCCESS);
    useFolder(m_dir->path());
    // Coming back gives the first folder's value, so the write in between did not reach it.
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\A", "V").data, sz("first"));
    QVERIFY(readBytes(other.filePath("HKEY_CURRENT_USER.reg")).contains("\"V\"=\"second\""));
}

// Four threads write 25 values each, each thread into a key of its own, all in one hive file. All
// 100 have to be there at the end.
void RegistryAccessTest::concurrentWriters() {
    constexpr int threads = 4;
    constexpr int perThread = 25;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            const QByteArray key = "Software\\Thread" + QByteArray::number(t);
            // The return codes are not looked at inside the threads; a write that failed or was
            // lost shows up as missing data in the loop at the end.
            for (int i = 0; i < perThread; ++i)
                setValue(HKEY_CURRENT_USER, key.constData(), QByteArray::number(i).constData(),
                         REG_DWORD, QByteArray(4, char(i)));
        });
    for (std::thread& w : workers)
        w.join();

    // Reading a copy in a new folder makes the check about the file: values that were only in
    // memory would be missing.
    QTemporaryDir fresh;
    QVERIFY(QFile::copy(userHive(), fresh.filePath("HKEY_CURRENT_USER.reg")));
    useFolder(fresh.path());
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < perThread; ++i) {
            const QByteArray key = "Software\\Thread" + QByteArray::number(t);
            // Each value is its number repeated: number 7 of a thread reads as the bytes 07 07 07
            // 07.
            QCOMPARE(
                readValue(HKEY_CURRENT_USER, key.constData(), QByteArray::number(i).constData())
                    .data,
                QByteArray(4, char(i)));
        }
}

// Two programs writing different keys of one hive at once, a call each value: every entry of
// both is kept.
void RegistryAccessTest::concurrentPrograms() {
    constexpr int perProgram = 150;
    QProcess first;
    QProcess second;
    // The child processes inherit the environment, and with it the folder useFolder has set, so
    // both write the same hive file as this test reads. They put "Software\" in front of the name
    // given here.
    first.start(QStringLiteral(TWK_HIVEWRITER), {"First", QString::number(perProgram)});
    second.start(QStringLiteral(TWK_HIVEWRITER), {"Second", QString::number(perProgram)});
    QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
    // hivewriter stops with 1 at its first failed call, so 0 means that all 150 calls reported
    // success.
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    for (const char* key : {"Software\\First", "Software\\Second"})
        for (int i = 0; i < perProgram; ++i) {
            // Compared as it lies in memory, because the writer stored the bytes of a DWORD the
            // same way.
            const DWORD expected = DWORD(i);
            const Read r =
                readValue(HKEY_CURRENT_USER, key, ("V" + QByteArray::number(i)).constData());
            QVERIFY2(r.status == ERROR_SUCCESS, key);
            QCOMPARE(r.data, QByteArray(reinterpret_cast<const char*>(&expected), 4));
        }
}

// Calls inside a transaction change nothing on disk until the commit, which writes once; a
// transaction that ends without its commit leaves the hive as it was.
void RegistryAccessTest::transactionIsAllOrNothing() {
    QVERIFY(writeHive(HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\\Software\\Old]\n\"V\"=\"1\"\n"));
    const QByteArray before = readBytes(userHive());
    {
        // The block sets the transaction's lifetime: leaving it without a commit drops both the
        // new key and the deletion.
        registry::Transaction transaction(HKEY_CURRENT_USER);
        QCOMPARE(transaction.status(), ERROR_SUCCESS);
        QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\New", "A", REG_SZ, sz("a")), ERROR_SUCCESS);
        QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Old"), ERROR_SUCCESS);
        // Calls inside the transaction see its changes already, while the file still holds the old
        // text.
        QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\New", "A").data, sz("a"));
        QCOMPARE(readBytes(userHive()), before);
    } // no commit
    QCOMPARE(readBytes(userHive()), before);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\New"), ERROR_FILE_NOT_FOUND);
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Old", "V").data, sz("1"));

    // Made after the dropped transaction and before the next one, so it tells about the commit
    // alone.
    const FileStampProbe probe(userHive());
    {
        registry::Transaction transaction(HKEY_CURRENT_USER);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\New", QByteArray::number(i).constData(),
                              REG_SZ, sz("x")),
                     ERROR_SUCCESS);
        // Twenty successful calls later the file is still the old one; the commit below writes
        // them all together.
        QCOMPARE(readBytes(userHive()), before);
        QCOMPARE(transaction.commit(), ERROR_SUCCESS);
    }
    QVERIFY(probe.replaced());
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\New", "19").data, sz("x"));
    // The new key's section is added behind the old text, which stays byte for byte as it was.
    QVERIFY(readBytes(userHive()).startsWith(before));

    // A transaction on a hive it may not write writes nothing. Root, whom no permission check
    // stops, is refused at the start and at every change; any other user when the file is
    // written, at the commit.
    QVERIFY(setMode(userHive(), 0444));
    const QByteArray readOnly = readBytes(userHive());
    {
        registry::Transaction transaction(HKEY_CURRENT_USER);
        // The code is kept and not compared at once, because what to expect here depends on who
        // runs the test.
        const LSTATUS change = setValue(HKEY_CURRENT_USER, "Software\\New", "Z", REG_SZ, sz("z"));
        if (::geteuid() == 0) {
            QCOMPARE(transaction.status(), ERROR_ACCESS_DENIED);
            QCOMPARE(change, ERROR_ACCESS_DENIED);
        }
        // Whoever runs the test, the commit must report the refusal, so a caller that checks
        // nothing but the commit still learns of it.
        QCOMPARE(transaction.commit(), ERROR_ACCESS_DENIED);
    }
    QCOMPARE(readBytes(userHive()), readOnly);
    QVERIFY(setMode(userHive(), 0644));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output included below
// belongs to it, because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(RegistryAccessTest)
#include "tst_registryaccess.moc"

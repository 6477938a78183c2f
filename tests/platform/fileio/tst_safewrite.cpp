// The one writer behind link files and hive files, tried as the user meets it: permissions as
// the platform grants them (run as the unprivileged user `nobody` where the suite runs as root),
// the identity of the file written (owner, group, mode, links, extended attributes, ACLs), full
// disks, failures part-way, the order of syncs and renames, and groups of writes.
#include "Nobody.h"
#include "TestFiles.h"
#include "fileio/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

using testsupport::readBytes;
using testsupport::writeBytes;

using testsupport::findNobody;
using testsupport::Nobody;

namespace {

// The folder is fixed at build time through a compile definition, so the cases run the twk built
// there and not one found on the search path.
const QString binDir = QStringLiteral(TWK_BIN_DIR);
// Preloaded into twk by the cases that watch or break its file calls: TWK_IOTRACE_LOG names the
// file the calls are logged to, and TWK_IOTRACE_FAIL names the call to make fail.
const QString traceLibrary = QStringLiteral(TWK_IOTRACE_LIBRARY);
// Compared byte for byte, CRLF line ends included, so one extra key carried over from an old file
// would fail the comparison.
const QByteArray newLink = "[InternetShortcut]\r\nURL=http://new\r\n";

// An exitCode of -1 means twk did not start or did not finish in time, and -2 that it crashed.
// Neither equals the 0 or 1 the cases expect.
struct Run {
    int exitCode = -1;
    QString err;
};

// What makes a file the same file besides its bytes. writeCases takes one before and one after the
// run and compares them field by field.
struct FileState {
    bool exists = false;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
};

// stat follows symbolic links, so for a link this is the state of the file it leads to. The mask
// 07777 drops the file type and keeps the permission, set-id and sticky bits.
FileState stateOf(const QString& path) {
    struct stat st {};
    // A failed stat gives the default state, whose owner 0 looks like root's; `exists` is what
    // tells the two apart.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, st.st_ino, st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink};
}

// Giving a file to another user takes root, which is why the cases that call this first ask
// whether `nobody` is usable.
bool own(const QString& path, uid_t uid, gid_t gid) {
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

QByteArray attribute(const QString& path, const char* name) {
    char buffer[256];
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, buffer, sizeof buffer);
    return n < 0 ? QByteArray("<none>") : QByteArray(buffer, n);
}

// Flag 0 creates the attribute or replaces one already there. False also covers a file system
// without such attributes, which the callers turn into a skip.
bool setAttribute(const QString& path, const char* name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

// A POSIX access ACL as the kernel stores it: owner rw, user `uid` rw, group r, mask rw,
// others r.
QByteArray aclGrantingUser(uid_t uid) {
    QByteArray acl;
    // The stored form is little-endian whatever the host is, so the low byte goes first: uid 65534
    // is 0xFFFE and becomes FE FF 00 00 through put32.
    auto put16 = [&acl](quint16 v) { acl.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) {
        put16(quint16(v & 0xFFFF));
        put16(quint16(v >> 16));
    };
    auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        put16(tag);
        put16(perm);
        put32(id);
    };
    // The format version comes first, in 4 bytes, then five entries of 8 bytes each: 44 in all.
    put32(2);
    // The kernel wants the entries in this order, and a mask entry as soon as a user is named. The
    // id 0xFFFFFFFF marks entries that name nobody in particular.
    entry(0x01, 6, 0xFFFFFFFF);
    entry(0x02, 6, uid);
    entry(0x04, 4, 0xFFFFFFFF);
    entry(0x10, 6, 0xFFFFFFFF);
    entry(0x20, 4, 0xFFFFFFFF);
    return acl;
}

// Temporary names start with a dot, so without QDir::Hidden the list would be empty whatever was
// left behind. ".a.url.twk-old" is a name that matches. Subfolders are not searched.
QStringList temporariesIn(const QString& folder) {
    return QDir(folder).entryList(QStringList{QStringLiteral(".*.twk-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

// The unprivileged user the permission cases run as, where the suite runs as root.
// Runs twk (as `nobody` when asked) with `env` set.
Run runTwk(bool asNobody, const QStringList& args, const QStringList& env = {},
           const QByteArray& input = {}) {
    // env reads its options and NAME=value words up to the first other word, so `env` has to stand
    // before the program. It may hold "-u", "HOME" as well as assignments. A preload set this way
    // takes effect in twk and not in runuser or env itself.
    QStringList command = env;
    command << binDir + QStringLiteral("/twk") << args;
    QProcess p;
    if (asNobody)
        p.start(findNobody().runuser, QStringList{"-u", "nobody", "--", "/usr/bin/env"} + command);
    else
        p.start(QStringLiteral("/usr/bin/env"), command);
    // The default Run, with exitCode -1, fails the caller's check of the exit code.
    if (!p.waitForStarted(10000))
        return {};
    if (!input.isEmpty())
        p.write(input);
    // Gives twk the end of its input. Without it, a read to the end of standard input would last
    // until the timeout below.
    p.closeWriteChannel();
    // On a timeout the QProcess goes out of scope here, and its destructor kills the process still
    // running.
    if (!p.waitForFinished(60000))
        return {};
    // exitCode() means nothing after a crash, so -2 stands in for it. Standard output is not kept.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// One value for each situation on disk. writeCases_data pairs it with the expected result, and the
// switch in writeCases builds it.
enum class Case {
    RootFileInUserFolder,
    UserFileInRootFolder,
    UserFileInRootFolderNoRecoveryFolder,
    UserFileInRootFolderNoHome,
    HardLinks,
    OtherOwnersGroupFile,
    ExtendedAttribute,
    AccessControlList,
    AclGrantsTheUser,
    FullDevice,
    FullFileSystemReplaced,
    FullFileSystemInPlace,
    FailureBeforeRename,
};

} // namespace

// addColumn and QFETCH carry the value as a meta type. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Case)

class SafeWriteTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows
    // for the test of the same name.
    void writeCases_data();
    void writeCases();
    void syncsComeBeforeTheRename_data();
    void syncsComeBeforeTheRename();
    void groupWritesAppearAtCommit();
    void groupKeepsTheOrderOfOneFile();
    void groupReportsEveryFailure();
    void batchSyncsOncePerGroup();
    void composesFromWhatItReplaces_data();
    void composesFromWhatItReplaces();
    void unreadableFileComposesFromNothing();
    void groupComposesFromTheWriteBefore();
};

void SafeWriteTest::writeCases_data() {
    QTest::addColumn<Case>("kind");
    // Any other value is the errno whose text twk must print, except twk::NoPlaceForRecoveryCopy,
    // which is checked by a message of its own.
    QTest::addColumn<int>("expectedErrno"); // 0: written
    // The folder would let the user rename a new file over this one. The refusal has to come from
    // the mode of the file itself.
    QTest::newRow("root's 0644 file in the user's folder") << Case::RootFileInUserFolder << EACCES;
    // The reverse: the file may be written but its folder takes no new names, so the bytes have to
    // change in place.
    QTest::newRow("the user's file in root's folder") << Case::UserFileInRootFolder << 0;
    // In place needs a copy of the old bytes first, and there is nowhere to put one: the message
    // says so and names where it was looked for, not "Permission denied".
    QTest::newRow("the user's file in root's folder, no recovery folder")
        << Case::UserFileInRootFolderNoRecoveryFolder << twk::NoPlaceForRecoveryCopy;
    QTest::newRow("the user's file in root's folder, the user has no home")
        << Case::UserFileInRootFolderNoHome << twk::NoPlaceForRecoveryCopy;
    QTest::newRow("two hard links") << Case::HardLinks << 0;
    // An unprivileged user cannot give a new file to root, so a replacement would change the
    // owner, and the owner is compared.
    QTest::newRow("another owner's group-writable file") << Case::OtherOwnersGroupFile << 0;
    QTest::newRow("a file with an extended attribute") << Case::ExtendedAttribute << 0;
    QTest::newRow("a file with an ACL") << Case::AccessControlList << 0;
    QTest::newRow("another owner's file an ACL lets the user write") << Case::AclGrantsTheUser << 0;
    QTest::newRow("a full device") << Case::FullDevice << ENOSPC;
    QTest::newRow("a full file system, file replaced") << Case::FullFileSystemReplaced << ENOSPC;
    QTest::newRow("a full file system, file rewritten in place")
        << Case::FullFileSystemInPlace << ENOSPC;
    QTest::newRow("a failure between write and rename") << Case::FailureBeforeRename << EIO;
}

// As root, builds the situation for one row, notes the file's state, runs twk once as `nobody`,
// then checks message, bytes and identity against that state. What twk left beside the file or in
// the state folder is checked for every row.
void SafeWriteTest::writeCases() {
    QFETCH(Case, kind);
    QFETCH(int, expectedErrno);
    const Nobody nobody = findNobody();
    if (!nobody.usable)
        QSKIP("the permission cases run as root, which then writes as the user nobody through "
              "runuser; here either is missing");

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // QTemporaryDir makes its folder with mode 0700, which `nobody` could not pass through to
    // reach the files inside.
    QVERIFY(setMode(scratch.path(), 0755));
    // The user's folder, and root's folder beside it.
    const QString userFolder = scratch.filePath(QStringLiteral("user"));
    const QString rootFolder = scratch.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(userFolder) && QDir().mkpath(rootFolder));
    QVERIFY(own(userFolder, nobody.uid, nobody.gid));
    QVERIFY(setMode(rootFolder, 0755));

    // The usual target, in the folder the user may write. Cases that need another place change it
    // before the file is made.
    QString target = userFolder + QStringLiteral("/home.url");
    QString otherName;
    // The user's own state folder, where a rewrite in place keeps its copy when the file's
    // folder takes none.
    const QString state = scratch.filePath(QStringLiteral("state"));
    // Lies inside the scratch folder, so no copy goes to a real state folder and the last check
    // knows where to look.
    QVERIFY(QDir().mkpath(state) && own(state, nobody.uid, nobody.gid));
    QStringList env{QStringLiteral("XDG_STATE_HOME=") + state};
    // Where the recovery copy was looked for, where there was nowhere to make it.
    QString recoveryFolder;
    bool mounted = false;
    const QByteArray old = "old bytes";
    // The mode is set outright after the write, so the umask the suite runs under does not decide
    // it.
    auto makeFile = [&](const QString& path, uid_t uid, gid_t gid, mode_t mode) {
        return writeBytes(path, old) && own(path, uid, gid) && setMode(path, mode);
    };

    switch (kind) {
    case Case::RootFileInUserFolder:
        QVERIFY(makeFile(target, 0, 0, 0644));
        break;
    case Case::UserFileInRootFolder:
        target = rootFolder + QStringLiteral("/home.url");
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0644));
        break;
    case Case::UserFileInRootFolderNoRecoveryFolder:
        target = rootFolder + QStringLiteral("/home.url");
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0644));
        // Root's folder as the state home: `nobody` cannot make tarnwick/recovery below it, and
        // that path is the one the message has to name.
        env = QStringList{QStringLiteral("XDG_STATE_HOME=") + rootFolder};
        recoveryFolder = rootFolder + QStringLiteral("/tarnwick/recovery");
        break;
    case Case::UserFileInRootFolderNoHome: {
        // nobody's home, as the password database gives it, is a folder that is not there.
        const passwd* pw = ::getpwnam("nobody");
        // Should the home folder exist, a copy could perhaps be kept there and the case would no
        // longer test a missing place.
        if (!pw || !pw->pw_dir || QFileInfo::exists(QFile::decodeName(pw->pw_dir)))
            QSKIP("the user nobody has a home folder here");
        target = rootFolder + QStringLiteral("/home.url");
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0644));
        // Both variables are taken out, which leaves the password database as the source of the
        // home folder. The path expected below is built from its entry.
        env = QStringList{QStringLiteral("-u"), QStringLiteral("XDG_STATE_HOME"),
                          QStringLiteral("-u"), QStringLiteral("HOME")};
        recoveryFolder =
            QFile::decodeName(pw->pw_dir) + QStringLiteral("/.local/state/tarnwick/recovery");
        break;
    }
    case Case::HardLinks:
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0644));
        // A non-empty otherName also turns on the later checks that both names still share one
        // inode and the same bytes.
        otherName = userFolder + QStringLiteral("/other-name.url");
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(otherName).constData()) == 0);
        break;
    case Case::OtherOwnersGroupFile:
        // Root owns the file and the user may write it through the group alone.
        QVERIFY(makeFile(target, 0, nobody.gid, 0664));
        break;
    case Case::ExtendedAttribute:
        // 0640 differs from the 0644 a new file gets under the common umask 022, so a mode that
        // was not carried over shows.
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0640));
        if (!setAttribute(target, "user.tarnwick.origin", "kept"))
            QSKIP("this file system keeps no user extended attributes");
        break;
    case Case::AccessControlList:
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0664));
        // User 1 is there to be named, not to write; the entry has to survive the write unchanged.
        if (!setAttribute(target, "system.posix_acl_access", aclGrantingUser(1)))
            QSKIP("this file system keeps no ACLs");
        break;
    case Case::AclGrantsTheUser:
        QVERIFY(makeFile(target, 0, 0, 0644));
        // Setting the ACL changes the mode too, since the group bits then show the mask: 0644
        // becomes 0664. `before` is taken after the switch, so it already holds the new value.
        if (!setAttribute(target, "system.posix_acl_access", aclGrantingUser(nobody.uid)))
            QSKIP("this file system keeps no ACLs");
        break;
    case Case::FullDevice:
        target = userFolder + QStringLiteral("/full");
        // Character device 1:7 is what Linux offers as /dev/full: each write to it fails with
        // ENOSPC.
        if (::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            QSKIP("no device node could be made here");
        // mknod applies the umask: with 022 the node would have 0644, and `nobody` would be
        // refused before reaching the full device.
        QVERIFY(setMode(target, 0666));
        break;
    case Case::FullFileSystemReplaced:
    case Case::FullFileSystemInPlace: {
        // A small file system of its own, filled up to the last block.
        if (::mount("tmpfs", QFile::encodeName(userFolder).constData(), "tmpfs", 0,
                    "size=64k,mode=0755") != 0)
            QSKIP("no file system could be mounted here to fill up");
        mounted = true;
        // The mount covers the folder made earlier, and the root of the new file system belongs to
        // root until it is given away.
        QVERIFY(own(userFolder, nobody.uid, nobody.gid));
        // Made before the filler, while there is still room for its bytes.
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0644));
        if (kind == Case::FullFileSystemInPlace) {
            // The second name is what sets this case apart from the replaced one: a rename would
            // split the two names, so the file has to be rewritten in place.
            otherName = userFolder + QStringLiteral("/other-name.url");
            QVERIFY(::link(QFile::encodeName(target).constData(),
                           QFile::encodeName(otherName).constData()) == 0);
        }
        QFile filler(userFolder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // 64k holds 16 such blocks. The long link below, a little over 20000 bytes, would need
        // five of them.
        const QByteArray block(4096, 'f');
        // QFile buffers, so a write can succeed with no room left on disk. The flush after each
        // block is what brings the failure out and ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        break;
    }
    case Case::FailureBeforeRename:
        QVERIFY(makeFile(target, nobody.uid, nobody.gid, 0644));
        // The new bytes are already written when rename fails, so this shows that the old file
        // stays and the temporary is cleared away.
        env << QStringLiteral("LD_PRELOAD=") + traceLibrary
            << QStringLiteral("TWK_IOTRACE_FAIL=rename");
        break;
    }
    auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(userFolder).constData(), MNT_DETACH);
    });

    // The device is not read back: reading it yields zeros without end.
    const bool device = kind == Case::FullDevice;
    // Taken after all the setup, so links, ACLs and modes set above count as the file's own state.
    const FileState before = stateOf(target);
    const QByteArray bytesBefore = device ? QByteArray() : readBytes(target);
    // A long link needs more room than the full file systems have left.
    const QString url = kind == Case::FullFileSystemReplaced || kind == Case::FullFileSystemInPlace
                            ? QStringLiteral("http://new/") + QString(20000, u'x')
                            : QStringLiteral("http://new");
    const Run run = runTwk(true, {QStringLiteral("Create_File"), target, url}, env);

    const FileState after = stateOf(target);
    if (expectedErrno == twk::NoPlaceForRecoveryCopy) {
        // The text for EACCES must be absent, because the user does have the right to write this
        // file; what is missing is a place for the copy.
        QVERIFY2(run.err.contains(QStringLiteral("No recovery copy of the file could be kept")) &&
                     run.err.contains(QStringLiteral("\"") + recoveryFolder + u'"') &&
                     !run.err.contains(QString::fromLocal8Bit(std::strerror(EACCES))),
                 qPrintable(run.err));
    } else if (expectedErrno) {
        QVERIFY2(run.err.contains(QString::fromLocal8Bit(std::strerror(expectedErrno))),
                 qPrintable(run.err));
    }
    // A failed write must leave the old file itself, not a new one with the same bytes, hence the
    // inode. A rewrite in place that gave up has to have put the old bytes back.
    if (expectedErrno) {
        QCOMPARE(run.exitCode, 1);
        if (!device)
            QCOMPARE(readBytes(target), bytesBefore);
        QCOMPARE(after.owner, before.owner);
        QCOMPARE(after.inode, before.inode);
    } else {
        // The inode is not compared on success, since a file replaced through rename gets a new
        // one.
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(readBytes(target), newLink);
        // The file is still itself: owner, group and mode as they were.
        QCOMPARE(after.owner, before.owner);
        QCOMPARE(after.group, before.group);
        QCOMPARE(after.mode, before.mode);
    }
    // Had twk put a new file under the target's name, the other name would still show the old
    // bytes on the old inode.
    if (!otherName.isEmpty()) {
        QCOMPARE(readBytes(otherName), readBytes(target));
        QCOMPARE(stateOf(otherName).inode, after.inode);
    }
    if (kind == Case::ExtendedAttribute)
        QCOMPARE(attribute(target, "user.tarnwick.origin"), QByteArray("kept"));
    if (kind == Case::AccessControlList)
        QCOMPARE(attribute(target, "system.posix_acl_access"), aclGrantingUser(1));
    if (kind == Case::AclGrantsTheUser)
        QCOMPARE(attribute(target, "system.posix_acl_access"), aclGrantingUser(nobody.uid));
    QCOMPARE(temporariesIn(QFileInfo(target).absolutePath()), QStringList());
    // A recovery copy must be gone after success and failure alike. A folder that was not made
    // lists as empty, so cases that need no copy pass too.
    QCOMPARE(QDir(state + QStringLiteral("/tarnwick/recovery")).entryList(QDir::Files),
             QStringList());
}

void SafeWriteTest::syncsComeBeforeTheRename_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("replacing a file") << true;
    QTest::newRow("a new file") << false;
}

// What reaches the disk before the new name is visible: the data first, the folder after.
void SafeWriteTest::syncsComeBeforeTheRename() {
    QFETCH(bool, existing);
    QTemporaryDir dir;
    // The log is searched for this exact text, so the path is made absolute first. Its lines are
    // split at spaces, so the path must hold none.
    const QString target = QFileInfo(dir.filePath(QStringLiteral("home.url"))).absoluteFilePath();
    if (existing)
        QVERIFY(writeBytes(target, "old"));
    const QString log = dir.filePath(QStringLiteral("trace.log"));
    const Run run = runTwk(
        false, {QStringLiteral("Create_File"), target, QStringLiteral("http://new")},
        {QStringLiteral("LD_PRELOAD=") + traceLibrary, QStringLiteral("TWK_IOTRACE_LOG=") + log});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(readBytes(target), newLink);

    const QStringList calls = QString::fromLocal8Bit(readBytes(log)).split(u'\n');
    // A new file is placed with link, which fails if the name has been taken meanwhile, where
    // rename would overwrite it.
    const QString verb = existing ? QStringLiteral("rename ") : QStringLiteral("link ");
    // Ends as the index of the last call that gave the target its name; -1 means that no such call
    // was logged.
    qsizetype placed = -1;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls[i].startsWith(verb) && calls[i].endsWith(u' ' + target))
            placed = i;
    QVERIFY2(placed >= 0, qPrintable(calls.join(u'\n')));
    // The file that goes into place was synced before...
    const QString from = calls[placed].section(u' ', 1, 1);
    // A sync counts only if it comes before `placed`. With the name put in place first, a power
    // cut could leave it leading to missing or partial data.
    bool dataSynced = false;
    for (qsizetype i = 0; i < placed; ++i)
        // The file was made unnamed: /proc may name it so even once it has its temporary name.
        if (calls[i].startsWith(QStringLiteral("sync ")) &&
            (calls[i].contains(QStringLiteral("(deleted)")) ||
             calls[i] == QStringLiteral("sync ") + from))
            dataSynced = true;
    QVERIFY2(dataSynced, qPrintable(calls.join(u'\n')));
    // ...and its folder after.
    QVERIFY2(calls.indexOf(QStringLiteral("sync ") + QFileInfo(target).absolutePath(), placed) >
                 placed,
             qPrintable(calls.join(u'\n')));
    QCOMPARE(temporariesIn(dir.path()), QStringList());
}

void SafeWriteTest::groupWritesAppearAtCommit() {
    QTemporaryDir dir;
    const QString replaced = dir.filePath(QStringLiteral("replaced.url"));
    const QString created = dir.filePath(QStringLiteral("created.url"));
    QVERIFY(writeBytes(replaced, "old"));
    // While the group lives, plain writeFileSafely calls join it without being handed it. Their 0
    // then means prepared, and the final result comes from commit.
    twk::WriteGroup group;
    QCOMPARE(twk::writeFileSafely(replaced, "new"), 0);
    QCOMPARE(twk::writeFileSafely(created, "made"), 0);
    // Prepared, not yet visible.
    QCOMPARE(readBytes(replaced), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(created));
    QCOMPARE(group.size(), std::size_t(2));

    const std::vector<twk::WriteGroup::Result> results = group.commit();
    // The results come in the order of the calls, one for each, with the path as it was given.
    QCOMPARE(results.size(), std::size_t(2));
    QCOMPARE(results[0].path, replaced);
    QCOMPARE(results[0].error, 0);
    QCOMPARE(results[1].path, created);
    QCOMPARE(results[1].error, 0);
    QCOMPARE(readBytes(replaced), QByteArray("new"));
    QCOMPARE(readBytes(created), QByteArray("made"));
    QCOMPARE(temporariesIn(dir.path()), QStringList());
    QCOMPARE(group.size(), std::size_t(0));

    // The hive store never waits for a group.
    const QString hive = dir.filePath(QStringLiteral("hive.reg"));
    // The bytes are on the disk path at once, although the group is still alive and can take
    // writes.
    QCOMPARE(twk::writeFileSafely(hive, "now", twk::GroupUse::Never), 0);
    QCOMPARE(readBytes(hive), QByteArray("now"));
    QCOMPARE(group.size(), std::size_t(0));
}

void SafeWriteTest::groupKeepsTheOrderOfOneFile() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("twice.url"));
    const QString link = dir.filePath(QStringLiteral("link.url"));
    // The link is made before its file exists, so the first write has to create the file the link
    // already points to.
    QVERIFY(QFile::link(file, link));
    {
        twk::WriteGroup group;
        QCOMPARE(twk::writeFileSafely(file, "first"), 0);
        QCOMPARE(twk::writeFileSafely(link, "second"), 0); // the same file by another name
        QCOMPARE(twk::writeFileSafely(file, "third"), 0);
        // All three writes succeed and apply in call order, so "third" is left. Sorted by name or
        // merged wrongly, "second" could win.
        for (const auto& r : group.commit())
            QCOMPARE(r.error, 0);
    }
    QCOMPARE(readBytes(file), QByteArray("third"));
    // The write through the link must reach the file behind it and not put a plain file in the
    // link's place.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(temporariesIn(dir.path()), QStringList());
}

void SafeWriteTest::groupReportsEveryFailure() {
    QTemporaryDir dir;
    twk::WriteGroup group;
    // A write that fails while being prepared reports its errno at once and again in its place
    // among the results. It does not stop the writes after it.
    QCOMPARE(twk::writeFileSafely(dir.filePath(QStringLiteral("missing/a.url")), "x"), ENOENT);
    QCOMPARE(twk::writeFileSafely(dir.filePath(QStringLiteral("b.url")), "b"), 0);
    QCOMPARE(twk::writeFileSafely(dir.path(), "x"), EISDIR);
    const auto results = group.commit();
    QCOMPARE(results.size(), std::size_t(3));
    QCOMPARE(results[0].error, ENOENT);
    QCOMPARE(results[1].error, 0);
    QCOMPARE(results[2].error, EISDIR);
    QCOMPARE(readBytes(dir.filePath(QStringLiteral("b.url"))), QByteArray("b"));
}

// A batch is as durable as single calls, for one sync per file system instead of one a file.
void SafeWriteTest::batchSyncsOncePerGroup() {
    QTemporaryDir dir;
    QByteArray input;
    QStringList files;
    for (int i = 0; i < 20; ++i) {
        files << QFileInfo(dir.filePath(QStringLiteral("f%1.url").arg(i))).absoluteFilePath();
        // Odd numbers replace a file and even ones create it, so the batch goes through both
        // rename and link, ten times each.
        if (i % 2)
            QVERIFY(writeBytes(files.last(), "old"));
        input += "Create_File\t" + QFile::encodeName(files.last()) + "\thttp://new\n";
    }
    input += "Create_File\t" + QFile::encodeName(dir.filePath(QStringLiteral("no/such"))) +
             "\thttp://new\n";
    const QString log = dir.filePath(QStringLiteral("trace.log"));
    const Run run = runTwk(
        false, {QStringLiteral("--batch")},
        {QStringLiteral("LD_PRELOAD=") + traceLibrary, QStringLiteral("TWK_IOTRACE_LOG=") + log},
        input);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("line 21:")), qPrintable(run.err));
    // One line of error text: the good lines add none.
    QCOMPARE(run.err.count(u'\n'), 1);
    for (const QString& f : files)
        QCOMPARE(readBytes(f), newLink);

    const QStringList calls = QString::fromLocal8Bit(readBytes(log)).split(u'\n');
    // The first file put into place (naming a temporary is not that).
    const qsizetype firstPlaced =
        std::find_if(calls.begin(), calls.end(),
                     [](const QString& c) {
                         // From the third field on, a logged call holds its destination. A
                         // destination with ".twk-" in it is a temporary being given a name, not a
                         // file put into place.
                         return (c.startsWith(QStringLiteral("rename ")) ||
                                 c.startsWith(QStringLiteral("link "))) &&
                                !c.section(u' ', 2).contains(QStringLiteral(".twk-"));
                     }) -
        calls.begin();
    QVERIFY(firstPlaced < calls.size());
    // Counts what came before the first placing: one syncfs for all 20 files, which share one
    // folder and so one file system.
    QCOMPARE(calls.first(firstPlaced).filter(QStringLiteral("syncfs ")).size(), 1);
    // Folder syncs may appear, as the folder's path has no ".url" in it; a sync naming one of the
    // link files may not.
    const QStringList fileSyncs =
        calls.filter(QRegularExpression(QStringLiteral("^sync .*\\.url")));
    QVERIFY2(fileSyncs.isEmpty(), qPrintable(fileSyncs.join(u'\n')));
    QCOMPARE(temporariesIn(dir.path()), QStringList());
}

// What a composed write is shown of the file it replaces, and that what it composes is what
// lands there.
void SafeWriteTest::composesFromWhatItReplaces_data() {
    QTest::addColumn<QString>("setup");
    // An empty file and no file are different answers: the first shows empty bytes, the second no
    // value at all.
    QTest::addColumn<QByteArray>("seen"); // "<none>" for nullopt
    QTest::newRow("no file yet") << "missing" << QByteArray("<none>");
    QTest::newRow("a file") << "file" << QByteArray("0123456789");
    QTest::newRow("empty file") << "empty" << QByteArray("");
    QTest::newRow("its target, through a link") << "link" << QByteArray("0123456789");
    QTest::newRow("hard-linked, changed in place") << "hardlink" << QByteArray("0123456789");
    QTest::newRow("just within the limit") << "at limit" << QByteArray(16, 'x');
    QTest::newRow("beyond the limit") << "over limit" << QByteArray("<none>");
    QTest::newRow("a link to nothing yet") << "dangling" << QByteArray("<none>");
    QTest::newRow("a device") << "device" << QByteArray("<none>");
    // A rewrite in place that was cut short may have left half old, half new bytes.
    QTest::newRow("an unfinished earlier rewrite") << "leftover" << QByteArray("<none>");
}

void SafeWriteTest::composesFromWhatItReplaces() {
    QFETCH(QString, setup);
    QFETCH(QByteArray, seen);
    // "0123456789" is 10 bytes and is shown. 16 bytes are just shown, and 17 are not, though the
    // file is still written.
    constexpr qsizetype limit = 16;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("a.url"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.url"));
    QString written = name; // where the composed bytes land
    if (setup == QLatin1String("file") || setup == QLatin1String("hardlink") ||
        setup == QLatin1String("leftover")) {
        QVERIFY(writeBytes(name, "0123456789"));
        // The ten bytes of a.url are whole and within the limit here; the leftover beside them is
        // enough for them not to be shown.
        if (setup == QLatin1String("leftover"))
            QVERIFY(writeBytes(dir.filePath(QStringLiteral(".a.url.twk-old")), "0123"));
        if (setup == QLatin1String("hardlink"))
            QVERIFY(::link(QFile::encodeName(name).constData(),
                           QFile::encodeName(elsewhere).constData()) == 0);
    } else if (setup == QLatin1String("empty")) {
        QVERIFY(writeBytes(name, ""));
    } else if (setup == QLatin1String("link") || setup == QLatin1String("dangling")) {
        if (setup == QLatin1String("link"))
            QVERIFY(writeBytes(elsewhere, "0123456789"));
        QVERIFY(QFile::link(elsewhere, name));
        // The composed bytes have to land behind the link, also where nothing is there yet.
        written = elsewhere;
    } else if (setup == QLatin1String("at limit")) {
        QVERIFY(writeBytes(name, QByteArray(limit, 'x')));
    } else if (setup == QLatin1String("over limit")) {
        QVERIFY(writeBytes(name, QByteArray(limit + 1, 'x')));
    } else if (setup == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), name));
        // What is written to /dev/null cannot be read back, so an empty name skips that check.
        written.clear();
    }

    // Stays as it is if the composer is not run, which no row expects, so that shows up as a
    // failure too.
    QByteArray shown = "<not called>";
    const int err =
        twk::writeFileSafely(name, limit, [&shown](const std::optional<QByteArray>& old) {
            shown = old ? *old : QByteArray("<none>");
            return QByteArray("new:") + shown;
        });
    QCOMPARE(err, 0);
    QCOMPARE(shown, seen);
    if (!written.isEmpty())
        QCOMPARE(readBytes(written), QByteArray("new:") + seen);
    if (setup == QLatin1String("hardlink"))
        QCOMPARE(readBytes(elsewhere), QByteArray("new:") + seen);
    // No temporary is left, and a copy an earlier write left stays for the user.
    QCOMPARE(temporariesIn(dir.path()), setup == QLatin1String("leftover")
                                            ? QStringList{QStringLiteral(".a.url.twk-old")}
                                            : QStringList());
}

// A file the user may write but not read gives nothing to compose from, and is still written.
void SafeWriteTest::unreadableFileComposesFromNothing() {
    const Nobody nobody = findNobody();
    if (!nobody.usable)
        QSKIP("root reads every file: this case runs as the user nobody, through runuser");
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(setMode(scratch.path(), 0755));
    const QString folder = scratch.filePath(QStringLiteral("user"));
    QVERIFY(QDir().mkpath(folder) && own(folder, nobody.uid, nobody.gid));
    const QString target = folder + QStringLiteral("/write-only.url");
    // Has a key that newLink lacks. Had the old bytes been read and carried over, the exact
    // comparison at the end would show it.
    const QByteArray foreign = "[InternetShortcut]\r\nURL=http://old\r\nIconIndex=1\r\n";
    // 0200 lets the owner write and not read. Root would read it regardless, so twk has to run as
    // `nobody`.
    QVERIFY(writeBytes(target, foreign) && own(target, nobody.uid, nobody.gid) &&
            setMode(target, 0200));

    const Run r =
        runTwk(true, {QStringLiteral("Create_File"), target, QStringLiteral("http://new")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(setMode(target, 0600));
    QCOMPARE(readBytes(target), newLink);
}

// In a group, a second write to a file whose first write is still pending composes from the
// first write's bytes, not from the file as it was before the group: by the same name, through
// a link, and from a file the group made.
void SafeWriteTest::groupComposesFromTheWriteBefore() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file.url"));
    const QString link = dir.filePath(QStringLiteral("link.url"));
    const QString made = dir.filePath(QStringLiteral("made.url"));
    QVERIFY(writeBytes(file, "x"));
    QVERIFY(QFile::link(file, link));
    // Adds one "+" to what it is shown, so the count of plus signs in the end is the number of
    // writes that built on each other.
    const twk::ComposeBytes append = [](const std::optional<QByteArray>& old) {
        return old.value_or(QByteArray("<none>")) + "+";
    };
    {
        twk::WriteGroup group;
        // The file goes from "x" to "x+", "x++" and, through the link, "x+++". Composed each time
        // from the file on disk, the last write would leave "x+".
        QCOMPARE(twk::writeFileSafely(file, 100, append), 0);
        QCOMPARE(twk::writeFileSafely(file, 100, append), 0);
        QCOMPARE(twk::writeFileSafely(link, 100, append), 0);
        QCOMPARE(twk::writeFileSafely(made, 100, append), 0);
        QCOMPARE(twk::writeFileSafely(made, 100, append), 0);
        for (const auto& r : group.commit())
            QCOMPARE(r.error, 0);
    }
    QCOMPARE(readBytes(file), QByteArray("x+++"));
    QCOMPARE(readBytes(made), QByteArray("<none>++"));
    QCOMPARE(temporariesIn(dir.path()), QStringList());
}

// Starts a core application without a GUI, so the suite needs no display. The moc include after it
// is needed because a class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(SafeWriteTest)
#include "tst_safewrite.moc"

// The writer against a local attacker: with the kernel's link protections on as Debian ships
// them, whatever `sh -c 'printf x > PATH'` is refused, twk's Create_File is refused too, for the
// same path and user, and what the shell does not open twk does not open either. Each row plants
// something in a sticky folder, lets one user write through it with the shell and (on a fresh
// copy of the scene) with twk, and compares. Then a recovery copy another user planted in a
// shared folder: it is none of the writer's.
#include "Nobody.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::findNobody;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QString twk = QStringLiteral(TWK_BIN_DIR "/twk");
const QByteArray victimBytes = "the victim's own bytes\n";

// The kernel's protections, switched on for the suite and put back as they were after it.
class Protections {
public:
    static constexpr const char* names[] = {"/proc/sys/fs/protected_symlinks",
                                            "/proc/sys/fs/protected_regular",
                                            "/proc/sys/fs/protected_fifos"};
    static constexpr const char* wanted[] = {"1", "2", "1"};

    bool switchOn() {
        for (int i = 0; i < 3; ++i) {
            m_saved[i] = readBytes(QString::fromLatin1(names[i])).trimmed();
            if (m_saved[i] == "<unreadable>" ||
                !writeBytes(QString::fromLatin1(names[i]), wanted[i]))
                return false;
        }
        m_on = true;
        return true;
    }
    void restore() {
        if (!m_on)
            return;
        for (int i = 0; i < 3; ++i)
            writeBytes(QString::fromLatin1(names[i]), m_saved[i]);
        m_on = false;
    }

private:
    QByteArray m_saved[3];
    bool m_on = false;
};

struct User {
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
};

User user(const char* name) {
    const passwd* pw = ::getpwnam(name);
    return pw ? User{QString::fromLatin1(name), pw->pw_uid, pw->pw_gid} : User{};
}

bool own(const QString& path, const User& u) {
    return ::lchown(QFile::encodeName(path).constData(), u.uid, u.gid) == 0;
}
bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// What an attacker leaves in the sticky folder.
enum class Plant {
    LinkToFile,        // a symbolic link to a file the writer may write
    LinkToNewFile,     // a symbolic link to a file not there yet, in a root-only folder
    WorldWritableFile, // a regular file anyone may write
    Fifo,              // a named pipe anyone may write, with a reader
    FileInGroupSticky, // a file anyone may write, in a group-writable (not world) sticky folder
};

// The scene: a sticky world-writable folder (as /tmp), a group-writable sticky folder, and the
// victim's files out of the attacker's reach.
struct Scene {
    QString sticky;   // 1777, root's
    QString group;    // 1770, root:daemon
    QString victims;  // 0755, root's: files the links lead to
    QString private_; // 0700, root's
    QString path;     // what the writer writes
    QString hurt;     // the file that must not change or appear, if any
    int reader = -1;  // keeps a pipe open for reading

    ~Scene() {
        if (reader >= 0)
            ::close(reader);
    }
};

bool build(const QString& root, Plant plant, const User& owner, Scene& s) {
    s.sticky = root + QStringLiteral("/sticky");
    s.group = root + QStringLiteral("/group");
    s.victims = root + QStringLiteral("/victims");
    s.private_ = root + QStringLiteral("/private");
    for (const QString& d : {s.sticky, s.group, s.victims, s.private_})
        if (!QDir().mkpath(d))
            return false;
    const User daemon = user("daemon");
    if (!setMode(root, 0755) || !setMode(s.sticky, 01777) || !setMode(s.victims, 0755) ||
        !setMode(s.private_, 0700) ||
        ::chown(QFile::encodeName(s.group).constData(), 0, daemon.gid) != 0 ||
        !setMode(s.group, 01770))
        return false;

    s.path = s.sticky + QStringLiteral("/planted.url");
    switch (plant) {
    case Plant::LinkToFile:
        s.hurt = s.victims + QStringLiteral("/victim.url");
        return writeBytes(s.hurt, victimBytes) && setMode(s.hurt, 0666) &&
               QFile::link(s.hurt, s.path) && own(s.path, owner);
    case Plant::LinkToNewFile:
        s.hurt = s.private_ + QStringLiteral("/made-by-the-writer.url");
        return QFile::link(s.hurt, s.path) && own(s.path, owner);
    case Plant::WorldWritableFile:
        s.hurt = s.path;
        return writeBytes(s.path, victimBytes) && own(s.path, owner) && setMode(s.path, 0666);
    case Plant::Fifo:
        if (::mkfifo(QFile::encodeName(s.path).constData(), 0666) != 0 || !own(s.path, owner) ||
            !setMode(s.path, 0666))
            return false;
        s.reader = ::open(QFile::encodeName(s.path).constData(), O_RDONLY | O_NONBLOCK);
        return s.reader >= 0;
    case Plant::FileInGroupSticky:
        s.path = s.hurt = s.group + QStringLiteral("/planted.url");
        return writeBytes(s.path, victimBytes) && own(s.path, owner) && setMode(s.path, 0666);
    }
    return false;
}

// Runs `command` as `who`; its exit status, or -1 where it did not end on its own.
int runAs(const User& who, const QStringList& command, QString* err = nullptr) {
    QProcess p;
    p.start(findNobody().runuser,
            QStringList{QStringLiteral("-u"), who.name, QStringLiteral("--"),
                        QStringLiteral("/usr/bin/timeout"), QStringLiteral("10")} +
                command);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitCode();
}

struct Outcome {
    bool refused = false;
    QByteArray hurt; // the victim file's bytes after the write ("<unreadable>" when absent)
    bool pipeSawWriter = false; // the planted pipe's reader saw it opened for writing
};

// Whether a writer has opened the pipe that `reader` reads since the reader opened it: the
// kernel reports the hang-up of a writer that came and went, and nothing before any came.
bool sawWriter(int reader) {
    pollfd p{reader, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLIN));
}

// Where a recovery copy of a file is looked for.
enum class CopyPlace {
    Beside,   // .NAME.twk-old in the file's folder, the shared sticky folder
    Recovery, // DEVICE-INODE.twk-old in the writer's recovery folder, the file's folder taking
              // no new files
};

} // namespace

Q_DECLARE_METATYPE(Plant)
Q_DECLARE_METATYPE(CopyPlace)

class ShellParityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_protections.restore(); }
    void refusesWhatTheShellRefuses_data();
    void refusesWhatTheShellRefuses();
    void plantedCopyIsNotOurs_data();
    void plantedCopyIsNotOurs();

private:
    Protections m_protections;
};

void ShellParityTest::initTestCase() {
    if (!findNobody().usable || user("daemon").name.isEmpty())
        QSKIP("the table switches the kernel's protections on and runs as root, nobody and "
              "daemon; that needs root, runuser and both users");
    if (!m_protections.switchOn())
        QSKIP("the kernel's link protections cannot be switched on here (/proc/sys/fs)");
}

void ShellParityTest::refusesWhatTheShellRefuses_data() {
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<QString>("owner");  // who planted it
    QTest::addColumn<QString>("writer"); // who writes through it
    QTest::addColumn<bool>("refused");   // what the shell meets

    const auto row = [](const char* name, Plant plant, const char* owner, const char* writer,
                        bool refused) {
        QTest::newRow(name) << plant << QString::fromLatin1(owner) << QString::fromLatin1(writer)
                            << refused;
    };
    row("nobody's link, root writes", Plant::LinkToFile, "nobody", "root", true);
    row("nobody's link, daemon writes", Plant::LinkToFile, "nobody", "daemon", true);
    row("nobody's link, nobody writes", Plant::LinkToFile, "nobody", "nobody", false);
    row("the folder owner's link, nobody writes", Plant::LinkToFile, "root", "nobody", false);
    row("nobody's link to a new root-only file, root writes", Plant::LinkToNewFile, "nobody",
        "root", true);
    row("nobody's open file, root writes", Plant::WorldWritableFile, "nobody", "root", true);
    row("nobody's open file, daemon writes", Plant::WorldWritableFile, "nobody", "daemon", true);
    row("nobody's open file, nobody writes", Plant::WorldWritableFile, "nobody", "nobody", false);
    row("the folder owner's open file, nobody writes", Plant::WorldWritableFile, "root", "nobody",
        false);
    row("nobody's pipe, root writes", Plant::Fifo, "nobody", "root", true);
    row("nobody's pipe, daemon writes", Plant::Fifo, "nobody", "daemon", true);
    row("nobody's pipe, nobody writes", Plant::Fifo, "nobody", "nobody", false);
    row("nobody's file in a group sticky folder, daemon writes", Plant::FileInGroupSticky, "nobody",
        "daemon", true);
}

void ShellParityTest::refusesWhatTheShellRefuses() {
    QFETCH(Plant, plant);
    QFETCH(QString, owner);
    QFETCH(QString, writer);
    QFETCH(bool, refused);
    const User planter = user(qPrintable(owner));
    const User who = user(qPrintable(writer));

    const auto attempt = [&](bool withShell) -> Outcome {
        QTemporaryDir scratch;
        Scene scene;
        if (!scratch.isValid() || !build(scratch.path(), plant, planter, scene))
            return {true, "<no scene>"};
        // The writer's own state folder, as a user's home has one.
        const QString state = scratch.filePath(QStringLiteral("state"));
        if (!QDir().mkpath(state) || !own(state, who))
            return {true, "<no state folder>"};
        QString err;
        const int status =
            withShell
                ? runAs(who,
                        {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                         QStringLiteral("printf x > \"$1\""), QStringLiteral("sh"), scene.path})
                : runAs(who,
                        {QStringLiteral("/usr/bin/env"), QStringLiteral("XDG_STATE_HOME=") + state,
                         twk, QStringLiteral("Create_File"), scene.path,
                         QStringLiteral("http://attacker.example/")},
                        &err);
        if (!withShell && status != 0 && status != 1)
            qWarning("twk ended with %d: %s", status, qPrintable(err));
        return {status != 0, scene.hurt.isEmpty() ? QByteArray() : readBytes(scene.hurt),
                scene.reader >= 0 && sawWriter(scene.reader)};
    };

    const Outcome shell = attempt(true);
    QCOMPARE(shell.refused, refused);
    const Outcome writer_ = attempt(false);
    QCOMPARE(writer_.refused, shell.refused);
    // Where the shell's open is refused, the pipe is never opened for writing: no look at it
    // first either.
    QCOMPARE(writer_.pipeSawWriter, shell.pipeSawWriter);
    if (refused) {
        // Nothing of the victim's changed, and no file appeared where none was.
        const QByteArray untouched = plant == Plant::LinkToNewFile ? QByteArray("<unreadable>")
                                     : plant == Plant::Fifo        ? QByteArray()
                                                                   : victimBytes;
        QCOMPARE(writer_.hurt, untouched);
    }
}

void ShellParityTest::plantedCopyIsNotOurs_data() {
    QTest::addColumn<QString>("owner");   // of the file written
    QTest::addColumn<QString>("writer");  // who saves it
    QTest::addColumn<QString>("planter"); // whose file sits under the copy's name
    QTest::addColumn<CopyPlace>("place");
    QTest::addColumn<bool>("counts"); // a copy of the file's old bytes, left by a killed write

    const auto row = [](const char* name, const char* owner, const char* writer,
                        const char* planter, CopyPlace place, bool counts) {
        QTest::newRow(name) << QString::fromLatin1(owner) << QString::fromLatin1(writer)
                            << QString::fromLatin1(planter) << place << counts;
    };
    // A file of root's (the shared folder's owner) that anyone may write, and nobody's own.
    row("nobody's copy beside root's file, root writes", "root", "root", "nobody",
        CopyPlace::Beside, false);
    row("daemon's copy beside root's file, nobody writes in place", "root", "nobody", "daemon",
        CopyPlace::Beside, false);
    row("daemon's copy beside nobody's file, nobody writes", "nobody", "nobody", "daemon",
        CopyPlace::Beside, false);
    row("daemon's copy in nobody's recovery folder", "nobody", "nobody", "daemon",
        CopyPlace::Recovery, false);
    // What a killed write by the owner or by the writer left is theirs, and stays named.
    row("root's copy beside root's file, nobody writes", "root", "nobody", "root",
        CopyPlace::Beside, true);
    row("nobody's copy beside root's file, nobody writes", "root", "nobody", "nobody",
        CopyPlace::Beside, true);
    row("nobody's copy in nobody's recovery folder", "nobody", "nobody", "nobody",
        CopyPlace::Recovery, true);
}

// A file under a recovery copy's name is named to the user, makes the write start afresh, and is
// left for the user to decide, only where its owner is the file's or the writer's: another user
// in a shared folder cannot pass their bytes off as the user's old ones, nor make a save drop
// what the file held.
void ShellParityTest::plantedCopyIsNotOurs() {
    QFETCH(QString, owner);
    QFETCH(QString, writer);
    QFETCH(QString, planter);
    QFETCH(CopyPlace, place);
    QFETCH(bool, counts);
    const User fileOwner = user(qPrintable(owner));
    const User who = user(qPrintable(writer));
    const User stranger = user(qPrintable(planter));

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid() && setMode(scratch.path(), 0755));
    const QString shared = scratch.filePath(QStringLiteral("shared"));
    const QString locked = scratch.filePath(QStringLiteral("locked")); // root's, 0755
    const QString state = scratch.filePath(QStringLiteral("state"));
    const QString recovery = state + QStringLiteral("/tarnwick/recovery");
    QVERIFY(QDir().mkpath(shared) && setMode(shared, 01777));
    QVERIFY(QDir().mkpath(locked) && setMode(locked, 0755));
    QVERIFY(QDir().mkpath(recovery));
    for (const QString& mine : {state, state + QStringLiteral("/tarnwick"), recovery})
        QVERIFY(own(mine, who) && setMode(mine, 0700));

    // A shortcut another program made: a save keeps its icon line, unless the file may hold
    // half a killed write (a copy of it is left), when it starts afresh. A copy is kept in the
    // recovery folder where the file's own folder takes no new files.
    const QString folder = place == CopyPlace::Beside ? shared : locked;
    const QString target = folder + QStringLiteral("/v.url");
    const QByteArray held = "[InternetShortcut]\r\nURL=http://old.example/\r\nIconIndex=3\r\n";
    QVERIFY(writeBytes(target, held) && own(target, fileOwner) && setMode(target, 0666));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(target).constData(), &st) == 0);
    const QString planted =
        place == CopyPlace::Beside
            ? folder + QStringLiteral("/.v.url.twk-old")
            : recovery + QStringLiteral("/%1-%2.twk-old").arg(st.st_dev).arg(st.st_ino);
    const QByteArray plantedBytes = "[InternetShortcut]\r\nURL=http://planted.example/\r\n";
    QVERIFY(writeBytes(planted, plantedBytes) && own(planted, stranger) && setMode(planted, 0644));

    QString err;
    const int status =
        runAs(who,
              {QStringLiteral("/usr/bin/env"), QStringLiteral("XDG_STATE_HOME=") + state, twk,
               QStringLiteral("Create_File"), target, QStringLiteral("http://new.example/")},
              &err);
    QVERIFY2(status == 0, qPrintable(err));
    QCOMPARE(err.contains(planted), counts);
    QCOMPARE(readBytes(target),
             counts
                 ? QByteArray("[InternetShortcut]\r\nURL=http://new.example/\r\n")
                 : QByteArray("[InternetShortcut]\r\nURL=http://new.example/\r\nIconIndex=3\r\n"));
    // The planted file stays as it was, and the write's own copy (a rewrite in place makes one)
    // is gone.
    QCOMPARE(readBytes(planted), plantedBytes);
    struct stat after {};
    QVERIFY(::stat(QFile::encodeName(planted).constData(), &after) == 0);
    QCOMPARE(after.st_uid, stranger.uid);
    const QStringList left =
        QDir(folder).entryList({QStringLiteral(".*.twk-*")}, QDir::Files | QDir::Hidden) +
        QDir(recovery).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{QFileInfo(planted).fileName()});
}

QTEST_GUILESS_MAIN(ShellParityTest)
#include "tst_shellparity.moc"

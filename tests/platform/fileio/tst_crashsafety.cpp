// The writer at the worst moments: another program takes a new file's name while the writer is
// about to link it, the writer is killed after any one system call of a rewrite in place, and a
// batch is killed with its temporaries on disk. strace holds the writer at the chosen call
// (`-e inject=CALL:delay_enter` or `delay_exit`), so the test acts at exactly that moment.
#include "HeldOpen.h"
#include "Nobody.h"
#include "TestFiles.h"
#include "fileio/SafeWrite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::findNobody;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QString twkProgram = QStringLiteral(TWK_BIN_DIR "/twk");
const QByteArray oldBytes =
    "[InternetShortcut]\r\nURL=http://old.example/a/path/longer/than/the/new/link/by/far\r\n";
const QString newUrl = QStringLiteral("http://new");
const QByteArray newBytes = "[InternetShortcut]\r\nURL=http://new\r\n";
// Long enough never to end on its own while the test looks.
const QString holdFor = QStringLiteral("30000000");

QString strace() {
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// twk run under strace with one call held; as `user` when given (root runs it through runuser).
class Held {
public:
    Held(const QString& folder, const QString& inject, const QStringList& twkArgs,
         const QString& user = {}, const QStringList& env = {}, const QByteArray& input = {}) {
        m_log = folder + QStringLiteral("/strace.log");
        QStringList command{strace(),
                            QStringLiteral("-o"),
                            m_log,
                            QStringLiteral("-e"),
                            QStringLiteral("trace=") + inject.section(u':', 0, 0),
                            QStringLiteral("-e"),
                            QStringLiteral("inject=") + inject,
                            QStringLiteral("/usr/bin/env")};
        command << env << QStringLiteral("ASAN_OPTIONS=") + testsupport::asanOptionsUnderPtrace()
                << twkProgram << twkArgs;
        if (!user.isEmpty())
            command = QStringList{QStringLiteral("-u"), user, QStringLiteral("--")} + command;
        const QString program = user.isEmpty() ? command.takeFirst() : findNobody().runuser;
        m_process.start(program, command);
        if (!input.isEmpty() && m_process.waitForStarted()) {
            m_process.write(input);
            m_process.waitForBytesWritten();
        }
        m_process.closeWriteChannel();
    }
    ~Held() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Waits until the log shows `marker` (the held call).
    bool reached(const QString& marker) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (QString::fromLocal8Bit(readBytes(m_log)).contains(marker))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    // Kills the traced program itself (SIGKILL: no handler, no cleanup), and strace after it,
    // which would otherwise sit out the rest of its hold.
    bool killWriter() {
        pid_t tracer = 0;
        pid_t pid = m_process.processId();
        // Through runuser the writer is one level further down.
        for (int depth = 0; pid > 0 && depth < 4; ++depth) {
            const QByteArray comm = readBytes(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed();
            if (comm == "strace")
                tracer = pid;
            if (comm == "twk") {
                const bool killed = ::kill(pid, SIGKILL) == 0;
                if (tracer > 0)
                    ::kill(tracer, SIGKILL);
                return killed;
            }
            pid = readBytes(QStringLiteral("/proc/%1/task/%1/children").arg(pid))
                      .trimmed()
                      .split(' ')
                      .first()
                      .toInt();
        }
        return false;
    }

    int finish(QString* err = nullptr) {
        if (!m_process.waitForFinished(60000))
            return -1;
        if (err)
            *err = QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_process.exitCode();
    }

private:
    QProcess m_process;
    QString m_log;
};

struct Run {
    int status = -1;
    QString err;
};

Run runTwk(const QStringList& args, const QString& user = {}, const QStringList& env = {}) {
    QStringList command = QStringList{QStringLiteral("/usr/bin/env")} + env;
    command << twkProgram << args;
    if (!user.isEmpty())
        command = QStringList{QStringLiteral("-u"), user, QStringLiteral("--")} + command;
    QProcess p;
    p.start(user.isEmpty() ? command.takeFirst() : findNobody().runuser, command);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

QStringList namesIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool chownTo(const QString& path, uid_t uid, gid_t gid) {
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

} // namespace

class CrashSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nameTakenMeanwhileIsKept_data();
    void nameTakenMeanwhileIsKept();
    void inPlaceSurvivesAKill_data();
    void inPlaceSurvivesAKill();
    void killedBatchLeavesNoLitter();
};

void CrashSafetyTest::initTestCase() {
    if (strace().isEmpty())
        QSKIP("strace is not installed; it holds the writer at the call under test");
}

void CrashSafetyTest::nameTakenMeanwhileIsKept_data() {
    QTest::addColumn<bool>("batch");
    QTest::newRow("one call") << false;
    QTest::newRow("a batch") << true;
}

// The new file is written and synced; just before it is linked into place another program
// takes the name. That program's file stays; the writer says the name is taken.
void CrashSafetyTest::nameTakenMeanwhileIsKept() {
    QFETCH(bool, batch);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("new.url"));
    // Held just long enough for the test to take the name first.
    const QString inject = QStringLiteral("linkat:delay_enter=3000000");
    const QByteArray call = "Create_File\t" + QFile::encodeName(target) + "\thttp://new\n";
    Held held(dir.path(), inject,
              batch ? QStringList{QStringLiteral("--batch")}
                    : QStringList{QStringLiteral("Create_File"), target, newUrl},
              QString(), {}, batch ? call : QByteArray());
    QVERIFY(held.reached(QStringLiteral("\"new.url\"")));
    QVERIFY(writeBytes(target, "the other program's file\n"));
    QString err;
    QCOMPARE(held.finish(&err), 1);
    QVERIFY2(err.contains(QString::fromLocal8Bit(std::strerror(EEXIST))), qPrintable(err));
    if (!batch)
        QVERIFY2(err.contains(target), qPrintable(err));
    QCOMPARE(readBytes(target), QByteArray("the other program's file\n"));
    QCOMPARE(namesIn(dir.path(), QStringLiteral(".*.twk-*")), QStringList());
}

void CrashSafetyTest::inPlaceSurvivesAKill_data() {
    QTest::addColumn<QString>("inject"); // the call the writer is killed after (or before)
    QTest::addColumn<QString>("user");   // empty: the suite's own user

    // Every call of a rewrite in place, in its order (the file has a second hard link, so it
    // keeps its inode): the copy of the old bytes made, filled, synced, named, its folder
    // synced; the new size reserved; the new bytes written, cut to size, synced; the copy gone.
    const QStringList calls{
        QStringLiteral("flock:delay_exit=%1"),
        QStringLiteral("pwrite64:delay_exit=%1"),
        QStringLiteral("fdatasync:delay_exit=%1"),
        QStringLiteral("linkat:delay_exit=%1"),
        QStringLiteral("fsync:delay_exit=%1"),
        QStringLiteral("fallocate:delay_exit=%1"),
        QStringLiteral("pwrite64:delay_exit=%1:when=2"),
        QStringLiteral("ftruncate:delay_enter=%1"),
        QStringLiteral("ftruncate:delay_exit=%1"),
        QStringLiteral("fdatasync:delay_exit=%1:when=2"),
        QStringLiteral("unlinkat:delay_enter=%1"),
        QStringLiteral("unlinkat:delay_exit=%1"),
    };
    const bool asNobody = findNobody().usable;
    for (const QString& c : calls) {
        const QString inject = c.arg(holdFor);
        QTest::newRow(qPrintable(
            inject.section(u':', 0, 0) + u' ' + inject.section(u':', 1).section(u'=', 0, 0) +
            (inject.contains(QStringLiteral("when=2")) ? QStringLiteral(" 2") : QString())))
            << inject << QString();
        if (asNobody)
            QTest::newRow(qPrintable(
                QStringLiteral("as nobody: ") + inject.section(u':', 0, 0) + u' ' +
                inject.section(u':', 1).section(u'=', 0, 0) +
                (inject.contains(QStringLiteral("when=2")) ? QStringLiteral(" 2") : QString())))
                << inject << QStringLiteral("nobody");
    }
}

// Killed at any call, the file holds the old bytes or the new ones, or a whole copy of the old
// bytes is there to be found; the next write names that copy.
void CrashSafetyTest::inPlaceSurvivesAKill() {
    QFETCH(QString, inject);
    QFETCH(QString, user);
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString folder = dir.filePath(QStringLiteral("links"));
    const QString state = dir.filePath(QStringLiteral("state"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(state));
    const QString target = folder + QStringLiteral("/home.url");
    const QString other = folder + QStringLiteral("/other-name.url");
    QVERIFY(writeBytes(target, oldBytes));
    QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()) ==
            0);
    if (!user.isEmpty()) {
        const auto nobody = findNobody();
        for (const QString& p : {folder, state, target})
            QVERIFY(chownTo(p, nobody.uid, nobody.gid));
    }
    const QStringList env{QStringLiteral("XDG_STATE_HOME=") + state};

    {
        Held held(folder, inject, {QStringLiteral("Create_File"), target, newUrl}, user, env);
        QVERIFY(held.reached(inject.contains(QStringLiteral("delay_exit"))
                                 ? QStringLiteral("DELAYED")
                                 : inject.section(u':', 0, 0) + u'('));
        QVERIFY(held.killWriter());
        held.finish();
    }

    const QByteArray now = readBytes(target);
    qputenv("XDG_STATE_HOME", QFile::encodeName(state));
    const QStringList copies = twk::leftoverCopiesOf(target);
    QVERIFY2(now == oldBytes || now == newBytes || !copies.isEmpty(), now.constData());
    for (const QString& copy : copies)
        QCOMPARE(readBytes(copy), oldBytes);
    QCOMPARE(readBytes(other), now); // still one file

    // The next write finishes the job and names what the killed one left.
    const Run next = runTwk({QStringLiteral("Create_File"), target, newUrl}, user, env);
    QCOMPARE(next.status, 0);
    QCOMPARE(readBytes(target), newBytes);
    for (const QString& copy : copies)
        QVERIFY2(next.err.contains(copy), qPrintable(next.err));
    QCOMPARE(namesIn(folder, QStringLiteral(".*.twk-??????")), QStringList());
}

// A batch killed with its files prepared leaves named temporaries; the next write in that
// folder removes them, but not one a living writer holds, another user's, or a user's own
// file that only looks alike.
void CrashSafetyTest::killedBatchLeavesNoLitter() {
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QByteArray calls;
    for (int i = 0; i < 40; ++i) {
        const QString file = dir.filePath(QStringLiteral("f%1.url").arg(i));
        QVERIFY(writeBytes(file, "old"));
        calls += "Create_File\t" + QFile::encodeName(file) + "\thttp://new\n";
    }
    {
        Held batch(dir.path(), QStringLiteral("renameat:delay_enter=") + holdFor,
                   {QStringLiteral("--batch")}, QString(), {}, calls);
        QVERIFY(batch.reached(QStringLiteral("renameat(")));
        QVERIFY(batch.killWriter());
        batch.finish();
    }
    const QStringList left = namesIn(dir.path(), QStringLiteral(".*.twk-??????"));
    QVERIFY2(left.size() >= 39, qPrintable(left.join(u' ')));

    // What must stay: a temporary a living writer holds, another user's, and look-alikes.
    const QString held = dir.filePath(QStringLiteral(".held.url.twk-AbC123"));
    QVERIFY(writeBytes(held, "in use"));
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX) == 0);
    auto release = qScopeGuard([holder] { ::close(holder); });
    QStringList kept{QStringLiteral(".held.url.twk-AbC123"), QStringLiteral(".mine.twk-old"),
                     QStringLiteral(".mine.twk-ABCDE"), QStringLiteral("plain.twk-ABCDEF")};
    for (const QString& name : kept.mid(1))
        QVERIFY(writeBytes(dir.filePath(name), "the user's own"));
    const auto nobody = findNobody();
    if (nobody.usable) {
        const QString theirs = dir.filePath(QStringLiteral(".theirs.url.twk-XyZ789"));
        QVERIFY(writeBytes(theirs, "another user's") && chownTo(theirs, nobody.uid, nobody.gid));
        kept << QStringLiteral(".theirs.url.twk-XyZ789");
    }

    const Run next =
        runTwk({QStringLiteral("Create_File"), dir.filePath(QStringLiteral("next.url")), newUrl});
    QCOMPARE(next.status, 0);
    QStringList after = namesIn(dir.path(), QStringLiteral(".*.twk-*")) +
                        namesIn(dir.path(), QStringLiteral("*.twk-*"));
    after.removeDuplicates();
    kept.sort();
    after.sort();
    QCOMPARE(after, kept);
}

QTEST_GUILESS_MAIN(CrashSafetyTest)
#include "tst_crashsafety.moc"

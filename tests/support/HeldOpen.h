// Runs a program under strace, which holds the program's open of one file back for a while, so
// that a test can put something else in the file's place after whatever the program looked at
// and before its open: a pipe without a writer, on which a plain open waits for ever, a folder
// or a device.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace testsupport {

// ASAN_OPTIONS for a program run under ptrace (strace): LeakSanitizer cannot work there, and a
// sanitized program would end in its fatal error, its buffered output lost, instead of with its
// own result.
inline QString asanOptionsUnderPtrace(
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    return asan.isEmpty() ? QStringLiteral("detect_leaks=0")
                          : asan + QStringLiteral(":detect_leaks=0");
}

// How long the open is held back.
inline constexpr int HeldOpenMs = 1500;

struct HeldOpenRun {
    enum class Outcome {
        Ended,     // the program ended by itself after the swap
        Hung,      // it did not end; a writer on the swapped-in pipe let it go
        NotTraced, // strace is missing or cannot trace here: see `reason`
        NotSwapped // `swap` failed
    };
    Outcome outcome = Outcome::NotTraced;
    QString reason;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;         // strace's lines and the program's own
    qint64 msAfterSwap = 0; // from the swap to the end
};

// Runs `program` with `arguments` and `environment`; once its open of `file` is held back,
// calls `swap`, which puts something else in the file's place and says whether it could.
inline HeldOpenRun
runWithOpenHeld(const QString& program, const QStringList& arguments, const QString& file,
                const std::function<bool()>& swap,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    HeldOpenRun run;
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        run.reason = QStringLiteral("strace is not installed");
        return run;
    }
    const QByteArray encoded = QFile::encodeName(file);
    QProcess process;
    QProcessEnvironment traced = environment;
    traced.insert(QStringLiteral("ASAN_OPTIONS"), asanOptionsUnderPtrace(environment));
    process.setProcessEnvironment(traced);
    process.setReadChannel(QProcess::StandardError);
    process.start(strace,
                  QStringList{QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=openat"), QStringLiteral("-P"), file,
                              QStringLiteral("-e"),
                              QStringLiteral("inject=openat:delay_enter=%1").arg(HeldOpenMs * 1000),
                              QStringLiteral("--"), program} +
                      arguments);
    if (!process.waitForStarted(10000)) {
        run.reason = process.errorString();
        return run;
    }
    // strace shows the open as soon as it holds it back.
    QElapsedTimer clock;
    clock.start();
    while (!run.err.contains(encoded) && process.state() == QProcess::Running &&
           clock.elapsed() < 20000) {
        process.waitForReadyRead(200);
        run.err += process.readAllStandardError();
    }
    if (!run.err.contains(encoded)) {
        process.kill();
        process.waitForFinished();
        run.err += process.readAllStandardError();
        run.reason =
            QStringLiteral("strace did not hold the open back: ") + QString::fromLocal8Bit(run.err);
        return run;
    }
    if (!swap()) {
        run.outcome = HeldOpenRun::Outcome::NotSwapped;
        process.waitForFinished(HeldOpenMs + 10000);
        return run;
    }
    clock.restart();
    run.outcome = HeldOpenRun::Outcome::Ended;
    if (!process.waitForFinished(HeldOpenMs + 10000)) {
        // A writer lets a reader stuck in the open go, so that no process is left behind.
        run.outcome = HeldOpenRun::Outcome::Hung;
        const int writer = ::open(encoded.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        process.waitForFinished(5000);
        if (writer >= 0)
            ::close(writer);
    }
    run.msAfterSwap = clock.elapsed();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err += process.readAllStandardError();
    return run;
}

} // namespace testsupport

// What twk --batch pays for durable link files, side by side with the plain loops it is
// measured against: the same bytes written to the same files, each through a temporary file
// and a rename, with and without an fdatasync per file. The group of writes alone (in
// process, without twk's start-up and calls by name) is shown too.

#include "fileio/SafeWrite.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each benchmark builds a set of files in its own temporary folder before timing starts, then
// writes the whole set once per iteration and reports throughput in files. The set exists in two
// forms: paths and contents for the loops in this process, and a text of calls that the spawned
// twk reads as standard input. The folder outlives the iterations, so the first one meets an empty
// place and later ones find the files already there.
extern char** environ;

namespace {

struct Files {
    QTemporaryDir dir;
    std::vector<std::string> paths;
    std::vector<QByteArray> bytes;
    std::string calls; // twk --batch input for the same files

    explicit Files(int count) {
        for (int i = 0; i < count; ++i) {
            paths.push_back(dir.filePath(QStringLiteral("%1.url").arg(i)).toStdString());
            bytes.push_back("[InternetShortcut]\r\nURL=http://host/" + QByteArray::number(i) +
                            "\r\n");
            calls += "Create_File\t" + paths.back() + "\thttp://host/" + std::to_string(i) + "\n";
        }
        const std::string input = dir.filePath(QStringLiteral("calls.tsv")).toStdString();
        std::FILE* f = std::fopen(input.c_str(), "w");
        std::fwrite(calls.data(), 1, calls.size(), f);
        // Closing flushes the buffered text, so the child sees every call when it opens the file.
        std::fclose(f);
        callsFile = input;
    }
    std::string callsFile;
};

bool plainWrite(const std::string& path, const QByteArray& bytes, bool sync) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // A short write counts as failure, since there is no loop to write the rest.
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ok = (!sync || ::fdatasync(fd) == 0) && ok;
    // The close stands before "&& ok" so that the descriptor is released even after a failed write
    // or sync.
    ok = ::close(fd) == 0 && ok;
    // The rename comes last, so the final name never points at a file whose write reported
    // failure.
    return ok && ::rename(temp.c_str(), path.c_str()) == 0;
}

void plainLoop(benchmark::State& state, bool sync) {
    Files files(int(state.range(0)));
    for (auto _ : state)
        for (std::size_t i = 0; i < files.paths.size(); ++i)
            if (!plainWrite(files.paths[i], files.bytes[i], sync))
                state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainLoopSynced(benchmark::State& state) {
    plainLoop(state, true);
}
void BM_PlainLoopUnsynced(benchmark::State& state) {
    plainLoop(state, false);
}

void BM_TwkBatch(benchmark::State& state) {
    Files files(int(state.range(0)));
    const std::string twk = TWK_BIN_DIR "/twk";
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opening the file anew for each child starts its standard input at the first call every
        // time.
        posix_spawn_file_actions_addopen(&actions, 0, files.callsFile.c_str(), O_RDONLY, 0);
        char* argv[] = {const_cast<char*>(twk.c_str()), const_cast<char*>("--batch"), nullptr};
        pid_t pid = 0;
        int status = -1;
        // The order matters: pid is waited for only once the spawn has succeeded. Any non-zero
        // status counts as failure, be it an exit code or a signal.
        if (posix_spawn(&pid, twk.c_str(), &actions, nullptr, argv, environ) != 0 ||
            ::waitpid(pid, &status, 0) != pid || status != 0)
            state.SkipWithError("twk --batch failed");
        posix_spawn_file_actions_destroy(&actions);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteGroup(benchmark::State& state) {
    Files files(int(state.range(0)));
    // Names are converted here so that the conversion stays out of the measured time.
    std::vector<QString> names;
    for (const std::string& p : files.paths)
        names.push_back(QString::fromStdString(p));
    for (auto _ : state) {
        twk::WriteGroup group;
        for (std::size_t i = 0; i < names.size(); ++i)
            twk::writeFileSafely(names[i], files.bytes[i]);
        // Failures are taken from the results of the commit, not from the single calls above.
        for (const auto& r : group.commit())
            if (r.error)
                state.SkipWithError("grouped write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same calls as in the grouped case but with no group around them, so each return value is
// checked at once.
void BM_SingleWrites(benchmark::State& state) {
    Files files(int(state.range(0)));
    std::vector<QString> names;
    for (const std::string& p : files.paths)
        names.push_back(QString::fromStdString(p));
    for (auto _ : state)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (twk::writeFileSafely(names[i], files.bytes[i]) != 0)
                state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Interleaved, so that the disk's mood at one moment weighs on every case alike.
#define TWK_BATCH_CASE(fn) BENCHMARK(fn)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()
// Arg(1000) becomes state.range(0), the number of files. Real time is used because waiting for the
// disk or a child process hardly shows in this process's CPU time.
TWK_BATCH_CASE(BM_PlainLoopSynced);
TWK_BATCH_CASE(BM_PlainLoopUnsynced);
TWK_BATCH_CASE(BM_TwkBatch);
TWK_BATCH_CASE(BM_WriteGroup);
TWK_BATCH_CASE(BM_SingleWrites);

} // namespace

BENCHMARK_MAIN();

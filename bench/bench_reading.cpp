// Reading link files: the cost must not grow with the file. A link file's reading takes only
// the lines it needs (two of a shortcut, six of a play list), so a 1 GB file whose lines are
// short costs what a 1 KB one does. The files are as large as their names say: their first
// lines are real, the rest is short lines written once, then the file is extended sparse.
#include "LinkReader.h"
#include "TipList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/twk-bench-reading-XXXXXX"));
    return dir;
}

// A file of `bytes` bytes: `head`, then one megabyte (or less) of short lines, then sparse.
QString makeFile(const QString& name, const QByteArray& head, qint64 bytes) {
    const QString path = folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(head);
    QByteArray line("http://media.example.org/stream/0123456789.rm\r\n");
    const qint64 written = std::min<qint64>(bytes, 1 << 20);
    while (file.size() + line.size() <= written)
        file.write(line);
    file.resize(bytes);
    return path;
}

void readFile(benchmark::State& state, const QString& name, const QByteArray& head) {
    const QString path = makeFile(name, head, state.range(0));
    if (path.isEmpty()) {
        state.SkipWithError("cannot make the file");
        return;
    }
    const QString title = QFileInfo(path).fileName();
    for (auto _ : state) {
        const linkfile::Reading reading = linkfile::readLinkFile(path, title);
        if (!reading.completed) {
            state.SkipWithError("the reading failed");
            return;
        }
        benchmark::DoNotOptimize(reading);
    }
    state.counters["file_bytes"] = static_cast<double>(state.range(0));
    QFile::remove(path);
}

void BM_OpenShortcut(benchmark::State& state) {
    readFile(state, QStringLiteral("home.url"),
             "[InternetShortcut]\r\nURL=http://www.example.org/\r\n");
}

void BM_OpenPlayList(benchmark::State& state) {
    readFile(state, QStringLiteral("list.ram"),
             "http://a.example/1.rm\r\nhttp://a.example/2.rm\r\nhttp://a.example/3.rm\r\n"
             "http://a.example/4.rm\r\nhttp://a.example/5.rm\r\nhttp://a.example/6.rm\r\n");
}

// The tip window's loading: every line of tod.dat, so linear in the lines. A tip is about 70
// characters, as the shipped ones are.
void BM_LoadTips(benchmark::State& state) {
    const QString path = folder().filePath(QStringLiteral("tod.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot make tod.dat");
            return;
        }
        for (int64_t i = 0; i < state.range(0); ++i)
            file.write(QByteArray("Tip ") + QByteArray::number(qlonglong(i)) +
                       ": right-click the URL label to change the kind of the link.\r\n");
    }
    for (auto _ : state) {
        TipList tips;
        if (!tips.load(path) || tips.count() != state.range(0)) {
            state.SkipWithError("the tips were not all read");
            return;
        }
        benchmark::DoNotOptimize(tips);
    }
    state.SetComplexityN(state.range(0));
    QFile::remove(path);
}

} // namespace

BENCHMARK(BM_LoadTips)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_OpenShortcut)->RangeMultiplier(32)->Range(1 << 10, 1 << 30);
BENCHMARK(BM_OpenPlayList)->RangeMultiplier(32)->Range(1 << 10, 1 << 30);

BENCHMARK_MAIN();

// Reading link files: the cost must not grow with the file. A link file's reading takes only
// the lines it needs (two of a shortcut, six of a play list), so a 1 GB file whose lines are
// short costs what a 1 KB one does. The files are as large as their names say: their first
// lines are real, the rest is short lines written once, then the file is extended sparse.
#include "LinkReader.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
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

} // namespace

BENCHMARK(BM_OpenShortcut)->RangeMultiplier(32)->Range(1 << 10, 1 << 30);
BENCHMARK(BM_OpenPlayList)->RangeMultiplier(32)->Range(1 << 10, 1 << 30);

BENCHMARK_MAIN();

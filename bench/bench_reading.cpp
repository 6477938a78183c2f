// Reading link files: the cost must not grow with the file, and a binary property list costs
// time in proportion to its size whatever its keys point at. A link file's reading takes only
// the lines it needs (two of a shortcut, six of a play list), so a 1 GB file whose lines are
// short costs what a 1 KB one does. The files are as large as their names say: their first
// lines are real, the rest is short lines written once, then the file is extended sparse.
#include "LinkFormats.h"
#include "LinkReader.h"
#include "TipList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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

// A file with no "[InternetShortcut]" link line: the link is line 2 by position, once the lines
// within the section rule's bound (8 MiB) are looked through. The cost grows to that bound and
// stays there.
void BM_OpenShortcutByPosition(benchmark::State& state) {
    readFile(state, QStringLiteral("position.url"), "[Other]\r\nURL=http://www.example.org/\r\n");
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

// A .webloc in Apple's binary form as an attacker would make it: one dictionary whose keys all
// point at one long string (ASCII, or UTF-16), then the "URL" key. Half the bytes are the
// string, half the dictionary's references; about `bytes` in all.
QByteArray longKeysWebloc(qint64 bytes, bool utf16) {
    const auto bigEndian = [](quint64 value, int size) {
        QByteArray out(size, '\0');
        for (int i = size - 1; i >= 0; --i, value >>= 8)
            out[i] = char(value & 0xFF);
        return out;
    };
    const auto header = [&](int kind, quint64 count) {
        return QByteArray(1, char((kind << 4) | 0xF)) + char(0x13) + bigEndian(count, 8);
    };
    const quint64 units = quint64(bytes / 2) / (utf16 ? 2 : 1);
    const quint64 keys = quint64(bytes / 4);
    QByteArray out = "bplist00";
    QList<qsizetype> offsets;
    // 0: the dictionary; 1: the long string; 2: "URL"; 3: the link.
    offsets << out.size();
    out += header(0xD, keys + 1);
    out += QByteArray(qsizetype(keys), char(1)) + char(2);
    out += QByteArray(qsizetype(keys), char(1)) + char(3);
    offsets << out.size();
    out += header(utf16 ? 0x6 : 0x5, units);
    out += utf16 ? QByteArray(qsizetype(units) * 2, '\x55') : QByteArray(qsizetype(units), 'U');
    offsets << out.size();
    out += QByteArray("\x53URL", 4);
    offsets << out.size();
    out += QByteArray("\x5Ahttp://a/", 11);
    const qsizetype table = out.size();
    for (const qsizetype offset : offsets)
        out += bigEndian(quint64(offset), 4);
    out += QByteArray(6, '\0') + char(4) + char(1) + bigEndian(4, 8) + bigEndian(0, 8) +
           bigEndian(quint64(table), 8);
    return out;
}

bool readsTheLink(const QByteArray& bytes) {
    const linkformats::Parsed parsed = linkformats::parseWebloc(bytes);
    return parsed.url && *parsed.url == QStringLiteral("http://a/");
}

void BM_ReadBinaryWebloc(benchmark::State& state) {
    const QByteArray bytes = longKeysWebloc(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        if (!readsTheLink(bytes)) {
            state.SkipWithError("the link was not read");
            return;
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The same reading at two sizes, each iteration timing both: the ratio of their times against
// the ratio of their sizes (4). Linear reading gives about 4, quadratic 16.
void BM_BinaryWeblocGrowth(benchmark::State& state) {
    const bool utf16 = state.range(0) != 0;
    const QByteArray small = longKeysWebloc(300 * 1000, utf16);
    const QByteArray large = longKeysWebloc(1200 * 1000, utf16);
    std::chrono::duration<double> smallTime{0}, largeTime{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool smallRead = readsTheLink(small);
        const auto between = std::chrono::steady_clock::now();
        const bool largeRead = readsTheLink(large);
        const auto end = std::chrono::steady_clock::now();
        if (!smallRead || !largeRead) {
            state.SkipWithError("the link was not read");
            return;
        }
        smallTime += between - start;
        largeTime += end - between;
    }
    state.counters["size_ratio"] = double(large.size()) / double(small.size());
    state.counters["time_ratio"] = largeTime.count() / smallTime.count();
}

} // namespace

BENCHMARK(BM_ReadBinaryWebloc)
    ->ArgsProduct({{300 * 1000, 600 * 1000, 1200 * 1000, 4800 * 1000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadBinaryWebloc)
    ->ArgsProduct({{200 * 1000, 800 * 1000}, {1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryWeblocGrowth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTips)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_OpenShortcut)->RangeMultiplier(32)->Range(1 << 10, 1 << 30);
BENCHMARK(BM_OpenShortcutByPosition)->RangeMultiplier(32)->Range(1 << 10, 1 << 30);
BENCHMARK(BM_OpenPlayList)->RangeMultiplier(32)->Range(1 << 10, 1 << 30);

BENCHMARK_MAIN();

// What the component costs over the disk: Create_File and Create_RAList through the method table
// and by name (GetIDsOfNames, then Invoke, as a script calls), each measured pair by pair against
// a plain C loop that writes the same bytes with the same durable steps. A pair is one write by
// the baseline and one by the component, in alternating order, so that the disk's mood at one
// moment weighs on both alike; the ratio reported is that of the two medians.
//
// Two kinds of write, as the writer tells them apart:
// - new: the file is not there; an unnamed file in the folder, written, fdatasync, linked into
//   place, the folder synced.
// - replace: the file is there; a temporary beside it carrying the file's group, extended
//   attributes and mode, written, fdatasync, renamed over it, the folder synced.
//
// TWK_BENCH_DIR names the folder written in (default: a temporary folder under TMPDIR or /tmp).

#include "LinkFiles.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

com::Ptr<_TWK_Class> component() {
    com::addManifestEntry(CLSID_TWK_Class, QStringLiteral(TWK_BIN_DIR "/libTWK_DLL.so"));
    com::Ptr<_TWK_Class> object;
    CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER, IID__TWK_Class, object.out());
    return object;
}

QString benchFolder() {
    const QByteArray dir = qgetenv("TWK_BENCH_DIR");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

// ---------------------------------------------------------------------------------------------
// The baseline: the writer's protocol in plain POSIX calls, step for step, without any of the
// component (no strings to convert, no argument unpacking, no error mapping).

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

bool listAttributes(int fd) {
    char names[1];
    return ::flistxattr(fd, nullptr, 0) >= 0 && ::flistxattr(fd, names, 0) >= 0;
}

std::mt19937 letters{42};

bool baselineWrite(const std::string& folder, const std::string& path, const std::string& bytes) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return false;
    const int existing = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (existing < 0) {
        // A new file.
        if (errno != ENOENT)
            return false;
        struct stat folderStat {};
        if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode) ||
            (::geteuid() == 0 && (folderStat.st_mode & 0222) == 0))
            return false;
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const bool ok =
            writeAll(fd, bytes) && ::fdatasync(fd) == 0 &&
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 &&
            syncFolder(folder);
        ::close(fd);
        return ok;
    }
    // Replacing an existing file.
    bool ok = ::fstat(existing, &st) == 0 && S_ISREG(st.st_mode) &&
              !(::geteuid() == 0 && (st.st_mode & 0222) == 0) && st.st_nlink == 1 &&
              st.st_uid == ::geteuid();
    struct stat folderStat {};
    ok = ok && (::geteuid() != 0 || ::stat(folder.c_str(), &folderStat) == 0);
    std::string temp = folder + "/." + path.substr(folder.size() + 1) + ".twk-";
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 6; ++i)
        temp += alphabet[letters() % (sizeof alphabet - 1)];
    const int fd =
        ok ? ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600) : -1;
    struct stat now {};
    ok = fd >= 0 && ::fstat(fd, &now) == 0 && listAttributes(existing) && listAttributes(fd) &&
         ::fchmod(fd, st.st_mode & 07777) == 0 && ::fstat(fd, &now) == 0 && writeAll(fd, bytes) &&
         ::fdatasync(fd) == 0 && ::rename(temp.c_str(), path.c_str()) == 0 && syncFolder(folder);
    if (fd >= 0)
        ::close(fd);
    ::close(existing);
    return ok;
}

// ---------------------------------------------------------------------------------------------
// The component's calls.

enum class Call { Table, ByName };
enum class Kind { New, Replace };

struct Case {
    com::Ptr<_TWK_Class> twk = component();
    QTemporaryDir dir{benchFolder() + QStringLiteral("/twk-bench-XXXXXX")};
    std::string folder = dir.path().toStdString();
    std::string baselinePath;
    std::string componentPath;
    std::string bytes;
    std::unique_ptr<com::Bstr> name;
    std::deque<com::Bstr> urls;
    DISPID id = DISPID_UNKNOWN;

    Case(bool playList, const char* method) {
        const QString file = playList ? QStringLiteral("list.ram") : QStringLiteral("link.url");
        baselinePath = folder + "/baseline-" + file.toStdString();
        componentPath = folder + "/" + file.toStdString();
        name = std::make_unique<com::Bstr>(QString::fromStdString(componentPath));
        QStringList texts;
        if (playList) {
            for (int i = 1; i <= 6; ++i)
                texts << QStringLiteral("http://media.example.com/audio/track%1.rm").arg(i);
            bytes = twk::links::playListBytes(texts).toStdString();
        } else {
            texts << QStringLiteral("http://www.example.com/some/fairly/long/path?query=1");
            bytes = twk::links::linkFileBytes(texts.front()).toStdString();
        }
        for (const QString& t : texts)
            urls.emplace_back(t);
        com::Bstr methodName{QString::fromLatin1(method)};
        LPOLESTR names[] = {methodName.get()};
        twk->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    }

    bool table() {
        if (urls.size() == 1)
            return SUCCEEDED(twk->Create_File(name->address(), urls[0].address()));
        return SUCCEEDED(twk->Create_RAList(name->address(), urls[0].address(), urls[1].address(),
                                            urls[2].address(), urls[3].address(), urls[4].address(),
                                            urls[5].address()));
    }

    // A late-bound call: the name is looked up on every call, then the call is made by number
    // with the arguments packed as variants, last first.
    bool byName(const char16_t* method) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(method))};
        DISPID member = DISPID_UNKNOWN;
        if (FAILED(twk->GetIDsOfNames(IID_NULL, names, 1, 0, &member)))
            return false;
        VARIANT args[7];
        const UINT count = UINT(urls.size() + 1);
        for (UINT i = 0; i < count; ++i) {
            VariantInit(&args[i]);
            args[i].vt = VT_BSTR | VT_BYREF;
        }
        args[count - 1].pbstrVal = name->address();
        for (UINT i = 0; i < urls.size(); ++i)
            args[count - 2 - i].pbstrVal = urls[i].address();
        DISPPARAMS params{args, nullptr, count, 0};
        return SUCCEEDED(
            twk->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
    }
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

template <typename F> double seconds(F&& f, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = f() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void paired(benchmark::State& state, bool playList, Call call, Kind kind) {
    const char* method = playList ? "Create_RAList" : "Create_File";
    const char16_t* method16 = playList ? u"Create_RAList" : u"Create_File";
    Case c(playList, method);
    if (!c.twk || !c.dir.isValid() || c.id == DISPID_UNKNOWN) {
        state.SkipWithError("no component object or no folder");
        return;
    }
    if (kind == Kind::Replace && !(baselineWrite(c.folder, c.baselinePath, c.bytes) && c.table())) {
        state.SkipWithError("the files to replace could not be written");
        return;
    }
    std::vector<double> base, twk;
    bool ok = true;
    bool baseFirst = true;
    for (auto _ : state) {
        if (kind == Kind::New) {
            ::unlink(c.baselinePath.c_str());
            ::unlink(c.componentPath.c_str());
        }
        const auto runBase = [&] { return baselineWrite(c.folder, c.baselinePath, c.bytes); };
        const auto runTwk = [&] { return call == Call::Table ? c.table() : c.byName(method16); };
        double b = 0, t = 0;
        if (baseFirst) {
            b = seconds(runBase, ok);
            t = seconds(runTwk, ok);
        } else {
            t = seconds(runTwk, ok);
            b = seconds(runBase, ok);
        }
        baseFirst = !baseFirst;
        base.push_back(b);
        twk.push_back(t);
        state.SetIterationTime(t);
    }
    if (!ok) {
        state.SkipWithError("a write failed");
        return;
    }
    // The two files must hold the same bytes, or the comparison says nothing.
    QFile a(QString::fromStdString(c.baselinePath)), b(QString::fromStdString(c.componentPath));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
        a.readAll() != b.readAll() || b.size() != qint64(c.bytes.size())) {
        state.SkipWithError("the component wrote other bytes than the baseline");
        return;
    }
    const double mb = median(base), mt = median(twk);
    state.counters["base_us"] = mb * 1e6;
    state.counters["twk_us"] = mt * 1e6;
    state.counters["ratio"] = mb > 0 ? mt / mb : 0;
}

#define TWK_PAIRED(NAME, LIST, CALL, KIND)                                                         \
    void NAME(benchmark::State& state) {                                                           \
        paired(state, LIST, CALL, KIND);                                                           \
    }                                                                                              \
    BENCHMARK(NAME)->UseManualTime()->Unit(benchmark::kMicrosecond)

TWK_PAIRED(BM_CreateFile_Table_New, false, Call::Table, Kind::New);
TWK_PAIRED(BM_CreateFile_Table_Replace, false, Call::Table, Kind::Replace);
TWK_PAIRED(BM_CreateFile_ByName_New, false, Call::ByName, Kind::New);
TWK_PAIRED(BM_CreateFile_ByName_Replace, false, Call::ByName, Kind::Replace);
TWK_PAIRED(BM_CreateRAList_Table_New, true, Call::Table, Kind::New);
TWK_PAIRED(BM_CreateRAList_Table_Replace, true, Call::Table, Kind::Replace);
TWK_PAIRED(BM_CreateRAList_ByName_New, true, Call::ByName, Kind::New);
TWK_PAIRED(BM_CreateRAList_ByName_Replace, true, Call::ByName, Kind::Replace);

// The byte forms alone, for scale.
void BM_LinkFileBytes(benchmark::State& state) {
    const QString text = QStringLiteral("http://www.example.com/some/fairly/long/path?query=1");
    for (auto _ : state)
        benchmark::DoNotOptimize(twk::links::linkFileBytes(text));
}
BENCHMARK(BM_LinkFileBytes);

void BM_PlayListBytes(benchmark::State& state) {
    const QStringList entries{"http://a/1.rm", "", "http://a/3.rm", "file:/x", "", "http://a/6"};
    for (auto _ : state)
        benchmark::DoNotOptimize(twk::links::playListBytes(entries));
}
BENCHMARK(BM_PlayListBytes);

} // namespace

BENCHMARK_MAIN();

// How fast link files are made and written: the byte forms alone, a write through the method
// table, and a call by name as scripts make it.

#include "LinkFiles.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

com::Ptr<_TWK_Class> component() {
    com::addManifestEntry(CLSID_TWK_Class, QStringLiteral(TWK_BIN_DIR "/libTWK_DLL.so"));
    com::Ptr<_TWK_Class> object;
    CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER, IID__TWK_Class, object.out());
    return object;
}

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

// One link file rewritten again and again through a component object.
struct WriteFixture {
    com::Ptr<_TWK_Class> twk = component();
    QTemporaryDir dir;
    com::Bstr name{dir.filePath(QStringLiteral("bench.url"))};
    com::Bstr text{QStringLiteral("http://www.example.com/")};
};

void BM_CreateFile(benchmark::State& state) {
    WriteFixture f;
    for (auto _ : state)
        if (FAILED(f.twk->Create_File(f.name.address(), f.text.address())))
            state.SkipWithError("Create_File failed");
}
BENCHMARK(BM_CreateFile);

void BM_CreateFileByName(benchmark::State& state) {
    WriteFixture f;
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    args[0].vt = args[1].vt = VT_BSTR | VT_BYREF;
    args[0].pbstrVal = f.text.address(); // last argument first
    args[1].pbstrVal = f.name.address();
    DISPPARAMS params{args, nullptr, 2, 0};
    for (auto _ : state)
        if (FAILED(f.twk->Invoke(DISPID_TWK_Create_File, IID_NULL, 0, DISPATCH_METHOD, &params,
                                 nullptr, nullptr, nullptr)))
            state.SkipWithError("Invoke failed");
}
BENCHMARK(BM_CreateFileByName);

} // namespace

BENCHMARK_MAIN();

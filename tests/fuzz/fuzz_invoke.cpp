// libFuzzer harness for TWK_Class::Invoke: arbitrary argument arrays built from the fuzz bytes.
//
// Input layout (missing bytes read as zero, so every input is a call):
//   byte 0  member: value % (N + 2), N the rows of TWK_Methods (1..N are the methods, 0 and
//           N + 1 unknown; with six methods: value % 8)
//   byte 1  flags (DISPATCH_METHOD is 1)
//   byte 2  argument count: value % 13, or 0xFF for 0xFFFFFFFF
//   byte 3  bits: 0 no DISPPARAMS, 1 one named argument (6: with its array), 2 no EXCEPINFO,
//           3 no argument array, 4 no result, 5 an interface other than IID_NULL
//   then 12 variants, one after the other; each starts with a kind byte (value % 13):
//     0 string by value, 1 string by reference, 2 null string reference,
//     3 reference to variant [next byte % 12] (itself included), 4 null variant reference,
//     5 VT_I4 [4 bytes], 6 VT_I4 by reference [4 bytes], 7 null VT_I4 reference,
//     8 VT_I2 [2 bytes], 9 VT_I2 by reference [2 bytes, or null when odd],
//     10 VT_BOOL [1 byte], 11 VT_EMPTY, 12 any type [2 bytes] with a null pointer
//   a string is a length byte and that many UTF-16LE code units. A '/' becomes '_', so every
//   file the calls write is a plain name in the harness's own folder.
//
// The variants are the argument array themselves (last argument first), so a reference may
// point back into the array. Each call gets an EXCEPINFO full of garbage, as an uninitialised
// one is: Invoke must overwrite it, never free it. Message boxes are answered at once by the
// harness's seam; the registry is an empty folder of its own.

#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "forms/Modal.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object);

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t word() { return std::uint16_t(byte() | (byte() << 8)); }
    std::uint32_t dword() { return std::uint32_t(word()) | (std::uint32_t(word()) << 16); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Answers every question as a person backing out of it would, without a window.
class QuietSeam : public forms::ModalSeam {
public:
    forms::Answer message(QWidget*, const forms::MessageRequest& r) override {
        return r.buttons == forms::Buttons::OK ? forms::Answer::OK : forms::Answer::Cancel;
    }
    forms::FileAnswer file(QWidget*, const forms::FileRequest&) override { return {}; }
};

struct Harness {
    QTemporaryDir folder;
    std::unique_ptr<QApplication> app;
    QuietSeam seam;
    _TWK_Class* twk = nullptr;
    long calls = 0;

    Harness() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TWK_REGISTRY_DIR", QFile::encodeName(folder.path() + QStringLiteral("/registry")));
        static int argc = 1;
        static char name[] = "fuzz_invoke";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        forms::setModalSeam(&seam);
        freshFolder();
        IClassFactory* factory = nullptr;
        if (FAILED(DllGetClassObject(CLSID_TWK_Class, IID_IClassFactory,
                                     reinterpret_cast<void**>(&factory))) ||
            FAILED(
                factory->CreateInstance(nullptr, IID__TWK_Class, reinterpret_cast<void**>(&twk))))
            std::abort();
        factory->Release();
    }

    // The files the calls write pile up; a fresh folder now and then keeps the disk small.
    void freshFolder() {
        const QString files = folder.path() + QStringLiteral("/files");
        QDir(files).removeRecursively();
        QDir().mkpath(files);
        if (::chdir(QFile::encodeName(files).constData()) != 0)
            std::abort();
    }
};

Harness& harness() {
    static Harness h;
    return h;
}

constexpr std::size_t poolSize = 12;

struct Call {
    std::array<VARIANT, poolSize> pool{};
    std::array<BSTR, poolSize> byRefText{}; // may be replaced by the call (an out string)
    std::array<BSTR, poolSize> byValueText{};
    std::array<LONG, poolSize> numbers{};
    std::array<std::int16_t, poolSize> shorts{};

    ~Call() {
        for (BSTR b : byRefText)
            SysFreeString(b);
        for (BSTR b : byValueText)
            SysFreeString(b);
    }

    static BSTR readText(Reader& in) {
        const std::size_t length = in.byte();
        std::u16string text(length, u'\0');
        for (char16_t& c : text) {
            c = in.word();
            if (c == u'/')
                c = u'_';
        }
        return SysAllocStringLen(text.data(), UINT(length));
    }

    void read(Reader& in) {
        for (std::size_t i = 0; i < poolSize; ++i) {
            VARIANT& v = pool[i];
            VariantInit(&v);
            switch (in.byte() % 13) {
            case 0:
                byValueText[i] = readText(in);
                v.vt = VT_BSTR;
                v.bstrVal = byValueText[i];
                break;
            case 1:
                byRefText[i] = readText(in);
                v.vt = VT_BSTR | VT_BYREF;
                v.pbstrVal = &byRefText[i];
                break;
            case 2:
                v.vt = VT_BSTR | VT_BYREF;
                break;
            case 3:
                v.vt = VT_VARIANT | VT_BYREF;
                v.pvarVal = &pool[in.byte() % poolSize];
                break;
            case 4:
                v.vt = VT_VARIANT | VT_BYREF;
                break;
            case 5:
                v.vt = VT_I4;
                v.lVal = LONG(in.dword());
                break;
            case 6:
                numbers[i] = LONG(in.dword());
                v.vt = VT_I4 | VT_BYREF;
                v.plVal = &numbers[i];
                break;
            case 7:
                v.vt = VT_I4 | VT_BYREF;
                break;
            case 8:
                v.vt = VT_I2;
                v.iVal = std::int16_t(in.word());
                break;
            case 9:
                shorts[i] = std::int16_t(in.word());
                v.vt = VT_I2 | VT_BYREF;
                v.piVal = (shorts[i] & 1) ? nullptr : &shorts[i];
                break;
            case 10:
                v.vt = VT_BOOL;
                v.boolVal = in.byte() ? VARIANT_TRUE : VARIANT_FALSE;
                break;
            case 11:
                break;
            default:
                v.vt = in.word();
                v.byref = nullptr;
                break;
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = harness();
    if (++h.calls % 5000 == 0)
        h.freshFolder();

    Reader in(data, size);
    const DISPID member = DISPID(in.byte() % (TWK_Methods.size() + 2));
    const WORD flags = in.byte();
    const std::uint8_t count = in.byte();
    const std::uint8_t options = in.byte();
    auto call = std::make_unique<Call>();
    call->read(in);

    DISPID named = 0;
    DISPPARAMS params{(options & 8) ? nullptr : call->pool.data(), nullptr,
                      count == 0xFF ? 0xFFFFFFFFu : UINT(count % 13), 0};
    if (options & 2) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = (options & 64) ? &named : nullptr;
    }
    EXCEPINFO garbage;
    std::memset(&garbage, 0xA5, sizeof garbage);
    VARIANT result;
    std::memset(&result, 0x5A, sizeof result);
    UINT argErr = 0;
    const HRESULT hr =
        h.twk->Invoke(member, (options & 32) ? IID_IDispatch : IID_NULL, LOCALE_USER_DEFAULT, flags,
                      (options & 1) ? nullptr : &params, (options & 16) ? nullptr : &result,
                      (options & 4) ? nullptr : &garbage, &argErr);
    if (hr == DISP_E_EXCEPTION && !(options & 4))
        ClearExcepInfo(&garbage);
    return 0;
}

#include "Caller.h"

#include "Methods.h"
#include "Utf8Text.h"
#include "fileio/SafeWrite.h"
#include "registry/RootKeys.h"

#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace twktool {

namespace {

// A registry root as the command line gives it: by name (long or short), or by its handle's
// value in decimal or in hex after 0x.
std::optional<LONG> parseRoot(const QString& text) {
    if (const registry::RootKey* key = registry::rootKeyNamed(text.trimmed()))
        return static_cast<LONG>(key->handle);
    const QString t = text.trimmed().toUpper();
    bool ok = false;
    const qlonglong n =
        t.startsWith(QLatin1String("0X")) ? t.mid(2).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return std::nullopt;
    return static_cast<LONG>(static_cast<std::uint32_t>(n));
}

} // namespace

Caller::~Caller() {
    m_object.reset();
    if (m_headless)
        forms::setModalSeam(nullptr);
}

int Caller::call(const Call& call, const QString& where) {
    const TWK_Method& method = *call.method;
    const QString name = QLatin1String(method.name);
    if (method.effect == TWK_Effect::ShowsWindows) {
        const QString failed = QStringLiteral("%1 failed: ").arg(name);
        if (const QString why = ensureApplication(where + failed); !why.isEmpty()) {
            printError(where, failed + why);
            return 1;
        }
    }
    if (!m_object) {
        const HRESULT hr = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IDispatch, m_object.out());
        if (FAILED(hr)) {
            printError(where, QStringLiteral("cannot create TWK_Class: %1").arg(com::describe(hr)));
            return 1;
        }
    }

    DISPID id = DISPID_UNKNOWN;
    std::u16string wanted = name.toStdU16String();
    LPOLESTR names[] = {wanted.data()};
    if (FAILED(m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
        printError(where, QStringLiteral("unknown method \"%1\" (see twk --help)").arg(name));
        return 2;
    }

    // Every argument by reference, in the order of the method's parameters: the texts and
    // registry roots given, and each out text empty, to be printed after the call.
    const QStringList& given = call.arguments;
    std::vector<std::unique_ptr<com::Bstr>> texts;
    std::vector<com::Bstr*> outTexts;
    std::array<LONG, TWK_MaxParameters> roots{};
    std::vector<VARIANT> variants;
    qsizetype next = 0;
    for (const TWK_Parameter& p : method.parameters()) {
        VARIANT v;
        VariantInit(&v);
        switch (p.kind) {
        case TWK_Kind::Number: {
            const std::optional<LONG> root = parseRoot(given.value(next));
            if (!root) {
                printError(where,
                           QStringLiteral("\"%1\" is not a registry root").arg(given.value(next)));
                return 2;
            }
            roots[variants.size()] = *root;
            ++next;
            v.vt = VT_I4 | VT_BYREF;
            v.plVal = &roots[variants.size()];
            break;
        }
        case TWK_Kind::Text:
        case TWK_Kind::TextOut:
            texts.push_back(std::make_unique<com::Bstr>(
                p.kind == TWK_Kind::Text ? given.value(next++) : QString()));
            if (p.kind == TWK_Kind::TextOut)
                outTexts.push_back(texts.back().get());
            v.vt = VT_BSTR | VT_BYREF;
            v.pbstrVal = texts.back()->address();
            break;
        case TWK_Kind::Truth:
            continue; // the result comes back in its own variant
        }
        variants.push_back(v);
    }
    std::vector<VARIANT> rightToLeft(variants.rbegin(), variants.rend());

    DISPPARAMS params{rightToLeft.data(), nullptr, static_cast<UINT>(rightToLeft.size()), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT argErr = 0;
    const HRESULT hr = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                        &result, &exception, &argErr);
    // A copy an unfinished rewrite of this file left behind is named at every write of it.
    if (method.effect == TWK_Effect::WritesFile && !given.isEmpty())
        if (const QString notice = twk::leftoverCopiesNotice(given.first()); !notice.isEmpty())
            printError(where, notice);
    if (hr == DISP_E_BADPARAMCOUNT) {
        const QStringList argumentNames = givenArgumentNames(method);
        printError(where,
                   QStringLiteral("%1 takes: %2")
                       .arg(name, argumentNames.isEmpty() ? QStringLiteral("no arguments")
                                                          : argumentNames.join(QLatin1Char(' '))));
        return 2;
    }
    if (FAILED(hr)) {
        const QString reason =
            hr == DISP_E_EXCEPTION ? com::fromBstr(exception.bstrDescription) : com::describe(hr);
        ClearExcepInfo(&exception);
        printError(where, QStringLiteral("%1 failed: %2").arg(name, reason));
        return 1;
    }
    if (method.returnsTruth())
        std::printf("%s\n", result.boolVal ? "True" : "False");
    for (const com::Bstr* out : outTexts)
        std::printf("%s\n", out->text().toLocal8Bit().constData());
    VariantClear(&result);
    return 0;
}

void Caller::waitForWindows() {
    if (!m_application || m_headless)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
        QApplication::exec();
}

// The windows need a display; where none can be opened the call fails with the reason,
// returned here (empty when the application is there). A platform that shows nothing is used
// only when QT_QPA_PLATFORM asks for it: then what the windows would ask is said on stderr.
// `failure` begins the line should the platform plugin itself fail to start.
QString Caller::ensureApplication(const QString& failure) {
    if (m_application)
        return {};
    const display::Choice screen = display::choose();
    if (!screen.found())
        return display::noDisplayMessage(screen);
    m_toolkit = std::make_unique<display::ApplicationArguments>(QByteArrayList{m_argv[0]},
                                                                screen.platforms);
    {
        const display::FatalPlatformGuard guard(
            (QStringLiteral("twk: ") + escapedText(failure)).toLocal8Bit());
        m_application = std::make_unique<QApplication>(m_toolkit->argc(), m_toolkit->argv());
    }
    m_headless = display::showsNothing(QGuiApplication::platformName());
    if (m_headless)
        forms::setModalSeam(&m_console);
    return {};
}

} // namespace twktool

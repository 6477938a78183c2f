// twk: calls TWK_Class from a shell, by name, through IDispatch.
//
//   twk METHOD [ARG...]      one call
//   twk --batch              one call a line from standard input, fields separated by TAB
//   twk --help               the methods and their arguments
//
// Exit status: 0 when every call succeeded, 1 when a call failed, 2 for a usage error.

#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "fileio/SafeWrite.h"
#include "forms/Modal.h"
#include "registry/Registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct MethodHelp {
    const char* name;
    const char* args;
    const char* what;
};

constexpr MethodHelp methodHelp[] = {
    {"Main", "", "does nothing"},
    {"Show_Help", "", "opens the help browser and waits until its windows are closed"},
    {"Create_File", "FileName URLtxt",
     "writes an Internet Shortcut file, or a RealPlayer metafile for a text that begins with "
     "\"( RealAudio ) http://\""},
    {"Create_RAList", "FileName URL1 URL2 URL3 URL4 URL5 URL6",
     "writes a RealPlayer play list of the entries that are not empty"},
    {"StartSysInfo", "", "starts the system information tool, or says it is unavailable"},
    {"GetKeyValue", "KeyRoot KeyName SubKeyRef",
     "reads a registry value; prints True or False, then the text read. KeyRoot is "
     "HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE (or HKCR, HKCU, HKLM) or a number"},
};

void printHelp() {
    std::printf(
        "Usage: twk METHOD [ARG...]\n"
        "       twk --batch    (one call a line on standard input: METHOD<TAB>ARG<TAB>...)\n"
        "       twk --help\n\n"
        "Creates TWK_Class of TWK_DLL by its class identifier and calls METHOD by name.\n\n"
        "Methods:\n");
    for (const MethodHelp& m : methodHelp)
        std::printf("  %s %s\n      %s\n", m.name, m.args, m.what);
    std::printf("\nExit status: 0 success, 1 a call failed, 2 usage error.\n");
}

std::optional<LONG> parseRoot(const QString& text) {
    const QString t = text.trimmed().toUpper();
    const struct {
        const char* longName;
        const char* shortName;
        std::uint32_t value;
    } roots[] = {{"HKEY_CLASSES_ROOT", "HKCR", 0x80000000u},
                 {"HKEY_CURRENT_USER", "HKCU", 0x80000001u},
                 {"HKEY_LOCAL_MACHINE", "HKLM", 0x80000002u}};
    for (const auto& r : roots)
        if (t == QLatin1String(r.longName) || t == QLatin1String(r.shortName))
            return static_cast<LONG>(r.value);
    bool ok = false;
    const qlonglong n =
        t.startsWith(QLatin1String("0X")) ? t.mid(2).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return std::nullopt;
    return static_cast<LONG>(static_cast<std::uint32_t>(n));
}

// Widgets are needed only by the methods that may show a window.
bool needsWindows(const QString& method) {
    return method.compare(QLatin1String("StartSysInfo"), Qt::CaseInsensitive) == 0 ||
           method.compare(QLatin1String("Show_Help"), Qt::CaseInsensitive) == 0;
}

// Says on stderr what a message box would show, and takes the answer that changes nothing.
class ConsoleSeam : public forms::ModalSeam {
public:
    forms::Answer message(QWidget*, const forms::MessageRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", request.title.toLocal8Bit().constData(),
                     request.text.toLocal8Bit().constData());
        switch (request.buttons) {
        case forms::Buttons::OK:
            return forms::Answer::OK;
        case forms::Buttons::YesNo:
            return forms::Answer::No;
        default:
            return forms::Answer::Cancel;
        }
    }
    forms::FileAnswer file(QWidget*, const forms::FileRequest&) override { return {}; }
};

class Caller {
public:
    explicit Caller(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}
    ~Caller() {
        m_object.reset();
        if (m_headless)
            forms::setModalSeam(nullptr);
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // Returns 0, 1 (the call failed) or 2 (the call was malformed); messages go to stderr
    // prefixed with `where`.
    int call(const QStringList& fields, const QString& where) {
        const QString& method = fields.first();
        if (needsWindows(method))
            ensureApplication();
        if (!m_object) {
            const HRESULT hr = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IDispatch, m_object.out());
            if (FAILED(hr)) {
                report(where, QStringLiteral("cannot create TWK_Class: %1").arg(com::describe(hr)));
                return 1;
            }
        }

        DISPID id = DISPID_UNKNOWN;
        std::u16string name = method.toStdU16String();
        LPOLESTR names[] = {name.data()};
        if (FAILED(m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
            report(where, QStringLiteral("unknown method \"%1\" (see twk --help)").arg(method));
            return 2;
        }

        const QStringList args = fields.mid(1);
        const bool readsKey = id == DISPID_TWK_GetKeyValue;
        std::optional<LONG> root;
        if (readsKey && !args.isEmpty()) {
            root = parseRoot(args.first());
            if (!root) {
                report(where, QStringLiteral("\"%1\" is not a registry root").arg(args.first()));
                return 2;
            }
        }

        // Every argument by reference; GetKeyValue's KeyVal is added empty for the result.
        std::vector<std::unique_ptr<com::Bstr>> texts;
        std::vector<VARIANT> variants;
        LONG rootValue = root.value_or(0);
        for (qsizetype i = 0; i < args.size(); ++i) {
            VARIANT v;
            VariantInit(&v);
            if (readsKey && i == 0) {
                v.vt = VT_I4 | VT_BYREF;
                v.plVal = &rootValue;
            } else {
                texts.push_back(std::make_unique<com::Bstr>(args[i]));
                v.vt = VT_BSTR | VT_BYREF;
                v.pbstrVal = texts.back()->address();
            }
            variants.push_back(v);
        }
        com::Bstr keyVal{QString()};
        if (readsKey && args.size() == 3) {
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_BSTR | VT_BYREF;
            v.pbstrVal = keyVal.address();
            variants.push_back(v);
        }
        std::vector<VARIANT> rightToLeft(variants.rbegin(), variants.rend());

        DISPPARAMS params{rightToLeft.data(), nullptr, static_cast<UINT>(rightToLeft.size()), 0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception{};
        UINT argErr = 0;
        const HRESULT hr = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                            &params, &result, &exception, &argErr);
        if (hr == DISP_E_BADPARAMCOUNT) {
            report(where, QStringLiteral("%1 takes: %2").arg(method, argumentsOf(method)));
            return 2;
        }
        if (FAILED(hr)) {
            const QString reason = hr == DISP_E_EXCEPTION ? com::fromBstr(exception.bstrDescription)
                                                          : com::describe(hr);
            ClearExcepInfo(&exception);
            report(where, QStringLiteral("%1 failed: %2").arg(method, reason));
            return 1;
        }
        if (readsKey) {
            std::printf("%s\n%s\n", result.boolVal ? "True" : "False",
                        keyVal.text().toLocal8Bit().constData());
        }
        VariantClear(&result);
        return 0;
    }

    // Lets windows the calls left open (the help browser) run until the user closes them.
    void waitForWindows() {
        if (!m_application || m_headless)
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }))
            QApplication::exec();
    }

private:
    static QString argumentsOf(const QString& method) {
        for (const MethodHelp& m : methodHelp)
            if (method.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
                return *m.args ? QString::fromLatin1(m.args) : QStringLiteral("no arguments");
        return {};
    }

    static void report(const QString& where, const QString& message) {
        std::fprintf(stderr, "twk: %s%s\n", where.toLocal8Bit().constData(),
                     message.toLocal8Bit().constData());
    }

    // Without a screen the windows go off screen, and what they would ask is said on stderr.
    void ensureApplication() {
        if (m_application)
            return;
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        const QString name = QGuiApplication::platformName();
        m_headless = name == QLatin1String("offscreen") || name == QLatin1String("minimal");
        if (m_headless)
            forms::setModalSeam(&m_console);
    }

    int& m_argc;
    char** m_argv;
    std::unique_ptr<QApplication> m_application;
    bool m_headless = false;
    ConsoleSeam m_console;
    com::Ptr<IDispatch> m_object;
};

// Whether more input can be read without waiting: while it can, writes keep joining the group.
bool moreInputReady() {
    if (std::cin.rdbuf()->in_avail() > 0)
        return true;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    return ::poll(&in, 1, 0) > 0;
}

bool writesAFile(const QString& method) {
    return method.compare(QLatin1String("Create_File"), Qt::CaseInsensitive) == 0 ||
           method.compare(QLatin1String("Create_RAList"), Qt::CaseInsensitive) == 0;
}

// The link files of many lines are written as one group: the disk is synced once for all of
// them, and each line's file is on disk before its failure or success is final. A group ends
// before any other call, when input would have to be waited for, after a few thousand files
// (the results are kept until then), and at the end.
int runBatch(Caller& caller) {
    std::ios::sync_with_stdio(false);
    int status = 0;
    twk::WriteGroup group;
    struct Write {
        long line;
        QString method;
        bool reported; // the call failed at once and said so
    };
    std::vector<Write> writes; // one a write of the group, in its order
    auto finishGroup = [&] {
        const std::vector<twk::WriteGroup::Result> results = group.commit();
        for (std::size_t i = 0; i < results.size() && i < writes.size(); ++i) {
            if (results[i].error == 0 || writes[i].reported)
                continue;
            std::fprintf(stderr, "twk: line %ld: %s failed: %s\n", writes[i].line,
                         writes[i].method.toLocal8Bit().constData(),
                         std::strerror(results[i].error));
            status = 1;
        }
        writes.clear();
    };
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const QStringList fields = QString::fromLocal8Bit(line).split(QLatin1Char('\t'));
        const bool grouped = writesAFile(fields.first());
        if (!grouped)
            finishGroup();
        const int rc = caller.call(fields, QStringLiteral("line %1: ").arg(number));
        if (rc != 0)
            status = 1;
        while (writes.size() < group.size())
            writes.push_back({number, fields.first(), rc != 0});
        if (!grouped || writes.size() >= 4096 || !moreInputReady())
            finishGroup();
    }
    finishGroup();
    caller.waitForWindows();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    com::addManifestEntry(CLSID_TWK_Class, QString::fromLatin1(TWK_DLL_FILE_NAME));
    if (argc < 2) {
        printHelp();
        return 2;
    }
    const QString first = QString::fromLocal8Bit(argv[1]);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    Caller caller(argc, argv);
    if (first == QLatin1String("--batch"))
        return argc == 2 ? runBatch(caller) : 2;

    QStringList fields;
    for (int i = 1; i < argc; ++i)
        fields << QString::fromLocal8Bit(argv[i]);
    const int status = caller.call(fields, QString());
    caller.waitForWindows();
    return status;
}

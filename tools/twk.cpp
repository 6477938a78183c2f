// twk: calls TWK_Class from a shell, by name, through IDispatch.
//
//   twk METHOD [ARG...]      one call
//   twk --batch              one call a line from standard input, fields separated by TAB
//   twk --help               the methods and their arguments
//
// Exit status: 0 when every call succeeded, 1 when a call failed (in a batch: any line), 2 for
// a usage error.
//
// Show_Help and StartSysInfo show windows, so they need a display: where none can be opened the
// call fails with one line saying so, never with the toolkit's abort, and never succeeds having
// shown nothing. On a platform that shows nothing, asked for by QT_QPA_PLATFORM (offscreen), what
// a message box would say goes to stderr.
//
// Names and texts keep their bytes from the command line or batch file to the disk. The
// component takes text (UTF-16), and file names and link files are written in UTF-8, so every
// argument must be valid UTF-8; one that is not (bytes such as \xff\xfe) is refused with a
// message, and nothing is written. Decoding it with replacement characters would write another
// file than the one named, and carrying raw bytes through the component would need a private
// escape convention that no other caller of the component knows. A NUL cannot be part of a
// name or a text, so an argument holding one (possible only in a batch file) is refused too.
// Whatever twk echoes of its input has its control characters escaped, so a batch file cannot
// drive the terminal.

#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "display/Display.h"
#include "fileio/SafeWrite.h"
#include "forms/Modal.h"
#include "registry/Registry.h"
#include "text/Lines.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What a caller of twk gives a method: its parameters but the out texts (twk passes them empty
// and prints what comes back) and the result.
bool isGiven(const TWK_Parameter& p) {
    return p.kind == TWK_Kind::Text || p.kind == TWK_Kind::Number;
}

QStringList givenArgumentNames(const TWK_Method& m) {
    QStringList names;
    for (const TWK_Parameter& p : m.parameters())
        if (isGiven(p))
            names << QLatin1String(p.name);
    return names;
}

void printHelp() {
    std::printf(
        "Usage: twk METHOD [ARG...]\n"
        "       twk --batch    (one call a line on standard input: METHOD<TAB>ARG<TAB>...;\n"
        "                       lines of at most 1 MiB, LF, CR LF or CR at the end)\n"
        "       twk --help\n\n"
        "Creates TWK_Class of TWK_DLL by its class identifier and calls METHOD by name.\n\n"
        "Methods:\n");
    for (const TWK_Method& m : TWK_Methods)
        std::printf("  %s %s\n      %s\n", m.name,
                    qPrintable(givenArgumentNames(m).join(QLatin1Char(' '))), m.usage);
    std::printf("\nNames and texts must be valid UTF-8 (they are written in it); others are "
                "refused.\n"
                "Exit status: 0 success, 1 a call (in a batch: any line) failed, 2 usage error.\n");
}

// The method table as man(7) paragraphs, for twk(1): the build writes the manual page's
// method list with this, so the page and --help cannot tell different stories. Not in --help.
void printManualMethods() {
    const auto roff = [](const QString& text) {
        QString out = QString(text).replace(QLatin1Char('\\'), QLatin1String("\\e"));
        return out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')) ? "\\&" + out
                                                                                     : out;
    };
    for (const TWK_Method& m : TWK_Methods) {
        const QString args = givenArgumentNames(m).join(QLatin1Char(' '));
        std::printf(".TP\n\\fB%s\\fR%s\\fI%s\\fR\n%s\n", m.name, args.isEmpty() ? "" : " ",
                    qPrintable(roff(args)), qPrintable(roff(QLatin1String(m.usage))));
    }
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

// ---------------------------------------------------------------------------------------------
// Input: decoding, escaping and checking what the command line or a batch line asks for

// The length of the valid UTF-8 sequence at `bytes[i]`, or 0 when none starts there (a stray
// byte, a truncated, overlong or surrogate sequence, or a code point beyond U+10FFFF).
int utf8SequenceLength(QByteArrayView bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// The text of `bytes` when they are exactly valid UTF-8 (so that the text gives them back).
std::optional<QString> decodeExactly(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0)
            return std::nullopt;
        i += length;
    }
    return QString::fromUtf8(bytes);
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Text as it may go to a terminal: control characters (C0, DEL, C1) as \xHH or \u00HH.
QString escapedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && isControl(c.unicode()))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (isControl(c.unicode()))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Input bytes as they may go to a terminal: valid UTF-8 as text (controls escaped), every
// other byte as \xHH.
QString shownBytes(QByteArrayView bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8SequenceLength(bytes, i);
        if (length == 0) {
            out += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16,
                                               QLatin1Char('0'));
            ++i;
        } else {
            out += escapedText(QString::fromUtf8(bytes.sliced(i, length)));
            i += length;
        }
    }
    return out;
}

const TWK_Method* findMethod(const QString& name) {
    for (const TWK_Method& m : TWK_Methods)
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// One line on stderr, "twk: " first; control characters escaped.
void printError(const QString& where, const QString& what) {
    const QByteArray line =
        (QStringLiteral("twk: ") + escapedText(where + what) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

// A call a command line or batch line asks for: the method and the arguments given.
struct Call {
    const TWK_Method* method = nullptr;
    QStringList arguments;
};

// The call a command line or batch line asks for, decoded and checked before anything is
// called: a known method, exactly its arguments, each valid UTF-8 without NUL. Says what is
// wrong on stderr (prefixed with `where`) and returns nothing otherwise.
std::optional<Call> checkedCall(const QList<QByteArray>& fields, const QString& where) {
    const std::optional<QString> name = decodeExactly(fields.value(0));
    const TWK_Method* method = name ? findMethod(*name) : nullptr;
    if (!method) {
        printError(where, QStringLiteral("unknown method \"%1\" (see twk --help)")
                              .arg(shownBytes(fields.value(0))));
        return std::nullopt;
    }
    const QStringList names = givenArgumentNames(*method);
    const qsizetype given = fields.size() - 1;
    if (given != names.size()) {
        const QString takes = names.isEmpty() ? QStringLiteral("no arguments")
                                              : QStringLiteral("%1 argument%2 (%3)")
                                                    .arg(names.size())
                                                    .arg(names.size() == 1 ? "" : "s")
                                                    .arg(names.join(QLatin1Char(' ')));
        printError(where, QStringLiteral("%1 takes %2, %3 given")
                              .arg(QLatin1String(method->name), takes)
                              .arg(given));
        return std::nullopt;
    }
    Call call{method, {}};
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QByteArray& field = fields[i];
        const QString argument = QStringLiteral("%1: argument %2 (%3) \"%4\"")
                                     .arg(QLatin1String(method->name))
                                     .arg(i)
                                     .arg(names[i - 1], shownBytes(field));
        if (field.contains('\0')) {
            printError(where, argument + QStringLiteral(" holds a NUL byte, which no name or "
                                                        "text can hold; nothing was called"));
            return std::nullopt;
        }
        const std::optional<QString> text = decodeExactly(field);
        if (!text) {
            printError(where, argument + QStringLiteral(" is not valid UTF-8, the encoding "
                                                        "names and texts are written in; "
                                                        "refused, so that no other name or "
                                                        "text is written"));
            return std::nullopt;
        }
        call.arguments << *text;
    }
    return call;
}

// Reads standard input a line at a time without ever holding more than one line of at most
// `maxLine` bytes: a longer line is skipped to its end. Input with no line end for
// `maxSkip` bytes is no batch at all (binary data, an endless stream) and ends the reading.
// Lines end as everywhere in the program (twk::LineSplitter): at LF, CR LF or CR; a line is
// there as soon as its end has arrived, whatever follows.
class LineReader {
public:
    static constexpr qsizetype maxLine = 1024 * 1024;
    static constexpr qsizetype maxSkip = 64 * 1024 * 1024;
    enum class Result { Line, TooLong, NoLineEnd, End };

    explicit LineReader(int fd) : m_fd(fd) {}

    // The next line, without its end.
    Result next(QByteArray& line) {
        line.clear();
        bool begun = false;   // a line, even an empty one, is there
        bool tooLong = false; // then `skipped` counts the bytes beyond maxLine
        qsizetype skipped = 0;
        for (;;) {
            if (m_next == m_end && !refill())
                return tooLong ? Result::TooLong : begun ? Result::Line : Result::End;
            const qsizetype from = m_next;
            const twk::LineSplitter::Step step = m_splitter.step(buffered(), m_next);
            begun = begun || step.taken > 0 || step.ended;
            if (!tooLong && line.size() + step.taken <= maxLine) {
                line.append(m_buffer.data() + from + step.skipped, step.taken);
            } else {
                skipped += tooLong ? step.taken : line.size() + step.taken - maxLine;
                tooLong = true;
                line.clear();
                if (skipped > maxSkip)
                    return Result::NoLineEnd;
            }
            if (step.ended)
                return tooLong ? Result::TooLong : Result::Line;
        }
    }

    // Whether another line can be read without waiting for the writer of the input.
    bool moreReady() {
        for (;;) {
            if (m_splitter.waitsForLineFeed() && m_next < m_end &&
                m_buffer[std::size_t(m_next)] == '\n') {
                // The LF of a CR LF split between two reads ends no line of its own: taken now,
                // it is not mistaken for the start of the next line.
                qsizetype at = m_next;
                m_splitter.step(QByteArrayView(m_buffer.data(), m_next + 1), at);
                m_next = at;
            }
            if (m_next < m_end)
                return true;
            pollfd in{m_fd, POLLIN, 0};
            if (::poll(&in, 1, 0) <= 0)
                return false;
            if (!m_splitter.waitsForLineFeed())
                return true;
            // Something can be read at once: whether it is more than that LF tells.
            if (!refill())
                return true; // the end of the input
        }
    }

private:
    QByteArrayView buffered() const { return QByteArrayView(m_buffer.data(), m_end); }

    bool refill() {
        for (;;) {
            const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (got > 0) {
                m_next = 0;
                m_end = got;
                return true;
            }
            if (got < 0 && errno == EINTR)
                continue;
            return false;
        }
    }

    int m_fd;
    std::array<char, 64 * 1024> m_buffer{};
    qsizetype m_next = 0; // within m_buffer
    qsizetype m_end = 0;
    twk::LineSplitter m_splitter;
};

// What the command line asks for.
struct CommandLine {
    enum class Mode { Help, ManualMethods, Batch, Call, Wrong } mode = Mode::Wrong;
    QList<QByteArray> fields; // Call: the method and its arguments, as given
    QString wrong;            // Wrong: what is wrong
};

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    if (argc < 2) {
        cl.wrong = QStringLiteral("no method given");
        return cl;
    }
    const QByteArray first(argv[1]);
    if (first == "--manual-methods" && argc == 2) {
        cl.mode = CommandLine::Mode::ManualMethods;
        return cl;
    }
    const bool help = first == "--help" || first == "-h";
    if (help || first == "--batch") {
        if (argc > 2) {
            cl.wrong = QStringLiteral("%1 takes no arguments, but \"%2\" was given%3")
                           .arg(shownBytes(first), shownBytes(QByteArray(argv[2])),
                                help ? QString()
                                     : QStringLiteral("; the calls come on standard input, one "
                                                      "a line"));
            return cl;
        }
        cl.mode = help ? CommandLine::Mode::Help : CommandLine::Mode::Batch;
        return cl;
    }
    if (first.startsWith('-')) {
        cl.wrong = QStringLiteral("unknown option \"%1\"").arg(shownBytes(first));
        return cl;
    }
    cl.mode = CommandLine::Mode::Call;
    for (int i = 1; i < argc; ++i)
        cl.fields << QByteArray(argv[i]);
    return cl;
}

// Says on stderr what a message box would show, and takes the answer that changes nothing.
class ConsoleSeam : public forms::ModalSeam {
public:
    forms::Answer message(QWidget*, const forms::MessageRequest& request) override {
        std::fprintf(stderr, "%s: %s\n", escapedText(request.title).toLocal8Bit().constData(),
                     escapedText(request.text).toLocal8Bit().constData());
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
    explicit Caller(char** argv) : m_argv(argv) {}
    ~Caller() {
        m_object.reset();
        if (m_headless)
            forms::setModalSeam(nullptr);
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // Returns 0, 1 (the call failed) or 2 (the call was malformed); messages go to stderr
    // prefixed with `where`.
    int call(const Call& call, const QString& where) {
        const TWK_Method& method = *call.method;
        const QString name = QLatin1String(method.name);
        if (method.effect == TWK_Effect::ShowsWindows) {
            const QString failed = QStringLiteral("%1 failed: ").arg(name);
            if (const QString why = ensureApplication(where + failed); !why.isEmpty()) {
                report(where, failed + why);
                return 1;
            }
        }
        if (!m_object) {
            const HRESULT hr = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IDispatch, m_object.out());
            if (FAILED(hr)) {
                report(where, QStringLiteral("cannot create TWK_Class: %1").arg(com::describe(hr)));
                return 1;
            }
        }

        DISPID id = DISPID_UNKNOWN;
        std::u16string wanted = name.toStdU16String();
        LPOLESTR names[] = {wanted.data()};
        if (FAILED(m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
            report(where, QStringLiteral("unknown method \"%1\" (see twk --help)").arg(name));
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
                    report(where,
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
        const HRESULT hr = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                            &params, &result, &exception, &argErr);
        // A copy an unfinished rewrite of this file left behind is named at every write of it.
        if (method.effect == TWK_Effect::WritesFile && !given.isEmpty())
            if (const QString notice = twk::leftoverCopiesNotice(given.first()); !notice.isEmpty())
                report(where, notice);
        if (hr == DISP_E_BADPARAMCOUNT) {
            const QStringList argumentNames = givenArgumentNames(method);
            report(where,
                   QStringLiteral("%1 takes: %2")
                       .arg(name, argumentNames.isEmpty() ? QStringLiteral("no arguments")
                                                          : argumentNames.join(QLatin1Char(' '))));
            return 2;
        }
        if (FAILED(hr)) {
            const QString reason = hr == DISP_E_EXCEPTION ? com::fromBstr(exception.bstrDescription)
                                                          : com::describe(hr);
            ClearExcepInfo(&exception);
            report(where, QStringLiteral("%1 failed: %2").arg(name, reason));
            return 1;
        }
        if (method.returnsTruth())
            std::printf("%s\n", result.boolVal ? "True" : "False");
        for (const com::Bstr* out : outTexts)
            std::printf("%s\n", out->text().toLocal8Bit().constData());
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
    static void report(const QString& where, const QString& message) {
        std::fprintf(stderr, "twk: %s\n", escapedText(where + message).toLocal8Bit().constData());
    }

    // The windows need a display; where none can be opened the call fails with the reason,
    // returned here (empty when the application is there). A platform that shows nothing is used
    // only when QT_QPA_PLATFORM asks for it: then what the windows would ask is said on stderr.
    // `failure` begins the line should the platform plugin itself fail to start.
    QString ensureApplication(const QString& failure) {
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

    char** m_argv;
    std::unique_ptr<display::ApplicationArguments> m_toolkit; // outlives the application
    std::unique_ptr<QApplication> m_application;
    bool m_headless = false;
    ConsoleSeam m_console;
    com::Ptr<IDispatch> m_object;
};

// The link files of many lines are written as one group: the disk is synced once for all of
// them, and each line's file is on disk before its failure or success is final. A group ends
// before any other call, when input would have to be waited for, after a few thousand files
// (the results are kept until then), and at the end.
int runBatch(Caller& caller) {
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
            printError(QStringLiteral("line %1: ").arg(writes[i].line),
                       QStringLiteral("%1 failed: %2")
                           .arg(writes[i].method, twk::describeWriteFailure(results[i].error)));
            status = 1;
        }
        writes.clear();
    };
    LineReader reader(STDIN_FILENO);
    QByteArray line;
    for (long number = 1;; ++number) {
        const QString where = QStringLiteral("line %1: ").arg(number);
        const LineReader::Result read = reader.next(line);
        if (read == LineReader::Result::End)
            break;
        if (read == LineReader::Result::TooLong) {
            printError(where,
                       QStringLiteral("longer than %1 bytes; skipped").arg(LineReader::maxLine));
            status = 1;
            continue;
        }
        if (read == LineReader::Result::NoLineEnd) {
            printError(where, QStringLiteral("no end of line within %1 bytes; this is no "
                                             "batch of calls, the rest is not read")
                                  .arg(LineReader::maxSkip));
            status = 1;
            break;
        }
        if (line.isEmpty())
            continue;
        const std::optional<Call> call = checkedCall(line.split('\t'), where);
        const bool grouped = call && call->method->effect == TWK_Effect::WritesFile;
        if (!grouped)
            finishGroup();
        const int rc = call ? caller.call(*call, where) : 1;
        if (rc != 0)
            status = 1;
        while (writes.size() < group.size())
            writes.push_back(
                {number, call ? QLatin1String(call->method->name) : QString(), rc != 0});
        if (!grouped || writes.size() >= 4096 || !reader.moreReady())
            finishGroup();
    }
    finishGroup();
    caller.waitForWindows();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    com::addManifestEntry(CLSID_TWK_Class, QString::fromLatin1(TWK_DLL_FILE_NAME));
    const CommandLine commandLine = parseCommandLine(argc, argv);
    switch (commandLine.mode) {
    case CommandLine::Mode::Wrong:
        printError(QString(), commandLine.wrong + QStringLiteral(" (see twk --help)"));
        return 2;
    case CommandLine::Mode::Help:
        printHelp();
        return 0;
    case CommandLine::Mode::ManualMethods:
        printManualMethods();
        return 0;
    case CommandLine::Mode::Batch:
    case CommandLine::Mode::Call:
        break;
    }
    Caller caller(argv);
    if (commandLine.mode == CommandLine::Mode::Batch)
        return runBatch(caller);

    const std::optional<Call> call = checkedCall(commandLine.fields, QString());
    if (!call)
        return 2;
    const int status = caller.call(*call, QString());
    caller.waitForWindows();
    return status;
}

// twk and regsvr as a shell script uses them, and how a program finds the component library:
// beside itself, or through the registry.

#include "HeldOpen.h"
#include "HiveShapes.h"
#include "NoDisplay.h"
#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace testsupport;

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

const QString binDir = QStringLiteral(TWK_BIN_DIR);

} // namespace

class ToolsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_registry;
    QTemporaryDir m_files;

    Run run(const QString& program, const QStringList& args, const QByteArray& input = {},
            const QStringList& extraEnv = {}, const EnvironmentChange& change = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_REGISTRY_DIR"), m_registry.path());
        for (const QString& e : extraEnv)
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        change.applyTo(env);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForStarted(10000))
            return {};
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
                QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    Run twk(const QStringList& args, const QByteArray& input = {}) {
        return run(binDir + QStringLiteral("/twk"), args, input);
    }

    // twk with arguments given as bytes, which need not be UTF-8. QProcess would encode text
    // arguments as UTF-8, so the bytes travel as octal escapes in the environment and a shell
    // turns them back into arguments.
    Run twkBytes(const QList<QByteArray>& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_REGISTRY_DIR"), m_registry.path());
        QByteArray positional;
        for (qsizetype i = 0; i < args.size(); ++i)
            positional += " \"$(printf '%b' \"$TWK_ARG" + QByteArray::number(i) + "\")\"";
        for (qsizetype i = 0; i < args.size(); ++i) {
            QByteArray escaped;
            for (const char c : args[i])
                escaped += "\\0" + QByteArray::number(static_cast<unsigned char>(c), 8);
            env.insert(QStringLiteral("TWK_ARG%1").arg(i), QString::fromLatin1(escaped));
        }
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\"") + QString::fromLatin1(positional),
                 binDir + QStringLiteral("/twk")});
        if (!p.waitForStarted(10000) || !p.waitForFinished(60000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
                QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QString file(const QString& name) const { return m_files.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(m_registry.isValid());
        QVERIFY(m_files.isValid());
    }

    void init() {
        QFile::remove(m_registry.filePath(QStringLiteral("HKEY_CURRENT_USER.reg")));
        QFile::remove(m_registry.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.reg")));
    }

    void helpListsEveryMethod() {
        const Run r = twk({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        for (const char* method :
             {"Main", "Show_Help", "Create_File", "Create_RAList", "StartSysInfo", "GetKeyValue"})
            QVERIFY2(r.out.contains(QLatin1String(method)), method);
    }

    // twk and the component it calls agree on every method of the contract's table: twk's
    // --help lists each row, in order, with the arguments a caller gives and its usage line;
    // the component knows each by name, under the row's member identifier, takes exactly its
    // arguments, and its type library declares each and no other.
    void helpAgreesWithTheComponentsMethodTable() {
        const Run help = twk({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QStringList listed; // "NAME ARGS|USAGE", as --help gives each method
        const QStringList lines = help.out.section(QStringLiteral("Methods:\n"), 1).split(u'\n');
        for (qsizetype i = 0; i + 1 < lines.size() && lines[i].startsWith(QLatin1String("  "));
             i += 2)
            listed << lines[i].trimmed() + u'|' + lines[i + 1].trimmed();

        useBuiltLibrary();
        const com::Ptr<_TWK_Class> component = createComponent();
        QVERIFY(component);
        const Run typeLibrary =
            run(QStringLiteral("readelf"),
                {QStringLiteral("-p"), QStringLiteral(".twk_typelib"), builtLibrary()});
        QCOMPARE(typeLibrary.out.count(QLatin1String("[id(")), qsizetype(TWK_Methods.size()));

        QStringList expected;
        for (const TWK_Method& m : TWK_Methods) {
            const QString name = QLatin1String(m.name);
            QStringList given;
            for (const TWK_Parameter& p : m.parameters())
                if (p.kind == TWK_Kind::Text || p.kind == TWK_Kind::Number)
                    given << QLatin1String(p.name);
            expected << (name + u' ' + given.join(u' ')).trimmed() + u'|' + QLatin1String(m.usage);

            std::u16string wanted = name.toLower().toStdU16String();
            LPOLESTR names[] = {wanted.data()};
            DISPID id = DISPID_UNKNOWN;
            QCOMPARE(component->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
            QCOMPARE(id, m.id);
            QVERIFY2(typeLibrary.out.contains(
                         QStringLiteral("[id(%1)] HRESULT %2(").arg(m.id).arg(name)),
                     m.name);

            // One argument too many is refused before anything runs; exactly as many, all of
            // the wrong type, are counted right and refused for their type.
            std::vector<VARIANT> args(m.argumentCount() + 1);
            for (VARIANT& v : args)
                VariantInit(&v);
            DISPPARAMS params{args.data(), nullptr, UINT(args.size()), 0};
            QCOMPARE(component->Invoke(m.id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                       &params, nullptr, nullptr, nullptr),
                     DISP_E_BADPARAMCOUNT);
            if (m.argumentCount() > 0) {
                params.cArgs = UINT(m.argumentCount());
                QCOMPARE(component->Invoke(m.id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                           &params, nullptr, nullptr, nullptr),
                         DISP_E_TYPEMISMATCH);
            }
        }
        QCOMPARE(listed, expected);
    }

    void writesTheExactBytes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("shortcut") << QStringList{"Create_File", "a.url", "http://www.example.com/"}
                                  << QByteArray(
                                         "[InternetShortcut]\r\nURL=http://www.example.com/\r\n");
        QTest::newRow("stream") << QStringList{"create_file", "a.url", "( RealAudio ) http://s/x"}
                                << QByteArray("http://s/x\r\n");
        QTest::newRow("play list")
            << QStringList{"Create_RAList", "a.url", "1", "", "3", "", "", "6"}
            << QByteArray("1\r\n3\r\n6\r\n");
    }

    void writesTheExactBytes() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, bytes);
        args[1] = file(args[1]);
        const Run r = twk(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(readBytes(args[1]), bytes);
    }

    void failuresAreReported_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unwritable") << QStringList{"Create_File", "/nonexistent-folder/a.url", "x"}
                                    << 1 << "/nonexistent-folder/a.url";
        QTest::newRow("unknown method")
            << QStringList{"Create_Link", "a", "b"} << 2 << "unknown method";
        QTest::newRow("missing argument")
            << QStringList{"Create_File", "a.url"} << 2 << "FileName URLtxt";
        QTest::newRow("bad root") << QStringList{"GetKeyValue", "HKEY_NOWHERE", "k", "v"} << 2
                                  << "not a registry root";
        QTest::newRow("no method") << QStringList{} << 2 << "twk: no method given";
        QTest::newRow("extra argument")
            << QStringList{"GetKeyValue", "HKLM", "KEY", "VALUE", "EXTRA"} << 2
            << "twk: GetKeyValue takes 3 arguments (KeyRoot KeyName SubKeyRef), 4 given";
        QTest::newRow("argument to a method without")
            << QStringList{"main", "x"} << 2 << "twk: Main takes no arguments, 1 given";
        QTest::newRow("too many for a play list")
            << QStringList{"Create_RAList", "a", "1", "2", "3", "4", "5", "6", "7"} << 2
            << "Create_RAList takes 7 arguments (FileName URL1 URL2 URL3 URL4 URL5 URL6), 8 given";
        QTest::newRow("batch with an argument")
            << QStringList{"--batch", "extra"} << 2
            << "twk: --batch takes no arguments, but \"extra\" was given";
        QTest::newRow("help with an argument")
            << QStringList{"--help", "Main"} << 2 << "--help takes no arguments";
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << 2 << "unknown option \"--bogus\"";
        QTest::newRow("escape in a method name")
            << QStringList{"\x1b[2J"} << 2 << "unknown method \"\\x1b[2J\"";
    }

    void failuresAreReported() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run r = twk(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY2(!r.err.contains(QChar(0x1b)), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    // A name or text that is not UTF-8 is refused, from the command line and from a batch:
    // no file appears under another name and an existing one is left alone.
    void undecodableBytesAreRefused_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << QByteArray("\xff\xfe.url") << QByteArray("http://x")
                              << "/\\xff\\xfe.url\" is not valid UTF-8";
        QTest::newRow("text") << QByteArray("good.url") << QByteArray("http://\xe9t\xe9")
                              << "argument 2 (URLtxt) \"http://\\xe9t\\xe9\" is not valid UTF-8";
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80.url") << QByteArray("x")
                                   << "/\\xed\\xa0\\x80.url\" is not valid UTF-8";
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf.url") << QByteArray("x")
                                        << "/a\\xc0\\xaf.url\" is not valid UTF-8";
        QTest::newRow("text cut off in its last character")
            << QByteArray("good.url") << QByteArray("http://h/\xe2\x82")
            << "argument 2 (URLtxt) \"http://h/\\xe2\\x82\" is not valid UTF-8";
    }

    void undecodableBytesAreRefused() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        // What a decoder that replaces bad bytes would have written to.
        const QString replaced = dir.filePath(QString::fromUtf8(name));
        QVERIFY(writeBytes(replaced, "keep"));
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;

        Run r = twkBytes({"Create_File", path, text});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(shown), qPrintable(r.err));
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(replaced).fileName()});
        QCOMPARE(readBytes(replaced), QByteArray("keep"));

        r = twk({"--batch"}, "Create_File\t" + path + "\t" + text + "\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("twk: line 1: Create_File: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(shown), qPrintable(r.err));
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(replaced).fileName()});
        QCOMPARE(readBytes(replaced), QByteArray("keep"));
    }

    // Valid UTF-8 beyond ASCII keeps its bytes in the name and in the file.
    void utf8NamesAndTextsKeepTheirBytes() {
        QTemporaryDir dir;
        const QByteArray name = "caf\xc3\xa9 \xe2\x82\xac\xef\xbf\xbd.url";
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
        const Run r = twkBytes({"Create_File", path, "http://h/\xc3\xa9"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readBytes(QFile::decodeName(path)),
                 QByteArray("[InternetShortcut]\r\nURL=http://h/\xc3\xa9\r\n"));
        QCOMPARE(filesIn(dir.path()).size(), 1);
    }

    // What a batch line holds is echoed with its control characters escaped, and a NUL in a
    // name is refused before the call (it would have cut the name short).
    void batchEchoesControlCharactersEscaped() {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        const QByteArray input = "\x1b]0;owned\x07"
                                 "Bogus\tx\n"
                                 "Create_File\t" +
                                 folder + "/n" + QByteArray(1, '\0') +
                                 "ul.url\tx\n"
                                 "Create_File\t/nonexistent-folder/\x1b[31m\xc2\x9b.url\tx\n";
        const Run r = twk({"--batch"}, input);
        QCOMPARE(r.exitCode, 1);
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QStringLiteral("twk: line 1: unknown method "
                                                    "\"\\x1b]0;owned\\x07Bogus\"")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].contains(QStringLiteral("/n\\x00ul.url\" holds a NUL byte")),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith(QStringLiteral("twk: line 3: Create_File failed: ")),
                 qPrintable(lines[2]));
        QVERIFY2(lines[2].contains(QStringLiteral("/nonexistent-folder/\\x1b[31m\\u009b.url")),
                 qPrintable(lines[2]));
        for (const QChar c : r.err)
            QVERIFY2(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f &&
                                    !(c.unicode() >= 0x80 && c.unicode() <= 0x9f)),
                     qPrintable(r.err));
        QCOMPARE(filesIn(dir.path()), QStringList());
    }

    // Lines of up to 1 MiB are calls; a longer one is skipped with an error and the batch goes
    // on after its end.
    void batchLinesAreCappedAtOneMebibyte() {
        QTemporaryDir dir;
        const QByteArray head = "Create_File\t" + QFile::encodeName(dir.filePath("max.url")) + "\t";
        const QByteArray longest = head + QByteArray(1024 * 1024 - head.size(), 'a');
        const QByteArray over = QByteArray(1024 * 1024 + 1, 'b');
        const QByteArray after =
            "Create_File\t" + QFile::encodeName(dir.filePath("after.url")) + "\thttp://after\r\n";
        const Run r = twk({"--batch"}, longest + "\n" + over + "\n" + after);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QStringLiteral("twk: line 2: longer than 1048576 bytes; skipped\n"));
        QCOMPARE(readBytes(dir.filePath("max.url")).size(),
                 qsizetype(18 + 2 + 4 + 1024 * 1024 - head.size() + 2));
        QCOMPARE(readBytes(dir.filePath("after.url")),
                 QByteArray("[InternetShortcut]\r\nURL=http://after\r\n"));
    }

    // An endless line (no line end ever) under a limit on memory ends with an error, not with
    // memory growing until the limit takes the process down.
    void endlessLineEndsWithAnError() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_REGISTRY_DIR"), m_registry.path());
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QStringLiteral("/dev/zero"));
#if !defined(__SANITIZE_ADDRESS__) // the address sanitizer reserves far more than any limit
        p.setChildProcessModifier([] {
            const rlim_t limit = 256ul * 1024 * 1024;
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_AS, &r);
        });
#endif
        p.start(binDir + QStringLiteral("/twk"), {QStringLiteral("--batch")});
        QVERIFY(p.waitForStarted(10000));
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("twk --batch < /dev/zero did not end");
        }
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("twk: line 1: no end of line within ")),
                 qPrintable(err));
    }

    void getKeyValuePrintsTruthThenText() {
        QVERIFY(writeHive(m_registry.path(), "HKEY_LOCAL_MACHINE",
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\T]\r\n\"S\"=\"some text\"\r\n"
                          "\"N\"=dword:0000abcd\r\n"));
        Run r = twk({"GetKeyValue", "HKEY_LOCAL_MACHINE", "SOFTWARE\\T", "S"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("True\nsome text\n"));
        r = twk({"GetKeyValue", "0x80000002", "SOFTWARE\\T", "N"});
        QCOMPARE(r.out, QStringLiteral("True\n&hABCD\n"));
        r = twk({"GetKeyValue", "-2147483646", "SOFTWARE\\T", "missing"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("False\n\n"));
    }

    void startSysInfoWithoutAScreenSaysWhy() {
        const Run r = twk({"StartSysInfo"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(QStringLiteral(
                     "Tarnwick DLL: System Information Is Unavailable At This Time")),
                 qPrintable(r.err));
    }

    void showHelpWithoutAScreenReturns() {
        // Off screen nobody could close the help windows, so twk does not wait for them.
        const Run r = twk({"Show_Help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(!r.err.contains(QStringLiteral("twk:")), qPrintable(r.err));
    }

    // Show_Help and StartSysInfo need a window: without a display each ends with one line that
    // says so and a failure, never with the toolkit's abort or a success that showed nothing.
    void windowsWithoutADisplayFail_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        for (const char* method : {"Show_Help", "StartSysInfo"})
            for (const NoDisplayCase& c : noDisplayCases)
                QTest::addRow("%s, %s", method, c.name) << method << c.kind << c.cause;
    }

    void windowsWithoutADisplayFail() {
        QFETCH(QString, method);
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QTemporaryDir runtime;
        const Run r = run(binDir + QStringLiteral("/twk"), {method}, {}, {},
                          withoutDisplay(kind, runtime.path()));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.startsWith(
                     QStringLiteral("twk: %1 failed: no display could be opened (").arg(method)),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(cause), qPrintable(r.err));
    }

    // A platform asked for by name is not probed; where Qt cannot start its plugin, the call
    // still ends with the one line (after Qt's own warning), not in Qt's abort.
    void missingPlatformPluginIsNoAbort() {
        QTemporaryDir runtime;
        EnvironmentChange change = withoutDisplay(QStringLiteral("unset"), runtime.path());
        change.unset.removeAll(QStringLiteral("QT_QPA_PLATFORM"));
        change.set.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform"));
        const Run r = run(binDir + QStringLiteral("/twk"), {"Show_Help"}, {}, {}, change);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            r.err.endsWith(QStringLiteral("\ntwk: Show_Help failed: no display could be opened "
                                          "(no Qt platform plugin could be started)\n")),
            qPrintable(r.err));
    }

    // A text the file cannot hold as given (here a line break that would add a key of its own to
    // the shortcut) is refused by the component, which names the argument; no file is written.
    void lineBreakInATextIsRefused() {
        QTemporaryDir dir;
        const Run r =
            twk({"Create_File", dir.filePath("evil.url"), "http://a/\r\nIconFile=/tmp/evil.ico"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.startsWith(QStringLiteral(
                     "twk: Create_File failed: Invalid procedure call or argument: URLtxt holds a "
                     "carriage return (CR) at position 10")),
                 qPrintable(r.err));
        QCOMPARE(filesIn(dir.path()), QStringList());
    }

    // A batch line ends at LF, CR LF or a CR on its own, in any mix: a (writes a.url), x (fails)
    // and b (writes b.url) stand for three calls, the rest of a shape is line ends (or a byte
    // order mark, passed over). The failing line is reported by its number, which counts the
    // empty lines too.
    void batchLinesEndAtLfCrLfOrCr_data() {
        QTest::addColumn<QByteArray>("shape");
        QTest::addColumn<int>("failingLine");
        QTest::newRow("LF") << QByteArray("a\nx\nb\n") << 2;
        QTest::newRow("CR LF") << QByteArray("a\r\nx\r\nb\r\n") << 2;
        QTest::newRow("CR") << QByteArray("a\rx\rb\r") << 2;
        QTest::newRow("CR, the last line without an end") << QByteArray("a\rx\rb") << 2;
        QTest::newRow("empty lines of each kind between") << QByteArray("a\r\r\nx\n\rb\n\n") << 3;
        QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rx\rb") << 3;
        QTest::newRow("CR LF behind a byte order mark, as Notepad saves it")
            << QByteArray("\xEF\xBB\xBF") + "a\r\nx\r\nb\r\n"
            << 2;
    }

    void batchLinesEndAtLfCrLfOrCr() {
        QFETCH(QByteArray, shape);
        QFETCH(int, failingLine);
        QTemporaryDir dir;
        QByteArray input;
        for (const char c : shape) {
            if (c == 'a' || c == 'b')
                input += "Create_File\t" +
                         QFile::encodeName(dir.filePath(QChar(c) + QStringLiteral(".url"))) +
                         "\thttp://" + c;
            else if (c == 'x')
                input += "Create_File\t/nonexistent-folder/x.url\thttp://x";
            else
                input += c;
        }
        const Run r = twk({"--batch"}, input);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            r.err.startsWith(QStringLiteral("twk: line %1: Create_File failed: ").arg(failingLine)),
            qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
        QCOMPARE(readBytes(dir.filePath("a.url")),
                 QByteArray("[InternetShortcut]\r\nURL=http://a\r\n"));
        QCOMPARE(readBytes(dir.filePath("b.url")),
                 QByteArray("[InternetShortcut]\r\nURL=http://b\r\n"));
    }

    // A line is handled as soon as its end arrives, a CR too: twk does not wait for a byte after
    // it. When the LF of that CR LF comes with the next piece of input, it ends no line of its
    // own, so the line after it is line 2.
    void batchHandlesALineWhenItsCrArrives() {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.url"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_REGISTRY_DIR"), m_registry.path());
        p.setProcessEnvironment(env);
        p.start(binDir + QStringLiteral("/twk"), {QStringLiteral("--batch")});
        QVERIFY(p.waitForStarted(10000));
        p.write("Create_File\t" + QFile::encodeName(first) + "\thttp://first\r");
        QVERIFY(p.waitForBytesWritten(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(first), 20000);
        QCOMPARE(readBytes(first), QByteArray("[InternetShortcut]\r\nURL=http://first\r\n"));

        p.write("\nCreate_File\t/nonexistent-folder/x.url\tx\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("twk: line 2: Create_File failed: ")),
                 qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
    }

    void batchGoesOnPastAFailingLine() {
        const QByteArray input = "Create_File\t" + QFile::encodeName(file("b1.url")) +
                                 "\thttp://1\n"
                                 "Create_File\t/nonexistent-folder/b2.url\thttp://2\r\n"
                                 "\n"
                                 "Create_RAList\t" +
                                 QFile::encodeName(file("b3.ram")) + "\tx\t\t\t\t\ty\n";
        const Run r = twk({"--batch"}, input);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("twk: line 2: ")), qPrintable(r.err));
        QCOMPARE(r.err.count(u'\n'), 1);
        QCOMPARE(readBytes(file("b1.url")), QByteArray("[InternetShortcut]\r\nURL=http://1\r\n"));
        QCOMPARE(readBytes(file("b3.ram")), QByteArray("x\r\ny\r\n"));
    }

    void batchWritesManyFilesInOneProcess() {
        QTemporaryDir dir;
        QByteArray input;
        const int count = 2000;
        for (int i = 0; i < count; ++i)
            input += "Create_File\t" + QFile::encodeName(dir.filePath(QString::number(i))) +
                     "\thttp://host/" + QByteArray::number(i) + "\n";
        const Run r = twk({"--batch"}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), count);
        QCOMPARE(readBytes(dir.filePath("1999")),
                 QByteArray("[InternetShortcut]\r\nURL=http://host/1999\r\n"));
    }

    // twk writes through the component, so it keeps what another program stored in a shortcut
    // too: in a batch, which writes files together, and through a link's name to the file.
    void batchKeepsWhatOthersStored() {
        QTemporaryDir dir;
        const QString made = dir.filePath("made-elsewhere.url");
        const QString link = dir.filePath("link.url");
        QVERIFY(writeBytes(made, "[InternetShortcut]\nURL=http://old/\nIconIndex=4\n"));
        QVERIFY(QFile::link(made, link));
        const QByteArray input = "Create_File\t" + QFile::encodeName(made) + "\thttp://one/\n" +
                                 "Create_File\t" + QFile::encodeName(link) + "\thttp://two/\n";
        const Run r = twk({"--batch"}, input);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readBytes(made), QByteArray("[InternetShortcut]\nURL=http://two/\nIconIndex=4\n"));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // build/bin/twk finds the library beside itself with an empty registry; a copy of twk in
    // another folder finds it only once regsvr has registered it, in either hive.
    void findsTheLibraryBesideItselfOrThroughTheRegistry() {
        QTemporaryDir elsewhere;
        for (const char* name : {"twk", "libtwkplatform.so", "libtwkforms.so"})
            QVERIFY(QFile::copy(binDir + '/' + name, elsewhere.filePath(name)));
        const QString copy = elsewhere.filePath(QStringLiteral("twk"));
        const QStringList call{"Create_File", file("found.url"), "http://found"};

        QCOMPARE(twk(call).exitCode, 0);
        Run r = run(copy, call);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("not registered")), qPrintable(r.err));

        const QString library = binDir + QStringLiteral("/libTWK_DLL.so");
        QCOMPARE(run(binDir + "/regsvr", {library}).exitCode, 0);
        QCOMPARE(run(copy, call).exitCode, 0);
        QCOMPARE(run(binDir + "/regsvr", {"/u", library}).exitCode, 0);
        QCOMPARE(run(copy, call).exitCode, 1);

        QCOMPARE(run(binDir + "/regsvr", {"/machine", library}).exitCode, 0);
        QVERIFY(!QFileInfo::exists(m_registry.filePath("HKEY_CURRENT_USER.reg")) ||
                !readBytes(m_registry.filePath("HKEY_CURRENT_USER.reg")).contains("TWK"));
        QCOMPARE(run(copy, call).exitCode, 0);
        QCOMPARE(readBytes(file("found.url")),
                 QByteArray("[InternetShortcut]\r\nURL=http://found\r\n"));
    }

    // One registration is one read and one write of the hive, whatever it holds.
    void regsvrReadsAndWritesTheHiveOnce() {
        const QString hive = m_registry.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
        QByteArray body = "Windows Registry Editor Version 5.00\r\n";
        for (int i = 0; i < 200; ++i)
            body += "\r\n[HKEY_CURRENT_USER\\Software\\Other\\K" + QByteArray::number(i) +
                    "]\r\n\"V\"=\"" + QByteArray::number(i) + "\"\r\n";
        QVERIFY(writeBytes(hive, body));
        const QString library = binDir + QStringLiteral("/libTWK_DLL.so");
        for (const QStringList& args : {QStringList{library}, QStringList{"/u", library}}) {
            QTemporaryDir logs;
            const QString log = logs.filePath(QStringLiteral("trace.log"));
            const Run r = run(binDir + "/regsvr", args, {},
                              {QStringLiteral("LD_PRELOAD=") + QStringLiteral(TWK_IOTRACE_LIBRARY),
                               QStringLiteral("TWK_IOTRACE_LOG=") + log});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            const QStringList calls = QString::fromLocal8Bit(readBytes(log)).split(u'\n');
            const QString hivePath = QFileInfo(hive).absoluteFilePath();
            const QStringList reads = calls.filter(QRegularExpression(
                QStringLiteral("^open ") + QRegularExpression::escape(hivePath) + u'$'));
            const QStringList writes =
                calls.filter(QRegularExpression(QStringLiteral("^(rename|link) .* ") +
                                                QRegularExpression::escape(hivePath) + u'$'));
            QVERIFY2(reads.size() == 1, qPrintable(calls.join(u'\n')));
            QVERIFY2(writes.size() == 1, qPrintable(calls.join(u'\n')));
        }
        // Unregistering took away all it had added.
        QCOMPARE(readBytes(hive), body);
    }

    // regsvr and then regsvr /u give back the hive they found, byte for byte, whatever it ends
    // with and however it is written.
    void regsvrAndBackKeepTheHive_data() {
        QTest::addColumn<QByteArray>("before");
        for (const HiveShape& shape : hiveShapes())
            QTest::newRow(shape.name) << shape.bytes;
    }

    void regsvrAndBackKeepTheHive() {
        QFETCH(QByteArray, before);
        const QString hive = m_registry.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
        QVERIFY(writeBytes(hive, before));
        const QString library = binDir + QStringLiteral("/libTWK_DLL.so");
        Run r = run(binDir + "/regsvr", {library});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QByteArray registered = readBytes(hive);
        QVERIFY(registered.startsWith(before));
        QVERIFY(registered.size() > before.size());
        r = run(binDir + "/regsvr", {"/u", library});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(readBytes(hive), before);
    }

    // A hive name that leads to no ordinary file keeps nothing written to it: registering and
    // unregistering fail with the reason, at once also for a pipe that has no writer, and leave
    // what is there as it was.
    void regsvrRefusesAHiveThatIsNoFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("machine");
        QTest::addColumn<QString>("what"); // as the reason names it
        QTest::newRow("a link to /dev/zero") << "/dev/zero" << false << "a character device";
        QTest::newRow("a link to /dev/null") << "/dev/null" << false << "a character device";
        QTest::newRow("a pipe without a writer") << "pipe" << false << "a pipe (FIFO)";
        QTest::newRow("a folder") << "folder" << false << "a folder";
        QTest::newRow("machine hive, a link to /dev/zero")
            << "/dev/zero" << true << "a character device";
    }

    void regsvrRefusesAHiveThatIsNoFile() {
        QFETCH(QString, kind);
        QFETCH(bool, machine);
        QFETCH(QString, what);
        const QString hive = m_registry.filePath(machine ? QStringLiteral("HKEY_LOCAL_MACHINE.reg")
                                                         : QStringLiteral("HKEY_CURRENT_USER.reg"));
        const QByteArray name = QFile::encodeName(hive);
        auto remove = qScopeGuard([&] {
            if (!QFile::remove(hive))
                QDir().rmdir(hive);
        });
        if (kind.startsWith(u'/'))
            QVERIFY(QFile::link(kind, hive));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(hive));
        struct stat was {};
        QCOMPARE(::lstat(name.constData(), &was), 0);

        const QString library = binDir + QStringLiteral("/libTWK_DLL.so");
        for (const char* action : {"", "/u"}) {
            QStringList args{library};
            if (*action)
                args.prepend(QString::fromLatin1(action));
            if (machine)
                args.prepend(QStringLiteral("/machine"));
            QElapsedTimer clock;
            clock.start();
            const Run r = run(binDir + "/regsvr", args);
            QVERIFY2(clock.elapsed() < 20000, "regsvr took too long");
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(hive) &&
                         r.err.contains(QLatin1String("not an ordinary file")) &&
                         r.err.contains(what),
                     qPrintable(r.err));
            QVERIFY2(!r.out.contains(QLatin1String("succeeded")), qPrintable(r.out));
        }
        struct stat is {};
        QCOMPARE(::lstat(name.constData(), &is), 0);
        QCOMPARE(is.st_mode, was.st_mode);
        QCOMPARE(is.st_ino, was.st_ino);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(hive).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot));
    }

    // The hive is looked up once, by its open: swapped for a pipe without a writer after regsvr
    // looked at it and before it opened it, it is turned away at once instead of holding regsvr
    // up. strace holds the open back while the test swaps the file.
    void regsvrDoesNotWaitOnAHiveSwappedForAPipe() {
        const QString hive = m_registry.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
        const QString pipe = m_registry.filePath(QStringLiteral("pipe"));
        auto remove = qScopeGuard([&] {
            QFile::remove(hive);
            QFile::remove(pipe);
        });
        QVERIFY(writeBytes(hive, "Windows Registry Editor Version 5.00\r\n"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TWK_REGISTRY_DIR"), m_registry.path());

        const HeldOpenRun run = runWithOpenHeld(
            binDir + "/regsvr", {binDir + QStringLiteral("/libTWK_DLL.so")}, hive,
            [&] {
                return ::rename(QFile::encodeName(pipe).constData(),
                                QFile::encodeName(hive).constData()) == 0;
            },
            env);
        if (run.outcome == HeldOpenRun::Outcome::NotTraced)
            QSKIP(qPrintable(run.reason));
        QVERIFY(run.outcome != HeldOpenRun::Outcome::NotSwapped);
        QVERIFY2(run.outcome != HeldOpenRun::Outcome::Hung, "regsvr waited on the pipe");
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("is not an ordinary file but a pipe (FIFO)"),
                 run.err.constData());
        QVERIFY(!run.out.contains("succeeded"));
    }

    // A failed registration says why, naming the hive, and leaves the hive as it was.
    void regsvrNamesTheReason_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only hive") << "read-only"
                                        << "read-only";
        QTest::newRow("hive it could not keep") << "odd"
                                                << "could not be written back";
        QTest::newRow("full disk") << "full" << QString::fromLocal8Bit(std::strerror(ENOSPC));
    }

    void regsvrNamesTheReason() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString hive = folder.filePath(QStringLiteral("HKEY_CURRENT_USER.reg"));
        bool mounted = false;
        auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount2(QFile::encodeName(folder.path()).constData(), MNT_DETACH);
        });
        QByteArray before = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n";
        if (kind == QLatin1String("full")) {
            if (::mount("tmpfs", QFile::encodeName(folder.path()).constData(), "tmpfs", 0,
                        "size=16k") != 0)
                QSKIP("no file system could be mounted here to fill up");
            mounted = true;
            before += "\"Filler\"=\"" + QByteArray(12000, 'f') + "\"\n";
        }
        if (kind == QLatin1String("odd")) {
            // UTF-16 with a byte left over: nothing could write it back as it is.
            QByteArray wide("\xFF\xFE");
            for (char c : before)
                wide.append(c).append('\0');
            before = wide + "x";
        }
        QVERIFY(writeBytes(hive, before));
        if (kind == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(hive, QFile::ReadOwner | QFile::ReadGroup));

        const Run r = run(binDir + "/regsvr", {binDir + QStringLiteral("/libTWK_DLL.so")}, {},
                          {QStringLiteral("TWK_REGISTRY_DIR=") + folder.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(reason) && r.err.contains(hive), qPrintable(r.err));
        QCOMPARE(readBytes(hive), before);
    }

    void regsvrRefusesWhatIsNoServer() {
        QCOMPARE(run(binDir + "/regsvr", {}).exitCode, 2);
        QCOMPARE(run(binDir + "/regsvr", {binDir + "/libtwkplatform.so"}).exitCode, 1);
        QCOMPARE(run(binDir + "/regsvr", {file("missing.so")}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(ToolsTest)
#include "tst_tools.moc"

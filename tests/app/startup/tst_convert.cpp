// tarnwick --convert SOURCE TARGET as a process with no display and no session bus: every kind
// of source into every kind of target, the bytes checked, and each written file read back by
// the real readers of its kind (desktop-file-validate, GLib's key-file parser, Python's plistlib);
// failures as one line and a non-zero status; and as the unprivileged user where permissions
// decide.
#include "CommandLine.h"
#include "LinkFormats.h"
#include "Nobody.h"
#include "PropertyLists.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// The outcome of one finished process. The exit code stays -1 when the program could not start,
// ran too long or crashed, and since the tests expect 0, 1 or 2, none of those cases can pass for
// an orderly end.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// No display of any kind, no session bus: what a script on a server has.
QProcessEnvironment bareEnvironment(const QString& runtimeDir) {
    // Starting from the caller's environment keeps PATH and the locale settings, which the
    // programs run here still depend on; only what leads to a display or a session bus is taken
    // out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(name));
    // Unsetting the variables is not enough, because Wayland and D-Bus clients also look for their
    // sockets under XDG_RUNTIME_DIR. Pointing it at a private temporary folder makes those lookups
    // find nothing.
    env.insert("XDG_RUNTIME_DIR", runtimeDir);
    return env;
}

// Runs a program to its end in the bare environment and keeps its two output streams apart, so
// that a test can demand silence on one and an exact text on the other.
Run run(const QString& program, const QStringList& arguments, const QString& runtimeDir) {
    QProcess process;
    process.setProcessEnvironment(bareEnvironment(runtimeDir));
    process.start(program, arguments);
    Run result;
    // The wait also fails at once when the program could not be started; the kill then has nothing
    // to do. In both cases the untouched Run is returned, with -1 and no output.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // After a crash QProcess gives no meaningful exit code, so -1 stands in for it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// No "--" is put before the files: callers pass full paths under a temporary folder, which begin
// with a slash and cannot be mistaken for options.
Run convert(const QString& source, const QString& target, const QString& runtimeDir) {
    return run(QStringLiteral(TWK_TARNWICK), {"--convert", source, target}, runtimeDir);
}

// The sources, one of each kind the reader knows, and the streams each holds.
struct Source {
    // Becomes the file name in the test folder, so its ending has to suit the bytes. It is also
    // turned into the stem of each target's name.
    const char* name;
    QByteArray bytes;
    // In the order the file gives them and never empty, since the first one is taken as the link
    // for targets that hold only one.
    QStringList streams;
};

using testsupport::plist::xmlWebloc;

QList<Source> sources() {
    using namespace testsupport::plist;
    // The rows carry details a careless reader would get wrong. The comment line in list.ram is no
    // stream, so three remain. In link.desktop the URL[de] line must be passed over and \s read as
    // a blank, so "\s a" gives two blanks and an a. The XML entities become < and >, and the
    // binary list holds a letter outside ASCII as UTF-16.
    return {
        {"shortcut.url",
         "[InternetShortcut]\r\nURL=http://u.example/a?b=1&c=2\r\n",
         {"http://u.example/a?b=1&c=2"}},
        {"single.ram", "rtsp://r.example/s.rm\r\n", {"rtsp://r.example/s.rm"}},
        {"list.ram",
         "http://r.example/1.rm\r\n#a comment\r\nhttp://r.example/2.rm\r\npnm://r/3\r\n",
         {"http://r.example/1.rm", "http://r.example/2.rm", "pnm://r/3"}},
        {"link.desktop",
         "[Desktop Entry]\nType=Link\nName=D\nURL[de]=http://de/\nURL=https://d.example/\\s a\n",
         {"https://d.example/  a"}},
        {"xml.webloc", xmlWebloc("https://w.example/&lt;x&gt;"), {"https://w.example/<x>"}},
        {"binary.webloc",
         bplist({dict({1}, {2}), ascii("URL"), utf16(QString("http://b\u00FC/"))}),
         {QString("http://b\u00FC/")}},
    };
}

// An ending added here needs its own branch in expectedTarget, which takes whatever is not .url,
// .ram or .desktop for a web location.
const QStringList TargetEndings = {".url", ".ram", ".desktop", ".webloc"};

// What each target holds: .url and .ram as the component writes them (8-bit text in the
// locale's encoding, here UTF-8; lines end in CR LF), the others as the formats' writers do.
QByteArray expectedTarget(const QString& ending, const QStringList& streams) {
    // A shortcut has room for one link, so further streams are dropped here, just as the caller
    // expects for a play list written to .url.
    if (ending == ".url")
        return "[InternetShortcut]\r\nURL=" + streams.first().toUtf8() + "\r\n";
    // One line per stream and nothing else: list.ram comes out as three lines, without the comment
    // its source had.
    if (ending == ".ram") {
        QByteArray out;
        for (const QString& stream : streams)
            out += stream.toUtf8() + "\r\n";
        return out;
    }
    // These bytes come from linkformats::bytesFor, so the comparison shows only that the process
    // writes the same as that function. Whether other programs understand the result is settled by
    // desktop-file-validate, GLib and plistlib.
    return linkformats::bytesFor(ending == ".desktop" ? linkformats::Format::DesktopLink
                                                      : linkformats::Format::Webloc,
                                 streams.first())
        .bytes;
}

// The Python that has GLib's introspection (python3-gi): the system's.
QString systemPython() {
    // The system folders are searched before PATH because a python3 found first in PATH, such as
    // one of a virtual environment, often lacks the gi module. PATH is used only when neither
    // folder has one.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin", "/bin"});
    return python.isEmpty() ? QStandardPaths::findExecutable("python3") : python;
}

// Reads each file with the real reader of its kind and prints one line per file that gives
// another link than expected (or cannot be read): GLib's key file for .desktop ([Desktop Entry])
// and .url ([InternetShortcut]), plistlib for .webloc.
const char* const RealReaders = R"(
import json, plistlib, sys
from gi.repository import GLib
for path, url in json.load(sys.stdin):
    try:
        if path.endswith(".webloc"):
            with open(path, "rb") as f:
                got = plistlib.load(f)["URL"]
        else:
            kf = GLib.KeyFile()
            kf.load_from_file(path, GLib.KeyFileFlags.NONE)
            group = "Desktop Entry" if path.endswith(".desktop") else "InternetShortcut"
            got = kf.get_string(group, "URL")
            if path.endswith(".desktop") and kf.get_string(group, "Type") != "Link":
                got = "<not a link>"
        if got != url:
            print("%s: read %r, not %r" % (path, got, url))
    except Exception as e:
        print("%s: %s" % (path, e))
)";

} // namespace

class ConvertTest : public QObject {
    Q_OBJECT

private:
    // Serves as XDG_RUNTIME_DIR for every process started through run() and for the one that is
    // interrupted. The tests that work as nobody widen its permissions, and that stays in force
    // for the tests after them.
    QTemporaryDir m_runtime;

private slots:
    // Qt Test runs these slots in the order declared. A slot ending in _data is not a test itself:
    // it fills the table of rows for the slot of the same name, which then runs once per row.
    void parsing_data();
    void parsing();
    void helpNamesIt();
    void everySourceIntoEveryTarget();
    void ontoAFileOfTheTargetsKind();
    void failuresAreOneLine_data();
    void failuresAreOneLine();
    void asAnotherUser();
    void collections_data();
    void collections();
    void interruptKeepsWhatWasWritten();
    void collectionsAsAnotherUser();
};

using Action = cmdline::Request::Action;

void ConvertTest::parsing_data() {
    // These rows test cmdline::parse alone, without starting a process. The column types have to
    // match those fetched in parsing(), and an enum travels as int so that it needs no
    // registration with the meta-type system.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("output");

    // The rows compare the whole message, so this tail belongs to each expected error, line breaks
    // included.
    const QString more = "\nTry 'tarnwick --help' for more information.\n";
    QTest::newRow("source and target")
        << QStringList{"--convert", "a.url", "b.desktop"} << int(Action::Convert) << "a.url"
        << "b.desktop"
        << "";
    // Options and files may come in any order; the files keep theirs, the first being the source
    // and the second the target.
    QTest::newRow("option after the files")
        << QStringList{"a.ram", "b.webloc", "--convert"} << int(Action::Convert) << "a.ram"
        << "b.webloc"
        << "";
    QTest::newRow("names like options after --")
        << QStringList{"--convert", "--", "-a.url", "--help.url"} << int(Action::Convert)
        << "-a.url"
        << "--help.url"
        << "";
    // Here "-x.url" comes before the "--", so it is read as a bundle of one-letter options and
    // each of x, ., u, r and l is reported. With an error the request names no files, though
    // "--version" after the "--" would have counted as one.
    QTest::newRow("the option after the first file and --")
        << QStringList{"-x.url", "--convert", "--", "--version"} << int(Action::Error) << ""
        << ""
        << "tarnwick: Unknown options: x, ., u, r, l." + more;
    // Even the names of real options are plain files once "--" has been seen.
    QTest::newRow("both after --")
        << QStringList{"--convert", "--", "--version", "-v"} << int(Action::Convert) << "--version"
        << "-v"
        << "";
    // The message tells how many files were given, so the rows with one and with three files
    // differ in that number alone.
    QTest::newRow("no target") << QStringList{"--convert", "a.url"} << int(Action::Error) << ""
                               << ""
                               << "tarnwick: --convert takes a source and a target file, not 1." +
                                      more;
    QTest::newRow("three files") << QStringList{"--convert", "a", "b", "c"} << int(Action::Error)
                                 << ""
                                 << ""
                                 << "tarnwick: --convert takes a source and a target file, not 3." +
                                        more;
    // The two files would make a valid conversion, yet help is chosen and the request carries
    // neither of them, so a caller cannot start converting by mistake.
    QTest::newRow("help wins") << QStringList{"--convert", "a.url", "b.url", "--help"}
                               << int(Action::Help) << ""
                               << ""
                               << "";
}

void ConvertTest::parsing() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, output);
    // The parser expects the program's name as the first argument, as in argv, so it is put in
    // front of each row. No row asks for the version, so the value given for it shows up in no
    // result.
    const cmdline::Request request = cmdline::parse(QStringList{"tarnwick"} + arguments, "4.0.0");
    QCOMPARE(int(request.action), action);
    QCOMPARE(request.file, source);
    QCOMPARE(request.target, target);
    QCOMPARE(request.output, output);
}

void ConvertTest::helpNamesIt() {
    const Run help = run(QStringLiteral(TWK_TARNWICK), {"--help"}, m_runtime.path());
    QCOMPARE(help.exitCode, 0);
    // simplified() turns each run of blanks and line breaks into one blank. The expected texts
    // therefore match however the help is wrapped or its columns are aligned.
    const QString out = QString::fromLocal8Bit(help.out).simplified();
    // Each option with what it takes; --open-link takes every kind the reader reads.
    for (const char* expected :
         {"--convert <SOURCE> <TARGET> Reads the link file SOURCE", ".desktop, .webloc",
          "--open-link <file> Opens the link in <file> (.url, .ram, .desktop, .webloc or "
          ".website)"})
        QVERIFY2(out.contains(QLatin1String(expected)), qPrintable(out));
}

// All twenty-four pairs, then every file written through its real reader.
void ConvertTest::everySourceIntoEveryTarget() {
    QTemporaryDir dir;
    QJsonArray readBack;
    QStringList desktopFiles;
    for (const Source& source : sources()) {
        const QString from = dir.filePath(source.name);
        QVERIFY(writeBytes(from, source.bytes));
        for (const QString& ending : TargetEndings) {
            // The dot of the source's name becomes an underscore, so list.ram into .url gives
            // list_ram.url. All the targets thus have names of their own, none overwrites a
            // source, and none exists before its conversion.
            const QString to = dir.filePath(QString(source.name).replace('.', '_') + ending);
            const Run result = convert(from, to, m_runtime.path());
            const QString pair = QString("%1 -> %2: %3").arg(source.name, ending, result.err);
            QVERIFY2(result.exitCode == 0, qPrintable(pair));
            // A conversion of one link file that succeeds says nothing at all; the summary belongs
            // to collections.
            QVERIFY2(result.err.isEmpty() && result.out.isEmpty(), qPrintable(pair));
            // A play list keeps its streams only in a metafile.
            const QStringList streams =
                ending == ".ram" ? source.streams : QStringList{source.streams.first()};
            QVERIFY2(readBytes(to) == expectedTarget(ending, streams), qPrintable(pair));
            // A file first written under a temporary name often starts out readable by its owner
            // only. This catches such a mode being left on the finished target.
            QVERIFY2(QFileInfo(to).permissions() & QFile::ReadOther, qPrintable(pair));
            // The script has no reader for .ram, so those files are checked by their bytes alone.
            // The other three endings give eighteen pairs of path and link for the six sources.
            if (ending != ".ram")
                readBack.append(QJsonArray{to, source.streams.first()});
            if (ending == ".desktop")
                desktopFiles << to;
        }
    }

    // A missing validator fails the test rather than skipping it, so the check cannot drop out
    // unnoticed.
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    QVERIFY2(!validate.isEmpty(), "desktop-file-validate (package desktop-file-utils) is needed");
    for (const QString& file : desktopFiles) {
        QProcess check;
        check.start(validate, {file});
        QVERIFY(check.waitForFinished(20000));
        const QByteArray said = check.readAllStandardOutput() + check.readAllStandardError();
        // The validator may print warnings and still exit with 0, so any output counts as a
        // failure too.
        QVERIFY2(check.exitCode() == 0 && said.isEmpty(), qPrintable(file + ": " + said));
    }

    QProcess readers;
    // The script goes in as an argument, which leaves standard input free for the list of files
    // and links.
    readers.start(systemPython(), {"-c", RealReaders});
    QVERIFY(readers.waitForStarted());
    readers.write(QJsonDocument(readBack).toJson());
    // json.load reads until the end of its input. Without closing the channel the script would
    // wait for more and the test would run into its time limit.
    readers.closeWriteChannel();
    QVERIFY(readers.waitForFinished(30000));
    // The script reports a wrong link on stdout and still exits with 0, while a failed import ends
    // up on stderr. Both are joined so that either one fails the test and is shown.
    const QByteArray problems = readers.readAllStandardOutput() + readers.readAllStandardError();
    QVERIFY2(readers.exitCode() == 0 && problems.isEmpty(),
             qPrintable("the real readers (python3-gi, plistlib): " + problems));
}

// A target that is already a file of its kind keeps all it held but its link: each checked by
// its real reader, and the binary list still binary.
void ConvertTest::ontoAFileOfTheTargetsKind() {
    using namespace testsupport::plist;
    QTemporaryDir dir;
    const QString source = dir.filePath("source.url");
    QVERIFY(writeBytes(source, "[InternetShortcut]\r\nURL=http://new.example/?a=1&b=2\r\n"));
    // The second group has a URL key of its own, which must stay as it is: only the one in
    // [Desktop Entry] is the link. The translated name, the unknown key and the blank line test
    // that the rest is copied unchanged.
    const QByteArray desktopTail = "Name=keep\nName[de]=behalten\nIcon=folder\nX-Foo=bar\n\n"
                                   "[X-Other]\nURL=keep\n";
    // Each row gives a file before and after the conversion. They differ only in the link, written
    // as the kind demands: the & of the new link becomes &amp; in XML and stays bare in the text
    // formats.
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after; // empty: checked by plistlib
    } targets[] = {
        {"t.desktop", "[Desktop Entry]\nType=Link\nURL=http://old/\n" + desktopTail,
         "[Desktop Entry]\nType=Link\nURL=http://new.example/?a=1&b=2\n" + desktopTail},
        {"t.webloc",
         xmlWebloc("http://old/")
             .replace("</dict>", "\t<key>Name</key>\n\t"
                                 "<string>keep</string>\n</dict>"),
         xmlWebloc("http://new.example/?a=1&amp;b=2")
             .replace("</dict>", "\t<key>Name</key>\n\t<string>keep</string>\n</dict>")},
        {"binary.webloc",
         bplist({dict({1, 3}, {2, 4}), ascii("URL"), ascii("http://old/"), ascii("Name"),
                 ascii("keep")}),
         {}},
        {"t.url", "[InternetShortcut]\r\nURL=http://old/\r\nIconIndex=1\r\nHotKey=0\r\n",
         "[InternetShortcut]\r\nURL=http://new.example/?a=1&b=2\r\nIconIndex=1\r\nHotKey=0\r\n"},
    };
    for (const auto& target : targets) {
        const QString to = dir.filePath(target.name);
        QVERIFY(writeBytes(to, target.before));
        const Run result = convert(source, to, m_runtime.path());
        QVERIFY2(result.exitCode == 0 && result.err.isEmpty(), result.err.constData());
        // The binary list has no fixed layout to compare with, as its objects may be stored in
        // another order, so only the values read from it are checked further down.
        if (!target.after.isEmpty())
            QCOMPARE(readBytes(to), target.after);
    }

    QProcess validate;
    validate.start(QStandardPaths::findExecutable("desktop-file-validate"),
                   {dir.filePath("t.desktop")});
    QVERIFY(validate.waitForFinished(20000));
    QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());

    const char* const readers = R"(
import plistlib, sys
from gi.repository import GLib
kf = GLib.KeyFile()
kf.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)
print(kf.get_string("Desktop Entry", "URL"), kf.get_string("Desktop Entry", "Name"),
      kf.get_string("Desktop Entry", "X-Foo"), kf.get_string("X-Other", "URL"))
for path in sys.argv[2:]:
    with open(path, "rb") as f:
        binary = f.read(8) == b"bplist00"
        f.seek(0)
        print(binary, sorted(plistlib.load(f).items()))
)";
    QProcess python;
    // t.desktop has to come first, because the script gives its first argument to GLib and the
    // remaining ones to plistlib.
    python.start(systemPython(), {"-c", readers, dir.filePath("t.desktop"),
                                  dir.filePath("t.webloc"), dir.filePath("binary.webloc")});
    QVERIFY(python.waitForFinished(30000));
    // The items are sorted by key, so the order in the files does not matter, and True or False
    // tells whether a file begins with the binary signature. Any warning on stderr would also
    // break the match.
    QCOMPARE(QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()),
             QString("http://new.example/?a=1&b=2 keep bar keep\n"
                     "False [('Name', 'keep'), ('URL', 'http://new.example/?a=1&b=2')]\n"
                     "True [('Name', 'keep'), ('URL', 'http://new.example/?a=1&b=2')]\n"));
}

// Each row: the source's name and bytes (none: no file), the target's name, the file the line
// names (source or target) and the reason it gives.
void ConvertTest::failuresAreOneLine_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("namesSource");
    QTest::addColumn<QString>("reason");

    // A good source for the rows in which the target, or the mismatch of name and content, has to
    // be the reason for the failure.
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=http://a/\r\n";
    QTest::newRow("no source") << "missing.url" << QByteArray() << "t.url" << true
                               << "There is no such file.";
    // The name matters: failuresAreOneLine makes a folder instead of a file when the source begins
    // with "folder".
    QTest::newRow("a source folder")
        << "folder.url" << QByteArray() << "t.url" << true << "It is a folder, not a file.";
    QTest::newRow("an application entry")
        << "app.desktop" << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << "t.url"
        << true << "It is a desktop entry of type \"Application\"";
    // The ending chooses the reader, not the content: a shortcut that would be read well as .url
    // fails here as a property list.
    QTest::newRow("a shortcut named .webloc")
        << "s.webloc" << shortcut << "t.desktop" << true << "well-formed XML property list";
    QTest::newRow("a target of no known kind")
        << "s.url" << shortcut << "t.txt" << false << "must end in .url, .ram, .desktop or .webloc";
    // Endings of a single link file's target are matched with their case, unlike the .HTM accepted
    // for a collection's target.
    QTest::newRow("a capital .url ending is no kind")
        << "s.url" << shortcut << "t.URL" << false << "must end in";
    QTest::newRow("a target in a missing folder")
        << "s.url" << shortcut << "missing/t.ram" << false << "No such file or directory";
    // What the source's link holds and the target's kind cannot: the source's problem.
    const QByteArray lineBreak = "[Desktop Entry]\nType=Link\nURL=http://a/\\nURL=x\n";
    // The escape character stands in the file as a raw byte, while the line break above is written
    // as \n and becomes a real one only when the desktop entry is read. Such a link could add
    // lines to a text format or change the terminal it is printed on.
    const QByteArray escape = "[Desktop Entry]\nType=Link\nURL=http://a/\x1b[31mred\n";
    for (const char* ending : {".url", ".ram", ".desktop", ".webloc"}) {
        QTest::addRow("a line break into %s", ending)
            << "lf.desktop" << lineBreak << QString("t") + ending << true
            << "The link holds a control character (U+000A) at position 10, which no link file "
               "can hold.";
        QTest::addRow("an escape sequence into %s", ending)
            << "esc.desktop" << escape << QString("t") + ending << true
            << "The link holds a control character (U+001B) at position 10";
    }
    QTest::newRow("an empty link into a desktop link")
        << "empty.url" << QByteArray("[InternetShortcut]\r\nURL=\r\n") << "t.desktop" << true
        << "the link is empty";
    QTest::newRow("a web location whose URL is empty")
        << "empty.webloc" << testsupport::plist::xmlWebloc("") << "t.url" << true
        << "Its URL is empty";
    // An external entity is not followed, which leaves the URL empty. If it were, the content of a
    // file on this machine would become the link and the conversion would not fail with this
    // reason.
    QTest::newRow("a web location whose URL is an entity not read")
        << "entity.webloc"
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e SYSTEM "
                      "\"file:///etc/hostname\">]><plist><dict><key>URL</key><string>&e;"
                      "</string></dict></plist>")
        << "t.url" << true << "Its URL is empty";
    // A blank, a tab and a blank count as no link at all, the same as an empty string.
    QTest::newRow("a binary web location whose URL is blanks")
        << "blank.webloc"
        << testsupport::plist::bplist({testsupport::plist::dict({1}, {2}),
                                       testsupport::plist::ascii("URL"),
                                       testsupport::plist::ascii(" \t ")})
        << "t.ram" << true << "Its URL is empty";
}

void ConvertTest::failuresAreOneLine() {
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, target);
    QFETCH(bool, namesSource);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString from = dir.filePath(source);
    const QString to = dir.filePath(target);
    // Empty bytes mean that no file is made, which is how the rows for a missing source and for a
    // folder work.
    if (!bytes.isEmpty())
        QVERIFY(writeBytes(from, bytes));
    if (source.startsWith("folder"))
        QVERIFY(QDir().mkdir(from));

    const Run result = convert(from, to, m_runtime.path());
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    const QString line = QString::fromLocal8Bit(result.err);
    // One line break in all, and that at the end, means exactly one line.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY2(line.endsWith('\n'), qPrintable(line));
    // The line has to begin with the full path of the file at fault, so a user can tell a bad
    // source from a bad target.
    QVERIFY2(line.startsWith("tarnwick: " + (namesSource ? from : to) + ": "), qPrintable(line));
    QVERIFY2(line.contains(reason), qPrintable(line));
    QVERIFY(!QFileInfo::exists(to));
    // Beside the source nothing may be left, not even a hidden temporary file. Folders are not
    // counted, so the row with a source folder expects 0 like the one with no source.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             bytes.isEmpty() ? 0 : 1);
}

// Root passes the permission checks that decide these: as nobody, a source only root may read
// and a folder only root may write fail with the system's reason, and what nobody may write is
// written and belongs to nobody.
void ConvertTest::asAnotherUser() {
    const testsupport::Nobody nobody = testsupport::findNobody();
    if (!nobody.usable)
        QSKIP("needs root, the user nobody and runuser");
    QTemporaryDir dir;
    // QTemporaryDir makes its folder for the owner alone. Others get the right to enter and list
    // it, or every case would fail on the way to the files, but not to write, which the denied
    // cases depend on.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QString shared = dir.filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    // The one place in this test where nobody may create files. The folder has to change owner
    // before the first conversion into it.
    QVERIFY(::chown(QFile::encodeName(shared).constData(), nobody.uid, nobody.gid) == 0);
    const QString readable = dir.filePath("readable.url");
    const QString secret = dir.filePath("secret.url");
    QVERIFY(writeBytes(readable, "[InternetShortcut]\r\nURL=http://n/\r\n"));
    QVERIFY(writeBytes(secret, "[InternetShortcut]\r\nURL=http://s/\r\n"));
    QVERIFY(QFile::setPermissions(readable, QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner));
    // The processes run as nobody get this same folder as XDG_RUNTIME_DIR, so it is opened to
    // others for writing as well.
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::WriteOther | QFile::ExeOther));

    const auto asNobody = [&](const QString& from, const QString& to) {
        return run(nobody.runuser,
                   {"-u", "nobody", "--", QStringLiteral(TWK_TARNWICK), "--convert", from, to},
                   m_runtime.path());
    };
    // Each kind is tried twice from the same readable source, once where nobody may write and once
    // where only root may, so the folder alone decides the outcome.
    for (const QString& ending : TargetEndings) {
        const QString written = shared + "/ok" + ending;
        const Run ok = asNobody(readable, written);
        QVERIFY2(ok.exitCode == 0, ok.err.constData());
        QCOMPARE(readBytes(written), expectedTarget(ending, {"http://n/"}));
        QCOMPARE(QFileInfo(written).ownerId(), nobody.uid);

        const Run denied = asNobody(readable, dir.filePath("root-only" + ending));
        QCOMPARE(denied.exitCode, 1);
        QVERIFY2(denied.err.startsWith("tarnwick: " +
                                       QFile::encodeName(dir.filePath("root-only" + ending))),
                 denied.err.constData());
        QVERIFY2(denied.err.contains("Permission denied"), denied.err.constData());
        // A refused conversion must not leave an empty or half-written target.
        QVERIFY(!QFileInfo::exists(dir.filePath("root-only" + ending)));
    }
    // A file of the target's kind that nobody owns keeps what it held, written by nobody.
    const QString kept = shared + "/kept.desktop";
    const QByteArray keptTail = "Name=keep\nX-Foo=bar\n";
    QVERIFY(writeBytes(kept, "[Desktop Entry]\nType=Link\nURL=http://old/\n" + keptTail));
    // The test itself runs as root, so the file it has just written belongs to root until it is
    // handed over here.
    QVERIFY(::chown(QFile::encodeName(kept).constData(), nobody.uid, nobody.gid) == 0);
    const Run keeping = asNobody(readable, kept);
    QVERIFY2(keeping.exitCode == 0, keeping.err.constData());
    QCOMPARE(readBytes(kept), "[Desktop Entry]\nType=Link\nURL=http://n/\n" + keptTail);
    QCOMPARE(QFileInfo(kept).ownerId(), nobody.uid);

    const Run unreadable = asNobody(secret, shared + "/s.desktop");
    QCOMPARE(unreadable.exitCode, 1);
    // The full text is compared: one line that names the source, although the target's folder
    // could have been written.
    QCOMPARE(QString::fromLocal8Bit(unreadable.err),
             "tarnwick: " + secret + ": It cannot be read: Permission denied.\n");
}

namespace {

const QByteArray Shortcut = "[InternetShortcut]\r\nURL=http://a.example/\r\n";

// Puts the items into the smallest bookmark file the cases need. It begins with the same document
// type line that collections() expects at the start of a written bookmark file.
QByteArray bookmarkFile(const QByteArray& items) {
    return "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n" + items +
           "</DL><p>\n";
}

// The sources the collection cases start from, by name, made in `dir`.
QString makeSource(const QTemporaryDir& dir, const QString& name) {
    // What follows the plus only picks a variant and is no part of the file's name:
    // "in.html+bookmarklet" is made as in.html.
    const QString path = dir.filePath(name.section(u'+', 0, 0));
    // The folder holds a.url and, in Sub, b.webloc: two links in one folder below the top, which
    // are the counts in the summaries. The junk variant adds a file that is no link.
    if (name.startsWith("Favorites")) {
        QDir().mkpath(path + "/Sub");
        writeBytes(path + "/a.url", Shortcut);
        writeBytes(path + "/Sub/b.webloc", xmlWebloc("http://b.example/"));
        if (name.endsWith("+junk"))
            writeBytes(path + "/notes.txt", "hello");
    } else if (name.startsWith("in.html")) {
        // One link inside the folder F and one at the top, so this source gives 2 links and 1
        // folders as the Favorites folder does.
        QByteArray items = "<DT><H3>F</H3><DL><p><DT><A HREF=\"http://f.example/\">f</A></DL><p>"
                           "<DT><A HREF=\"http://a.example/\">a</A>\n";
        if (name.endsWith("+bookmarklet"))
            items += "<DT><A HREF=\"javascript:go()\">Go</A>\n<HR>\n";
        // This variant replaces the items instead of adding to them, so that nothing in the file
        // can be converted.
        if (name.endsWith("+onlybookmarklet"))
            items = "<DT><A HREF=\"javascript:go()\">Go</A>\n";
        writeBytes(path, bookmarkFile(items));
    } else if (name == "link.url") {
        writeBytes(path, Shortcut);
    }
    // For a name that fits no branch, such as gone.html, nothing has been made, and the path
    // returned is that of a missing source.
    return path;
}

} // namespace

// Whole collections: the status, a line on stderr for each item skipped, the summary on stdout.
void ConvertTest::collections_data() {
    // The status tells three outcomes apart: 0 when all was converted, 2 when something was
    // written but items were skipped, 1 when nothing was written. An empty summary marks the cases
    // refused before any conversion began, where stdout stays silent.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("errors"); // each line's start, %1 the folder of the case
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("written"); // files under the target (a folder target's)

    QTest::newRow("folder into a bookmark file")
        << "Favorites"
        << "out.html" << QStringList{} << 0 << QStringList{} << "2 links, 1 folders, 0 skipped"
        << QStringList{};
    // The capital ending is accepted as a bookmark file, so this row also tests that the case of
    // .htm does not matter.
    QTest::newRow("folder with a file that is no link")
        << "Favorites+junk"
        << "out.HTM" << QStringList{} << 2
        << QStringList{"tarnwick: %1/Favorites/notes.txt: Not a link file"}
        << "2 links, 1 folders, 1 skipped" << QStringList{};
    // Without --kind the links become .url files. The list names folders as well as files.
    QTest::newRow("bookmark file into a new folder")
        << "in.html"
        << "Out" << QStringList{} << 0 << QStringList{} << "2 links, 1 folders, 0 skipped"
        << QStringList{"F", "F/f.url", "a.url"};
    QTest::newRow("--kind desktop")
        << "in.html"
        << "Out" << QStringList{"--kind", "desktop"} << 0 << QStringList{}
        << "2 links, 1 folders, 0 skipped" << QStringList{"F", "F/f.desktop", "a.desktop"};
    // This row also covers the form with an equals sign and a value in capitals.
    QTest::newRow("--kind webloc, before the files")
        << "in.html"
        << "Out" << QStringList{"--kind=WEBLOC"} << 0 << QStringList{}
        << "2 links, 1 folders, 0 skipped" << QStringList{"F", "F/f.webloc", "a.webloc"};
    QTest::newRow("folder into a folder of another kind")
        << "Favorites"
        << "Out" << QStringList{"--kind", "desktop"} << 0 << QStringList{}
        << "2 links, 1 folders, 0 skipped" << QStringList{"Sub", "Sub/b.desktop", "a.desktop"};
    // The source folder mixes a .url and a .webloc file; with a kind given, both come out as
    // .desktop and the subfolder is kept.
    QTest::newRow("a bookmarklet and a separator")
        << "in.html+bookmarklet"
        << "Out" << QStringList{} << 2
        << QStringList{"tarnwick: Go: A bookmarklet", "tarnwick: (separator): A separator"}
        << "2 links, 1 folders, 2 skipped" << QStringList{"F", "F/f.url", "a.url"};
    QTest::newRow("nothing that could be written")
        << "in.html+onlybookmarklet"
        << "Out" << QStringList{} << 1 << QStringList{"tarnwick: Go: A bookmarklet"}
        << "0 links, 0 folders, 1 skipped" << QStringList{};
    // A missing source is noticed only once the conversion has begun, so a summary with zeros is
    // still printed, unlike in the rows below that are refused for their target or options.
    QTest::newRow("no source") << "gone.html"
                               << "Out" << QStringList{} << 1
                               << QStringList{"tarnwick: %1/gone.html: There is no such"}
                               << "0 links, 0 folders, 0 skipped" << QStringList{};
    QTest::newRow("a link file's name as the target")
        << "in.html"
        << "out.url" << QStringList{} << 1
        << QStringList{"tarnwick: %1/out.url: A collection is converted into"} << QString()
        << QStringList{};
    QTest::newRow("--kind with a bookmark file target")
        << "Favorites"
        << "out.html" << QStringList{"--kind", "url"} << 1
        << QStringList{"tarnwick: %1/out.html: --kind is for a folder target"} << QString()
        << QStringList{};
    // The line names the source here, since that is what makes --kind out of place: it is a single
    // link file.
    QTest::newRow("--kind with one link file")
        << "link.url"
        << "out.desktop" << QStringList{"--kind", "url"} << 1
        << QStringList{"tarnwick: %1/link.url: --kind is for a whole collection"} << QString()
        << QStringList{};
    // The value is rejected while the command line is read, so the message names no file. It is
    // also the row whose hint about --help is removed before the lines are counted.
    QTest::newRow("--kind that is not one")
        << "in.html"
        << "Out" << QStringList{"--kind", "ram"} << 1
        << QStringList{"tarnwick: --kind takes one of url, desktop, webloc, not \"ram\"."}
        << QString() << QStringList{};
}

void ConvertTest::collections() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QStringList, errors);
    QFETCH(QString, summary);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    const QString from = makeSource(dir, source);
    const QString to = dir.filePath(target);
    const Run result = run(QStringLiteral(TWK_TARNWICK),
                           options + QStringList{"--convert", from, to}, m_runtime.path());
    QCOMPARE(result.exitCode, status);
    QStringList lines = QString::fromLocal8Bit(result.err).split('\n', Qt::SkipEmptyParts);
    // A mistake in the options ends with where to find help.
    lines.removeAll("Try 'tarnwick --help' for more information.");
    // The count is compared before the loop, which reads lines by the index of the expected ones
    // and would run past the end if any were missing.
    QCOMPARE(lines.size(), errors.size());
    for (qsizetype i = 0; i < errors.size(); ++i)
        QVERIFY2(lines[i].startsWith(QString(errors[i]).replace("%1", dir.path())),
                 qPrintable(lines[i]));
    // A null QString equals an empty one, so the rows with QString() demand that nothing was
    // printed.
    QCOMPARE(QString::fromLocal8Bit(result.out).trimmed(), summary);
    if (target.endsWith(".html", Qt::CaseInsensitive) ||
        target.endsWith(".htm", Qt::CaseInsensitive)) {
        QCOMPARE(QFileInfo::exists(to), status != 1);
        if (status != 1)
            QVERIFY(readBytes(to).startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
        // A bookmark file has no tree below it to list, so the written column is left unused for
        // these rows.
        return;
    }
    QStringList names;
    QDirIterator it(to, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // Cuts the target's path and the slash after it, so that only the part below the target is
    // left, such as F/f.url.
    while (it.hasNext())
        names << it.next().sliced(to.size() + 1);
    // The iterator promises no order. Sorting goes by character code, so the capital F comes
    // before a, as in the expected lists.
    names.sort();
    QCOMPARE(names, written);
}

// Ctrl+C while a folder is written: the files so far stay, whole, and the last lines say how
// many; the status says that not all was converted.
void ConvertTest::interruptKeepsWhatWasWritten() {
    QTemporaryDir dir;
    QByteArray items;
    // So many links keep the program writing long enough for the signal to arrive in the middle.
    for (int i = 0; i < 20000; ++i)
        items += "<DT><A HREF=\"http://" + QByteArray::number(i) + ".example/\">L" +
                 QByteArray::number(i) + "</A>\n";
    const QString source = dir.filePath("big.html");
    QVERIFY(writeBytes(source, bookmarkFile(items)));
    const QString target = dir.filePath("Out");
    QProcess process;
    process.setProcessEnvironment(bareEnvironment(m_runtime.path()));
    process.start(QStringLiteral(TWK_TARNWICK), {"--convert", source, target});
    QVERIFY(process.waitForStarted());
    // Waiting for more than fifty files puts the signal well inside the writing, after the start
    // and with something to keep.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(target).entryList(QDir::Files).size() > 50, 20000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(20000));
    // The program has to catch the signal and end by itself; if the signal killed it, this would
    // be CrashExit and no message could be relied on.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    // Hidden files are counted too, so a temporary file left by the interruption would make the
    // number differ from the one the program reports.
    const QStringList files = QDir(target).entryList(QDir::Files | QDir::Hidden);
    // Fewer files than links shows that the signal did stop the work and did not come after its
    // end.
    QVERIFY(files.size() < 20000);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(
        err.contains(QString("tarnwick: Interrupted: the %1 links and 0 folders written so far "
                             "are kept.")
                         .arg(files.size())),
        qPrintable(err));
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed(),
             QString("%1 links, 0 folders, 0 skipped").arg(files.size()));
    // The file being written when the signal came must not be left empty or without its heading.
    for (const QString& file : files)
        QVERIFY2(readBytes(target + '/' + file).startsWith("[InternetShortcut]"), qPrintable(file));
}

// As nobody: a folder target in a folder only root may write fails whole, naming it; a folder
// nobody owns gets the files, which belong to nobody; an unreadable file in the source folder
// is named with the system's reason and the rest goes on.
void ConvertTest::collectionsAsAnotherUser() {
    const testsupport::Nobody nobody = testsupport::findNobody();
    if (!nobody.usable)
        QSKIP("needs root, the user nobody and runuser");
    QTemporaryDir dir;
    // Others may enter and list a folder with these permissions but not write in it; where nobody
    // needs to write, the right is added separately.
    const auto open =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), open));
    QVERIFY(QFile::setPermissions(m_runtime.path(), open | QFile::WriteOther));
    const QString favorites = makeSource(dir, "Favorites");
    QVERIFY(QFile::setPermissions(favorites, open));
    QVERIFY(QFile::setPermissions(favorites + "/Sub", open));
    QVERIFY(QFile::setPermissions(favorites + "/a.url", QFile::ReadOwner | QFile::ReadOther));
    const QString secret = favorites + "/secret.url";
    // Added to the otherwise complete Favorites folder and then closed to all but root, so it is
    // the only item nobody should have to skip.
    QVERIFY(writeBytes(secret, Shortcut));
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner));
    const QString shared = dir.filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(::chown(QFile::encodeName(shared).constData(), nobody.uid, nobody.gid) == 0);
    const QString html = makeSource(dir, "in.html");
    QVERIFY(QFile::setPermissions(html, QFile::ReadOwner | QFile::ReadOther));

    const auto asNobody = [&](const QString& from, const QString& to) {
        return run(nobody.runuser,
                   {"-u", "nobody", "--", QStringLiteral(TWK_TARNWICK), "--convert", from, to},
                   m_runtime.path());
    };
    // Both kinds of collection target fail alike with status 1, and neither the folder nor the
    // bookmark file is left behind.
    for (const QString& target : {dir.filePath("Out"), dir.filePath("out.html")}) {
        const Run denied = asNobody(html, target);
        QCOMPARE(denied.exitCode, 1);
        QVERIFY2(denied.err.startsWith("tarnwick: " + QFile::encodeName(target) + ": "),
                 denied.err.constData());
        QVERIFY2(denied.err.contains("Permission denied"), denied.err.constData());
        QVERIFY(!QFileInfo::exists(target));
    }

    const Run ok = asNobody(html, shared + "/Out");
    QVERIFY2(ok.exitCode == 0, ok.err.constData());
    // The file inside F is checked because it also needs a subfolder that the program made as
    // nobody.
    QCOMPARE(QFileInfo(shared + "/Out/F/f.url").ownerId(), nobody.uid);

    const Run partly = asNobody(favorites, shared + "/fav.html");
    // One unreadable file costs only itself: the status is 2, not 1, because the other two links
    // were written.
    QCOMPARE(partly.exitCode, 2);
    QCOMPARE(QString::fromLocal8Bit(partly.err),
             "tarnwick: " + secret + ": It cannot be read: Permission denied.\n");
    // Compared as raw bytes, so the line break at the end of the summary is tested here too;
    // collections() trims it away.
    QCOMPARE(partly.out, "2 links, 1 folders, 1 skipped\n");
}

// The test gets by with a QCoreApplication, so like the program it starts it needs no display.
QTEST_GUILESS_MAIN(ConvertTest)
#include "tst_convert.moc"

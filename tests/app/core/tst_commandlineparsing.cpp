// The command line read without a window: the request the arguments make, the toolkit's options
// told apart from the program's, and "--" ending what the toolkit sees.
#include "CommandLine.h"

#include <QTest>

using Action = cmdline::Request::Action;

// QTest::addColumn and QFETCH store values through Qt's meta-type system, so the enum is declared
// to it here. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Action)

namespace {

// Used both as the argument to parse() and in the expected --version text, so the rows hold
// whatever version the build defines. QStringLiteral needs that macro to expand to a string
// literal.
const QString Version = QStringLiteral(TWK_PROJECT_VERSION);

} // namespace

// QtTest pairs each slot with the one of the same name ending in _data: the _data slot fills a
// table, then the test slot runs once for each row. A slot renamed without its partner loses its
// rows.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void parsing_data();
    void parsing();
    void checking_data();
    void checking();
    void toolkitOptions_data();
    void toolkitOptions();
    void toolkitSeesNothingAfterDoubleDash_data();
    void toolkitSeesNothingAfterDoubleDash();
};

void CommandLineTest::parsing_data() {
    // Each row must stream its values in the order and types of these columns, and QFETCH must
    // name them exactly. Plain literals such as "" land in the QString columns.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("output");

    const QString version = "tarnwick " + Version + "\n";
    QTest::newRow("none") << QStringList{} << Action::Run << false << ""
                          << "";
    QTest::newRow("a file") << QStringList{"home.url"} << Action::Run << true << "home.url"
                            << "";
    QTest::newRow("a full path with blanks") << QStringList{"/data/my links/song.ram"}
                                             << Action::Run << true << "/data/my links/song.ram"
                                             << "";
    // An empty name still counts as a file: hasFile is true while file is "". Testing file for
    // emptiness could not tell this row from "none".
    QTest::newRow("an empty name") << QStringList{""} << Action::Run << true << ""
                                   << "";
    QTest::newRow("a name that looks like an option, after --")
        << QStringList{"--", "-odd.url"} << Action::Run << true << "-odd.url"
        << "";
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version << false << ""
                               << version;
    QTest::newRow("-v") << QStringList{"-v"} << Action::Version << false << "" << version;
    // The help rows expect an empty output: the request carries only the action, and allOptions
    // for --help-all, not the help text.
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help << false << ""
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << false << ""
                        << "";
    QTest::newRow("--help-all") << QStringList{"--help-all"} << Action::Help << false << ""
                                << "";
    // The file given beside --help is not reported: hasFile stays false and file empty.
    QTest::newRow("help wins over a file")
        << QStringList{"home.url", "--help"} << Action::Help << false << ""
        << "";
    QTest::newRow("an unknown option")
        << QStringList{"--bogus"} << Action::Error << false << ""
        << "tarnwick: Unknown option 'bogus'.\nTry 'tarnwick --help' for more information.\n";
    QTest::newRow("two files") << QStringList{"a.url", "b.url"} << Action::Error << false << ""
                               << "tarnwick: one file at a time, not 2.\nTry 'tarnwick --help' "
                                  "for more information.\n";
}

void CommandLineTest::parsing() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(bool, hasFile);
    QFETCH(QString, file);
    QFETCH(QString, output);
    const cmdline::Request request = cmdline::parse(QStringList{"tarnwick"} + arguments, Version);
    QCOMPARE(request.action, action);
    // This expectation has no column and is worked out from the arguments: true for the --help-all
    // row, false for --help and -h.
    QCOMPARE(request.allOptions, arguments.contains("--help-all"));
    QCOMPARE(request.hasFile, hasFile);
    QCOMPARE(request.file, file);
    QCOMPARE(request.output, output);
}

// --check takes sources wherever they stand, its two options only with it, and a timeout that
// is a number of seconds.
void CommandLineTest::checking_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("sources"); // empty: a mistake, `error` its message
    QTest::addColumn<double>("timeout");
    QTest::addColumn<bool>("updateMoved");
    QTest::addColumn<QString>("error");
    // With no --timeout given, 10 seconds is the expected default.
    QTest::newRow("one file") << QStringList{"--check", "a.url"} << QStringList{"a.url"} << 10.0
                              << false << "";
    // Sources keep the order they were typed in, and 2.5 is taken as the value of --timeout, so
    // just Links and b.html remain.
    QTest::newRow("sources before and after, options")
        << QStringList{"Links", "--check", "--timeout", "2.5", "b.html", "--update-moved"}
        << QStringList{"Links", "b.html"} << 2.5 << true << "";
    QTest::newRow("--timeout=1") << QStringList{"--check", "--timeout=1", "a"} << QStringList{"a"}
                                 << 1.0 << false << "";
    QTest::newRow("a source after --") << QStringList{"--check", "a.url", "--", "--odd"}
                                       << QStringList{"a.url", "--odd"} << 10.0 << false << "";
    // In the rows that expect a mistake, the timeout and updateMoved values are fillers:
    // checking() returns before it compares them.
    QTest::newRow("no source") << QStringList{"--check"} << QStringList{} << 0.0 << false
                               << "--check takes a link file, a folder or a bookmark file.";
    QTest::newRow("zero timeout") << QStringList{"--check", "--timeout", "0", "a"} << QStringList{}
                                  << 0.0 << false
                                  << "--timeout takes a number of seconds up to 3600, not 0.";
    // The message quotes the value as typed, "ten" here and "0" in the row above, so zero and text
    // that is no number share one wording.
    QTest::newRow("timeout not a number")
        << QStringList{"--check", "--timeout", "ten", "a"} << QStringList{} << 0.0 << false
        << "--timeout takes a number of seconds up to 3600, not ten.";
    QTest::newRow("timeout without --check")
        << QStringList{"--timeout", "3", "a.url"} << QStringList{} << 0.0 << false
        << "--timeout and --update-moved go with --check only.";
    QTest::newRow("--update-moved without --check")
        << QStringList{"--update-moved", "a.url"} << QStringList{} << 0.0 << false
        << "--timeout and --update-moved go with --check only.";
    QTest::newRow("with --convert")
        << QStringList{"--check", "--convert", "a.url", "b.url"} << QStringList{} << 0.0 << false
        << "--check goes with neither --open-link nor --convert.";
}

void CommandLineTest::checking() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, sources);
    QFETCH(double, timeout);
    QFETCH(bool, updateMoved);
    QFETCH(QString, error);
    const cmdline::Request request = cmdline::parse(QStringList{"tarnwick"} + arguments, Version);
    // An empty source list marks a row as a mistake, so a row that should succeed needs at least
    // one source.
    if (sources.isEmpty()) {
        QCOMPARE(request.action, Action::Error);
        // The rows hold only the middle of the message; the program's name and the closing hint
        // are put around it here.
        QCOMPARE(request.output,
                 "tarnwick: " + error + "\nTry 'tarnwick --help' for more information.\n");
        return;
    }
    QCOMPARE(request.action, Action::Check);
    QCOMPARE(request.sources, sources);
    QCOMPARE(request.timeoutSeconds, timeout);
    QCOMPARE(request.updateMoved, updateMoved);
}

void CommandLineTest::toolkitOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toolkit");
    QTest::newRow("none") << QStringList{} << false;
    // The name of a toolkit option without its leading dash is an ordinary file name.
    QTest::newRow("a file") << QStringList{"platform.url"} << false;
    QTest::newRow("-platform") << QStringList{"-platform", "xcb"} << true;
    // Two dashes and a value joined by "=" are recognised as well as the single-dash form above.
    QTest::newRow("--style=fusion") << QStringList{"--style=fusion", "a.url"} << true;
    QTest::newRow("-reverse") << QStringList{"a.url", "-reverse"} << true;
    QTest::newRow("ours") << QStringList{"--bogus", "-x"} << false;
    QTest::newRow("after --") << QStringList{"--", "-platform"} << false;
}

void CommandLineTest::toolkitOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, toolkit);
    QCOMPARE(cmdline::mentionsToolkitOptions(QStringList{"tarnwick"} + arguments), toolkit);
}

// Qt reads its options wherever they stand; only what comes before "--" may reach it.
void CommandLineTest::toolkitSeesNothingAfterDoubleDash_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("toolkitCount"); // the program's name included
    QTest::newRow("none") << QStringList{} << 1;
    QTest::newRow("no --") << QStringList{"-reverse", "a.url"} << 3;
    // Neither "--" nor what follows it is counted, which leaves the program's name alone: 1.
    QTest::newRow("a style sheet after --") << QStringList{"--", "-stylesheet=evil.qss"} << 1;
    QTest::newRow("options on both sides")
        << QStringList{"-reverse", "--", "-style", "fusion"} << 2;
    // Counting stops at the first "--": the program's name and a.url make 2, and the second "--"
    // adds nothing.
    QTest::newRow("the first -- counts") << QStringList{"a.url", "--", "--", "-widgetcount"} << 2;
    QTest::newRow("-- last") << QStringList{"-qwindowtitle", "x", "--"} << 3;
}

void CommandLineTest::toolkitSeesNothingAfterDoubleDash() {
    QFETCH(QStringList, arguments);
    QFETCH(int, toolkitCount);
    // The program's name is put in front as in a real argument list, so it is part of the count:
    // "-reverse", "a.url" gives 3.
    QCOMPARE(cmdline::toolkitArgumentCount(QStringList{"tarnwick"} + arguments),
             qsizetype(toolkitCount));
}

// Runs the tests under QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandlineparsing.moc"

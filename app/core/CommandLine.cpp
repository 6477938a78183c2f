/*
 * Turns the program's arguments into a Request and leaves acting on it to the caller; only
 * showHelpAndExit() prints and ends the program itself. Both paths get their options from
 * describe(), so the help and the parsing differ only in the form of --convert. parse() cuts the
 * arguments at the first "--", gives the front part to the parser and tests the outcomes in a
 * fixed order, the first that fits deciding: parser error, help, version, --open-link, --convert,
 * a stray --kind, plain files. toolkitArgumentCount() makes the same cut for the toolkit's
 * options, and mentionsToolkitOptions() searches only up to it.
 */
#include "CommandLine.h"

#include "LinkFileKinds.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdlib>

namespace cmdline {

namespace {

using linkfilekinds::endingsAsAlternatives;
using linkfilekinds::endingsJoined;

bool isRead(const linkfilekinds::FileKind& kind) {
    return kind.read != nullptr;
}
bool isWritten(const linkfilekinds::FileKind& kind) {
    return kind.writable();
}
bool isWrittenByCore(const linkfilekinds::FileKind& kind) {
    return kind.writtenByCore();
}
bool isWrittenByComponent(const linkfilekinds::FileKind& kind) {
    return kind.writtenByComponent();
}

// The options as describe() registered them, so that parse() can ask the parser about them by
// object instead of repeating their names. All members have one type and describe() fills them by
// position: a changed order here must be changed in its return line too, as the compiler would not
// notice.
struct Options {
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption openLink;
    QCommandLineOption convert;
    QCommandLineOption kind;
};

// What the options are described for: reading the arguments, or the help, which shows
// --convert with the two files it takes (the parser takes them as the files named, wherever
// they stand, so the option itself takes no value).
enum class Use { Parse, Help };

Options describe(QCommandLineParser& parser, Use use) {
    // The lists of endings come from the table of kinds: the component writes its own two, the
    // core the other desktops'.
    const QString read = endingsAsAlternatives(isRead);
    const QString written = endingsJoined(isWritten);
    const QString others = endingsJoined(isWrittenByCore);
    parser.setApplicationDescription(
        QCoreApplication::translate(
            "CommandLine", "Tarnwick writes Internet link files by hand: Internet Shortcuts (.url) "
                           "and RealPlayer metafiles (.ram). It reads and writes other desktops' "
                           "links too (%1).")
            .arg(others));
    // Registers --help-all along with --help, but returns one option for the pair; that is why
    // parse() asks for "help-all" by name.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption openLink(
        QStringLiteral("open-link"),
        QCoreApplication::translate(
            "CommandLine", "Opens the link in <file> (%1) with the desktop's default program for "
                           "it, without showing Tarnwick; a .ram file is handed on whole, for the "
                           "player to read its play list.")
            .arg(read),
        QCoreApplication::translate("CommandLine", "file"));
    parser.addOption(openLink);
    const QString convertText =
        QCoreApplication::translate(
            "CommandLine", "Reads the link file SOURCE (%1) and writes its link to TARGET in the "
                           "kind TARGET's name ends in (%2); a play list keeps all its streams in "
                           "a .ram target, other targets take its first. Shows no window and "
                           "needs no display.")
            .arg(read, written);
    // The parser writes a value's name between < and >: "--convert <SOURCE> <TARGET>".
    const QCommandLineOption convert =
        use == Use::Help ? QCommandLineOption(QStringLiteral("convert"), convertText,
                                              QStringLiteral("SOURCE> <TARGET"))
                         : QCommandLineOption(QStringLiteral("convert"), convertText);
    parser.addOption(convert);
    QStringList kindNames;
    // Endings carry their dot, which sliced(1) drops: ".url" is offered as "url". The first kind
    // in the table is also the one the help names as the default.
    for (const linkfilekinds::FileKind* kind : linkfilekinds::folderKinds())
        kindNames << kind->ending.sliced(1);
    const QCommandLineOption kind(
        QStringLiteral("kind"),
        QCoreApplication::translate(
            "CommandLine", "With --convert: converts a whole collection, a folder of link files "
                           "(%1) or a bookmark file (.html, .htm), a Firefox places.sqlite or a "
                           "Chromium Bookmarks file, into a bookmark file or a folder, one link "
                           "file of the kind <kind> (%2; %3 when not given) a bookmark. Each item "
                           "not converted is named on standard error; the status is 0 when all "
                           "were, 2 when some were skipped, 1 when nothing could be written.")
            .arg(read, kindNames.join(QStringLiteral(", ")), kindNames.value(0)),
        QCoreApplication::translate("CommandLine", "kind"));
    parser.addOption(kind);
    parser.addPositionalArgument(
        QCoreApplication::translate("CommandLine", "file"),
        QCoreApplication::translate(
            "CommandLine", "A link file (%1), or another desktop's link file (%2), to open after "
                           "the splash, in place of the tip of the day and the startup wizard.")
            .arg(endingsAsAlternatives(isWrittenByComponent), others),
        QCoreApplication::translate("CommandLine", "[file]"));
    return {help, version, openLink, convert, kind};
}

// Frames an error for the terminal: the program's name in front, the hint at --help and a line end
// behind. Callers fill in their own %1 before the call, since the text is only joined on here.
QString mistake(const QString& what) {
    return QStringLiteral("tarnwick: ") + what +
           QCoreApplication::translate("CommandLine",
                                       "\nTry 'tarnwick --help' for more information.\n");
}

} // namespace

QString versionText(const QString& version) {
    return QStringLiteral("tarnwick ") + version + QLatin1Char('\n');
}

// The order of the tests is part of the behaviour: an unknown option is an error even beside
// --help, and --help wins over --version and over wrongly combined files or options. Each branch
// returns a complete Request; running the program is what remains when none applies.
Request parse(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    const Options options = describe(parser, Use::Parse);

    // After "--" every argument is a file, whatever it looks like: the parser sees only what
    // stands before it. --open-link right before "--" takes the first file after it.
    const QString endOfOptions = QStringLiteral("--");
    // The search starts at 1 because the first argument is the program's name. Without a "--" it
    // yields -1, and everything goes to the parser.
    const qsizetype end = arguments.indexOf(endOfOptions, 1);
    QStringList optionPart = end < 0 ? arguments : arguments.first(end);
    QStringList afterEnd = end < 0 ? QStringList() : arguments.sliced(end + 1);
    QStringList linkAfterEnd;
    // For "tarnwick --open-link -- -a.url" the front part is the first two arguments and afterEnd
    // holds "-a.url". The option is taken off the front, as the parser would otherwise report its
    // value missing, and "-a.url" moves to linkAfterEnd. The size test keeps the program's name
    // from being taken for the option.
    if (!afterEnd.isEmpty() && optionPart.size() > 1 &&
        optionPart.last() == QStringLiteral("--open-link")) {
        optionPart.removeLast();
        linkAfterEnd << afterEnd.takeFirst();
    }

    Request request;
    // parse() rather than process(), which would print and end the program by itself; here a
    // failure just becomes a Request.
    if (!parser.parse(optionPart)) {
        request.action = Request::Action::Error;
        request.output = mistake(parser.errorText());
        return request;
    }
    const bool all = parser.isSet(QStringLiteral("help-all"));
    if (parser.isSet(options.help) || all) {
        request.action = Request::Action::Help;
        request.allOptions = all;
        return request;
    }
    if (parser.isSet(options.version)) {
        request.action = Request::Action::Version;
        request.output = versionText(version);
        return request;
    }
    // Files after "--" follow those before it, so "--convert a.url -- -b.ram" has the source a.url
    // and the target -b.ram.
    const QStringList files = parser.positionalArguments() + afterEnd;
    const bool openLink = parser.isSet(options.openLink) || !linkAfterEnd.isEmpty();
    if (openLink && parser.isSet(options.convert)) {
        request.action = Request::Action::Error;
        request.output = mistake(QCoreApplication::translate(
            "CommandLine", "--open-link and --convert do not go together."));
        return request;
    }
    if (openLink) {
        // A repeated --open-link gives one value each time, so two of them are caught by the size
        // test. The list has at least one entry here, because openLink is true only when the
        // parser found the option with its value or linkAfterEnd holds a file; first() relies on
        // that.
        const QStringList links = parser.values(options.openLink) + linkAfterEnd;
        if (links.size() > 1 || !files.isEmpty()) {
            request.action = Request::Action::Error;
            request.output = mistake(QCoreApplication::translate(
                "CommandLine", "--open-link opens one file, and no other "
                               "file is named with it."));
            return request;
        }
        request.action = Request::Action::OpenLink;
        request.hasFile = true;
        request.file = links.first();
        return request;
    }
    if (parser.isSet(options.convert)) {
        // Checked before --kind is looked at, so a wrong number of files is the mistake reported
        // when both are wrong.
        if (files.size() != 2) {
            request.action = Request::Action::Error;
            request.output =
                mistake(QCoreApplication::translate(
                            "CommandLine", "--convert takes a source and a target file, not %1.")
                            .arg(files.size()));
            return request;
        }
        request.action = Request::Action::Convert;
        request.file = files.at(0);
        request.target = files.at(1);
        // Without --kind, request.kind stays empty and the choice is left to whoever carries out
        // the conversion. When the option is repeated, the last value counts.
        if (parser.isSet(options.kind)) {
            request.kind = parser.value(options.kind);
            if (!linkfilekinds::folderKindNamed(request.kind)) {
                QStringList names;
                for (const linkfilekinds::FileKind* kind : linkfilekinds::folderKinds())
                    names << kind->ending.sliced(1);
                // Replaces the Convert set above. The file, target and kind stay filled in, so
                // callers must go by the action and not by which fields hold something.
                request.action = Request::Action::Error;
                // Both values go into one arg() call, which fills the places in a single pass: a
                // "%1" typed as the kind is shown as typed.
                request.output = mistake(QCoreApplication::translate(
                                             "CommandLine", "--kind takes one of %1, not \"%2\".")
                                             .arg(names.join(QStringLiteral(", ")), request.kind));
            }
        }
        return request;
    }
    // Reached only without --open-link and --convert, both of which have returned by now.
    if (parser.isSet(options.kind)) {
        request.action = Request::Action::Error;
        request.output =
            mistake(QCoreApplication::translate("CommandLine", "--kind goes with --convert only."));
        return request;
    }
    if (files.size() > 1) {
        request.action = Request::Action::Error;
        request.output =
            mistake(QCoreApplication::translate("CommandLine", "one file at a time, not %1.")
                        .arg(files.size()));
        return request;
    }
    // hasFile is set apart from the name because "tarnwick ''" names a file with an empty name.
    // The action keeps its default, Run.
    if (!files.isEmpty()) {
        request.hasFile = true;
        request.file = files.first();
    }
    return request;
}

// Must find the same "--" as parse() does, or the toolkit would take a file name for an option.
// The program's name is counted: "tarnwick a.url -- -style" gives 2.
qsizetype toolkitArgumentCount(const QStringList& arguments) {
    const qsizetype end = arguments.indexOf(QStringLiteral("--"), 1);
    return end < 0 ? arguments.size() : end;
}

bool mentionsToolkitOptions(const QStringList& arguments) {
    // The options QGuiApplication and QApplication take, with their X11 ones.
    static const QStringList toolkit = {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),       QStringLiteral("session"),
        QStringLiteral("style"),         QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),   QStringLiteral("display"),
        QStringLiteral("geometry"),      QStringLiteral("title"),
        QStringLiteral("name"),          QStringLiteral("icon"),
        QStringLiteral("visual"),        QStringLiteral("ncols"),
        QStringLiteral("cmap"),          QStringLiteral("nograb"),
        QStringLiteral("dograb"),        QStringLiteral("sync"),
    };
    const qsizetype toolkitCount = toolkitArgumentCount(arguments);
    for (qsizetype i = 1; i < toolkitCount; ++i) {
        QString argument = arguments.at(i);
        if (!argument.startsWith(u'-'))
            continue;
        // Reduces an argument to the bare name: "-style", "--style" and "--style=fusion" all
        // become "style". The whole name must then match, in its exact case, and a lone "-"
        // becomes empty and matches nothing.
        argument.remove(0, argument.startsWith(u"--") ? 2 : 1);
        argument = argument.section(u'=', 0, 0);
        if (toolkit.contains(argument))
            return true;
    }
    return false;
}

// Uses a parser of its own with the Help form of the options, so nothing from an earlier parse()
// carries over.
void showHelpAndExit(bool allOptions) {
    QCommandLineParser parser;
    describe(parser, Use::Help);
    // Prints --help or --help-all as the toolkit does, and ends the program; only the request
    // for help is read again, as the help's own options take values that the real ones do not.
    const QString program = QCoreApplication::arguments().value(0);
    parser.process(
        QStringList{program, allOptions ? QStringLiteral("--help-all") : QStringLiteral("--help")});
    // process() already ends the program on either option, but it is not declared as never
    // returning; this call keeps the [[noreturn]] promise.
    parser.showHelp(EXIT_SUCCESS);
}

} // namespace cmdline

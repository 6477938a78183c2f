/*
 * Sorts the command line into a mode by its first argument, leaving method names and encodings
 * unchecked. A refused line only fills in `wrong`, since the mode starts out as Wrong.
 */
#include "CommandLine.h"

#include "Utf8Text.h"

namespace twktool {

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    if (argc < 2) {
        cl.wrong = QStringLiteral("no method given");
        return cl;
    }
    const QByteArray first(argv[1]);
    // With a further argument this does not match, and the option ends below as an unknown one.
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
    // Starting at 1 makes the method's name field 0, as checkedCall expects; later arguments may
    // begin with a dash.
    for (int i = 1; i < argc; ++i)
        cl.fields << QByteArray(argv[i]);
    return cl;
}

} // namespace twktool

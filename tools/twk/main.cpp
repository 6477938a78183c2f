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
//
// The units: CommandLine (what the command line asks for), Methods (finding a method, --help
// and the manual page's list), Utf8Text (checking input bytes, escaping what is echoed),
// CheckedCall (a call checked before it is made), Console (error lines, the headless message
// box), Caller (the calls into the component), LineReader and Batch (the batch mode).

#include "Batch.h"
#include "Caller.h"
#include "CheckedCall.h"
#include "CommandLine.h"
#include "Console.h"
#include "Methods.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"

#include <optional>

int main(int argc, char** argv) {
    using namespace twktool;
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

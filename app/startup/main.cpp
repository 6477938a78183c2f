// tarnwick: the link editor. It starts with the splash; the splash's timer opens the rest.
// Without arguments it asks nothing of the command line; a file named on it (as a desktop's
// "Open With" does) is opened after the splash, --open-link FILE hands the link in FILE to the
// desktop without a window, and --help and --version answer on the terminal.
#include "CommandLine.h"
#include "Convert.h"
#include "LinkOpening.h"
#include "StartupFlow.h"
#include "StartupLink.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "display/Display.h"
#include "forms/ProgramIcon.h"
#include "forms/Translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

const QString Version = QStringLiteral(TWK_VERSION);

int answerOnTerminal(const cmdline::Request& request) {
    const bool failed = request.action == cmdline::Request::Action::Error;
    std::fputs(request.output.toLocal8Bit().constData(), failed ? stderr : stdout);
    return failed ? 1 : 0;
}

// The program's texts, Qt's own and the component library's in the user's language, from the
// translations beside the program.
void speakUsersLanguage() {
    forms::installTranslations(forms::translationsFolder(com::programFolder()));
}

// What the program says on the terminal without a window (a mistake, --help, --convert, no
// display): an application object of the core alone, speaking the user's language.
class Terminal {
public:
    Terminal(int& argc, char** argv) : m_app(argc, argv) { speakUsersLanguage(); }

private:
    QCoreApplication m_app;
};

// Says why no display could be opened.
int noDisplay(const display::Choice& screen) {
    const QString line = QStringLiteral("tarnwick: ") + display::noDisplayMessage(screen) + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    return 1;
}

// A platform plugin the probe could not judge (missing or broken) ends in Qt's abort while the
// application object is made: the guard turns that into the same one line.
std::unique_ptr<QApplication> makeApplication(display::ApplicationArguments& toolkit) {
    const display::FatalPlatformGuard guard("tarnwick: ");
    return std::make_unique<QApplication>(toolkit.argc(), toolkit.argv());
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The toolkit reads its own options (-stylesheet, -style, ...) wherever they stand, so it is
    // given only what comes before "--": after it every argument is a file name.
    const qsizetype toolkitCount = cmdline::toolkitArgumentCount(arguments);

    // --help, --version and mistakes are answered before any window, so that they work without
    // a display. Where the toolkit's own options are given (-platform ...), the arguments are
    // read again once the application object has taken those out; --help-all lists them, so it
    // waits for that object too.
    const cmdline::Request early = cmdline::parse(arguments, Version);
    switch (early.action) {
    case cmdline::Request::Action::Run:
    case cmdline::Request::Action::OpenLink:
        break;
    case cmdline::Request::Action::Help:
        if (!early.allOptions) {
            const Terminal terminal(argc, argv);
            cmdline::showHelpAndExit(false);
        }
        break;
    case cmdline::Request::Action::Version:
        return answerOnTerminal(early);
    case cmdline::Request::Action::Error:
        if (!cmdline::mentionsToolkitOptions(arguments)) {
            // Read again once the translations are in, for the mistake in the user's language.
            const Terminal terminal(argc, argv);
            return answerOnTerminal(cmdline::parse(arguments, Version));
        }
        break;
    case cmdline::Request::Action::Convert: {
        // No display and no session bus: the reader and the writers are plain code and the
        // component's writers need none either. The core application object only carries the
        // translations of what goes wrong.
        const Terminal terminal(argc, argv);
        com::addManifestEntry(CLSID_TWK_Class, QString::fromLatin1(TWK_DLL_FILE_NAME));
        return convert::run(early.file, early.target, early.kind);
    }
    }

    // Without a display Qt would end the program in an abort. A run says so in one line; what
    // only reads the toolkit's options (--help-all, a mistake next to them) shows no window and
    // reads them off screen.
    display::Choice screen = display::choose(arguments.first(toolkitCount));
    const bool hasDisplay = screen.found();
    if (!hasDisplay) {
        if (early.action == cmdline::Request::Action::Run) {
            const Terminal terminal(argc, argv);
            return noDisplay(screen);
        }
        // What is wrong with the file is worth more than the missing display.
        if (early.action == cmdline::Request::Action::OpenLink) {
            const Terminal terminal(argc, argv);
            const QString reason = linkopen::judgeLinkFile(early.file).reason;
            if (reason.isEmpty())
                return noDisplay(screen);
            std::fputs(startup::openLinkFailure(early.file, reason).toLocal8Bit().constData(),
                       stderr);
            return 1;
        }
        screen.platforms = "offscreen";
    }
    QByteArrayList toolkitArguments;
    for (qsizetype i = 0; i < toolkitCount; ++i)
        toolkitArguments << argv[i];
    display::ApplicationArguments toolkit(toolkitArguments, screen.platforms);
    const std::unique_ptr<QApplication> app = makeApplication(toolkit);
    screen.probeConnection.reset();
    speakUsersLanguage();
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationVersion(Version);

    const cmdline::Request request =
        cmdline::parse(QApplication::arguments() + arguments.sliced(toolkitCount), Version);
    switch (request.action) {
    case cmdline::Request::Action::Run:
        if (!hasDisplay)
            return noDisplay(screen);
        break;
    case cmdline::Request::Action::OpenLink:
        if (!hasDisplay)
            return noDisplay(screen);
        // The icon a message about the file carries.
        QApplication::setWindowIcon(forms::programIcon());
        return startup::openLinkFile(request.file);
    case cmdline::Request::Action::Help:
        cmdline::showHelpAndExit(request.allOptions);
    case cmdline::Request::Action::Version:
    case cmdline::Request::Action::Error:
        return answerOnTerminal(request);
    case cmdline::Request::Action::Convert:
        com::addManifestEntry(CLSID_TWK_Class, QString::fromLatin1(TWK_DLL_FILE_NAME));
        return convert::run(request.file, request.target, request.kind);
    }

    // The component library beside the program serves TWK_Class without registration; it is
    // loaded at the first component object, not now.
    com::addManifestEntry(CLSID_TWK_Class, QString::fromLatin1(TWK_DLL_FILE_NAME));

    StartupFlow start(request);
    start.showSplash();
    // The splash shows no icon; the one every later window and message box carries is
    // converted once the splash is up, not before it.
    QTimer::singleShot(0, [] { QApplication::setWindowIcon(forms::programIcon()); });
    return QApplication::exec();
}

// The order of things at start, from main() to the main window: the splash; then, when a file
// was named on the command line, the main window with that file; else the main window with the
// tip of the day or the startup wizard, as the two preferences say.
#pragma once

#include "CommandLine.h"

#include <QObject>
#include <functional>

class frmStart;
class frmTip;

class StartupFlow : public QObject {
    Q_OBJECT

public:
    // `openWizard` opens the startup wizard where the start calls for it; empty: the program's
    // own, openStartupWizard. Tests watch the openings there.
    explicit StartupFlow(cmdline::Request request, std::function<void()> openWizard = {});
    ~StartupFlow() override;

    // Shows the splash; its timer leads on to the rest.
    frmStart* showSplash();
    // Shows the tip of the day; its OK leads on to the startup wizard.
    frmTip* showTip();

    // Shows the startup wizard, modeless (its loading disables the main window).
    static void openStartupWizard();

private:
    // The splash's three seconds are over: the main window, and what follows it.
    void afterSplash(frmStart* splash);
    // The tip's OK: the startup wizard follows where the preference says so.
    void afterTip();

    cmdline::Request m_request;
    std::function<void()> m_openWizard;
};

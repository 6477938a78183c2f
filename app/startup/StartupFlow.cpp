#include "StartupFlow.h"

#include "MainForm.h"
#include "StartupFile.h"
#include "StoredSettings.h"
#include "forms/FormInstance.h"
#include "forms/Settings.h"
#include "frmOpening.h"
#include "frmStart.h"
#include "frmTip.h"

#include <QPointer>

StartupFlow::StartupFlow(cmdline::Request request, std::function<void()> openWizard)
    : m_request(std::move(request)),
      m_openWizard(openWizard ? std::move(openWizard) : &StartupFlow::openStartupWizard) {}

StartupFlow::~StartupFlow() = default;

frmStart* StartupFlow::showSplash() {
    frmStart* splash = forms::FormInstance<frmStart>::show();
    connect(splash, &frmStart::timeUp, this,
            [this, splash = QPointer<frmStart>(splash)] { afterSplash(splash); });
    return splash;
}

void StartupFlow::openStartupWizard() {
    forms::FormInstance<frmOpening>::show();
}

void StartupFlow::afterSplash(frmStart* splash) {
    forms::FormInstance<MainForm>::show();
    // A file named on the command line: the user already said what to do, so neither the tip
    // nor the wizard opens.
    if (m_request.hasFile) {
        if (splash)
            splash->closeNow();
        startup::openFileAtStart(m_request.file);
        return;
    }
    const QString showTips = storedsettings::get(storedsettings::ShowTips, QStringLiteral("1"));
    if (!forms::readsAsTrue(showTips)) {
        const QString showOpening =
            storedsettings::get(storedsettings::ShowOpening, QStringLiteral("1"));
        if (forms::readsAsTrue(showOpening))
            m_openWizard();
        if (splash)
            splash->closeNow();
        return;
    }
    if (splash)
        splash->closeNow();
    showTip();
}

frmTip* StartupFlow::showTip() {
    frmTip* tip = forms::FormInstance<frmTip>::show();
    connect(tip, &frmTip::okPressed, this, &StartupFlow::afterTip, Qt::UniqueConnection);
    return tip;
}

void StartupFlow::afterTip() {
    const QString showOpening =
        storedsettings::get(storedsettings::ShowOpening, QStringLiteral("True"));
    // Off only when the value is the number 0 ("0" and "False" are); anything else, also a
    // value written by hand that is no truth value at all, opens the wizard.
    if (forms::readsAsTrue(showOpening, true))
        m_openWizard();
}

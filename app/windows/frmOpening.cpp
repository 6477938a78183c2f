#include "frmOpening.h"

#include "MainForm.h"
#include "StoredSettings.h"
#include "WizardRows.h"
#include "forms/BusyPointer.h"
#include "forms/FormInstance.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"
#include "frmNew.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

const QString frmOpening::Filter = QStringLiteral(
    "Internet Link ( *.url, )|*.url|RealPlayer Link ( *.ram )| *.ram|All Files ( *.* )|*.*");
// The descriptions, translated where the dialog shows them.
[[maybe_unused]] constexpr const char* FilterDescriptions[] = {
    QT_TRANSLATE_NOOP("FileFilter", "Internet Link ( *.url, )"),
    QT_TRANSLATE_NOOP("FileFilter", "RealPlayer Link ( *.ram )"),
    QT_TRANSLATE_NOOP("FileFilter", "All Files ( *.* )")};

frmOpening::frmOpening() {
    setObjectName(QStringLiteral("frmOpening"));
    setWindowTitle(tr("Starting Tarnwick..."));
    forms::styleWindow(this, {forms::Border::FixedDialog, /*showInTaskbar=*/false});
    fixClientSizeTwips(5475, 2625);
    centreWhenFirstShown();
    // The layout's widths are made for a dialog font of 8 points.
    setFont(forms::arialFont(8.25, false));

    imgLogo = makeLogo(this, 120, 120, 2025, 2025);

    const auto option = [this](const char* name, const QString& caption, int top) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setFont(forms::arialFont(8.25, true));
        forms::placeTwips(button, 2640, top, 2535, 375);
        return button;
    };
    optNew = option("optNew", tr("To Start a New Link"), 600);
    optExist = option("optExist", tr("To Open an Exist Link"), 1080);

    cmdOK = new QPushButton(tr("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    forms::placeTwips(cmdOK, 2520, 2160, 1335, 375);
    // Enter on a focused button presses that button; Enter anywhere else presses OK
    // (keyPressEvent). setDefault draws OK as the default button.
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);

    cmdCancel = new QPushButton(tr("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    forms::placeTwips(cmdCancel, 4080, 2160, 1335, 375);
    cmdCancel->setAutoDefault(true);

    chkStartup = new QCheckBox(tr("Show on Startup"), this);
    chkStartup->setObjectName(QStringLiteral("chkStartup"));
    forms::placeTwips(chkStartup, 120, 2280, 2175, 255);

    setTabOrder(optNew, optExist);
    setTabOrder(optExist, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, chkStartup);

    CDialog.filter = Filter;

    connect(cmdOK, &QPushButton::clicked, this, &frmOpening::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpening::cmdCancel_Click);
    // A check box's click handling runs on every change of its value, also one made in code.
    connect(chkStartup, &QCheckBox::toggled, this, &frmOpening::chkStartup_Click);

    // Loading: checking the box stores "1", so every opening asks again next time.
    chkStartup->setChecked(true);
    // The window opens with the focus on the first option, which selects it.
    optNew->setFocus();
    optNew->setChecked(true);
}

frmOpening::~frmOpening() = default;

void frmOpening::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Keys a focused button does not take itself: Enter is OK.
        cmdOK->click();
        return;
    case Qt::Key_Escape:
        // Bound to nothing: the wizard stays as it is.
        event->accept();
        return;
    default:
        SecondaryWindow::keyPressEvent(event);
    }
}

void frmOpening::chkStartup_Click(bool checked) {
    storedsettings::save(storedsettings::ShowOpening,
                         checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmOpening::cmdOK_Click() {
    if (optNew->isChecked())
        startNewLink();
    else if (optExist->isChecked())
        openExistingLink();
}

void frmOpening::startNewLink() {
    // The new-link wizard loads first (disabling the main window), then this window unloads
    // (enabling it): the new-link wizard stays open over an enabled main window.
    forms::FormInstance<frmNew>::show();
    close();
}

void frmOpening::openExistingLink() {
    bool completed = false;
    {
        forms::BusyPointer busy(this);
        const bool chosen = CDialog.showOpen(this);
        busy.renew();
        if (!chosen)
            return; // cancelled: the wizard stays open, nothing changed
        MainForm* main = forms::FormInstance<MainForm>::load();
        // A leftover copy is named over this window, where the file was chosen.
        completed = main->openFile(CDialog.fileName, CDialog.fileTitle, this).completed;
    }
    // A failed reading keeps the wizard open for another choice or Cancel; no message.
    if (!completed)
        return;
    // Shown where it is not yet; one already on screen is not raised over a play list editor
    // that the reading has just opened.
    if (MainForm* main = MainForm::loaded(); !main || !main->isVisible())
        forms::FormInstance<MainForm>::show();
    close();
}

void frmOpening::cmdCancel_Click() {
    forms::FormInstance<MainForm>::show();
    close();
}

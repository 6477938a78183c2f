#include "frmNew.h"

#include "MainForm.h"
#include "WizardRows.h"
#include "forms/FormInstance.h"
#include "forms/Twips.h"
#include "frmRA.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using forms::ColourSetting;

frmNew::frmNew() {
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(tr("Create New Link Wizard"));
    forms::styleWindow(this, {forms::Border::FixedDialog, /*showInTaskbar=*/false});
    fixClientSizeTwips(5385, 3405);
    centreWhenFirstShown();
    setMouseTracking(true);

    Label1 = new QLabel(tr("New A ..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(forms::arialFont(9, true));
    forms::placeTwips(Label1, 2760, 120, 1455, 255);
    WizardRows::withoutMouseHandling(Label1);

    imgLogo = makeLogo(this, 360, 480, 2385, 2385);

    auto* rows = new WizardRows(this);
    const auto makeRow = [this, rows](const char* buttonName, const char* labelName,
                                      const QString& caption, int width, int top,
                                      const QString& toolTip, std::function<void()> action,
                                      QPushButton*& button, forms::ColourLabel*& label) {
        button = new QPushButton(this);
        button->setObjectName(QLatin1String(buttonName));
        forms::placeTwips(button, 3240, top, 255, 255);
        label = new forms::ColourLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        label->setFont(forms::arialFont(8.25, true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        forms::placeTwips(label, 3720, top, width, 255);
        rows->add(button, label, toolTip, std::move(action));
    };
    using linkkinds::Kind;
    makeRow(
        "cmdHTTP", "lblHTTP", tr("HTTP Link"), 855, 480, tr("Click to Create HTTP Link"),
        [this] { startLink(Kind::HTTP); }, cmdHTTP, lblHTTP);
    makeRow(
        "cmdFTP", "lblFTP", tr("FTP Link"), 735, 960, tr("Click to Create FTP Link"),
        [this] { startLink(Kind::FTP); }, cmdFTP, lblFTP);
    makeRow(
        "cmdRA", "lblRA", tr("RealPlayer Link"), 1335, 1440, tr("Click to Create RealPlayer Link"),
        [this] { handOverToRealPlayer(); }, cmdRA, lblRA);
    makeRow(
        "cmdTelnet", "lblTelnet", tr("Telnet Link"), 975, 1920, tr("Click to Create Telnet Link"),
        [this] { startLink(Kind::Telnet); }, cmdTelnet, lblTelnet);
    makeRow(
        "cmdGother", "lblGother", tr("Gother Link"), 975, 2400, tr("Click to Create Gother Link"),
        [this] { startLink(Kind::Gother); }, cmdGother, lblGother);
    makeRow(
        "cmbSSL", "lblSSL", tr("SSL HTTP Link"), 1215, 2880, tr("Click to Create SSL HTTP Link"),
        [this] { startLink(Kind::SSL); }, cmbSSL, lblSSL);

    // Only the HTTP label starts in the window-text colour; the first background move turns
    // it to button text like the others.
    lblHTTP->setColour(ColourSetting::windowText());

    QWidget::setTabOrder(cmdHTTP, cmdFTP);
    QWidget::setTabOrder(cmdFTP, cmdRA);
    QWidget::setTabOrder(cmdRA, cmdTelnet);
    QWidget::setTabOrder(cmdTelnet, cmdGother);
    QWidget::setTabOrder(cmdGother, cmbSSL);
    cmdHTTP->setFocus();
}

void frmNew::mouseMoveEvent(QMouseEvent* event) {
    // Paints back the first label, in row order, that is anything but button text: one label
    // per move, so a second highlighted label goes back at the next move.
    for (forms::ColourLabel* label : {lblHTTP, lblFTP, lblRA, lblTelnet, lblGother, lblSSL}) {
        if (!(label->colour() == ColourSetting::buttonText())) {
            label->setColour(ColourSetting::buttonText());
            break;
        }
    }
    SecondaryWindow::mouseMoveEvent(event);
}

void frmNew::startLink(linkkinds::Kind kind) {
    if (MainForm* main = MainForm::loaded())
        main->replaceLinkText(*linkkinds::prefixOf(kind));
    close();
}

void frmNew::handOverToRealPlayer() {
    // The choice loads first (disabling the main window), then this window unloads (enabling
    // it): the main window stays enabled while the choice is open.
    forms::FormInstance<frmRA>::show();
    close();
}

/*
 * Offers two ways to start a RealPlayer link, each as a row of WizardRows. The single-link row
 * puts the RealPlayer prefix into the main window and closes this one, while the play list row
 * opens the frmRAList editor. The row filter paints a label blue under the mouse, and
 * mouseMoveEvent paints it back once the mouse is over the background.
 */
#include "frmRA.h"

#include "LinkKinds.h"
#include "MainForm.h"
#include "WizardRows.h"
#include "forms/FormInstance.h"
#include "forms/Twips.h"
#include "frmRAList.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using forms::ColourSetting;

frmRA::frmRA() {
    setObjectName(QStringLiteral("frmRA"));
    setWindowTitle(QStringLiteral("Tarnwick"));
    forms::styleWindow(this, {forms::Border::FixedDialog, /*showInTaskbar=*/false});
    fixClientSizeTwips(6105, 2910);
    centreWhenFirstShown();
    // Without tracking, moves arrive only while a mouse button is held, and a blue label would not
    // be painted back on plain hovering.
    setMouseTracking(true);

    imgLogo = makeLogo(this, 240, 240, 2385, 2385);

    // Parented to this window, which deletes it; no other pointer to it is kept.
    auto* rows = new WizardRows(this);
    cmdSingle = new QPushButton(this);
    cmdSingle->setObjectName(QStringLiteral("cmdSingle"));
    forms::placeTwips(cmdSingle, 3000, 600, 255, 255);
    lblSingle = new forms::ColourLabel(tr("RealPlayer Link ( Normal )"), this);
    lblSingle->setObjectName(QStringLiteral("lblSingle"));
    forms::placeTwips(lblSingle, 3360, 600, 2175, 255);

    cmdRAList = new QPushButton(this);
    cmdRAList->setObjectName(QStringLiteral("cmdRAList"));
    forms::placeTwips(cmdRAList, 3000, 1200, 255, 255);
    lblRAList = new forms::ColourLabel(tr("RealPlayer Link ( with Playing List )"), this);
    lblRAList->setObjectName(QStringLiteral("lblRAList"));
    lblRAList->setWordWrap(true);
    forms::placeTwips(lblRAList, 3360, 1200, 2655, 495);

    for (forms::ColourLabel* label : {lblSingle, lblRAList}) {
        label->setFont(forms::arialFont(8.25, true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    rows->add(cmdSingle, lblSingle, tr("Click to Create RealPlayer Link"),
              [this] { singleLink(); });
    rows->add(cmdRAList, lblRAList, tr("Click to Create RealPlayer Link ( with Play List )"),
              [this] { playList(); });

    QWidget::setTabOrder(cmdSingle, cmdRAList);
    cmdSingle->setFocus();
}

void frmRA::mouseMoveEvent(QMouseEvent* event) {
    // One label goes back per move: if both are blue, the first move resets lblSingle and the next
    // lblRAList. Only blue is reset, so a label in another colour keeps it.
    if (lblSingle->colour() == ColourSetting::blue())
        lblSingle->setColour(ColourSetting::buttonText());
    else if (lblRAList->colour() == ColourSetting::blue())
        lblRAList->setColour(ColourSetting::buttonText());
    SecondaryWindow::mouseMoveEvent(event);
}

void frmRA::singleLink() {
    // With no main window loaded the prefix is dropped, but this window still closes.
    if (MainForm* main = MainForm::loaded())
        main->replaceLinkText(*linkkinds::prefixOf(linkkinds::Kind::RealPlayer));
    close();
}

void frmRA::playList() {
    // This window stays open behind the editor; a second choice shows the same editor again.
    forms::FormInstance<frmRAList>::show();
}

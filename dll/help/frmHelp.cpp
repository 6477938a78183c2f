/*
 * Builds the index window from a File menu and a list of topics, and opens the window that belongs
 * to the chosen row. The list reports a row through its chosen signal, choose() maps that row to a
 * form, and FormInstance shows it. The index stays open meanwhile, so several topic windows can be
 * open beside it.
 */
#include "frmHelp.h"

#include "forms/FormInstance.h"
#include "forms/Twips.h"
#include "frmHelpCreate.h"
#include "frmHelpHowTo.h"
#include "frmHelpKind.h"
#include "frmHelpNew.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace twk::help {

frmHelp::frmHelp() : HelpWindow("frmHelp", {forms::Border::FixedDialog}) {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuFile = menuBar->addMenu(tr("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = mnuFile->addAction(tr("&Ext"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    // Closes the index alone; the pages it opened stay.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // Fixed in twips, 1440 to the inch: at 96 dpi the area is 313 by 144 pixels.
    client->setFixedSize(forms::twipsToPixelsX(4695, this), forms::twipsToPixelsY(2160, this));

    Label1 = new QLabel(tr("Welcome to the help of the Tarnwick...."), client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(forms::arialFont(8.25, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    forms::placeTwips(Label1, 120, 0, 4575, 255);

    lstIndex = new ChoiceList(client);
    lstIndex->setObjectName(QStringLiteral("lstIndex"));
    lstIndex->setAccessibleName(tr("Help topics"));
    forms::placeTwips(lstIndex, 120, 360, 4455, 1620);
    // Row order is the contract with choose(): a topic inserted here shifts the case numbers
    // there. The leading spaces indent the three topics under their heading.
    lstIndex->addItems({tr("How to..."), tr("    Change the Kind of the Link"),
                        tr("    Create the Link"), tr("    Open a New Link and Save a Link")});
    connect(lstIndex, &ChoiceList::chosen, this, &frmHelp::choose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(client);
    // Holds the window at the layout's size hint, so it fits the menu bar plus the fixed client
    // area.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmHelp::choose(int position) {
    switch (position) {
    case 0:
        forms::FormInstance<frmHelpHowTo>::show();
        break;
    case 1:
        forms::FormInstance<frmHelpKind>::show();
        break;
    case 2:
        forms::FormInstance<frmHelpCreate>::show();
        break;
    case 3:
        forms::FormInstance<frmHelpNew>::show();
        break;
    default:
        break;
    }
}

} // namespace twk::help

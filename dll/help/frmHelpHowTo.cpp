/*
 * Shows a list of the three topics and opens the page for the chosen row, by the same path from
 * signal to choose() to FormInstance as the index.
 */
#include "frmHelpHowTo.h"

#include "forms/FormInstance.h"
#include "forms/Twips.h"
#include "frmHelpCreate.h"
#include "frmHelpKind.h"
#include "frmHelpNew.h"

namespace twk::help {

frmHelpHowTo::frmHelpHowTo() : HelpWindow("frmHelpHowTo", {forms::Border::Sizable}) {
    forms::setClientSizeTwips(this, 4710, 1710);
    lstIndex = new ChoiceList(this);
    lstIndex->setObjectName(QStringLiteral("lstIndex"));
    lstIndex->setAccessibleName(tr("How to..."));
    forms::placeTwips(lstIndex, 120, 120, 4455, 1425);
    // Filled once, when the window is made: showing it again while it is open adds nothing.
    lstIndex->addItems({tr("    Change the Kind of the Link"), tr("    Create the Link"),
                        tr("    Open a New Link and Save a Link")});
    connect(lstIndex, &ChoiceList::chosen, this, &frmHelpHowTo::choose);
}

// Rows count from this list's own first item. With no heading row they are one lower than in
// frmHelp: creating the link is row 1 here and row 2 there.
void frmHelpHowTo::choose(int position) {
    switch (position) {
    case 0:
        forms::FormInstance<frmHelpKind>::show();
        break;
    case 1:
        forms::FormInstance<frmHelpCreate>::show();
        break;
    case 2:
        forms::FormInstance<frmHelpNew>::show();
        break;
    default:
        break;
    }
}

} // namespace twk::help

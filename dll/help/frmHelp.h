// The help index: the topics of the help browser, each opening its window.
#pragma once

#include "HelpWindow.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace twk::help {

class frmHelp : public HelpWindow {
    Q_OBJECT

public:
    frmHelp();

    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuExit = nullptr;
    QLabel* Label1 = nullptr;
    ChoiceList* lstIndex = nullptr;

private:
    void choose(int position);
};

} // namespace twk::help

// The How-to list: the three topic pages by their questions.
#pragma once

#include "HelpWindow.h"

namespace twk::help {

class frmHelpHowTo : public HelpWindow {
    Q_OBJECT

public:
    frmHelpHowTo();

    ChoiceList* lstIndex = nullptr;

private:
    void choose(int position);
};

} // namespace twk::help

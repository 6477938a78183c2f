// Topic page: opening a new link and saving a link.
#pragma once

#include "TopicPage.h"

namespace twk::help {

class frmHelpNew : public TopicPage {
    Q_OBJECT

public:
    frmHelpNew();
};

} // namespace twk::help

// Topic page: creating the link.
#pragma once

#include "TopicPage.h"

namespace twk::help {

class frmHelpCreate : public TopicPage {
    Q_OBJECT

public:
    frmHelpCreate();
};

} // namespace twk::help

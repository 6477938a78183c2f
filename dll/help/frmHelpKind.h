// Topic page: changing the kind of the link.
#pragma once

#include "TopicPage.h"

namespace twk::help {

class frmHelpKind : public TopicPage {
    Q_OBJECT

public:
    frmHelpKind();
};

} // namespace twk::help

// The program's icon, for every window of the application and of the component library.
#pragma once

#include <QIcon>

namespace forms {

QIcon programIcon();

} // namespace forms

// The component's methods as twk offers them: found by name, and described for --help and for
// the manual page.
#pragma once

#include "TWK_DLL.h"

#include <QString>
#include <QStringList>

namespace twktool {

// The method called `name`, in any case; null when the component has none.
const TWK_Method* findMethod(const QString& name);

// What a caller of twk gives a method: its parameters but the out texts (twk passes them empty
// and prints what comes back) and the result.
QStringList givenArgumentNames(const TWK_Method& m);

// The usage and the method table, for --help.
void printHelp();

// The method table as man(7) paragraphs, for twk(1): the build writes the manual page's
// method list with this, so the page and --help cannot tell different stories. Not in --help.
void printManualMethods();

} // namespace twktool

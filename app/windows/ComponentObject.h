// A window's own component object: created by the window's first call through it and kept
// until the window goes. Each window that calls the component holds one of these.
#pragma once

#include "ComponentWrite.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace component {

// A write of `path` through a window's component object, created at the first write: `write`
// makes the call, unless one of `links` holds a character no link file can hold (refused first,
// in the words every writer uses). The user hears of the file's leftover copies, and when
// nothing was written, why: `failed` and the reason, in a "Tarnwick" message over `window`.
// Whether it was written.
bool writeFile(com::Ptr<_TWK_Class>& object, const QString& path, const QStringList& links,
               const QString& failed, QWidget* window,
               const std::function<HRESULT(_TWK_Class&)>& write);

} // namespace component

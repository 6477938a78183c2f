#include "Help.h"

#include "forms/FormInstance.h"
#include "frmHelp.h"

#include <QApplication>
#include <QThread>

namespace twk::help {

HRESULT showIndex() {
    // Widgets need the caller's QApplication, on the thread that made it.
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return NoWindowSystem;
    forms::FormInstance<frmHelp>::show();
    return S_OK;
}

} // namespace twk::help

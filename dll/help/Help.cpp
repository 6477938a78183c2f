#include "Help.h"

#include "GuiHost.h"
#include "forms/FormInstance.h"
#include "frmHelp.h"

#include <QCoreApplication>

namespace twk::help {

HRESULT showIndex() {
    // In a host with its own widget application the windows join its event loop and this
    // returns at once; in a host without one the scope runs them until the user closes them.
    gui::ApplicationScope application;
    if (!application.windowsAllowed()) {
        gui::reportOnStderr(
            QCoreApplication::translate("Help", "Tarnwick Help"),
            QCoreApplication::translate("Help", "The help windows cannot be shown."),
            application.reason());
        return NoWindowSystem;
    }
    forms::FormInstance<frmHelp>::show();
    return S_OK;
}

} // namespace twk::help

// The default instance of a window class, as classic forms have it: showing a loaded window
// raises it, showing an unloaded one creates it first, and closing it destroys it, so that
// the next use starts from a fresh window with nothing of the closed one.
#pragma once

#include <QPointer>
#include <QWidget>

namespace forms {

template <typename Form> class FormInstance {
public:
    // The loaded window, or nullptr.
    static Form* loaded() {
        Form* form = slot().data();
        // A closed window waits for its deferred deletion with WA_DeleteOnClose already
        // cleared (Qt clears it before deleteLater); it no longer counts as loaded.
        return form && form->testAttribute(Qt::WA_DeleteOnClose) ? form : nullptr;
    }

    // The loaded window, created (not shown) when there is none.
    static Form* load() {
        if (Form* form = loaded())
            return form;
        auto* form = new Form;
        form->setAttribute(Qt::WA_DeleteOnClose);
        slot() = form;
        return form;
    }

    // Shows the window, creating it when needed, and brings it to the front.
    static Form* show() {
        Form* form = load();
        form->show();
        form->raise();
        form->activateWindow();
        return form;
    }

    // Closes the loaded window (its close handler may keep it open); whether it went.
    static bool unload() {
        Form* form = loaded();
        return !form || form->close();
    }

private:
    static QPointer<Form>& slot() {
        static QPointer<Form> instance;
        return instance;
    }
};

} // namespace forms

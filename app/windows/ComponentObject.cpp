/*
 * Runs one write through a window's component object in three steps: the links are checked, the
 * object is created if need be, then `write` is called. A failure at any step shows `failed` with
 * that step's reason and returns false, so a refused link never creates the object.
 */
#include "ComponentObject.h"

#include "LeftoverCopies.h"
#include "LinkDocument.h"
#include "LinkFormats.h"
#include "forms/Modal.h"

namespace component {

bool writeFile(com::Ptr<_TWK_Class>& object, const QString& path, const QStringList& links,
               const QString& failed, QWidget* window,
               const std::function<HRESULT(_TWK_Class&)>& write) {
    for (const QString& link : links) {
        if (const QString flaw = linkformats::flawIn(link); !flaw.isEmpty()) {
            forms::msgBox(failed + QStringLiteral("\n\n") + flaw, forms::Buttons::OK,
                          linkdoc::BareTitle, forms::Icon::Critical, window);
            return false;
        }
    }
    HRESULT hr = createOnFirstUse(object);
    if (FAILED(hr)) {
        forms::msgBox(failed + QStringLiteral("\n\n") + startFailure(hr), forms::Buttons::OK,
                      linkdoc::BareTitle, forms::Icon::Critical, window);
        return false;
    }
    hr = write(*object.get());
    // Comes before the result is tested, so that a failed write also tells of leftover copies,
    // ahead of its own message.
    leftover::tellAboutCopies(path, window);
    if (FAILED(hr)) {
        forms::msgBox(failed + QStringLiteral("\n\n") + com::describe(hr), forms::Buttons::OK,
                      linkdoc::BareTitle, forms::Icon::Critical, window);
        return false;
    }
    return true;
}

} // namespace component

/*
 * Shows the notice that twk::leftoverCopiesNotice gives for a path as one information message; an
 * empty path or notice shows nothing.
 */
#include "LeftoverCopies.h"

#include "LinkDocument.h"
#include "fileio/SafeWrite.h"
#include "forms/Modal.h"

namespace leftover {

void tellAboutCopies(const QString& path, QWidget* parent) {
    if (path.isEmpty())
        return;
    const QString notice = twk::leftoverCopiesNotice(path);
    if (!notice.isEmpty())
        forms::msgBox(notice, forms::Buttons::OK, linkdoc::BareTitle, forms::Icon::Information,
                      parent);
}

} // namespace leftover

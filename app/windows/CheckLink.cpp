/*
 * Checks one link with a LinkChecker and reports the finding in a message box. start() returns at
 * once; the rest happens in the handler of the checker's signal, which has to be connected before
 * the checker starts.
 */
#include "CheckLink.h"

#include "LinkChecker.h"
#include "LinkDocument.h"
#include "forms/Modal.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

namespace checklink {

void start(const QString& text, QWidget* window, QAction* item) {
    QString link = text.trimmed();
    if (link.startsWith(linkdoc::RealAudioMarker))
        link.remove(0, linkdoc::RealAudioMarker.size());
    // The window owns the check: closing it ends the check, and no message comes after.
    auto* checker = new linkcheck::LinkChecker({}, window);
    // The menu item may be destroyed before the answer comes, and the guarded pointer then reads
    // as null.
    const QPointer<QAction> waiting(item);
    if (waiting)
        waiting->setEnabled(false);
    QObject::connect(checker, &linkcheck::LinkChecker::checked, window,
                     [checker, window, waiting](const QString&, const linkcheck::Finding& found) {
                         // The checker is still sending this very signal, so it is deleted later,
                         // from the event loop.
                         checker->deleteLater();
                         if (waiting)
                             waiting->setEnabled(true);
                         const bool works = found.result == linkcheck::Result::Alive ||
                                            found.result == linkcheck::Result::Redirected;
                         forms::msgBox(
                             linkcheck::sentence(found), forms::Buttons::OK, linkdoc::BareTitle,
                             works ? forms::Icon::Information : forms::Icon::Warning, window);
                     });
    checker->add(link);
    checker->start();
}

} // namespace checklink

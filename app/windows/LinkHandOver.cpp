/*
 * Both entry points first get a judgement, of a link's text or of a link file, and pass it to
 * handOn, which asks the desktop to open the link only when handsOn() says so. An empty reason at
 * the end counts as success; otherwise one warning joins the opening sentence and the reason.
 */
#include "LinkHandOver.h"

#include "LinkDocument.h"
#include "LinkOpening.h"
#include "forms/BusyPointer.h"
#include "forms/DesktopHandler.h"
#include "forms/Modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace handover {

namespace {

bool handOn(const linkopen::Judgement& judgement, const QString& opening, QWidget* parent) {
    QString reason = judgement.reason;
    // `busy` is destroyed with this block, before the message box below opens.
    if (judgement.handsOn()) {
        // The desktop answers within a few seconds at most (see XdgOpenHandler).
        const forms::BusyPointer busy(parent ? parent->window() : nullptr);
        QString why;
        // A handler that fails without a word gets its reason from whyHandlerFailed, because an
        // empty one would pass for success below.
        if (!forms::desktopHandler().open(judgement.link, why))
            reason = why.isEmpty() ? linkopen::whyHandlerFailed(judgement.link) : why;
    }
    if (reason.isEmpty())
        return true;
    forms::msgBox(opening + QStringLiteral("\n\n") + reason, forms::Buttons::OK, linkdoc::BareTitle,
                  forms::Icon::Warning, parent);
    return false;
}

} // namespace

bool openLink(const QString& linkText, QWidget* parent) {
    return handOn(linkopen::judge(linkText),
                  QCoreApplication::translate("LinkHandOver", "Tarnwick did not open the link."),
                  parent);
}

bool openLinkFile(const QString& path, QWidget* parent) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return handOn(
        linkopen::judgeLinkFile(path),
        QCoreApplication::translate("LinkHandOver", "Tarnwick cannot open the link in \"%1\".")
            .arg(shown),
        parent);
}

} // namespace handover

/*
 * Opens the link of a file from the command line and returns 0 or 1. With a display the shared
 * hand-over does it all; without one the link is judged and handed on here, and a failure becomes
 * one line on standard error.
 */
#include "StartupLink.h"

#include "LinkHandOver.h"
#include "LinkOpening.h"
#include "display/Display.h"
#include "forms/DesktopHandler.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

namespace startup {

QString openLinkFailure(const QString& path, const QString& reason) {
    QString line =
        QCoreApplication::translate("StartupLink", "tarnwick: cannot open the link in \"%1\": %2")
            .arg(path, reason);
    // One line, whatever the reason holds.
    line.replace(u'\n', u' ');
    return line + u'\n';
}

int openLinkFile(const QString& path) {
    if (!display::showsNothing(QGuiApplication::platformName()))
        return handover::openLinkFile(path) ? 0 : 1;
    // A message box here would wait for an answer nobody can give.
    const linkopen::Judgement judgement = linkopen::judgeLinkFile(path);
    QString reason = judgement.reason;
    QString why;
    // The handler is tried only if the judgement allows it; otherwise the judgement's own reason
    // stands. A handler that fails without saying why gets a general reason, so a failure is not
    // mistaken for success below.
    if (judgement.handsOn() && !forms::desktopHandler().open(judgement.link, why))
        reason = why.isEmpty() ? linkopen::whyHandlerFailed(judgement.link) : why;
    if (reason.isEmpty())
        return 0;
    std::fputs(openLinkFailure(path, reason).toLocal8Bit().constData(), stderr);
    return 1;
}

} // namespace startup

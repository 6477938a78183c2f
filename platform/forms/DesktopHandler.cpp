#include "DesktopHandler.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace forms {

namespace {

DesktopHandler*& installed() {
    static DesktopHandler* handler = nullptr;
    return handler;
}

// The hand-overs still going: never deleted while they run (that would kill them and the handler
// they wait for), and held here until they end, also past the end of the program.
QList<QProcess*>& stillRunning() {
    static auto* running = new QList<QProcess*>;
    return *running;
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// What xdg-open's exit status says (its manual page lists them).
QString whyByStatus(int status, const QString& link) {
    switch (status) {
    case 2:
    case 5:
        return QCoreApplication::translate("DesktopHandler",
                                           "The desktop could not read the file %1.")
            .arg(quoted(link));
    case 3:
        return QCoreApplication::translate("DesktopHandler",
                                           "The desktop has no program that opens %1.")
            .arg(quoted(link));
    case 4:
        return QCoreApplication::translate("DesktopHandler",
                                           "The program the desktop chose for %1 failed.")
            .arg(quoted(link));
    default:
        return QCoreApplication::translate("DesktopHandler",
                                           "xdg-open could not hand %1 on (exit status %2).")
            .arg(quoted(link))
            .arg(status);
    }
}

} // namespace

bool XdgOpenHandler::open(const QString& link, QString& why) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        why = QCoreApplication::translate("DesktopHandler",
                                          "xdg-open, which hands links to the desktop, is not "
                                          "installed (it comes with the package xdg-utils).");
        return false;
    }
    auto* process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({link});
    process->setStandardInputFile(QProcess::nullDevice());
    // The handler's messages go where this program's go; a pipe would break once it ends.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // A session of its own, so that the handler outlives this program and its terminal.
    process->setChildProcessModifier([] { ::setsid(); });
    process->start();
    if (!process->waitForStarted()) {
        why = QCoreApplication::translate("DesktopHandler", "xdg-open could not be started (%1).")
                  .arg(process->errorString());
        delete process;
        return false;
    }
    if (!process->waitForFinished(HandOverWaitMs)) {
        stillRunning() << process;
        QObject::connect(process, &QProcess::finished, process, [process] {
            stillRunning().removeOne(process);
            process->deleteLater();
        });
        return true;
    }
    const bool crashed = process->exitStatus() != QProcess::NormalExit;
    const int status = process->exitCode();
    delete process;
    if (!crashed && status == 0)
        return true;
    why = crashed ? QCoreApplication::translate("DesktopHandler",
                                                "xdg-open ended before it handed %1 on.")
                        .arg(quoted(link))
                  : whyByStatus(status, link);
    return false;
}

DesktopHandler& desktopHandler() {
    static XdgOpenHandler xdg;
    DesktopHandler* handler = installed();
    return handler ? *handler : xdg;
}

void setDesktopHandler(DesktopHandler* handler) {
    installed() = handler;
}

} // namespace forms

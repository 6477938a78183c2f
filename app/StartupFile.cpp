#include "StartupFile.h"

#include "CommandLine.h"
#include "LeftoverCopies.h"
#include "LinkReader.h"
#include "MainForm.h"
#include "OpenLink.h"
#include "StartupWizard.h"
#include "fileio/OrdinaryFile.h"
#include "forms/FormInstance.h"
#include "forms/Modal.h"
#include "frmOpening.h"
#include "frmRAList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <cerrno>
#include <cstring>

namespace startup {

void prepare(const cmdline::Request& request) {
    showStartupWizard = [] { forms::FormInstance<frmOpening>::show(); };
    if (request.hasFile)
        openNamedFile = [file = request.file] { openFileAtStart(file); };
    else
        openNamedFile = nullptr;
}

QString whyNotRead(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("No file was named.");
    // Opened once and judged by what was opened, never opened after a look at the name: a
    // pipe or a device put there meanwhile could block or never end.
    const twk::OrdinaryFile opened(path);
    if (!opened.isOpen()) {
        if (opened.isFolder())
            return QStringLiteral("It is a folder, not a file.");
        // A socket cannot be opened at all (ENXIO), and is no ordinary file either.
        if (opened.type() != 0 || opened.error() == ENXIO)
            return QStringLiteral("It is not an ordinary file.");
        if (opened.error() == ENOENT || opened.error() == ENOTDIR)
            return QStringLiteral("There is no such file.");
        return QStringLiteral("It cannot be read: %1.")
            .arg(QString::fromLocal8Bit(std::strerror(opened.error())));
    }
    if (opened.size() == 0)
        return QStringLiteral("The file is empty.");
    if (opened.size() > linkfile::MaxReadBytes)
        return QStringLiteral("It is too large to be a link file.");
    if (linkfile::kindOf(path) == linkfile::Kind::RealPlayer)
        return QStringLiteral("It holds no RealPlayer link that Tarnwick can read.");
    return QStringLiteral("It holds no Internet link that Tarnwick can read: an Internet "
                          "Shortcut has its link on a line that starts with \"URL=\".");
}

bool openFileAtStart(const QString& path) {
    MainForm* main = forms::FormInstance<MainForm>::load();
    const QFileInfo info(path);
    // The document keeps the full path, so a later save goes to the same file wherever the
    // program was started from.
    const QString fullPath = path.isEmpty() ? QString() : info.absoluteFilePath();
    if (!fullPath.isEmpty()) {
        const linkfile::Reading reading = linkfile::readLinkFile(fullPath, info.fileName());
        const bool opened = linkfile::applyReading(*main, reading, &frmRAList::showPlayList);
        leftover::tellAboutCopies(fullPath, main);
        if (opened)
            return true;
    }
    const QString shown = fullPath.isEmpty() ? path : QDir::toNativeSeparators(fullPath);
    forms::msgBox(QStringLiteral("Tarnwick cannot open the file \"%1\".\n\n%2\n\nTarnwick starts "
                                 "with a new link instead.")
                      .arg(shown, whyNotRead(path)),
                  forms::Buttons::OK, QStringLiteral("Tarnwick"), forms::Icon::Warning, main);
    return false;
}

} // namespace startup

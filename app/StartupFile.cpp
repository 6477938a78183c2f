#include "StartupFile.h"

#include "CommandLine.h"
#include "LinkReader.h"
#include "MainForm.h"
#include "OpenLink.h"
#include "StartupWizard.h"
#include "forms/FormInstance.h"
#include "forms/Modal.h"
#include "frmOpening.h"
#include "frmRAList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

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
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("There is no such file.");
    if (info.isDir())
        return QStringLiteral("It is a folder, not a file.");
    // Never opened: a pipe or a device could block or never end.
    if (!info.isFile())
        return QStringLiteral("It is not an ordinary file.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("It cannot be read: %1.").arg(file.errorString());
    if (file.size() == 0)
        return QStringLiteral("The file is empty.");
    if (file.size() > linkfile::MaxReadBytes)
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
        if (linkfile::applyReading(*main, reading, &frmRAList::showPlayList))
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

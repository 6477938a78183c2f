#include "StartupFile.h"

#include "MainForm.h"
#include "forms/FormInstance.h"
#include "forms/Modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace startup {

bool openFileAtStart(const QString& path) {
    MainForm* main = forms::FormInstance<MainForm>::load();
    const QFileInfo info(path);
    // The document keeps the full path, so a later save goes to the same file wherever the
    // program was started from.
    const QString fullPath = path.isEmpty() ? QString() : info.absoluteFilePath();
    // The file is read once: a failed reading says why. An empty name reads as none and names
    // no leftover copy.
    const MainForm::Opened opened = main->openFile(fullPath, info.fileName(), main);
    if (opened.completed)
        return true;
    const QString shown = fullPath.isEmpty() ? path : QDir::toNativeSeparators(fullPath);
    forms::msgBox(QCoreApplication::translate(
                      "StartupFile",
                      "Tarnwick cannot open the file \"%1\".\n\n%2\n\nTarnwick starts "
                      "with a new link instead.")
                      .arg(shown, opened.problem),
                  forms::Buttons::OK, QStringLiteral("Tarnwick"), forms::Icon::Warning, main);
    return false;
}

} // namespace startup

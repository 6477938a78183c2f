#include "DialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dialogfolder {

namespace {

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString startFolder(const QString& documentFile, const QString& lastChosen) {
    if (!documentFile.isEmpty()) {
        const QString folder = QFileInfo(documentFile).absolutePath();
        if (isFolder(folder))
            return folder;
    }
    if (isFolder(lastChosen))
        return QDir(lastChosen).absolutePath();
    // The documents folder as the desktop names it (XDG_DOCUMENTS_DIR), which need not exist.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents))
        return documents;
    return QDir::homePath();
}

} // namespace dialogfolder

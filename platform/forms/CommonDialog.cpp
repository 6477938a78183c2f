/*
 * Runs a file dialog through modalSeam() and keeps the answer in the public fields, which also
 * fill the next request. The three show methods differ only in the kind they pass on.
 */
#include "CommonDialog.h"

#include "Modal.h"

#include <QFileInfo>

namespace forms {

bool CommonDialog::showSave(QWidget* parent) {
    return show(parent, FileDialogKind::Save);
}

bool CommonDialog::showOpen(QWidget* parent) {
    return show(parent, FileDialogKind::Open);
}

bool CommonDialog::showFolder(QWidget* parent) {
    return show(parent, FileDialogKind::Folder);
}

bool CommonDialog::show(QWidget* parent, FileDialogKind kind) {
    FileRequest request;
    request.kind = kind;
    request.title = dialogTitle;
    request.filter = filter;
    request.filterIndex = filterIndex;
    request.initialFolder = initDir;
    request.fileName = fileTitle;

    const FileAnswer answer = modalSeam().file(parent, request);
    // Taken before the cancel check, so a cancel overwrites the index too.
    filterIndex = answer.filterIndex;
    if (answer.path.isEmpty()) {
        // initDir stays as it was: after a cancel the next dialog starts in the same folder, with
        // no file name proposed unless the caller sets one.
        fileName.clear();
        fileTitle.clear();
        return false;
    }
    const QFileInfo chosen(answer.path);
    fileName = answer.path;
    fileTitle = chosen.fileName();
    // A folder chosen is where the next choice starts, so that the same one is a click away.
    initDir = kind == FileDialogKind::Folder ? chosen.absoluteFilePath() : chosen.absolutePath();
    return true;
}

} // namespace forms

#include "CommonDialog.h"

#include "Modal.h"

#include <QFileInfo>

namespace forms {

bool CommonDialog::showSave(QWidget* parent) {
    return show(parent, true);
}

bool CommonDialog::showOpen(QWidget* parent) {
    return show(parent, false);
}

bool CommonDialog::show(QWidget* parent, bool save) {
    FileRequest request;
    request.kind = save ? FileDialogKind::Save : FileDialogKind::Open;
    request.title = dialogTitle;
    request.filter = filter;
    request.filterIndex = filterIndex;
    request.initialFolder = initDir;
    request.fileName = fileTitle;

    const FileAnswer answer = modalSeam().file(parent, request);
    filterIndex = answer.filterIndex;
    if (answer.path.isEmpty()) {
        fileName.clear();
        fileTitle.clear();
        return false;
    }
    const QFileInfo chosen(answer.path);
    fileName = answer.path;
    fileTitle = chosen.fileName();
    initDir = chosen.absolutePath();
    return true;
}

} // namespace forms

// A window's common file dialog: it keeps its filter, folder, chosen path and file title from
// one use to the next, as long as its owner lives.
#pragma once

#include "Modal.h"

#include <QString>

class QWidget;

namespace forms {

class CommonDialog {
public:
    QString filter;      // "desc|pattern|desc|pattern"
    int filterIndex = 1; // 1-based
    QString initDir;     // where the next dialog starts
    QString dialogTitle; // empty: the dialog's default
    QString fileName;    // chosen full path; empty after a cancel
    QString fileTitle;   // chosen name without its folder

    // Each returns whether a file was chosen. The chosen file's folder becomes the next start.
    bool showSave(QWidget* parent);
    bool showOpen(QWidget* parent);
    // An existing folder: its full path in fileName, its name in fileTitle; it is where the
    // next dialog starts.
    bool showFolder(QWidget* parent);

private:
    bool show(QWidget* parent, FileDialogKind kind);
};

} // namespace forms

// The one seam for every modal question the program asks: message boxes and file dialogs.
//
// Windows ask through forms::modalSeam(). The Qt seam shows QMessageBox and QFileDialog; a test
// installs a seam of its own, which records each question and answers from a queue.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace forms {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { OK, Cancel, Yes, No };

struct MessageRequest {
    QString title;
    QString text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    // Shown behind the box's "Show Details..." button where not empty: lists too long for the
    // text itself, one entry a line.
    QString details;
};

// Open and Save choose a file; Folder an existing folder (filter and file name unused).
enum class FileDialogKind { Open, Save, Folder };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;         // empty: the dialog's own default title
    QString filter;        // classic form: "desc|pattern|desc|pattern", patterns split by ';'
    int filterIndex = 1;   // 1-based entry of `filter` selected at the start
    QString initialFolder; // where the dialog starts
    QString fileName;      // the name offered at the start
};

struct FileAnswer {
    QString path;        // the chosen full path; empty when cancelled
    int filterIndex = 1; // the entry selected when the dialog closed
};

// One of a few named items, picked from a list (in the Qt seam, a drop-down list under a label).
struct ChoiceRequest {
    QString title;
    QString label;
    QStringList items;
    int current = 0; // 0-based, selected at the start
};

class ModalSeam {
public:
    virtual ~ModalSeam() = default;
    virtual Answer message(QWidget* parent, const MessageRequest& request) = 0;
    virtual FileAnswer file(QWidget* parent, const FileRequest& request) = 0;
    // The 0-based item picked, or -1 when the question was cancelled. A seam that shows no
    // windows backs out of it, as of a file dialog.
    virtual int choice(QWidget* parent, const ChoiceRequest& request);
};

// The seam in force: the installed one, else the Qt one.
ModalSeam& modalSeam();
// Installs `seam` (not owned); nullptr goes back to the Qt seam. Returns the seam installed
// before (nullptr for the Qt seam), for whoever puts it back.
ModalSeam* setModalSeam(ModalSeam* seam);

// A classic filter ("desc|pattern|desc|pattern", patterns split by ';') as Qt name filters
// ("desc (pat1 pat2)", "*.*" as "*"), with the bare descriptions beside them, entry for entry:
// with HideNameFilterDetails the dialog shows the descriptions, and the selected entry is found
// in either list. A trailing description without a pattern is dropped.
struct NameFilters {
    QStringList filters;
    QStringList descriptions;
};
NameFilters toNameFilters(const QString& classicFilter);

// QMessageBox, its text shown as plain text and backed out of only as canBackOut allows, and
// QFileDialog (Qt's own dialog, not a desktop theme's).
class QtModalSeam : public ModalSeam {
public:
    Answer message(QWidget* parent, const MessageRequest& request) override;
    FileAnswer file(QWidget* parent, const FileRequest& request) override;
    int choice(QWidget* parent, const ChoiceRequest& request) override;
};

// Whether the user can back out of a question (Escape or the close box) and what that answers:
// Cancel where there is one, else the lone OK. A question whose only buttons are Yes and No
// cannot be backed out of: only its buttons answer it.
bool canBackOut(Buttons buttons);
Answer backOutAnswer(Buttons buttons);

// A message box through the seam, the way the forms ask: text, buttons, title.
Answer msgBox(const QString& text, Buttons buttons, const QString& title, Icon icon = Icon::None,
              QWidget* parent = nullptr);

} // namespace forms

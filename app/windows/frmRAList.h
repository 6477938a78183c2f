// The play list editor: up to six RealPlayer streams, written as one RealPlayer metafile
// through the editor's own component object. It has no file of its own: every write asks for
// one.
#pragma once

#include "SecondaryWindow.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"
#include "forms/CommonDialog.h"

#include <array>

class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;

class frmRAList : public SecondaryWindow {
    Q_OBJECT

public:
    static const QString Caption;
    // The caption when the rows came from a play list file with this title.
    static QString captionWithFile(const QString& fileTitle);

    static constexpr int Rows = 6;

    frmRAList();
    ~frmRAList() override;

    // A play list read from a file: fills the six rows, shows the editor (its default
    // instance, loaded when needed) and then sets its caption.
    static void showPlayList(const std::array<QString, Rows>& rows, const QString& caption);

    // Shows a play list file's title in the caption (the rows were read from that file).
    void showFileTitle(const QString& fileTitle) { setWindowTitle(captionWithFile(fileTitle)); }

    // Row r (1 to 6) is index r - 1: txtRA[0] is txtRA1.
    std::array<QLabel*, Rows> lblRA{};
    std::array<QLineEdit*, Rows> txtRA{};
    std::array<QPushButton*, Rows> cmdBrowse{};
    QPushButton* cmdCreate = nullptr;
    QPushButton* cmdClose = nullptr;

    // The row's own edit menu with "Open Link" after it, shown where the row was right-clicked
    // (at `pos`, the row's coordinates). It goes when it closes.
    QMenu* showRowMenu(int index, const QPoint& pos);

    // Shared by Browse, Create and Close; keeps its last filter while the editor is loaded.
    forms::CommonDialog CDialog;

protected:
    // A link dropped onto a row sets that row, as one step the row can undo.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdBrowse_Click(int index);
    void cmdCreate_Click();
    void cmdClose_Click();

    bool firstRowEmptyOrUntouched() const;
    // Writes the six rows to `path`; false (after telling the user) when nothing was written.
    bool writePlayList(const QString& path);
    void emptyRows();

    com::Ptr<_TWK_Class> m_component;
};

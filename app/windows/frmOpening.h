// The startup wizard: asks at start whether to begin a new link or open an existing link file,
// and whether to ask again at the next start.
#pragma once

#include "SecondaryWindow.h"
#include "forms/CommonDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class frmOpening : public SecondaryWindow {
    Q_OBJECT

public:
    // The dialog's filter, never changed: the blank before the second pattern and the comma in
    // the first description are the window's own.
    static const QString Filter;

    frmOpening();
    ~frmOpening() override;

    QLabel* imgLogo = nullptr;
    QRadioButton* optNew = nullptr;
    QRadioButton* optExist = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* chkStartup = nullptr;

    // Its own open dialog, with no starting folder of its own.
    forms::CommonDialog CDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chkStartup_Click(bool checked);
    void cmdOK_Click();
    void cmdCancel_Click();
    void startNewLink();
    void openExistingLink();
};

// The new-link wizard: six rows, one per kind of link, each starting a new link of its kind in
// the main window; the RealPlayer row hands over to the RealPlayer link choice.
#pragma once

#include "LinkKinds.h"
#include "SecondaryWindow.h"
#include "forms/WindowStyle.h"

class QLabel;
class QPushButton;

class frmNew : public SecondaryWindow {
    Q_OBJECT

public:
    frmNew();

    QLabel* Label1 = nullptr;
    QLabel* imgLogo = nullptr;
    QPushButton* cmdHTTP = nullptr;
    forms::ColourLabel* lblHTTP = nullptr;
    QPushButton* cmdFTP = nullptr;
    forms::ColourLabel* lblFTP = nullptr;
    QPushButton* cmdRA = nullptr;
    forms::ColourLabel* lblRA = nullptr;
    QPushButton* cmdTelnet = nullptr;
    forms::ColourLabel* lblTelnet = nullptr;
    QPushButton* cmdGother = nullptr;
    forms::ColourLabel* lblGother = nullptr;
    QPushButton* cmbSSL = nullptr;
    forms::ColourLabel* lblSSL = nullptr;

protected:
    // The background: paints back one label per move.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void startLink(linkkinds::Kind kind);
    void handOverToRealPlayer();
};

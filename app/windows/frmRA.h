// The RealPlayer link choice: a single RealPlayer link, or a play list in the play list editor.
#pragma once

#include "SecondaryWindow.h"
#include "forms/WindowStyle.h"

class QLabel;
class QPushButton;

class frmRA : public SecondaryWindow {
    Q_OBJECT

public:
    frmRA();

    QLabel* imgLogo = nullptr;
    QPushButton* cmdSingle = nullptr;
    forms::ColourLabel* lblSingle = nullptr;
    QPushButton* cmdRAList = nullptr;
    forms::ColourLabel* lblRAList = nullptr;

protected:
    // The background: paints back one blue label per move, the single link's first.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void singleLink();
    void playList();
};

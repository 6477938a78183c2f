// The About box: the program's title, version and notices, and the way to the system
// information tool. The main window takes no input while it is open.
#pragma once

#include "SecondaryWindow.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"

class QFrame;
class QLabel;
class QPushButton;

class AboutForm : public SecondaryWindow {
    Q_OBJECT

public:
    AboutForm();
    ~AboutForm() override;

    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void loadForm();
    void startSysInfo();

    com::Ptr<_TWK_Class> m_component; // made by the first System Info click
};

// A window of the application other than the main window (the tip and the About box too). It
// disables the main window when it loads and enables it when it unloads, and nothing else does:
// plain settings with no count of open windows, so the last load or unload decides, and a
// window that shows the next one and then unloads itself leaves the main window enabled.
#pragma once

#include <QWidget>

class SecondaryWindow : public QWidget {
    Q_OBJECT

public:
    SecondaryWindow();
    ~SecondaryWindow() override;

protected:
    // Sizes the client area from the layout table and fixes it: these windows never resize.
    void fixClientSizeTwips(int width, int height);
    // Centres the window when it is first shown (not again after that).
    void centreWhenFirstShown() { m_centre = true; }

    void closeEvent(QCloseEvent* event) override;
    // Enter presses the focused command button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void unloaded();

    bool m_unloaded = false;
    bool m_centre = false;
};

// A topic page of the help browser: a question, its answer lines marked by bullet buttons, and
// the back label that returns to the index.
#pragma once

#include "HelpWindow.h"

#include <initializer_list>

class QPushButton;

namespace twk::help {

class TopicPage : public HelpWindow {
    Q_OBJECT

public:
    // One control of a page's layout table; positions in twips.
    struct Control {
        enum Kind { Label, Bullet, Back } kind;
        const char* name;
        const char* caption; // Latin-1; none for a bullet
        int left, top, width, height;
    };

    struct Layout {
        const char* name;
        forms::WindowStyle style;
        int clientWidth, clientHeight; // twips
        bool centred;                  // else where the system chooses
    };

    TopicPage(const Layout& layout, std::initializer_list<Control> controls);

    forms::ColourLabel* lblBack = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void back();

    bool m_centred;
    bool m_placed = false;
    bool m_backPressed = false;
};

} // namespace twk::help

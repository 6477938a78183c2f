// How the forms' windows look and stand: borders, fonts, placement and label colours, as the
// layout tables give them.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

class QWidget;

namespace forms {

enum class Border {
    FixedSingle, // no resizing, no minimise or maximise button, a close box
    FixedDialog, // the same, drawn as a dialog frame
    Sizable,     // resizable, with minimise and maximise buttons
    None,        // no title bar and no close box (the splash)
};

struct WindowStyle {
    Border border = Border::FixedSingle;
    bool showInTaskbar = true;
    bool closeBox = true;
};

// Applies a window's border and task-bar choice and gives it the program's icon. The window is
// a parentless top level: a child window would be disabled with the main window.
void styleWindow(QWidget* window, const WindowStyle& style);

// Centres a top-level window on its screen, frame included (call once it has its size).
void centreOnScreen(QWidget* window);

// Places a top-level window's frame at a point of the screen given in twips.
void placeOnScreenTwips(QWidget* window, int left, int top);

// Arial at `points` (Liberation Sans, Arial's metric twin, where Arial is missing).
QFont arialFont(qreal points, bool bold);

// The contrast of two colours as WCAG 2 measures it, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// Text on a background should have a contrast of at least this much to be read easily.
inline constexpr double ReadableContrast = 4.5;

// `text` itself where it reads on `background`, else the least mix of it towards white (on a
// dark background) or black (on a light one) that does.
QColor readableOn(const QColor& text, const QColor& background);

// Whether the palette is a dark colour scheme: its windows darker than their text.
bool isDark(const QPalette& palette);

// A label's text colour as the forms hold it: a system colour slot or a fixed colour. Two
// settings are compared as settings, never as the colours they resolve to on screen, so the
// window-text slot differs from the button-text slot even where both show black.
class ColourSetting {
public:
    enum class Slot { WindowText = 8, ButtonText = 18 };

    static ColourSetting system(Slot slot);
    static ColourSetting fixed(QColor colour);
    static ColourSetting buttonText() { return system(Slot::ButtonText); }
    static ColourSetting windowText() { return system(Slot::WindowText); }
    static ColourSetting blue() { return fixed(QColor(0, 0, 255)); }

    bool isSystem() const { return m_isSystem; }
    // The colour on screen under `palette`. The blue that marks the row under the mouse is a
    // link's colour: it shows as the palette's link colour (that very blue on the default
    // palette), made readable on the palette's window colour where a dark scheme's is not.
    QColor resolve(const QPalette& palette) const;
    QString describe() const; // for test messages

    friend bool operator==(const ColourSetting& a, const ColourSetting& b) {
        return a.m_isSystem == b.m_isSystem &&
               (a.m_isSystem ? a.m_slot == b.m_slot : a.m_colour == b.m_colour);
    }

private:
    bool m_isSystem = true;
    Slot m_slot = Slot::ButtonText;
    QColor m_colour;
};

// A label that holds its text colour as a setting and paints from it through the palette.
// Labels start with the default label colour, the button-text system colour. The text is shown
// as plain text.
class ColourLabel : public QLabel {
public:
    explicit ColourLabel(const QString& text, QWidget* parent = nullptr);

    ColourSetting colour() const { return m_colour; }
    void setColour(const ColourSetting& colour);

protected:
    void changeEvent(QEvent* event) override;

private:
    void repaintColour();

    ColourSetting m_colour = ColourSetting::buttonText();
};

} // namespace forms

// The wizards' rows: a small caption-less square button with a bold label beside it. A click
// on either does the row's work; moving the mouse over either paints the label blue. Moving
// over the window's background is the window's own business (each wizard paints back by its
// own rule).
#pragma once

#include "forms/WindowStyle.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QPushButton;
class QLabel;

class WizardRows : public QObject {
public:
    explicit WizardRows(QWidget* form) : QObject(form) {}

    // The button (its tool tip is also what a screen reader says for it) and its label.
    void add(QPushButton* button, forms::ColourLabel* label, const QString& toolTip,
             std::function<void()> action);

    // A control without mouse handling: moves over it change nothing, and do not reach the
    // window's background either.
    static void withoutMouseHandling(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QPushButton* button;
        forms::ColourLabel* label;
        std::function<void()> action;
    };
    const Row* rowOf(const QObject* control) const;

    std::vector<Row> m_rows;
    QPointer<QLabel> m_pressed; // the label a left press began on
};

// A label showing the program's icon stretched over its box (the wizards' logo).
QLabel* makeLogo(QWidget* form, int left, int top, int width, int height);

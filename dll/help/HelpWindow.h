// What the help windows share: a parentless, modeless window captioned "Tarnwick Help" with the
// program's icon, counted among the library's open windows for as long as it exists, and the
// list box whose selection event opens the next window.
#pragma once

#include "forms/WindowStyle.h"

#include <QListWidget>
#include <QWidget>

namespace twk::help {

inline const QString HelpCaption = QStringLiteral("Tarnwick Help");

class HelpWindow : public QWidget {
public:
    HelpWindow(const char* name, const forms::WindowStyle& style);
    ~HelpWindow() override;
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;
};

// A list box that reports the user's choice of an item: a click on it (the selected one too)
// or the selection moved onto it with the arrow keys. Taking the focus chooses nothing: the
// first arrow key then selects the first item.
class ChoiceList : public QListWidget {
    Q_OBJECT

public:
    explicit ChoiceList(QWidget* parent);

signals:
    void chosen(int row);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void selectionMoved();
    void itemClickedAt(const QModelIndex& index);

    bool m_pressing = false;
    bool m_chosenByPress = false;
};

} // namespace twk::help

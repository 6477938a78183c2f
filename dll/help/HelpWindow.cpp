#include "HelpWindow.h"

#include "Server.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace twk::help {

HelpWindow::HelpWindow(const char* name, const forms::WindowStyle& style) : QWidget(nullptr) {
    setObjectName(QLatin1String(name));
    forms::styleWindow(this, style);
    // Each help window is a window of its own, and a program that waits for its last window
    // waits for it too, even for a page kept off the task bar (a tool window to Qt, which
    // would not count otherwise).
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QCoreApplication::translate("HelpWindow", "Tarnwick Help"));
    // The library stays loaded while a window of its own is open: its code paints it.
    server::windowOpened();
}

HelpWindow::~HelpWindow() {
    server::windowClosed();
}

ChoiceList::ChoiceList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &ChoiceList::selectionMoved);
    connect(this, &QAbstractItemView::clicked, this, &ChoiceList::itemClickedAt);
}

void ChoiceList::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    // Qt makes the first item current on focus; then the first arrow key would skip it.
    if (!hadCurrent && selectedItems().isEmpty())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ChoiceList::mousePressEvent(QMouseEvent* event) {
    m_pressing = true;
    m_chosenByPress = false;
    QListWidget::mousePressEvent(event);
    m_pressing = false;
}

void ChoiceList::selectionMoved() {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    if (m_pressing)
        m_chosenByPress = true;
    emit chosen(row(selected.first()));
}

void ChoiceList::itemClickedAt(const QModelIndex& index) {
    // A click that moved the selection has chosen already; one on the selected item has not.
    if (!m_chosenByPress && index.isValid())
        emit chosen(index.row());
    m_chosenByPress = false;
}

} // namespace twk::help

// File, Check Links...: the links of a folder of link files or of a bookmark file checked on the
// event loop, each shown in a table as its finding comes (result, code, title, link, new
// address), which can be sorted and filtered by result. A row's link opens as Open Link opens
// one; moved links are written into their files after a question naming how many files change.
// The window answers throughout; Cancel, or closing the window, ends the check.
#pragma once

#include "CheckSources.h"
#include "Finding.h"
#include "SecondaryWindow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace linkcheck {
class LinkChecker;
}

class CheckLinksForm : public SecondaryWindow {
    Q_OBJECT

public:
    // The table's columns, in order.
    enum Column { ResultColumn, CodeColumn, TitleColumn, LinkColumn, NewAddressColumn };

    CheckLinksForm();
    ~CheckLinksForm() override;

    // Asks for a folder or a bookmark file (the modal seam) and checks it in the window, shown;
    // a source that cannot be read is said in a message box instead. Nothing when cancelled.
    static void askAndCheck(QWidget* parent);

    // Checks the links of `source` (a folder, a bookmark file or a link file), ending a check
    // that still runs. Whether the source could be read (`problem` then says why not).
    bool check(const QString& source, QString* problem = nullptr);

    bool isChecking() const;

    QLabel* lblSource = nullptr;
    QLabel* lblShow = nullptr;
    QComboBox* cboShow = nullptr;
    QTableView* tblLinks = nullptr;
    QProgressBar* prgCheck = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOpenLink = nullptr;
    QPushButton* cmdUpdateMoved = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        linkcheck::Entry entry;
        std::optional<linkcheck::Finding> finding;
        bool updated = false;
    };

    void buildControls();
    void showFinding(qsizetype row);
    void checked(const QString& link, const linkcheck::Finding& finding);
    void checkFinished();
    void cancel();
    void filterChanged();
    void openLink();
    void updateMoved();
    void updateButtons();
    void showSummary(bool cancelled);
    qsizetype rowAt(const QModelIndex& shown) const;

    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_shown = nullptr;
    QPointer<linkcheck::LinkChecker> m_checker;
    QList<Row> m_rows;
    QHash<QString, QList<qsizetype>> m_rowsOf; // a link's rows: one request, every place told
    qsizetype m_found = 0;
};

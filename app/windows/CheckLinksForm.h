// File, Check Links...: the links of a folder of link files or of a bookmark file checked on the
// event loop, each shown in a table as its finding comes (result, code, title, link, new
// address), which can be sorted and filtered by result. A row's link opens as Open Link opens
// one; moved links are written into their files after a question naming how many files change.
// The links are read off the window's thread (a folder of many thousand shortcuts takes
// seconds), so the window answers throughout, reading as well as checking; Cancel, or closing
// the window, ends either.
#pragma once

#include "CheckSources.h"
#include "Finding.h"
#include "SecondaryWindow.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QThread;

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

    // Asks for a folder or a bookmark file (the modal seam) and checks it in the window, shown
    // at once while the links are read; a source that cannot be read is said in a message box
    // over `parent` instead, and the window opened for it goes. Nothing when cancelled.
    static void askAndCheck(QWidget* parent);

    // Reads the links of `source` (a folder, a bookmark file or a link file) on a thread of its
    // own, then checks them, ending a reading or a check that still runs. A source that cannot
    // be read leaves the table empty and is told in a message box.
    void check(const QString& source);

    // Reading the links or checking them.
    bool isChecking() const;
    // Still reading the links (before any is checked).
    bool isReading() const;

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

    // What a reading thread hands over; shared so that a reading left behind by Cancel may
    // finish after the window stopped waiting for it.
    struct Reading {
        std::atomic<bool> cancel{false};
        linkcheck::Gathered gathered;
    };

    void buildControls();
    void read(const QString& source, const linkcheck::Gathered& gathered);
    void tellUnreadable(const QString& source, const QString& problem);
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
    QThread* m_reader = nullptr; // the reading under way; earlier ones were told to stop
    std::shared_ptr<Reading> m_reading;
    QPointer<linkcheck::LinkChecker> m_checker;
    // Where an unreadable source is told when the window opened for it alone and goes again.
    QPointer<QWidget> m_askedFrom;
    bool m_openedForSource = false;
    QList<Row> m_rows;
    QHash<QString, QList<qsizetype>> m_rowsOf; // a link's rows: one request, every place told
    qsizetype m_found = 0;
};

// A whole collection converted off the window's thread (collection::convert is thread-safe):
// a progress dialog with the count, the folder at hand and Cancel while it runs, then one
// summary box whose details list every item skipped and why.
#pragma once

#include "CollectionConvert.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>

class QProgressDialog;
class QThread;
class QWidget;

class CollectionRun : public QObject {
    Q_OBJECT

public:
    // Starts converting `request` for `window`, which owns the run; `title` names the command
    // on the progress dialog and the summary. The run deletes itself once its summary is
    // answered; a window closed meanwhile cancels it and waits for the conversion to stop.
    static CollectionRun* start(QWidget* window, const collection::Request& request,
                                const QString& title);
    ~CollectionRun() override;

    QProgressDialog* progressDialog() const { return m_dialog; }

    // The summary's text and details for an outcome (what the box shows, without a window).
    struct Summary {
        QString text;
        QString details;
        bool failed = false;
    };
    static Summary summarise(const collection::Request& request,
                             const collection::Outcome& outcome);

signals:
    // After the summary was answered, just before the run goes.
    void finished();

private:
    CollectionRun(QWidget* window, const collection::Request& request, const QString& title);
    // From the conversion's thread: keeps the latest count and asks the window's thread to
    // show it, once until it has been shown.
    void report(const collection::Progress& progress);
    void showProgress();
    void cancel();
    void conclude();

    QPointer<QWidget> m_window;
    collection::Request m_request;
    QString m_title;
    QProgressDialog* m_dialog = nullptr;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancel{false};

    QMutex m_latestLock;
    collection::Progress m_latest;
    std::atomic<bool> m_showPending{false};

    // Written by the conversion's thread before it ends, read after.
    collection::Outcome m_outcome;
};

#include "CollectionRun.h"

#include "forms/Modal.h"

#include <QFileInfo>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>

namespace {

// A run that ends within this time shows no progress dialog at all, only its summary.
constexpr int ShowProgressAfterMs = 400;
// The label keeps one width whatever folder it names, so that the dialog never jumps.
constexpr int LabelWidthInCharacters = 56;

} // namespace

CollectionRun* CollectionRun::start(QWidget* window, const collection::Request& request,
                                    const QString& title) {
    return new CollectionRun(window, request, title);
}

CollectionRun::CollectionRun(QWidget* window, const collection::Request& request,
                             const QString& title)
    : QObject(window), m_window(window), m_request(request), m_title(title) {
    m_dialog = new QProgressDialog(window);
    m_dialog->setObjectName(QStringLiteral("CollectionProgress"));
    m_dialog->setWindowTitle(title);
    auto* label = new QLabel(m_dialog);
    label->setObjectName(QStringLiteral("lblProgress"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFixedWidth(label->fontMetrics().averageCharWidth() * LabelWidthInCharacters);
    m_dialog->setLabel(label);
    // The number of links is known only at the end: the bar shows that work goes on.
    m_dialog->setRange(0, 0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // The window stays painted and its events served, but takes no input while the run goes:
    // one conversion at a time, and no end of the program under its feet.
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(ShowProgressAfterMs);
    connect(m_dialog, &QProgressDialog::canceled, this, &CollectionRun::cancel);
    showProgress();

    m_thread = QThread::create([this] {
        m_outcome = collection::convert(
            m_request, [this](const collection::Progress& progress) { report(progress); },
            &m_cancel);
    });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &CollectionRun::conclude, Qt::QueuedConnection);
    m_thread->start();
}

CollectionRun::~CollectionRun() {
    if (m_thread && m_thread->isRunning()) {
        m_cancel = true;
        m_thread->wait();
    }
    delete m_dialog;
}

void CollectionRun::report(const collection::Progress& progress) {
    {
        QMutexLocker locked(&m_latestLock);
        m_latest = progress;
    }
    // Reports come far faster than anyone reads them: one waiting to be shown is enough.
    if (!m_showPending.exchange(true))
        QMetaObject::invokeMethod(this, &CollectionRun::showProgress, Qt::QueuedConnection);
}

void CollectionRun::showProgress() {
    collection::Progress progress;
    {
        QMutexLocker locked(&m_latestLock);
        progress = m_latest;
        m_showPending = false;
    }
    if (!m_dialog || m_cancel)
        return;
    auto* label = m_dialog->findChild<QLabel*>(QStringLiteral("lblProgress"));
    const QString folder = progress.folder.isEmpty() ? m_request.source : progress.folder;
    const QString count = tr("%1 links, %2 folders").arg(progress.links).arg(progress.folders);
    const QString shownFolder =
        label->fontMetrics().elidedText(folder, Qt::ElideMiddle, label->width());
    m_dialog->setLabelText(count + u'\n' + shownFolder);
}

void CollectionRun::cancel() {
    m_cancel = true;
}

CollectionRun::Summary CollectionRun::summarise(const collection::Request& request,
                                                const collection::Outcome& outcome) {
    Summary summary;
    QString text;
    if (!outcome.failure.isEmpty()) {
        summary.failed = true;
        text =
            tr("\"%1\" could not be converted into \"%2\".").arg(request.source, request.target) +
            QStringLiteral("\n\n") + outcome.failure;
    } else if (outcome.cancelled) {
        // A folder keeps what was written before the cancel; a bookmark file is written whole
        // or not at all.
        text = QFileInfo(request.target).isDir()
                   ? tr("The conversion was cancelled. The links written so far stay in \"%1\".")
                         .arg(request.target)
                   : tr("The conversion was cancelled. Nothing was written to \"%1\".")
                         .arg(request.target);
    } else {
        text = tr("\"%1\" was converted into \"%2\".").arg(request.source, request.target);
    }
    text += QStringLiteral("\n\n") + tr("%1 links, %2 folders, %3 skipped")
                                         .arg(outcome.links)
                                         .arg(outcome.folders)
                                         .arg(outcome.skipped.size());
    summary.text = text;

    QStringList lines;
    for (const collection::Skipped& skipped : outcome.skipped)
        lines << tr("%1: %2").arg(skipped.item, skipped.reason);
    summary.details = lines.join(u'\n');
    return summary;
}

void CollectionRun::conclude() {
    m_thread->wait();
    m_dialog->hide();
    const Summary summary = summarise(m_request, m_outcome);
    forms::MessageRequest box;
    box.title = m_title;
    box.text = summary.text;
    box.details = summary.details;
    box.buttons = forms::Buttons::OK;
    box.icon = summary.failed                                        ? forms::Icon::Critical
               : m_outcome.cancelled || !m_outcome.skipped.isEmpty() ? forms::Icon::Warning
                                                                     : forms::Icon::Information;
    forms::modalSeam().message(m_window, box);
    emit finished();
    deleteLater();
}

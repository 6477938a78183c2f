/*
 * Lists the links of a folder or bookmark file, checks them, and writes the new addresses of moved
 * links back on request. askAndCheck asks for the source, check() gathers its links on a thread,
 * read() fills the table and starts a LinkChecker, and checked() enters each finding until
 * checkFinished() ends the run. m_rows and m_model share one row order, while the view shows
 * m_shown, sorted and filtered, so a position in the view must go through rowAt(). m_reader and
 * m_checker tell which phase is under way, and cancel() ends both.
 */
#include "CheckLinksForm.h"

#include "DialogFolder.h"
#include "LinkChecker.h"
#include "LinkDocument.h"
#include "LinkHandOver.h"
#include "MovedLinks.h"
#include "forms/FormInstance.h"
#include "forms/Modal.h"
#include "forms/WindowStyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>
#include <array>

namespace {

using linkcheck::Result;

// What each item of the table holds besides its text: the key it sorts by, and in the result
// column the result's number (-1 while it waits), which the filter looks at.
constexpr int SortRole = Qt::UserRole + 1;
constexpr int ResultRole = Qt::UserRole + 2;

// This stands outside the enum's numbers, which index ResultNames from 0, so a waiting row never
// passes for a result.
constexpr int Waiting = -1;

// The results in the order of the enum, as the table and the filter name them.
const std::array<const char*, 7> ResultNames = {
    QT_TRANSLATE_NOOP("CheckLinksForm", "Alive"),
    QT_TRANSLATE_NOOP("CheckLinksForm", "Moved"),
    QT_TRANSLATE_NOOP("CheckLinksForm", "Redirected"),
    QT_TRANSLATE_NOOP("CheckLinksForm", "Dead"),
    QT_TRANSLATE_NOOP("CheckLinksForm", "Unreachable"),
    QT_TRANSLATE_NOOP("CheckLinksForm", "Certificate problem"),
    QT_TRANSLATE_NOOP("CheckLinksForm", "Not checked"),
};

// The enum value is the index into ResultNames, so a result added to the enum needs its name at
// the same place there. The text is translated at each call.
QString resultName(Result result) {
    return QCoreApplication::translate("CheckLinksForm", ResultNames[std::size_t(result)]);
}

// The last folder or file chosen, where the next question starts.
QString& lastChosen() {
    // Shared by all uses of the window for as long as the program runs, and empty until the first
    // choice.
    static QString chosen;
    return chosen;
}

// A bookmark file by the names the collections' reader knows, or any file.
QString bookmarkFilter() {
    // Both descriptions go in with one arg() call, so a percent sign in a translation is not taken
    // for a place marker.
    return QStringLiteral("%1|*.html;*.htm;places.sqlite;Bookmarks|%2|*.*")
        .arg(QCoreApplication::translate("CheckLinksForm",
                                         "Bookmarks ( *.html, places.sqlite, Bookmarks )"),
             QCoreApplication::translate("CheckLinksForm", "All Files ( *.* )"));
}

} // namespace

// The controls must exist before showSummary and updateButtons, which write to them. With no
// source named yet the summary comes out empty.
CheckLinksForm::CheckLinksForm() {
    setObjectName(QStringLiteral("CheckLinksForm"));
    forms::styleWindow(this, {forms::Border::Sizable, true, true});
    setWindowTitle(tr("Check Links"));
    buildControls();
    resize(760, 420);
    centreWhenFirstShown();
    showSummary(false);
    updateButtons();
}

// The wait covers all direct child threads and not only m_reader: readings replaced by a later
// check stay children of the window until their finished handler has run.
CheckLinksForm::~CheckLinksForm() {
    cancel();
    // Every reading was told to stop and ends at its next file; its thread must end before the
    // object that runs it goes.
    for (QThread* reader : findChildren<QThread*>(Qt::FindDirectChildrenOnly))
        reader->wait();
}

void CheckLinksForm::buildControls() {
    lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setTextFormat(Qt::PlainText);
    // A long path gives way rather than widening the window.
    lblSource->setMinimumWidth(1);
    // An ignored width lets the layout squeeze the label, whatever the length of the path.
    lblSource->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    lblShow = new QLabel(tr("&Show:"), this);
    lblShow->setObjectName(QStringLiteral("lblShow"));
    cboShow = new QComboBox(this);
    cboShow->setObjectName(QStringLiteral("cboShow"));
    // All Links carries -2, one below Waiting, which filterChanged takes as no filter. The other
    // items carry the number of their result.
    cboShow->addItem(tr("All Links"), Waiting - 1);
    for (std::size_t i = 0; i < ResultNames.size(); ++i)
        cboShow->addItem(resultName(Result(i)), int(i));
    cboShow->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lblShow->setBuddy(cboShow);

    m_model = new QStandardItemModel(0, 5, this);
    m_model->setHorizontalHeaderLabels(
        {tr("Result"), tr("Code"), tr("Title"), tr("Link"), tr("New Address")});
    m_shown = new QSortFilterProxyModel(this);
    m_shown->setSourceModel(m_model);
    m_shown->setSortRole(SortRole);
    m_shown->setFilterRole(ResultRole);
    // The filter compares the number stored in the result column and not its text, so it works
    // alike in every language.
    m_shown->setFilterKeyColumn(ResultColumn);
    m_shown->setSortCaseSensitivity(Qt::CaseInsensitive);

    tblLinks = new QTableView(this);
    tblLinks->setObjectName(QStringLiteral("tblLinks"));
    tblLinks->setAccessibleName(tr("Links"));
    tblLinks->setModel(m_shown);
    tblLinks->setSortingEnabled(true);
    // Column -1 stands for no sorting. Enabling sorting sorts at once by the header's current
    // column, so this has to follow it.
    tblLinks->sortByColumn(-1, Qt::AscendingOrder); // the order of the source until asked
    tblLinks->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblLinks->setSelectionMode(QAbstractItemView::SingleSelection);
    tblLinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblLinks->setWordWrap(false);
    tblLinks->verticalHeader()->hide();
    tblLinks->horizontalHeader()->setStretchLastSection(true);
    tblLinks->setColumnWidth(ResultColumn, 130);
    tblLinks->setColumnWidth(CodeColumn, 50);
    tblLinks->setColumnWidth(TitleColumn, 160);
    tblLinks->setColumnWidth(LinkColumn, 240);

    prgCheck = new QProgressBar(this);
    prgCheck->setObjectName(QStringLiteral("prgCheck"));
    prgCheck->setAccessibleName(tr("Progress"));
    // 0 of 1 is the bar at rest; a range of 0 to 0 would show it as busy.
    prgCheck->setRange(0, 1);
    prgCheck->setValue(0);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);

    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOpenLink = new QPushButton(tr("&Open Link"), this);
    cmdOpenLink->setObjectName(QStringLiteral("cmdOpenLink"));
    cmdUpdateMoved = new QPushButton(tr("&Update Moved Links..."), this);
    cmdUpdateMoved->setObjectName(QStringLiteral("cmdUpdateMoved"));
    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(lblSource, 1);
    filterRow->addWidget(lblShow);
    filterRow->addWidget(cboShow);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(prgCheck, 1);
    progressRow->addWidget(cmdCancel);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(cmdOpenLink);
    buttonRow->addWidget(cmdUpdateMoved);
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(tblLinks, 1);
    layout->addLayout(progressRow);
    layout->addWidget(lblStatus);
    layout->addLayout(buttonRow);

    connect(cboShow, &QComboBox::currentIndexChanged, this, &CheckLinksForm::filterChanged);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (isReading())
            prgCheck->setRange(0, 1);
        // cancel() clears m_reader, so the busy bar had to be reset before it. It also clears
        // m_checker, and that has to happen before the rows are redrawn: showFinding writes
        // "Cancelled" rather than "Waiting" only when there is no checker.
        cancel();
        for (qsizetype row = 0; row < m_rows.size(); ++row)
            if (!m_rows.at(row).finding)
                showFinding(row);
        showSummary(true);
        updateButtons();
    });
    connect(cmdOpenLink, &QPushButton::clicked, this, &CheckLinksForm::openLink);
    // A double click or Enter on a row opens its link, by the platform's rule for activating an
    // item.
    connect(tblLinks, &QTableView::activated, this, &CheckLinksForm::openLink);
    connect(cmdUpdateMoved, &QPushButton::clicked, this, &CheckLinksForm::updateMoved);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(tblLinks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CheckLinksForm::updateButtons);
}

// Asks for the kind of source and then for the source itself, both over the parent, and ends
// without opening the window if either question is cancelled. A window already open is used again
// for the new source.
void CheckLinksForm::askAndCheck(QWidget* parent) {
    forms::ChoiceRequest kind;
    kind.title = tr("Check Links");
    kind.label = tr("Check the links of:");
    kind.items = {tr("A folder of link files"), tr("A bookmark file")};
    kind.current = 0;
    const int picked = forms::modalSeam().choice(parent, kind);
    if (picked < 0)
        return;

    forms::FileRequest request;
    request.initialFolder = dialogfolder::startFolder(QString(), lastChosen());
    if (picked == 0) {
        request.kind = forms::FileDialogKind::Folder;
        request.title = tr("Choose the Folder to Check");
    } else {
        request.kind = forms::FileDialogKind::Open;
        request.title = tr("Choose the Bookmark File to Check");
        request.filter = bookmarkFilter();
    }
    const forms::FileAnswer answer = forms::modalSeam().file(parent, request);
    if (answer.path.isEmpty())
        return;
    const QFileInfo chosen(answer.path);
    // A chosen folder is remembered itself, a chosen file by the folder it lies in.
    lastChosen() = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();

    // The window shows at once what it reads, with Cancel; one opened for a source that turns
    // out unreadable goes again before the message, as if it had never opened.
    const bool wasOpen = forms::FormInstance<CheckLinksForm>::loaded() != nullptr;
    // Whether a window was already open has to be asked before this call; the answer decides in
    // tellUnreadable if the window closes again.
    CheckLinksForm* window = forms::FormInstance<CheckLinksForm>::show();
    window->m_askedFrom = parent;
    window->m_openedForSource = !wasOpen;
    window->check(answer.path);
}

// Ends the check under way, empties the table with its row records, and starts reading the new
// source on a thread. An earlier reading may still be running then; its result is dropped when it
// arrives.
void CheckLinksForm::check(const QString& source) {
    cancel();
    tblLinks->setSortingEnabled(false);
    m_model->removeRows(0, m_model->rowCount());
    m_rows.clear();
    m_rowsOf.clear();
    m_found = 0;
    lblSource->setText(QDir::toNativeSeparators(source));
    prgCheck->setRange(0, 0); // how many links there are is known only at the end
    tblLinks->setSortingEnabled(true);

    // The thread's function and the finished handler each hold a share of this object, so the
    // cancel flag and the result stay valid after cancel() has let go of m_reading.
    auto reading = std::make_shared<Reading>();
    QThread* reader = QThread::create(
        [reading, source] { reading->gathered = linkcheck::gather({source}, &reading->cancel); });
    // As a child of the window the thread is found and waited for by the destructor.
    reader->setParent(this);
    connect(
        reader, &QThread::finished, this,
        [this, reader, reading, source] {
            // The signal is sent from the thread shortly before it has ended, and a QThread must
            // not be destroyed while it still runs.
            reader->wait();
            reader->deleteLater();
            // A reading told to stop is left to end on its own; only the latest is shown.
            if (reader != m_reader)
                return;
            // Cleared before read(), so that isReading() is false and the summary and buttons
            // there show the next phase.
            m_reader = nullptr;
            m_reading.reset();
            read(source, reading->gathered);
        },
        Qt::QueuedConnection);
    m_reader = reader;
    m_reading = reading;
    reader->start();
    showSummary(false);
    updateButtons();
}

// Takes over on the window's thread once the reading is done. Any unreadable entry ends the check
// here with the first reason given; otherwise each link gets a row and is handed to the checker.
void CheckLinksForm::read(const QString& source, const linkcheck::Gathered& gathered) {
    if (!gathered.unreadable.isEmpty()) {
        prgCheck->setRange(0, 1);
        tellUnreadable(source, gathered.unreadable.first().reason);
        return;
    }
    // The source could be read, so the window now stays open.
    m_openedForSource = false;

    tblLinks->setSortingEnabled(false);
    auto* checker = new linkcheck::LinkChecker({}, this);
    // Set before the rows are made, because showFinding reads it to write "Waiting" instead of
    // "Cancelled".
    m_checker = checker;
    for (const linkcheck::Entry& entry : gathered.entries) {
        const qsizetype row = m_rows.size();
        m_rows.append(Row{entry, std::nullopt, false});
        // A link that occurs twice, say in rows 0 and 3, is listed with both, and checked() fills
        // them from one finding.
        m_rowsOf[entry.link] << row;
        QList<QStandardItem*> items;
        for (int column = 0; column <= NewAddressColumn; ++column)
            items << new QStandardItem;
        // An untitled link goes by its file's name without the last ending: "a.b.url" gives "a.b".
        items[TitleColumn]->setText(entry.title.isEmpty() ? QFileInfo(entry.file).completeBaseName()
                                                          : entry.title);
        items[TitleColumn]->setToolTip(QDir::toNativeSeparators(linkcheck::sourceOf(entry)));
        items[LinkColumn]->setText(entry.link);
        // The row must be in the model first, since showFinding fetches the items from there. The
        // model owns them from here on.
        m_model->appendRow(items);
        showFinding(row);
        checker->add(entry.link);
    }
    // The maximum is at least 1, since with no links a range of 0 to 0 would leave the bar busy
    // for good.
    prgCheck->setRange(0, int(std::max<qsizetype>(1, m_rows.size())));
    prgCheck->setValue(0);
    tblLinks->setSortingEnabled(true);

    connect(checker, &linkcheck::LinkChecker::checked, this, &CheckLinksForm::checked);
    connect(checker, &linkcheck::LinkChecker::finished, this, &CheckLinksForm::checkFinished);
    // With nothing to check, the end is called directly instead of waiting for the checker's
    // signal.
    if (m_rows.isEmpty())
        checkFinished();
    else
        checker->start();
    showSummary(false);
    updateButtons();
}

// A window opened just for this source closes, and the message appears over the window that asked.
// One that was already open stays, with its table empty and the reason in the status line.
void CheckLinksForm::tellUnreadable(const QString& source, const QString& problem) {
    const QString text = QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(source), problem);
    QWidget* over = this;
    if (m_openedForSource) {
        // Taken before close(), so that nothing after it reads this window's members.
        over = m_askedFrom;
        close();
    } else {
        lblStatus->setText(problem);
        updateButtons();
    }
    forms::msgBox(text, forms::Buttons::OK, linkdoc::BareTitle, forms::Icon::Warning, over);
}

bool CheckLinksForm::isChecking() const {
    // The reader goes when its links are shown, the checker when its last finding is, and both
    // when cancelled.
    return m_reader != nullptr || m_checker != nullptr;
}

bool CheckLinksForm::isReading() const {
    return m_reader != nullptr;
}

void CheckLinksForm::closeEvent(QCloseEvent* event) {
    // A closed window takes no more findings, and a reading still running is told to stop.
    cancel();
    SecondaryWindow::closeEvent(event);
}

// Ends whichever phase is under way and does nothing when idle. It does not wait for the reading
// thread: with m_reader null, the finished handler deletes the thread and drops its result.
void CheckLinksForm::cancel() {
    if (m_reader) {
        m_reading->cancel = true;
        m_reader = nullptr;
        m_reading.reset();
    }
    if (!m_checker)
        return;
    m_checker->cancel();
    // checkFinished comes here from the checker's own signal, so the checker cannot be deleted on
    // the spot.
    m_checker->deleteLater();
    m_checker = nullptr;
}

// The row's items from what is known of it, their sort keys with them.
void CheckLinksForm::showFinding(qsizetype row) {
    // The row is an index into m_rows and m_model alike, so sorting or filtering the view does not
    // move it.
    const Row& shown = m_rows.at(row);
    const int r = int(row);
    QStandardItem* result = m_model->item(r, ResultColumn);
    QStandardItem* code = m_model->item(r, CodeColumn);
    QStandardItem* link = m_model->item(r, LinkColumn);
    QStandardItem* address = m_model->item(r, NewAddressColumn);
    if (shown.finding) {
        const linkcheck::Finding& finding = *shown.finding;
        // The finding's detail has two uses: for a moved or redirected link it is the new address,
        // and otherwise it is shown as the tool tip of the result.
        const bool hasAddress =
            finding.result == Result::Moved || finding.result == Result::Redirected;
        result->setText(shown.updated ? tr("Moved, updated") : resultName(finding.result));
        result->setToolTip(hasAddress ? QString() : finding.detail);
        result->setData(int(finding.result), ResultRole);
        code->setText(finding.code > 0 ? QString::number(finding.code) : QString());
        code->setData(finding.code, SortRole);
        // Once the file is rewritten the new address moves into the Link column and New Address is
        // emptied, while the entry in m_rows keeps the old link.
        link->setText(shown.updated ? finding.detail : shown.entry.link);
        address->setText(hasAddress && !shown.updated ? finding.detail : QString());
    } else {
        // Waiting for its answer, or left without one by Cancel.
        result->setText(m_checker ? tr("Waiting") : tr("Cancelled"));
        result->setData(Waiting, ResultRole);
        // Codes sort as numbers, and -1 puts rows without an answer before a finding whose code is
        // 0.
        code->setData(-1, SortRole);
    }
    // The Code column is left out because its numeric key is set above; a text key would sort 1000
    // before 200.
    for (int column : {ResultColumn, TitleColumn, LinkColumn, NewAddressColumn})
        m_model->item(r, column)->setData(m_model->item(r, column)->text(), SortRole);
}

// Gives one finding to each row that holds the link. m_found counts rows, not links, so a link in
// two rows raises it by two, in step with the bar, whose maximum is the number of rows.
void CheckLinksForm::checked(const QString& link, const linkcheck::Finding& finding) {
    for (const qsizetype row : m_rowsOf.value(link)) {
        m_rows[row].finding = finding;
        showFinding(row);
        ++m_found;
    }
    prgCheck->setValue(int(m_found));
    showSummary(false);
}

void CheckLinksForm::checkFinished() {
    // Retires the checker first, so that the summary and the buttons see an idle window.
    cancel();
    prgCheck->setValue(prgCheck->maximum());
    showSummary(false);
    updateButtons();
}

void CheckLinksForm::filterChanged() {
    const int wanted = cboShow->currentData().toInt();
    // The pattern is matched against the whole number: without the anchors, 1 would also find the
    // -1 of waiting rows. The empty pattern for All Links lets every row through.
    m_shown->setFilterRegularExpression(wanted < Waiting ? QString()
                                                         : QStringLiteral("^%1$").arg(wanted));
    updateButtons();
}

// Turns a position in the sorted and filtered view into an index for m_rows and m_model, or -1 for
// none.
qsizetype CheckLinksForm::rowAt(const QModelIndex& shown) const {
    if (!shown.isValid())
        return -1;
    return m_shown->mapToSource(shown).row();
}

void CheckLinksForm::openLink() {
    const QModelIndexList selected = tblLinks->selectionModel()->selectedRows();
    const qsizetype row = selected.isEmpty() ? -1 : rowAt(selected.first());
    if (row < 0)
        return;
    // The address comes from the table and not from m_rows, so a link already updated opens at its
    // new address.
    handover::openLink(m_model->item(int(row), LinkColumn)->text(), this);
}

// Collects the moved links not yet updated, asks once for all of them, and writes them. Links that
// were only redirected are left alone. moves and movedRows run in parallel: entry i of one belongs
// to entry i of the other.
void CheckLinksForm::updateMoved() {
    QList<movedlinks::Move> moves;
    QList<qsizetype> movedRows;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows.at(i);
        if (row.updated || !row.finding || row.finding->result != Result::Moved)
            continue;
        // An entry without a link file of its own came from a bookmark file, which is then the
        // file to change.
        const bool inBookmarkFile = row.entry.file.isEmpty();
        moves << movedlinks::Move{inBookmarkFile ? row.entry.bookmarkFile : row.entry.file,
                                  inBookmarkFile, row.entry.stream, row.entry.link,
                                  row.finding->detail};
        movedRows << i;
    }
    if (moves.isEmpty())
        return;
    const QStringList files = movedlinks::filesOf(moves);
    QStringList shownFiles;
    for (const QString& file : files)
        shownFiles << QDir::toNativeSeparators(file);
    forms::MessageRequest question;
    question.title = linkdoc::BareTitle;
    question.text =
        tr("Write the new address of each moved link into its file?\n\nFiles that will change: %1")
            .arg(files.size());
    question.buttons = forms::Buttons::OKCancel;
    question.icon = forms::Icon::Question;
    question.details = shownFiles.join(u'\n');
    if (forms::modalSeam().message(this, question) != forms::Answer::OK)
        return;

    const movedlinks::Outcome outcome = movedlinks::update(moves);
    for (qsizetype i = 0; i < moves.size(); ++i) {
        if (!outcome.written.contains(moves.at(i).file))
            continue;
        // Only rows whose file was written are marked. Those of a failed file stay as they were,
        // so the button remains available for another try.
        m_rows[movedRows.at(i)].updated = true;
        showFinding(movedRows.at(i));
    }
    updateButtons();
    if (outcome.failed.isEmpty()) {
        forms::msgBox(tr("Files updated: %1").arg(outcome.written.size()), forms::Buttons::OK,
                      linkdoc::BareTitle, forms::Icon::Information, this);
        return;
    }
    QStringList failures;
    for (const movedlinks::Failure& failure : outcome.failed)
        failures << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(failure.file),
                                                 failure.reason);
    // Files may have been written even though others failed, so this message gives both the count
    // and the failures.
    forms::MessageRequest told;
    told.title = linkdoc::BareTitle;
    told.text = tr("Files updated: %1").arg(outcome.written.size()) + u'\n' +
                tr("These files could not be written:") + u'\n' + failures.join(u'\n');
    told.icon = forms::Icon::Warning;
    forms::modalSeam().message(this, told);
}

// Has to be called after each change of phase, rows or selection, since the buttons do not follow
// m_reader, m_checker or m_rows by themselves.
void CheckLinksForm::updateButtons() {
    const bool checking = isChecking();
    cmdCancel->setEnabled(checking);
    cmdOpenLink->setEnabled(tblLinks->selectionModel()->hasSelection());
    bool moved = false;
    for (const Row& row : m_rows)
        moved = moved || (!row.updated && row.finding && row.finding->result == Result::Moved);
    // Files are written only from a whole check, so that a file is read and written once.
    cmdUpdateMoved->setEnabled(!checking && moved);
}

// Writes the status line for the current phase. A caller passing true must have called cancel()
// first, or the text for reading would win.
void CheckLinksForm::showSummary(bool cancelled) {
    if (isReading()) {
        lblStatus->setText(tr("Reading the links..."));
        return;
    }
    // No rows and no checker means that nothing was found, that the reading was cancelled, or,
    // with no source named, that no check has begun.
    if (m_rows.isEmpty() && !m_checker) {
        lblStatus->setText(cancelled                     ? tr("Check cancelled.")
                           : lblSource->text().isEmpty() ? QString()
                                                         : tr("No links found."));
        return;
    }
    std::array<qsizetype, ResultNames.size()> counts{};
    for (const Row& row : m_rows)
        if (row.finding)
            ++counts[std::size_t(row.finding->result)];
    QStringList parts;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            parts << QStringLiteral("%1 %2").arg(counts[i]).arg(resultName(Result(i)));
    // With 12 of 40 rows answered this gives "12 of 40 links checked: 9 Alive, 3 Dead"; results
    // that did not occur are left out, and the order is that of the enum.
    QString text = tr("%1 of %2 links checked").arg(m_found).arg(m_rows.size());
    if (!parts.isEmpty())
        text += QStringLiteral(": ") + parts.join(QStringLiteral(", "));
    if (cancelled)
        text = tr("Check cancelled.") + u' ' + text;
    lblStatus->setText(text);
}

/*
 * Builds a six-row link editor and sends its rows to the component object as one play list. The
 * row text boxes are the only store of the links: typing, Browse, a drop and showPlayList all
 * write into them, and writePlayList reads them back at the moment of saving. Create and Close
 * each ask for a file name before they call writePlayList, and they act on its result to decide
 * what happens to the rows. One dialog object serves all three buttons, so its filter and file
 * name carry over from one press to the next.
 */
#include "frmRAList.h"

#include "ComponentObject.h"
#include "LinkDocument.h"
#include "LinkDragging.h"
#include "LinkDrop.h"
#include "LinkHandOver.h"
#include "forms/BusyPointer.h"
#include "forms/FormInstance.h"
#include "forms/Modal.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <limits>

namespace {

const QString Untouched = QStringLiteral("http://");
const QString StartingFilter =
    QStringLiteral("RealAudio Link ( *.ram )|*.ram|All Files ( *.* )|*.*");
const QString BrowseFilter =
    QStringLiteral("RealMedia File ( *.ra, *.ram, *.rm)|*.ra; *.ram; *.rm");
const QString CloseFilter = QStringLiteral("RealPlayer Link ( *.ram )|*.ram|All Files ( *.* )|*.*");
// The descriptions, translated where the dialog shows them.
[[maybe_unused]] constexpr const char* FilterDescriptions[] = {
    QT_TRANSLATE_NOOP("FileFilter", "RealAudio Link ( *.ram )"),
    QT_TRANSLATE_NOOP("FileFilter", "All Files ( *.* )"),
    QT_TRANSLATE_NOOP("FileFilter", "RealMedia File ( *.ra, *.ram, *.rm)"),
    QT_TRANSLATE_NOOP("FileFilter", "RealPlayer Link ( *.ram )")};

// The top of a row in twips, for a zero-based index: row 0 is at 240 and row 5 at 240 + 480 * 5 =
// 2640. A Browse button there is 375 high and ends at 3015, above the bottom buttons at 3240.
int rowTop(int index) {
    return 240 + 480 * index;
}

} // namespace

const QString frmRAList::Caption =
    QStringLiteral("Tarnwick - RealAudio Link ( with Playing List ) Editor");

// Looked up at each call, so it follows the translation installed by then; the static Caption
// stays in English.
QString frmRAList::shownCaption() {
    return tr("Tarnwick - RealAudio Link ( with Playing List ) Editor");
}

QString frmRAList::captionWithFile(const QString& fileTitle) {
    return shownCaption() + QStringLiteral(" - ") + fileTitle;
}

frmRAList::frmRAList() {
    setObjectName(QStringLiteral("frmRAList"));
    setWindowTitle(shownCaption());
    // Placed where the system chooses: no position of its own.
    forms::styleWindow(this, {forms::Border::FixedSingle, /*showInTaskbar=*/true});
    fixClientSizeTwips(7470, 3780);

    for (int i = 0; i < Rows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        auto* label = new QLabel(tr("RealAudio Link : "), this);
        label->setObjectName(QStringLiteral("lblRA%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setFont(forms::arialFont(8.25, true));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        forms::placeTwips(label, 120, rowTop(i), 1455, 255);
        lblRA[row] = label;

        auto* text = new QLineEdit(Untouched, this);
        text->setObjectName(QStringLiteral("txtRA%1").arg(i + 1));
        // Rows may be filled from play list files of any size; a row must not cut one short.
        text->setMaxLength(std::numeric_limits<int>::max());
        forms::placeTwips(text, 1560, rowTop(i), 4335, 285);
        // Without this policy the text box would open its own menu and the signal connected below
        // would not be emitted.
        text->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(text, &QLineEdit::customContextMenuRequested, this,
                [this, i](const QPoint& pos) { showRowMenu(i, pos); });
        // The filter sees drags and drops before the text box does, which lets eventFilter replace
        // the box's own handling of them.
        text->installEventFilter(this);
        txtRA[row] = text;
        // The row's label names its text box for a screen reader; six alike are told apart
        // by their numbers.
        label->setBuddy(text);
        text->setAccessibleDescription(tr("Row %1").arg(i + 1));

        auto* browse = new QPushButton(tr("Browse..."), this);
        browse->setObjectName(QStringLiteral("cmdBrowse(%1)").arg(i));
        forms::placeTwips(browse, 6000, rowTop(i), 1335, 375);
        browse->setAccessibleDescription(tr("Row %1").arg(i + 1));
        connect(browse, &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
        cmdBrowse[row] = browse;
    }

    cmdCreate = new QPushButton(tr("&Create"), this);
    cmdCreate->setObjectName(QStringLiteral("cmdCreate"));
    forms::placeTwips(cmdCreate, 4440, 3240, 1335, 375);
    connect(cmdCreate, &QPushButton::clicked, this, &frmRAList::cmdCreate_Click);

    cmdClose = new QPushButton(tr("Cl&ose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    forms::placeTwips(cmdClose, 6000, 3240, 1335, 375);
    connect(cmdClose, &QPushButton::clicked, this, &frmRAList::cmdClose_Click);

    // Rows first, then Close, Create and the Browse buttons top to bottom.
    QList<QWidget*> order(txtRA.begin(), txtRA.end());
    order << cmdClose << cmdCreate;
    order.append(QList<QWidget*>(cmdBrowse.begin(), cmdBrowse.end()));
    // setTabOrder links two widgets at a time, so the chain is built from neighbouring pairs in
    // order: 14 widgets give 13 links, starting at index 1.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    txtRA[0]->setFocus();

    // The filter Create uses until Browse or Close puts another in its place.
    CDialog.filter = StartingFilter;
}

frmRAList::~frmRAList() = default;

bool frmRAList::firstRowEmptyOrUntouched() const {
    const QString first = txtRA[0]->text();
    return first.isEmpty() || first == Untouched;
}

void frmRAList::emptyRows() {
    for (QLineEdit* text : txtRA)
        text->clear();
}

QMenu* frmRAList::showRowMenu(int index, const QPoint& pos) {
    QLineEdit* row = txtRA.at(static_cast<std::size_t>(index));
    QMenu* menu = row->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("mnuRow%1").arg(index + 1));
    // popup returns at once and the menu belongs to the caller of createStandardContextMenu, so it
    // has to delete itself. The returned pointer is good only until the menu closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* open = menu->addAction(tr("&Open Link"));
    open->setObjectName(QStringLiteral("mnuOpenLink"));
    // The row's text is read when the action is chosen, not when the menu opens.
    connect(open, &QAction::triggered, this,
            [this, row] { handover::openLink(row->text(), this); });
    menu->popup(row->mapToGlobal(pos));
    return menu;
}

bool frmRAList::eventFilter(QObject* watched, QEvent* event) {
    auto* row = qobject_cast<QLineEdit*>(watched);
    if (row == nullptr || !std::count(txtRA.begin(), txtRA.end(), row))
        return SecondaryWindow::eventFilter(watched, event);
    if (linkdrag::answerDrag(event))
        return true;
    switch (event->type()) {
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A link file dropped here is a stream of the list like any other: its file URL.
        const linkdrop::Drop dropped = linkdrop::classify(drop->mimeData());
        // Returning true even for a refused drop keeps the text box from inserting the dropped
        // text itself.
        if (dropped.kind == linkdrop::Drop::Kind::Nothing) {
            drop->ignore();
            return true;
        }
        // Selecting everything first makes insert replace the old link. setText would also replace
        // it, but clears the undo history.
        row->selectAll();
        row->insert(dropped.link);
        row->setFocus();
        linkdrag::acceptAsCopy(drop);
        return true;
    }
    default:
        return SecondaryWindow::eventFilter(watched, event);
    }
}

void frmRAList::cmdBrowse_Click(int index) {
    // Set before the dialog opens, so it stays in place even when the user cancels.
    CDialog.filter = BrowseFilter;
    if (!CDialog.showOpen(this))
        return;
    // The path exactly as the dialog gives it, separators and all.
    txtRA[static_cast<std::size_t>(index)]->setText(QStringLiteral("file:") + CDialog.fileName);
    // The dialog would offer the media file's name to the next save, where Enter overwrites the
    // media with a play list: the save dialogs start in its folder with no name proposed.
    CDialog.fileName.clear();
    CDialog.fileTitle.clear();
}

void frmRAList::cmdCreate_Click() {
    if (firstRowEmptyOrUntouched()) {
        forms::msgBox(tr("Please Fill the Link"), forms::Buttons::OK, linkdoc::BareTitle,
                      forms::Icon::None, this);
        return;
    }
    {
        // The inner block ends the busy pointer before the question below is asked. A cancelled
        // save skips writePlayList and still reaches that question; only a failed write returns
        // early.
        forms::BusyPointer busy(this);
        // Create keeps whatever filter the dialog holds.
        if (CDialog.showSave(this) && !writePlayList(CDialog.fileName))
            return; // the rows stay for another try
    }
    const forms::Answer another =
        forms::msgBox(tr("Do you want to create another Realaudio Link ( with Play "
                         "List )  ?"),
                      forms::Buttons::YesNo, linkdoc::BareTitle, forms::Icon::None, this);
    if (another == forms::Answer::Yes)
        emptyRows();
    else
        close();
}

void frmRAList::cmdClose_Click() {
    if (txtRA[0]->text() == Untouched) {
        close();
        return;
    }
    const forms::Answer save =
        forms::msgBox(tr("Do you want to save the file before closing ?"),
                      forms::Buttons::YesNoCancel, linkdoc::BareTitle, forms::Icon::None, this);
    // Yes leaves the editor open and empties the rows only after a successful write; a cancelled
    // dialog or failed write keeps them. No closes without saving, and Cancel changes nothing.
    switch (save) {
    case forms::Answer::Yes: {
        forms::BusyPointer busy(this);
        CDialog.filter = CloseFilter;
        if (CDialog.showSave(this) && writePlayList(CDialog.fileName))
            emptyRows();
        break;
    }
    case forms::Answer::No:
        close();
        break;
    default:
        break;
    }
}

bool frmRAList::writePlayList(const QString& path) {
    forms::BusyPointer busy(this);
    // Every row as it stands, an untouched "http://" and an empty row included.
    QStringList rows;
    for (const QLineEdit* row : txtRA)
        rows << row->text();
    // The callback captures the rows and path by reference, so it is valid only while this
    // function runs.
    return component::writeFile(
        m_component, path, rows, tr("The play list could not be saved to \"%1\".").arg(path), this,
        [&](_TWK_Class& writer) {
            // Named variables, because the call takes their addresses and they must outlive it.
            // The six are written out by hand: changing Rows means changing this list and the call
            // too.
            com::Bstr fileName(path);
            com::Bstr url1(rows[0]), url2(rows[1]), url3(rows[2]), url4(rows[3]), url5(rows[4]),
                url6(rows[5]);
            return writer.Create_RAList(fileName.address(), url1.address(), url2.address(),
                                        url3.address(), url4.address(), url5.address(),
                                        url6.address());
        });
}

// All six rows are overwritten, so an empty string in the array clears its row. Loading comes
// first because the constructor fills the rows and sets the default caption.
void frmRAList::showPlayList(const std::array<QString, Rows>& rows, const QString& caption) {
    frmRAList* editor = forms::FormInstance<frmRAList>::load();
    for (std::size_t i = 0; i < rows.size(); ++i)
        editor->txtRA[i]->setText(rows[i]);
    forms::FormInstance<frmRAList>::show();
    editor->setWindowTitle(caption);
}

#include "Modal.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <algorithm>
#include <utility>

namespace forms {

namespace {

ModalSeam* g_installed = nullptr;

// What a title bar takes beside its title (icon, buttons, margins), in lines of its font.
constexpr int TitleBarRoomInLines = 9;

QMessageBox::StandardButtons qtButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::OK:
        return QMessageBox::Ok;
    case Buttons::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton qtDefaultButton(Buttons buttons) {
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? QMessageBox::Yes
                                                                        : QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A message box that follows the question's back-out rule: a Yes/No box ignores Escape and its
// close box (QMessageBox on its own would take either as No), so only a click answers it.
class QuestionBox : public QMessageBox {
public:
    QuestionBox(const MessageRequest& request, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_canBackOut;
};

Answer toAnswer(QMessageBox::StandardButton button, Buttons asked) {
    switch (button) {
    case QMessageBox::Ok:
        return Answer::OK;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return backOutAnswer(asked);
    }
}

QString qtPatterns(const QString& classicPatterns) {
    QStringList patterns;
    for (const QString& part : classicPatterns.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // Qt matches "*.*" only against names with a dot; the classic pattern means every file.
        patterns << (pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return patterns.join(u' ');
}

int clampedIndex(int oneBased, qsizetype count) {
    return oneBased >= 1 && oneBased <= count ? oneBased : 1;
}

QuestionBox::QuestionBox(const MessageRequest& request, QWidget* parent)
    : QMessageBox(messageIcon(request.icon), request.title, request.text,
                  qtButtons(request.buttons), parent),
      m_canBackOut(canBackOut(request.buttons)) {
    // The text is the program's own words, often with a file name in them: never markup.
    setTextFormat(Qt::PlainText);
    setDefaultButton(qtDefaultButton(request.buttons));
    if (!request.details.isEmpty())
        setDetailedText(request.details);
    // Without a way out the title bar offers no close box (window managers that honour it).
    if (!m_canBackOut)
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
}

void QuestionBox::keyPressEvent(QKeyEvent* event) {
    if (!m_canBackOut && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void QuestionBox::closeEvent(QCloseEvent* event) {
    // A clicked button may close the box; nothing else may.
    if (!m_canBackOut && !clickedButton()) {
        event->ignore();
        return;
    }
    QMessageBox::closeEvent(event);
}

// An existing folder, in Qt's own dialog as the file dialogs are.
FileAnswer folder(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    FileAnswer answer;
    answer.filterIndex = request.filterIndex;
    if (dialog.exec() == QDialog::Accepted)
        answer.path = dialog.selectedFiles().value(0);
    return answer;
}

} // namespace

bool canBackOut(Buttons buttons) {
    return buttons != Buttons::YesNo;
}

Answer backOutAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::OK:
        return Answer::OK;
    case Buttons::YesNo:
        // Never a back-out; what a box closed some other way (its parent going) counts as.
        return Answer::No;
    case Buttons::OKCancel:
    case Buttons::YesNoCancel:
        break;
    }
    return Answer::Cancel;
}

NameFilters toNameFilters(const QString& classicFilter) {
    NameFilters result;
    if (classicFilter.isEmpty())
        return result;
    const QStringList parts = classicFilter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The description in the user's language; the patterns are the file system's and stay.
        const QString description =
            QCoreApplication::translate("FileFilter", parts.at(i).trimmed().toUtf8().constData());
        result.filters << QStringLiteral("%1 (%2)").arg(description, qtPatterns(parts.at(i + 1)));
        result.descriptions << description;
    }
    return result;
}

int ModalSeam::choice(QWidget*, const ChoiceRequest&) {
    return -1;
}

ModalSeam& modalSeam() {
    static QtModalSeam qtSeam;
    return g_installed ? *g_installed : qtSeam;
}

ModalSeam* setModalSeam(ModalSeam* seam) {
    return std::exchange(g_installed, seam);
}

Answer QtModalSeam::message(QWidget* parent, const MessageRequest& request) {
    QuestionBox box(request, parent);
    // Escape and the close box press Cancel, or the lone OK; a Yes/No box ignores both.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return backOutAnswer(request.buttons);
    return toAnswer(box.standardButton(clicked), request.buttons);
}

FileAnswer QtModalSeam::file(QWidget* parent, const FileRequest& request) {
    if (request.kind == FileDialogKind::Folder)
        return folder(parent, request);
    const bool save = request.kind == FileDialogKind::Save;
    QFileDialog dialog(parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);

    const NameFilters filters = toNameFilters(request.filter);
    const int startIndex = clampedIndex(request.filterIndex, filters.filters.size());
    if (!filters.filters.isEmpty()) {
        dialog.setNameFilters(filters.filters);
        dialog.selectNameFilter(filters.filters.at(startIndex - 1));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    FileAnswer answer;
    answer.filterIndex = startIndex;
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.path = dialog.selectedFiles().value(0);

    // Depending on HideNameFilterDetails the dialog reports the entry or its description.
    const QString selected = dialog.selectedNameFilter();
    qsizetype index = filters.filters.indexOf(selected);
    if (index < 0)
        index = filters.descriptions.indexOf(selected);
    if (index >= 0)
        answer.filterIndex = static_cast<int>(index) + 1;
    return answer;
}

int QtModalSeam::choice(QWidget* parent, const ChoiceRequest& request) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    dialog.setComboBoxItems(request.items);
    dialog.setComboBoxEditable(false);
    if (request.current >= 0 && request.current < request.items.size())
        dialog.setTextValue(request.items.at(request.current));
    // Sized by its label and list alone, the dialog is narrower than its own title, which the
    // window manager then cuts. Room for the title in bold, as title bars show it, and for the
    // title bar's icon and buttons: the list grows by what is missing (the dialog's layout
    // keeps it at its contents' size, whatever minimum the dialog itself is given).
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int missing = title.horizontalAdvance(request.title) +
                        TitleBarRoomInLines * title.height() - dialog.sizeHint().width();
    if (auto* list = dialog.findChild<QComboBox*>(); list && missing > 0)
        list->setMinimumWidth(list->sizeHint().width() + missing);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return static_cast<int>(request.items.indexOf(dialog.textValue()));
}

Answer msgBox(const QString& text, Buttons buttons, const QString& title, Icon icon,
              QWidget* parent) {
    return modalSeam().message(parent, MessageRequest{title, text, buttons, icon, {}});
}

} // namespace forms

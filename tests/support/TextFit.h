// Does every caption of a window fit its control? A check for tests that show windows at other
// scales, fonts or languages than the ones their layouts were drawn for.
//
//     const QStringList clipped = testsupport::clippedTexts(window);
//     QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
//
// clippedTexts() walks the window's visible QLabel, QAbstractButton (push buttons, check boxes,
// radio buttons) and QLineEdit children and measures each text with the control's own font the
// way the control draws it, against the room the control's style leaves for it:
//   - a label: its contents rectangle less margin and indent; a word-wrapped label is measured
//     wrapped at that width, so its figures are heights (and a single word wider than the label
//     is reported by width); a rich-text label is laid out as a text document;
//   - a push button, check box or radio button: the style's contents rectangle for the label
//     (SE_PushButtonContents, SE_CheckBoxContents, SE_RadioButtonContents), less its icon;
//   - a line edit: the style's text rectangle less Qt's fixed margins; the text shown
//     (displayText) must fit without scrolling.
// The room counts only the part of the control that its parents show: a control that reaches
// past its window's edge is cut there.
//
// Each clipped control gives one entry, "objectName: 'text' needs W px, has w px" (for a
// wrapped label or a too-low control, "... needs H px high, has h px"); figures are in the
// window's device-independent pixels. No entry means every text fits.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace testsupport {

namespace textfit {

struct Fit {
    QSize needed; // the text's size as drawn
    QSize room;   // the room the control gives it
    bool wrapped = false;
};

// The part of `control` its ancestors up to `window` show, as a width and height.
inline QSize shownSize(const QWidget* control, const QWidget* window) {
    QRect shown = control->rect();
    QPoint offset;
    for (const QWidget* w = control; w != window && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown.isValid() ? shown.size() : QSize(0, 0);
}

// Takes from `room` what the control loses at its ancestors' edges.
inline QSize cutByParents(QSize room, const QWidget* control, const QWidget* window) {
    const QSize shown = shownSize(control, window);
    return {std::max(0, room.width() - (control->width() - shown.width())),
            std::max(0, room.height() - (control->height() - shown.height()))};
}

inline bool isRichText(const QLabel* label) {
    return label->textFormat() == Qt::RichText || label->textFormat() == Qt::MarkdownText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

inline Fit labelFit(const QLabel* label) {
    const QFontMetrics fm = label->fontMetrics();
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment align = label->alignment();
    if (indent > 0 && (align & (Qt::AlignLeft | Qt::AlignRight)))
        room.setWidth(room.width() - indent);
    if (indent > 0 && (align & (Qt::AlignTop | Qt::AlignBottom)))
        room.setHeight(room.height() - indent);

    Fit fit;
    fit.room = room.size();
    fit.wrapped = label->wordWrap();
    if (isRichText(label)) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        if (label->textFormat() == Qt::MarkdownText)
            doc.setMarkdown(label->text());
        else
            doc.setHtml(label->text());
        if (fit.wrapped)
            doc.setTextWidth(room.width());
        fit.needed = QSize(qCeil(fit.wrapped ? doc.idealWidth() : doc.size().width()),
                           qCeil(doc.size().height()));
        return fit;
    }
    int flags = int(align);
    if (fit.wrapped)
        flags |= Qt::TextWordWrap;
    // A label shows its mnemonic only when it has a buddy to give the focus to.
    if (label->buddy())
        flags |= Qt::TextShowMnemonic;
    const QRect bound(0, 0, fit.wrapped ? room.width() : 1 << 20, 1 << 20);
    fit.needed = fm.boundingRect(bound, flags, label->text()).size();
    return fit;
}

inline Fit buttonFit(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (contents == QStyle::SE_PushButtonContents && !qobject_cast<const QPushButton*>(button))
        room = button->contentsRect();
    Fit fit;
    fit.needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull())
        fit.needed.rwidth() += button->iconSize().width() + 4;
    fit.room = room.size();
    return fit;
}

inline Fit lineEditFit(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    room = room.marginsRemoved(margins);
    // QLineEdit keeps two pixels free at each side and one at the top and bottom.
    room.adjust(2, 1, -2, -1);
    Fit fit;
    fit.room = room.size();
    const QFontMetrics fm = edit->fontMetrics();
    fit.needed = QSize(fm.horizontalAdvance(edit->displayText()), fm.height());
    return fit;
}

inline QString shownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->displayText();
    return {};
}

inline QString describe(const QWidget* control) {
    const QString name = control->objectName().isEmpty()
                             ? QString::fromLatin1(control->metaObject()->className())
                             : control->objectName();
    QString text = shownText(control);
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return name + QLatin1String(": '") + text + QLatin1Char('\'');
}

} // namespace textfit

// One entry per visible control of `window` whose text does not fit (see above); empty when
// all fit.
inline QStringList clippedTexts(const QWidget* window) {
    QStringList clipped;
    if (!window)
        return clipped;
    const auto controls = window->findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        if (!control->isVisibleTo(window) || textfit::shownText(control).isEmpty())
            continue;
        textfit::Fit fit;
        if (const auto* label = qobject_cast<const QLabel*>(control))
            fit = textfit::labelFit(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            fit = textfit::buttonFit(button);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            fit = textfit::lineEditFit(edit);
        else
            continue;
        fit.room = textfit::cutByParents(fit.room, control, window);
        // A wrapped label's width is given; it runs out of height first. A single word
        // wider than the label still shows as width.
        const bool tooWide = fit.needed.width() > fit.room.width();
        const bool tooLow = fit.needed.height() > fit.room.height();
        if (tooWide)
            clipped << QStringLiteral("%1 needs %2 px, has %3 px")
                           .arg(textfit::describe(control))
                           .arg(fit.needed.width())
                           .arg(fit.room.width());
        else if (tooLow)
            clipped << QStringLiteral("%1 needs %2 px high, has %3 px")
                           .arg(textfit::describe(control))
                           .arg(fit.needed.height())
                           .arg(fit.room.height());
    }
    return clipped;
}

} // namespace testsupport

// The caption fit check of the tests' support (TextFit.h): it must find the captions that do
// not fit and leave alone those that do, measured as each kind of control draws its text.
#include "TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Builds one control inside a window and gives it its size.
using Build = std::function<QWidget*(QWidget* window)>;

// The width `text` takes on one line in the control's font.
int textWidth(const QWidget* control, const QString& text) {
    // The string is measured character by character as given, so callers pass the text as it is
    // shown: "Next Tip" without the ampersand, or one caption without its line break.
    return control->fontMetrics().horizontalAdvance(text);
}

} // namespace

// Lets a Build travel in a test data column and be read back by QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the next by name: the `_data` suffix makes it run first, and
    // the test then runs once for each row.
    void findsClippedCaptions_data();
    void findsClippedCaptions();
    void entryNamesControlTextAndFigures();
    void nothingToCheckInAnEmptyWindow();
};

// Rows hold builders, not widgets: a lambda runs only when its row is tested, in that row's own
// window. The explicit Build(...) is needed because a value must have exactly the column's type.
// Expected texts stop at "needs " since the figures after it depend on the font.
void TextFitTest::findsClippedCaptions_data() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("expected"); // the start of the one entry; empty: none

    const QString caption = QStringLiteral("Internet Shortcut");
    QTest::newRow("label wide enough") << Build([caption](QWidget* w) -> QWidget* {
        auto* label = new QLabel(caption, w);
        label->resize(textWidth(label, caption) + 2, 30);
        return label;
    }) << QString();
    QTest::newRow("label a few pixels short") << Build([caption](QWidget* w) -> QWidget* {
        auto* label = new QLabel(caption, w);
        label->resize(textWidth(label, caption) - 3, 30);
        return label;
    }) << QStringLiteral("control: 'Internet Shortcut' needs ");
    QTest::newRow("label's margin takes the room") << Build([caption](QWidget* w) -> QWidget* {
        auto* label = new QLabel(caption, w);
        // The margin applies on each side, so 12 px go: a label of text + 2 keeps text - 10 for
        // its caption, though the same width is enough in the first row.
        label->setMargin(6);
        label->resize(textWidth(label, caption) + 2, 40);
        return label;
    }) << QStringLiteral("control: 'Internet Shortcut' needs ");
    QTest::newRow("two lines in a one-line label") << Build([caption](QWidget* w) -> QWidget* {
        auto* label = new QLabel(caption + QLatin1Char('\n') + caption, w);
        // Wide enough for either line, so the height alone, one line plus 2 px, is what fails.
        label->resize(textWidth(label, caption) + 2, label->fontMetrics().height() + 2);
        // The doubled backslash expects a literal \n in the entry, so a caption of two lines is
        // still reported on one.
        return label;
    }) << QStringLiteral("control: 'Internet Shortcut\\nInternet Shortcut' needs ");
    QTest::newRow("wrapped label tall enough") << Build([caption](QWidget* w) -> QWidget* {
        auto* label = new QLabel(caption + QLatin1Char(' ') + caption, w);
        label->setWordWrap(true);
        // The width holds one caption, so the text breaks into two lines; four line heights leave
        // room to spare.
        label->resize(textWidth(label, caption) + 4, 4 * label->fontMetrics().height());
        return label;
    }) << QString();
    QTest::newRow("wrapped label too low") << Build([caption](QWidget* w) -> QWidget* {
        auto* label = new QLabel(caption + QLatin1Char(' ') + caption, w);
        label->setWordWrap(true);
        // Wide enough for the whole text on one line only if it did not wrap.
        label->resize(textWidth(label, caption) + 4, label->fontMetrics().height() + 2);
        return label;
    }) << QStringLiteral("control: 'Internet Shortcut Internet Shortcut' needs ");
    QTest::newRow("rich text measured as shown, not as markup")
        << Build([caption](QWidget* w) -> QWidget* {
               auto* label = new QLabel(QStringLiteral("<b></b>") + caption, w);
               label->setTextFormat(Qt::RichText);
               // The markup would need far more than the plain caption.
               label->resize(textWidth(label, caption) + 6, 30);
               return label;
           })
        << QString();
    QTest::newRow("button's mnemonic takes no room") << Build([](QWidget* w) -> QWidget* {
        auto* button = new QPushButton(QStringLiteral("&Next Tip"), w);
        button->resize(button->sizeHint());
        return button;
    }) << QString();
    QTest::newRow("button narrower than its caption") << Build([](QWidget* w) -> QWidget* {
        auto* button = new QPushButton(QStringLiteral("&Next Tip"), w);
        // The bevel's frame takes a few pixels on each side of the bare text.
        button->resize(textWidth(button, QStringLiteral("Next Tip")) + 1, 30);
        // The entry quotes the caption as set, ampersand included, although the ampersand is not
        // counted in the width.
        return button;
    }) << QStringLiteral("control: '&Next Tip' needs ");
    QTest::newRow("check box: the indicator takes room")
        << Build([caption](QWidget* w) -> QWidget* {
               auto* box = new QCheckBox(caption, w);
               // This width would do for a label; here the indicator and its gap come out of it
               // too.
               box->resize(textWidth(box, caption) + 2, 30);
               return box;
           })
        << QStringLiteral("control: 'Internet Shortcut' needs ");
    QTest::newRow("check box at its size hint") << Build([caption](QWidget* w) -> QWidget* {
        auto* box = new QCheckBox(caption, w);
        box->resize(box->sizeHint());
        return box;
    }) << QString();
    QTest::newRow("line edit scrolled") << Build([](QWidget* w) -> QWidget* {
        auto* edit = new QLineEdit(QStringLiteral("http://www.example.com/a/long/path"), w);
        edit->resize(textWidth(edit, edit->text()) + 2, 30); // its frame and margins need more
        return edit;
    }) << QStringLiteral("control: 'http://www.example.com/a/long/path' needs ");
    QTest::newRow("line edit at its size hint, short text") << Build([](QWidget* w) -> QWidget* {
        auto* edit = new QLineEdit(QStringLiteral("ftp://a.b"), w);
        // A line edit's size hint allows for a limited number of characters whatever its text, so
        // this row needs a short one.
        edit->resize(edit->sizeHint());
        return edit;
    }) << QString();
    QTest::newRow("label cut by the window's edge") << Build([caption](QWidget* w) -> QWidget* {
        auto* label = new QLabel(caption, w);
        // The label itself has 20 px to spare, but only text - 10 px of it lie inside the window.
        // With a 110 px caption in the 400 px window it starts at 300, is 130 wide and shows 100.
        label->setGeometry(w->width() - textWidth(label, caption) + 10, 0,
                           textWidth(label, caption) + 20, 30);
        return label;
    }) << QStringLiteral("control: 'Internet Shortcut' needs ");
    QTest::newRow("hidden label is not shown, so not clipped")
        << Build([caption](QWidget* w) -> QWidget* {
               auto* label = new QLabel(caption, w);
               label->resize(10, 10);
               // The test never shows its window, so isVisible() is false in the other rows too.
               // Only the explicit hide() sets this label apart.
               label->hide();
               return label;
           })
        << QString();
    QTest::newRow("picture label has no text") << Build([](QWidget* w) -> QWidget* {
        auto* label = new QLabel(w);
        QPixmap picture(64, 64);
        picture.fill(Qt::red);
        label->setPixmap(picture);
        label->resize(10, 10);
        return label;
    }) << QString();
}

void TextFitTest::findsClippedCaptions() {
    QFETCH(Build, build);
    QFETCH(QString, expected);
    QWidget window;
    // Sized before the builder runs, because the row at the window's edge places its label from
    // this width.
    window.resize(400, 200);
    QWidget* control = build(&window);
    // Named after building, so that entries for whichever control the row made start with
    // "control: ".
    control->setObjectName(QStringLiteral("control"));
    const QStringList clipped = testsupport::clippedTexts(&window);
    // Needs its own branch: every string starts with an empty one, so the prefix check below would
    // accept any entry.
    if (expected.isEmpty()) {
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    } else {
        // QCOMPARE leaves the function on a mismatch, so first() is reached only when there is an
        // entry.
        QCOMPARE(clipped.size(), 1);
        QVERIFY2(clipped.first().startsWith(expected), qPrintable(clipped.first()));
    }
}

void TextFitTest::entryNamesControlTextAndFigures() {
    QWidget window;
    window.resize(400, 200);
    auto* label = new QLabel(QStringLiteral("Play list"), &window);
    label->setObjectName(QStringLiteral("lblList"));
    // As the label lays its text out: whole pixels, rounded up.
    const int needed =
        label->fontMetrics()
            .boundingRect(QRect(0, 0, 1000, 100), int(label->alignment()), label->text())
            .width();
    // Five pixels short: if 50 are needed, the entry must read "needs 50 px, has 45 px".
    label->resize(needed - 5, 30);
    QCOMPARE(testsupport::clippedTexts(&window),
             QStringList{QStringLiteral("lblList: 'Play list' needs %1 px, has %2 px")
                             .arg(needed)
                             .arg(needed - 5)});

    // A wrapped label's figures are heights.
    label->setWordWrap(true);
    // The width holds the words about once, so the text wraps, and the 5 px height is the figure
    // the entry must give.
    label->setText(QStringLiteral("Play list Play list Play list"));
    label->resize(needed + 4, 5);
    const QStringList clipped = testsupport::clippedTexts(&window);
    QCOMPARE(clipped.size(), 1);
    QVERIFY2(clipped.first().contains(QLatin1String(" px high, has 5 px")),
             qPrintable(clipped.first()));

    // A control without a name is named by its class.
    label->setObjectName(QString());
    // Only the name has changed since the last check, so the label is still clipped and first()
    // has an entry to return.
    QVERIFY(testsupport::clippedTexts(&window).first().startsWith(QLatin1String("QLabel: ")));
}

void TextFitTest::nothingToCheckInAnEmptyWindow() {
    QWidget window;
    QVERIFY(testsupport::clippedTexts(&window).isEmpty());
    // A null window is accepted and gives an empty list, just like a window without controls.
    QVERIFY(testsupport::clippedTexts(nullptr).isEmpty());
}

// Creates the application object that widgets and fonts need before the test slots run.
QTEST_MAIN(TextFitTest)
#include "tst_textfit.moc"

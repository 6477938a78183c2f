// Large scales and dark colour schemes, through the real windows: at the scale the suite runs
// under (ctest runs it at 100, 125, 150 and 200 % through QT_SCALE_FACTOR) every caption fits
// its control and every picture is drawn for the screen's pixel ratio; under a dark colour
// scheme every text, the row under the mouse too, reads on its background.
#include "AppWindows.h"
#include "TextFit.h"
#include "WindowTable.h"
#include "forms/FormInstance.h"
#include "forms/WindowStyle.h"
#include "frmNew.h"
#include "frmTip.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QtTest>

using namespace testsupport;

namespace {

// A place where a window shows a text: the name it goes by and its rectangle in the
// window's coordinates.
struct TextArea {
    QString name;
    QRect rect;
};

// Where a control draws its text, in its own coordinates: a button's or check box's indicator
// and bevel are left out.
QRect textRect(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement element =
            qobject_cast<const QCheckBox*>(button)      ? QStyle::SE_CheckBoxContents
            : qobject_cast<const QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                        : QStyle::SE_PushButtonContents;
        return button->style()->subElementRect(element, &option, button);
    }
    return control->contentsRect();
}

// Every enabled text of a window: captions, typed texts, list rows and menu titles. (A
// disabled text is drawn faint on purpose.)
QList<TextArea> textAreas(const QWidget* window) {
    QList<TextArea> found;
    const auto add = [&](const QWidget* control, const QString& name, const QRect& rect) {
        found.push_back({name, QRect(control->mapTo(window, rect.topLeft()), rect.size())});
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || !control->isEnabled())
            continue;
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const auto* edit = qobject_cast<QLineEdit*>(control);
        if ((label && !label->text().isEmpty()) || (button && !button->text().isEmpty()) ||
            (edit && !edit->text().isEmpty()))
            add(control, control->objectName(), textRect(control));
        if (const auto* list = qobject_cast<QListWidget*>(control))
            for (int row = 0; row < list->count(); ++row)
                add(list->viewport(), list->item(row)->text().trimmed(),
                    list->visualItemRect(list->item(row)) & list->viewport()->rect());
        if (const auto* bar = qobject_cast<QMenuBar*>(control))
            for (QAction* action : bar->actions())
                add(bar, action->text(), bar->actionGeometry(action));
    }
    return found;
}

// The contrast of a text against its background as a screen shows it: the background is the
// area's most common colour, the text the colour that stands out most from it among those
// that recur (a single pixel of a stray colour is no text).
double shownContrast(const QImage& area) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            ++counts[area.pixel(x, y) | 0xff000000u];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() >= 3)
            best = std::max(best, forms::contrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

// The lowest contrast of any text of the window, and "name: contrast" for each that reads
// worse than it should.
std::pair<double, QStringList> measureContrast(QWidget* window) {
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    double lowest = 21.0;
    QStringList poor;
    for (const TextArea& area : textAreas(window)) {
        const QRect pixels(
            QPoint(qRound(area.rect.x() * ratio), qRound(area.rect.y() * ratio)),
            QSize(qFloor(area.rect.width() * ratio), qFloor(area.rect.height() * ratio)));
        const double contrast = shownContrast(shot.copy(pixels));
        lowest = std::min(lowest, contrast);
        if (contrast < forms::ReadableContrast)
            poor << QStringLiteral("%1: %2").arg(area.name).arg(contrast, 0, 'f', 2);
    }
    return {lowest, poor};
}

// A dark scheme as a desktop hands it over: the window, button and view colours and the link
// colour of a common dark theme.
QPalette darkScheme(const QColor& link) {
    QPalette dark;
    const QColor window(49, 54, 59), view(35, 38, 41), text(252, 252, 252);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Base, view);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    dark.setColor(QPalette::HighlightedText, text);
    dark.setColor(QPalette::Link, link);
    dark.setColor(QPalette::Light, window.lighter(150));
    dark.setColor(QPalette::Midlight, window.lighter(125));
    dark.setColor(QPalette::Mid, window.darker(130));
    dark.setColor(QPalette::Dark, window.darker(150));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, text.darker(170));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, text.darker(170));
    dark.setColor(QPalette::Disabled, QPalette::Text, text.darker(170));
    return dark;
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    WindowOpener m_windows;
    QPalette m_lightPalette;

    // The window of the data row, shown.
    QWidget* openFetched() {
        QFETCH(QString, name);
        const WindowRow* row = windowNamed(name);
        return row ? m_windows.open(*row) : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_app.setUp());
        m_lightPalette = QApplication::palette();
        // The tips beside the program: the window is checked with the texts it really shows.
        frmTip::setTipsFolder(QStringLiteral(TWK_TEST_SOURCE_DIR "/../../../resources"));
    }
    void init() { QVERIFY(m_app.begin()); }
    void cleanup() {
        m_windows.release();
        m_app.end();
        QApplication::setPalette(m_lightPalette);
    }

    void captionsFitAtThisScale_data() { addWindowRows(); }
    void captionsFitAtThisScale();
    void tipsFitTheTipWindow();
    void picturesAreDrawnForThePixelRatio_data() { addWindowRows(); }
    void picturesAreDrawnForThePixelRatio();

    void defaultPaletteLinkIsTheHoverBlue();
    void hoverShowsTheLinkColourReadably_data();
    void hoverShowsTheLinkColourReadably();
    void darkSchemeTextsRead_data() { addWindowRows(); }
    void darkSchemeTextsRead();
};

void LookTest::captionsFitAtThisScale() {
    QWidget* window = openFetched();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Two captions of the layout tables are a pixel or two too big for their controls at
    // 100 % already, where the windows must stay exactly as they are: they may stay so at
    // every scale, but grow no worse.
    static const QHash<QString, QString> tightAtHundred = {
        {QStringLiteral("AboutForm"), QStringLiteral("cmdSysInfo")},
        {QStringLiteral("frmHelpNew"), QStringLiteral("Label7")},
    };
    static const QRegularExpression figures(QStringLiteral(" needs (\\d+) px.*, has (\\d+) px$"));
    QStringList clipped;
    for (const QString& entry : clippedTexts(window)) {
        const QString tight = tightAtHundred.value(window->objectName());
        const QRegularExpressionMatch match = figures.match(entry);
        const bool asAtHundred = !tight.isEmpty() && entry.startsWith(tight + QLatin1Char(':')) &&
                                 match.hasMatch() &&
                                 match.captured(1).toInt() - match.captured(2).toInt() <= 2;
        if (!asAtHundred)
            clipped << entry;
    }
    QVERIFY2(clipped.isEmpty(),
             qPrintable(QStringLiteral("at %1x: ").arg(window->devicePixelRatioF()) +
                        clipped.join(QLatin1String("; "))));
}

void LookTest::tipsFitTheTipWindow() {
    frmTip* tip = forms::FormInstance<frmTip>::show();
    QVERIFY(tip);
    QVERIFY(tip->tipCount() > 0);
    QStringList texts = tip->tips();
    texts << frmTip::notFoundMessage();
    for (const QString& text : texts) {
        tip->lblTipText->setText(text);
        const QStringList clipped = clippedTexts(tip);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }
}

void LookTest::picturesAreDrawnForThePixelRatio() {
    QWidget* window = openFetched();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const qreal ratio = window->devicePixelRatioF();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QPixmap picture = label->pixmap();
        if (picture.isNull())
            continue;
        // Drawn at the screen's pixel ratio, and with at least a device pixel for each pixel
        // it covers: never blown up from a smaller picture.
        QVERIFY2(qFuzzyCompare(picture.devicePixelRatio(), ratio),
                 qPrintable(QStringLiteral("%1: ratio %2, screen %3")
                                .arg(label->objectName())
                                .arg(picture.devicePixelRatio())
                                .arg(ratio)));
        const QSize shown = label->hasScaledContents() ? label->contentsRect().size()
                                                       : picture.deviceIndependentSize().toSize();
        QVERIFY2(picture.width() >= qFloor(shown.width() * ratio) &&
                     picture.height() >= qFloor(shown.height() * ratio),
                 qPrintable(QStringLiteral("%1: %2x%3 pixels for %4x%5 at %6x")
                                .arg(label->objectName())
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(ratio)));
    }
    // The window's icon has a drawn picture for the title bar's size at this ratio.
    const QSize titleIcon = QSize(32, 32) * ratio;
    QVERIFY(window->windowIcon().isNull() ||
            window->windowIcon().actualSize(titleIcon) == titleIcon);
}

void LookTest::defaultPaletteLinkIsTheHoverBlue() {
    // Qt's own light palette: its link colour is the blue the rows have always shown, so the
    // light look stays exactly as it was.
    QCOMPARE(m_lightPalette.color(QPalette::Link), QColor(0, 0, 255));
    QCOMPARE(forms::ColourSetting::blue().resolve(m_lightPalette), QColor(0, 0, 255));
}

void LookTest::hoverShowsTheLinkColourReadably_data() {
    QTest::addColumn<QPalette>("scheme");
    QTest::addColumn<QColor>("expected"); // invalid: a colour made readable from the link's
    QTest::newRow("light, as Qt has it") << QPalette(m_lightPalette) << QColor(0, 0, 255);
    QTest::newRow("dark, readable link")
        << darkScheme(QColor(120, 190, 255)) << QColor(120, 190, 255);
    QTest::newRow("dark, link a little dim") << darkScheme(QColor(29, 153, 243)) << QColor();
    QTest::newRow("dark, link left at the light blue") << darkScheme(QColor(0, 0, 255)) << QColor();
}

void LookTest::hoverShowsTheLinkColourReadably() {
    QFETCH(QPalette, scheme);
    QFETCH(QColor, expected);
    QApplication::setPalette(scheme);
    frmNew* wizard = forms::FormInstance<frmNew>::show();
    QVERIFY(wizard);
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    // Each row's move lands on a point of its own: a move to where the pointer already is
    // would be dropped as a repeat.
    static int moves = 0;
    QTest::mouseMove(wizard->lblFTP, wizard->lblFTP->rect().center() + QPoint(++moves % 5, 0));
    QVERIFY(wizard->lblFTP->colour() == forms::ColourSetting::blue());
    const QColor shown = wizard->lblFTP->palette().color(QPalette::WindowText);
    const QColor window = scheme.color(QPalette::Window);
    if (expected.isValid()) {
        QCOMPARE(shown, expected);
    } else {
        // Lightened from the link's blue just enough, still blue.
        QVERIFY2(forms::contrastRatio(shown, window) >= forms::ReadableContrast,
                 qPrintable(shown.name()));
        QVERIFY2(forms::contrastRatio(shown, window) < forms::ReadableContrast + 0.5,
                 qPrintable(shown.name()));
        QVERIFY2(shown.blue() > shown.red() && shown.blue() >= shown.green(),
                 qPrintable(shown.name()));
    }
    // And on screen.
    const QStringList poor = measureContrast(wizard).second;
    QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QLatin1String("; "))));
}

void LookTest::darkSchemeTextsRead() {
    QApplication::setPalette(darkScheme(QColor(29, 153, 243)));
    QWidget* window = openFetched();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!textAreas(window).isEmpty());
    const auto [lowest, poor] = measureContrast(window);
    QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QLatin1String("; "))));
    qInfo("%s: lowest text contrast %.2f", qPrintable(window->objectName()), lowest);
}

QTEST_MAIN(LookTest)
#include "tst_look.moc"

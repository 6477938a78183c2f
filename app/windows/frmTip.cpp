#include "frmTip.h"

#include "StoredSettings.h"
#include "component/ComRuntime.h"
#include "forms/Accessibility.h"
#include "forms/Translations.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardPaths>
#include <QtMath>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

const QString TipsFileName = QStringLiteral("tod.dat");

QString& tipsFolderForTests() {
    static QString folder;
    return folder;
}

// The white picture box, with a small light bulb at its top left, drawn rather than loaded so
// that it is sharp at any scale.
class TipPicture : public QFrame {
public:
    explicit TipPicture(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        setAutoFillBackground(true);
        paintPaper();
    }

protected:
    void changeEvent(QEvent* event) override {
        QFrame::changeEvent(event);
        if (event->type() == QEvent::ApplicationPaletteChange)
            paintPaper();
    }

    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(frameWidth() + 6, frameWidth() + 5);

        // Rays
        p.setPen(QPen(QColor(230, 170, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF centre(12, 11);
        for (int i = 0; i < 7; ++i) {
            const qreal angle = qDegreesToRadians(-180.0 + i * 30.0);
            const QPointF dir(std::cos(angle), std::sin(angle));
            p.drawLine(centre + dir * 12.5, centre + dir * 15.5);
        }
        // Glass
        QPainterPath glass;
        glass.addEllipse(centre, 8.5, 8.5);
        QRadialGradient light(centre - QPointF(3, 3), 11);
        light.setColorAt(0, QColor(255, 255, 220));
        light.setColorAt(1, QColor(255, 214, 40));
        p.setPen(QPen(QColor(120, 90, 0), 1.2));
        p.setBrush(light);
        p.drawPath(glass);
        // Neck and base
        p.setBrush(QColor(170, 170, 170));
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.drawRect(QRectF(8, 19.5, 8, 7));
        p.drawLine(QPointF(8, 22), QPointF(16, 22));
        p.drawLine(QPointF(8, 24.5), QPointF(16, 24.5));
        p.setBrush(QColor(80, 80, 80));
        p.drawRoundedRect(QRectF(10, 26.5, 4, 2.5), 1, 1);
    }

private:
    // White paper with the window's text colour; its labels take both from it. On a dark colour
    // scheme the window's light text would not read on white: there the box takes the scheme's
    // own background and text colours for a view.
    void paintPaper() {
        const QPalette scheme = QApplication::palette(this);
        const bool dark = forms::isDark(scheme);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, dark ? scheme.color(QPalette::Base) : QColor(Qt::white));
        pal.setColor(QPalette::WindowText,
                     scheme.color(dark ? QPalette::Text : QPalette::WindowText));
        setPalette(pal);
    }
};

QLabel* paperLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A tip is a line of a file anyone may edit: shown as it is written, never as markup.
    label->setTextFormat(Qt::PlainText);
    // The picture box's paper and ink (TipPicture).
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Places a control inside a framed container: its numbers count from inside the frame.
void placeInside(QFrame* container, QWidget* control, int left, int top, int width, int height) {
    forms::placeTwips(control, left, top, width, height);
    control->move(control->pos() + QPoint(container->frameWidth(), container->frameWidth()));
}

} // namespace

frmTip::frmTip() {
    buildWindow();
    loadForm();
}

frmTip::~frmTip() = default;

QString frmTip::tipsFilePath() {
    const QString own = userTipsFilePath();
    return !own.isEmpty() && TipList::canRead(own) ? own : programTipsFilePath();
}

QString frmTip::programTipsFilePath() {
    const QString& folder = tipsFolderForTests();
    const QString base = folder.isEmpty() ? forms::dataFolder(com::programFolder()) : folder;
    // The tips in the user's language where they are installed beside the English ones.
    if (const QString language = forms::currentLanguage(); !language.isEmpty()) {
        const QString translated =
            base + QStringLiteral("/tod_") + language + QStringLiteral(".dat");
        if (TipList::canRead(translated))
            return translated;
    }
    return base + QLatin1Char('/') + TipsFileName;
}

QString frmTip::userTipsFilePath() {
    // $XDG_DATA_HOME, or ~/.local/share when it is not set.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return data + QStringLiteral("/tarnwick/") + TipsFileName;
}

void frmTip::setTipsFolder(const QString& folder) {
    tipsFolderForTests() = folder;
}

QString frmTip::notFoundMessage() {
    return tr("That the %1 file was not found? ").arg(TipsFileName) + QStringLiteral("\r\n\r\n") +
           tr("Create a text file named %1 using NotePad with 1 tip per line. Then place it in "
              "the same directory as the application. ")
               .arg(TipsFileName);
}

void frmTip::buildWindow() {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(tr("Tip of the Day"));
    forms::styleWindow(this, {forms::Border::FixedDialog, false, true});
    fixClientSizeTwips(5415, 3285);
    // The layout's widths are made for a dialog font of 8 points; the desktop's larger default
    // would cut the check box's caption.
    setFont(forms::arialFont(8.25, false));

    auto* picture = new TipPicture(this);
    Picture1 = picture;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    forms::placeTwips(Picture1, 120, 120, 3735, 2715);
    forms::setAccessibleRole(Picture1, QAccessible::Pane);

    Label1 = paperLabel(tr("Did you know..."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeInside(picture, Label1, 540, 180, 2655, 255);

    lblTipText = paperLabel(QString(), Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    placeInside(picture, lblTipText, 180, 840, 3255, 1635);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    forms::placeTwips(cmdOK, 4080, 120, 1215, 375);
    // Enter on a focused button presses that button; Enter elsewhere and Esc press OK
    // (keyPressEvent). setDefault draws OK as the default button.
    cmdOK->setAutoDefault(true);
    cmdOK->setDefault(true);

    cmdNextTip = new QPushButton(tr("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    forms::placeTwips(cmdNextTip, 4080, 600, 1215, 375);
    cmdNextTip->setAutoDefault(true);

    chkLoadTipsAtStartup = new QCheckBox(tr("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    forms::placeTwips(chkLoadTipsAtStartup, 120, 2940, 2055, 315);

    setTabOrder(cmdOK, cmdNextTip);
    setTabOrder(cmdNextTip, chkLoadTipsAtStartup);
    cmdOK->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &frmTip::okClicked);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::nextTipClicked);
    // A check box's click handling runs on every change of its value, also one made in code.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, &frmTip::showTipsClicked);
}

void frmTip::loadForm() {
    chkLoadTipsAtStartup->setChecked(true);
    if (!LoadTips(tipsFilePath()))
        lblTipText->setText(notFoundMessage());
}

bool frmTip::LoadTips(const QString& sFile) {
    if (!m_tips.load(sFile))
        return false;
    PickRandomTip();
    return true;
}

void frmTip::PickRandomTip() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    std::mt19937 generator(seed);
    const int count = static_cast<int>(std::min<qsizetype>(tipCount(), INT_MAX));
    m_currentTip = count > 0 ? std::uniform_int_distribution<int>(1, count)(generator) : 1;
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip() {
    if (tipCount() == 0)
        return;
    lblTipText->setText(tip(m_currentTip));
}

void frmTip::okClicked() {
    emit okPressed();
    close();
}

void frmTip::nextTipClicked() {
    PickRandomTip();
}

void frmTip::showTipsClicked(bool checked) {
    storedsettings::save(storedsettings::ShowTips,
                         checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmTip::showEvent(QShowEvent* event) {
    SecondaryWindow::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    forms::centreOnScreen(this);
    cmdOK->setFocus();
}

void frmTip::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        cmdOK->click();
        return;
    default:
        SecondaryWindow::keyPressEvent(event);
    }
}

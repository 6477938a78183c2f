#include "frmStart.h"

#include "AppInfo.h"
#include "forms/Accessibility.h"
#include "forms/ProgramIcon.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <qdrawutil.h>

namespace {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                 Qt::Alignment alignment, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    forms::placeTwips(label, left, top, width, height);
    return label;
}

// A label that sizes itself to its text, one line high. A right-aligned one keeps its right
// edge where the layout put it and grows to the left; the others keep their left edge.
void autoSize(QLabel* label) {
    const QRect before = label->geometry();
    const QSize fitted = label->sizeHint();
    QRect after(before.topLeft(), fitted);
    if (label->alignment() & Qt::AlignRight)
        after.moveRight(before.right());
    label->setGeometry(after);
}

} // namespace

frmStart::frmStart(QWidget* parent) : QWidget(parent) {
    buildWindow();
    loadForm();
}

frmStart::~frmStart() = default;

void frmStart::buildWindow() {
    setObjectName(QStringLiteral("frmStart"));
    // No title bar, no close box, not on the task bar: only the timer ends the splash.
    forms::styleWindow(this, {forms::Border::None, false, false});
    // It has no caption to be named by.
    setAccessibleName(appinfo::Title);

    // A window without a title bar gets no frame from the window manager: the splash draws its
    // fixed dialog border itself (paintEvent), around a client area of the layout's size.
    const int border = borderWidth();
    clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("clientArea"));
    clientArea->setFixedSize(forms::twipsToPixelsX(7335, this), forms::twipsToPixelsY(4200, this));
    clientArea->move(border, border);
    setFixedSize(clientArea->size() + QSize(2 * border, 2 * border));

    Frame1 = new QFrame(clientArea);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    forms::placeTwips(Frame1, 120, 0, 7080, 4050);
    forms::setAccessibleRole(Frame1, QAccessible::Pane);

    imgLogo = new QLabel(Frame1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    forms::placeTwips(imgLogo, 360, 795, 2385, 2385);
    imgLogo->setScaledContents(true);
    imgLogo->setAccessibleName(tr("Tarnwick logo"));
    imgLogo->setPixmap(forms::programPicture(imgLogo->size()));

    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    lblCompanyProduct = addLabel(Frame1, "lblCompanyProduct", QStringLiteral("KESTO home"),
                                 forms::arialFont(18, true), left, 2880, 705, 2190, 435);
    lblProductName = addLabel(Frame1, "lblProductName", QStringLiteral("Product"),
                              forms::arialFont(32.25, true), left, 3120, 1140, 2430, 765);
    lblPlatform = addLabel(Frame1, "lblPlatform", tr("For Windows 95/NT"),
                           forms::arialFont(15.75, true), right, 3930, 2640, 2925, 360);
    lblVersion = addLabel(Frame1, "lblVersion", QStringLiteral("Version"),
                          forms::arialFont(12, true), right, 5970, 3000, 885, 285);
    lblCopyright = addLabel(Frame1, "lblCopyright", appinfo::copyrightFirstLine(),
                            forms::arialFont(8.25, false), left, 4560, 3480, 2415, 255);
    lblCompany = addLabel(Frame1, "lblCompany", appinfo::copyrightSecondLine(),
                          forms::arialFont(8.25, false), left, 4560, 3720, 2415, 255);
    for (QLabel* label : {lblCompanyProduct, lblProductName, lblPlatform, lblVersion})
        autoSize(label);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(3000);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &frmStart::Timer_Timer);
    Timer->start();
}

void frmStart::loadForm() {
    lblVersion->setText(appinfo::versionCaption());
    autoSize(lblVersion);
    lblProductName->setText(appinfo::Title);
    autoSize(lblProductName);
}

void frmStart::Timer_Timer() {
    Timer->stop();
    emit timeUp();
}

void frmStart::closeNow() {
    m_closing = true;
    close();
}

int frmStart::borderWidth() const {
    // Three pixels at 96 dots per inch, as a fixed dialog frame is drawn.
    return forms::twipsToPixelsX(45, this);
}

void frmStart::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    // A raised two-line edge, then one line of the window's face up to the client area.
    qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/false);
}

void frmStart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    forms::centreOnScreen(this);
    // The busy pointer over the splash is set once the window is up: loading the pointer
    // theme's animated images would otherwise hold back the splash itself.
    QTimer::singleShot(0, this, [this] { setCursor(Qt::WaitCursor); });
}

void frmStart::closeEvent(QCloseEvent* event) {
    // Nothing but the timer closes the splash (a window manager's close key included).
    if (!m_closing) {
        event->ignore();
        return;
    }
    Timer->stop();
    event->accept();
}

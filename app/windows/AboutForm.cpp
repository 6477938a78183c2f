/*
 * Builds the About box, fills in its texts and answers its two buttons and its Enter and Escape
 * keys. The constructor sizes and places the window, then buildControls makes the controls with
 * placeholder captions and loadForm writes the real texts into them, so the two cannot change
 * places. OK closes the window; System Info goes through a component object that is asked for at
 * the click, so a missing component library does not keep the box from opening.
 */
#include "AboutForm.h"

#include "AppInfo.h"
#include "ComponentObject.h"
#include "forms/Accessibility.h"
#include "forms/Modal.h"
#include "forms/ProgramIcon.h"
#include "forms/Twips.h"
#include "forms/WindowStyle.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The macro only marks the lines for translation and leaves the English literals here; loadForm
// looks them up with tr(). The context has to stay "AboutForm", the one tr() uses in this class,
// or the lines would stay English.
const char* const AuthorLines[] = {
    QT_TRANSLATE_NOOP("AboutForm", "Written by the Tarnwick developers"),
    QT_TRANSLATE_NOOP("AboutForm", "for everyone who keeps links by hand."),
    QT_TRANSLATE_NOOP("AboutForm", "Thank you for using Tarnwick!"),
};

// Plain text keeps a title or notice that holds a character such as < from being read as markup.
// The parent owns the label.
QLabel* boldLabel(const char* name, const QString& designCaption, QWidget* parent) {
    auto* label = new QLabel(designCaption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(forms::arialFont(8.25, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

AboutForm::AboutForm() {
    setObjectName(QStringLiteral("AboutForm"));
    forms::styleWindow(this, {forms::Border::FixedDialog, false, true});
    setWindowTitle(tr("About Tarnwick"));
    fixClientSizeTwips(5115, 2970);
    // A fixed point of the screen, not centred.
    forms::placeOnScreenTwips(this, 4785, 2835);
    buildControls();
    loadForm();
}

AboutForm::~AboutForm() = default;

void AboutForm::buildControls() {
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With no icon of its own the window answers with the application's, which main sets once the
    // splash is up. The pixmap may come out smaller than 32 by 32, never larger.
    Picture1->setPixmap(windowIcon().pixmap(32, 32));
    Picture1->setAccessibleName(tr("Tarnwick logo"));
    forms::placeTwips(Picture1, 120, 120, 615, 615);

    Label1 = boldLabel("Label1", QStringLiteral("App Title"), this);
    forms::placeTwips(Label1, 840, 120, 3735, 255);
    Label2 = boldLabel("Label2", QStringLiteral("App.Version"), this);
    forms::placeTwips(Label2, 840, 360, 3855, 255);
    Label3 = boldLabel("Label3", QStringLiteral("Author Information"), this);
    // 735 twips are 36.75 points, the height for the three author lines in 8.25 point type.
    forms::placeTwips(Label3, 840, 720, 3855, 735);
    Label4 = boldLabel("Label4", QStringLiteral("Copyright"), this);
    forms::placeTwips(Label4, 120, 1560, 3135, 255);

    // 30 twips high: a thin rule across the window.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);
    // At 5415 twips the rule is wider than the client area of 5115, so it reaches the right edge.
    forms::placeTwips(Frame1, 0, 1800, 5415, 30);
    forms::setAccessibleRole(Frame1, QAccessible::Separator);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    forms::placeTwips(cmdOK, 3720, 2040, 1260, 345);

    cmdSysInfo = new QPushButton(tr("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Enter presses the button that has the focus, as on the OK button.
    cmdSysInfo->setAutoDefault(true);
    forms::placeTwips(cmdSysInfo, 3720, 2520, 1245, 375);

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &AboutForm::startSysInfo);
}

void AboutForm::loadForm() {
    setWindowTitle(tr("About %1 ...").arg(appinfo::Title));
    Label1->setText(appinfo::Title);
    Label2->setText(appinfo::versionCaption());
    Label4->setText(appinfo::copyrightNotice());
    QStringList authorLines;
    for (const char* line : AuthorLines)
        authorLines << tr(line);
    // A plain text label breaks its line at each newline, so every author line stands on its own.
    Label3->setText(authorLines.join(QLatin1Char('\n')));
}

void AboutForm::keyPressEvent(QKeyEvent* event) {
    // OK is both the default and the cancel button; a focused System Info button takes Enter
    // itself.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the number pad carries the keypad modifier, which is masked out here. With
        // Ctrl, Shift or Alt held the key goes on to the base class.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        cmdOK->click();
        return;
    default:
        break;
    }
    SecondaryWindow::keyPressEvent(event);
}

// A failed creation skips the call, and hr then carries the reason of whichever step failed into
// the one message below.
void AboutForm::startSysInfo() {
    HRESULT hr = component::createOnFirstUse(m_component);
    if (SUCCEEDED(hr))
        hr = m_component->StartSysInfo();
    // The tool's own failures are the component's to report; this is the component itself
    // failing.
    if (FAILED(hr))
        forms::msgBox(tr("System information cannot be shown: the component library (%1) could "
                         "not be used: %2")
                          .arg(QLatin1String(TWK_DLL_FILE_NAME), com::describe(hr)),
                      forms::Buttons::OK, appinfo::Title, forms::Icon::Critical, this);
}

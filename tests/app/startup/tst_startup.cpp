// Start-up through the real windows: the splash and what its timer opens by the two
// preferences, and the tip of the day with its tips file, check box, OK, keys and close box.
// The startup wizard is reached through its hook; here the hook records each opening and, as
// the wizard's loading does, disables the main window.
#include "AppInfo.h"
#include "MainForm.h"
#include "Nobody.h"
#include "StoredSettingsKit.h"
#include "TestFiles.h"
#include "WatchedFlow.h"
#include "component/ComRuntime.h"
#include "forms/FormInstance.h"
#include "forms/Translations.h"
#include "frmOpening.h"
#include "frmStart.h"
#include "frmTip.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::writeBytes;

using namespace settingskit;

namespace {

const QString NotFound = QStringLiteral(
    "That the tod.dat file was not found? \r\n\r\nCreate a text file named tod.dat using NotePad "
    "with 1 tip per line. Then place it in the same directory as the application. ");

// A control's place in its window, in pixels (15 twips to the pixel here).
QRect placeIn(const QWidget* window, const QWidget* control) {
    return QRect(control->mapTo(window, QPoint()), control->size());
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_config;
    QByteArray m_home;
    std::unique_ptr<QTemporaryDir> m_tips; // the program's folder, and the user's data below it
    int m_wizardOpenings = 0;
    bool m_mainShownBeforeWizard = false;
    std::unique_ptr<WatchedFlow> m_flow;

    void writeTips(const QByteArray& bytes) {
        QVERIFY(writeBytes(m_tips->filePath("tod.dat"), bytes));
    }
    QString userData() const { return m_tips->filePath("data"); }
    QString ownTipsFile() const { return userData() + "/tarnwick/tod.dat"; }
    [[nodiscard]] frmTip* openTip();
    MainForm* openMain();
    void clickCheckBox(QCheckBox* box);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The tip of the day
    void tipLayout();
    void tipsFiles_data();
    void tipsFiles();
    void missingTipsFile_data();
    void missingTipsFile();
    void nextTipDrawsEveryTip();
    void checkBoxStoresOneAtEveryOpening_data();
    void checkBoxStoresOneAtEveryOpening();
    void checkBoxStoresItsValueOnEachClick();
    void okByPreference_data();
    void okByPreference();
    void closeBoxNeverOpensTheWizard_data();
    void closeBoxNeverOpensTheWizard();
    void enterOnNextTipShowsAnother();
    void shippedTipsFile();
    void tipShowsMarkupAsWritten_data();
    void tipShowsMarkupAsWritten();
    void usersOwnTipsFirst_data();
    void usersOwnTipsFirst();
    void unreadableOwnTipsFallBack();

    // The splash
    void splashLayout();
    void splashBorder();
    void versionCaption();
    void splashCannotBeDismissed();
    void timerOpensByPreferences_data();
    void timerOpensByPreferences();
    void firstRunChain();
    void realTimerFiresOnce();
};

void StartupTest::initTestCase() {
    QVERIFY(m_config.isValid());
    m_home = qgetenv("HOME");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
}

void StartupTest::init() {
    QSettings("Tarnwick", "Tarnwick").clear();
    m_tips = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tips->isValid());
    frmTip::setTipsFolder(m_tips->path());
    // The user's own tips file is looked for under here: absent unless a test writes it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData()));
    m_wizardOpenings = 0;
    m_mainShownBeforeWizard = false;
    // The start as main() runs it, with the wizard's openings counted. A stand-in for the
    // wizard disables the main window as the wizard's loading would, and stores nothing.
    m_flow = std::make_unique<WatchedFlow>(
        cmdline::Request{},
        [this] {
            ++m_wizardOpenings;
            MainForm* main = MainForm::loaded();
            m_mainShownBeforeWizard = main && main->isVisible();
            if (main)
                main->setEnabled(false);
        },
        WatchedFlow::Wizard::StandIn);
}

void StartupTest::cleanup() {
    delete forms::FormInstance<frmOpening>::loaded();
    delete forms::FormInstance<frmTip>::loaded();
    delete forms::FormInstance<frmStart>::loaded();
    delete forms::FormInstance<MainForm>::loaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmTip::setTipsFolder({});
    qputenv("HOME", m_home);
    m_tips.reset();
    m_flow.reset();
}

frmTip* StartupTest::openTip() {
    frmTip* tip = m_flow->showTip();
    if (!QTest::qWaitForWindowExposed(tip))
        return nullptr;
    tip->activateWindow();
    return QTest::qWaitForWindowActive(tip) ? tip : nullptr;
}

MainForm* StartupTest::openMain() {
    MainForm* main = forms::FormInstance<MainForm>::show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(main);
    return main;
}

void StartupTest::clickCheckBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// ---------------------------------------------------------------------------------------------
// The tip of the day

void StartupTest::tipLayout() {
    writeTips("A tip.\r\n");
    MainForm* main = openMain();
    frmTip* tip = openTip();
    QVERIFY(tip);
    QVERIFY(!main->isEnabled());
    QCOMPARE(tip->windowTitle(), QString("Tip of the Day"));
    QVERIFY(!tip->parentWidget());
    QCOMPARE(tip->windowType(), Qt::Tool); // kept off the task bar
    QVERIFY(tip->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(tip->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!tip->windowIcon().isNull());
    QCOMPARE(tip->size(), QSize(361, 219));
    QCOMPARE(tip->minimumSize(), tip->maximumSize());
    const QRect screen = tip->screen()->availableGeometry();
    QVERIFY(qAbs(tip->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(tip->frameGeometry().center().y() - screen.center().y()) <= 1);

    QCOMPARE(placeIn(tip, tip->Picture1), QRect(8, 8, 249, 181));
    // Inside the picture box, counted from within its border.
    const int border = static_cast<QFrame*>(tip->Picture1)->frameWidth();
    QCOMPARE(placeIn(tip->Picture1, tip->Label1), QRect(36 + border, 12 + border, 177, 17));
    QCOMPARE(placeIn(tip->Picture1, tip->lblTipText), QRect(12 + border, 56 + border, 217, 109));
    QCOMPARE(placeIn(tip, tip->cmdOK), QRect(272, 8, 81, 25));
    QCOMPARE(placeIn(tip, tip->cmdNextTip), QRect(272, 40, 81, 25));
    QCOMPARE(placeIn(tip, tip->chkLoadTipsAtStartup), QRect(8, 196, 137, 21));

    QCOMPARE(tip->Label1->text(), QString("Did you know..."));
    QCOMPARE(tip->cmdOK->text(), QString("OK"));
    QCOMPARE(tip->cmdNextTip->text(), QString("&Next Tip"));
    QCOMPARE(tip->chkLoadTipsAtStartup->text(), QString("&Show Tips at Startup"));
    QVERIFY(tip->lblTipText->wordWrap());
    // Every caption fits its control.
    for (QWidget* control : std::initializer_list<QWidget*>{
             tip->Label1, tip->cmdOK, tip->cmdNextTip, tip->chkLoadTipsAtStartup})
        QVERIFY2(control->sizeHint().width() <= control->width(),
                 qPrintable(control->objectName()));
    QVERIFY(tip->cmdOK->isDefault());
    QCOMPARE(QApplication::focusWidget(), tip->cmdOK);
    QCOMPARE(tip->lblTipText->text(), QString("A tip."));

    // White box and labels; the picture at the top left is drawn, not white.
    const QImage shot = tip->Picture1->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() - 8), QColor(Qt::white));
    for (QLabel* label : {tip->Label1, tip->lblTipText}) {
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
    }
    int coloured = 0;
    for (int y = border; y < border + 36; ++y)
        for (int x = border; x < border + 34; ++x)
            coloured += shot.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY2(coloured > 100, "no picture at the top left of the box");
}

void StartupTest::tipsFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("tips");

    QTest::newRow("one line") << QByteArray("Only this.\r\n") << QStringList{"Only this."};
    QTest::newRow("one line without end") << QByteArray("Only this.") << QStringList{"Only this."};
    QTest::newRow("an empty line") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("lone LF and CR") << QByteArray("a\nb\rc\r\n") << QStringList{"a", "b", "c"};
    QTest::newRow("blanks kept") << QByteArray("  indented \r\n") << QStringList{"  indented "};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
}

void StartupTest::tipsFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, tips);
    writeTips(bytes);
    frmTip* tip = openTip();
    QVERIFY(tip);
    QCOMPARE(tip->tips(), tips);
    if (tips.isEmpty()) {
        // Found, but nothing to show: no message, and Next Tip changes nothing.
        QCOMPARE(tip->lblTipText->text(), QString());
        QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
        QCOMPARE(tip->lblTipText->text(), QString());
        QCOMPARE(tip->currentTip(), 1);
        return;
    }
    for (int i = 0; i < 20; ++i) {
        QVERIFY(tip->currentTip() >= 1 && tip->currentTip() <= tips.size());
        QCOMPARE(tip->lblTipText->text(), tips.at(tip->currentTip() - 1));
        QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    }
}

void StartupTest::missingTipsFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "none";
    QTest::newRow("a folder named tod.dat") << "folder";
    QTest::newRow("a pipe named tod.dat") << "pipe";
    QTest::newRow("a device named tod.dat") << "device";
}

void StartupTest::missingTipsFile() {
    QFETCH(QString, kind);
    const QString tips = m_tips->filePath("tod.dat");
    if (kind == "folder")
        QVERIFY(QDir(m_tips->path()).mkdir("tod.dat"));
    else if (kind == "pipe") // without a writer: an open that waited for one would never end
        QCOMPARE(::mkfifo(QFile::encodeName(tips).constData(), 0600), 0);
    else if (kind == "device") // never ends
        QVERIFY(QFile::link("/dev/zero", tips));
    frmTip* tip = openTip();
    QVERIFY(tip);
    QCOMPARE(frmTip::notFoundMessage(), NotFound);
    QCOMPARE(tip->lblTipText->text(), NotFound);
    QVERIFY(tip->tips().isEmpty());
    QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
    QCOMPARE(tip->lblTipText->text(), NotFound);
    QVERIFY(!tip->LoadTips(QString()));
    QVERIFY(!tip->LoadTips(m_tips->filePath("nothing.dat")));
}

// Each pick is independent and uniform: over many picks every tip turns up, the empty one too.
void StartupTest::nextTipDrawsEveryTip() {
    writeTips("one\r\n\r\nthree\r\nfour\r\n");
    frmTip* tip = openTip();
    QVERIFY(tip);
    QList<int> seen(4, 0);
    for (int i = 0; i < 400; ++i) {
        QTest::mouseClick(tip->cmdNextTip, Qt::LeftButton);
        ++seen[tip->currentTip() - 1];
    }
    for (int n = 0; n < 4; ++n)
        QVERIFY2(seen[n] > 40,
                 qPrintable(QString("tip %1 drawn %2 times in 400").arg(n + 1).arg(seen[n])));
}

void StartupTest::checkBoxStoresOneAtEveryOpening_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("absent") << Absent;
    QTest::newRow("True") << "True";
    QTest::newRow("0") << "0";
    QTest::newRow("False") << "False";
}

void StartupTest::checkBoxStoresOneAtEveryOpening() {
    QFETCH(QString, before);
    store(ShowTipsKey, before);
    frmTip* tip = openTip();
    QVERIFY(tip);
    QVERIFY(tip->chkLoadTipsAtStartup->isChecked());
    QCOMPARE(stored(ShowTipsKey), QString("1"));
    QCOMPARE(stored(ShowOpeningKey), Absent);
}

void StartupTest::checkBoxStoresItsValueOnEachClick() {
    MainForm* main = openMain();
    const bool menuTick = main->mnuShowTips->isChecked();
    frmTip* tip = openTip();
    QVERIFY(tip);
    clickCheckBox(tip->chkLoadTipsAtStartup);
    QVERIFY(!tip->chkLoadTipsAtStartup->isChecked());
    QCOMPARE(stored(ShowTipsKey), QString("0"));
    QTest::keyClick(tip->chkLoadTipsAtStartup, Qt::Key_Space);
    QCOMPARE(stored(ShowTipsKey), QString("1"));
    clickCheckBox(tip->chkLoadTipsAtStartup);
    QCOMPARE(stored(ShowTipsKey), QString("0"));
    // The Option menu's tick is not the check box's business.
    QCOMPARE(main->mnuShowTips->isChecked(), menuTick);
    // Closed with the close box, "0" stays: the next start shows no tip.
    tip->windowHandle()->close();
    QTRY_VERIFY(!forms::FormInstance<frmTip>::loaded());
    QCOMPARE(stored(ShowTipsKey), QString("0"));
    QCOMPARE(m_wizardOpenings, 0);
}

void StartupTest::okByPreference_data() {
    QTest::addColumn<QString>("showOpening");
    QTest::addColumn<QString>("how"); // click, Enter, Return, Escape
    QTest::addColumn<bool>("wizard");

    QTest::newRow("0") << "0"
                       << "click" << false;
    QTest::newRow("False") << "False"
                           << "click" << false;
    QTest::newRow("0.0 is the number 0") << "0.0"
                                         << "click" << false;
    QTest::newRow("1") << "1"
                       << "click" << true;
    QTest::newRow("True") << "True"
                          << "click" << true;
    QTest::newRow("absent") << Absent << "click" << true;
    QTest::newRow("no truth value at all") << "maybe"
                                           << "click" << true;
    QTest::newRow("Esc, 0") << "0"
                            << "Escape" << false;
    QTest::newRow("Esc, absent") << Absent << "Escape" << true;
    QTest::newRow("Enter, False") << "False"
                                  << "Enter" << false;
    QTest::newRow("Return, 1") << "1"
                               << "Return" << true;
    QTest::newRow("Esc with the check box focused") << "True"
                                                    << "Escape on check box" << true;
}

void StartupTest::okByPreference() {
    QFETCH(QString, showOpening);
    QFETCH(QString, how);
    QFETCH(bool, wizard);
    store(ShowOpeningKey, showOpening);
    writeTips("A tip.\r\n");
    MainForm* main = openMain();
    frmTip* tip = openTip();
    QVERIFY(tip);
    QVERIFY(!main->isEnabled());

    if (how == "click")
        QTest::mouseClick(tip->cmdOK, Qt::LeftButton);
    else if (how == "Escape")
        QTest::keyClick(tip, Qt::Key_Escape);
    else if (how == "Enter")
        QTest::keyClick(tip, Qt::Key_Enter);
    else if (how == "Return")
        QTest::keyClick(tip, Qt::Key_Return);
    else {
        tip->chkLoadTipsAtStartup->setFocus();
        QTest::keyClick(tip->chkLoadTipsAtStartup, Qt::Key_Escape);
    }

    QTRY_VERIFY(!forms::FormInstance<frmTip>::loaded());
    QCOMPARE(m_wizardOpenings, wizard ? 1 : 0);
    // Either way the main window ends up enabled: the tip window unloads after the wizard
    // loaded, so it stays enabled behind the wizard.
    QVERIFY(main->isEnabled());
    QCOMPARE(stored(ShowOpeningKey), showOpening);
}

void StartupTest::closeBoxNeverOpensTheWizard_data() {
    QTest::addColumn<QString>("showOpening");
    QTest::newRow("1") << "1";
    QTest::newRow("absent") << Absent;
    QTest::newRow("0") << "0";
}

void StartupTest::closeBoxNeverOpensTheWizard() {
    QFETCH(QString, showOpening);
    store(ShowOpeningKey, showOpening);
    MainForm* main = openMain();
    frmTip* tip = openTip();
    QVERIFY(tip);
    QVERIFY(!main->isEnabled());
    tip->windowHandle()->close();
    QTRY_VERIFY(!forms::FormInstance<frmTip>::loaded());
    QCOMPARE(m_wizardOpenings, 0);
    QVERIFY(main->isEnabled());
}

void StartupTest::enterOnNextTipShowsAnother() {
    writeTips("a\r\nb\r\n");
    frmTip* tip = openTip();
    QVERIFY(tip);
    tip->cmdNextTip->setFocus();
    // The focused button takes Enter: Next Tip, not OK.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(tip->cmdNextTip, Qt::Key_Return);
    QVERIFY(forms::FormInstance<frmTip>::loaded());
    QCOMPARE(m_wizardOpenings, 0);
}

// The tips shipped with the program: read through the default path as the program reads them,
// from its data folder (beside it in a build, <datadir>/tarnwick when installed).
void StartupTest::shippedTipsFile() {
    frmTip::setTipsFolder({});
    QCOMPARE(frmTip::tipsFilePath(), forms::dataFolder(com::programFolder()) + "/tod.dat");
    frmTip::setTipsFolder(QStringLiteral(TWK_BIN_DIR));
    frmTip* tip = openTip();
    QVERIFY(tip);
    QVERIFY2(tip->tips().size() >= 15, qPrintable(QString::number(tip->tips().size())));
    for (const QString& line : tip->tips()) {
        QVERIFY2(!line.trimmed().isEmpty(), "an empty tip");
        QVERIFY2(line.size() <= 120, qPrintable(line));
        for (const QChar c : line)
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(line));
    }
    QVERIFY(tip->tips().contains(tip->lblTipText->text()));
}

void StartupTest::tipShowsMarkupAsWritten_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("bold") << "Press <b>Ctrl+S</b> to save.";
    QTest::newRow("link") << "See <a href=\"http://example.org/\">the site</a>.";
    QTest::newRow("entity") << "Tom &amp; Jerry &lt;3";
    QTest::newRow("picture") << "<img src=\"/usr/share/pixmaps/debian-logo.png\"> hello";
}

// A tips file is anyone's text: the label shows each line as written, never as rich text.
void StartupTest::tipShowsMarkupAsWritten() {
    QFETCH(QString, line);
    writeTips(line.toLatin1() + "\r\n");
    frmTip* tip = openTip();
    QVERIFY(tip);
    QCOMPARE(tip->lblTipText->text(), line);
    QCOMPARE(tip->lblTipText->textFormat(), Qt::PlainText);
    for (const QLabel* label : tip->findChildren<QLabel*>())
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
}

void StartupTest::usersOwnTipsFirst_data() {
    QTest::addColumn<QString>("own");      // the user's tod.dat: "tips", "empty", "folder", "none"
    QTest::addColumn<bool>("xdgDataHome"); // set, or unset so that ~/.local/share counts
    QTest::addColumn<QStringList>("tips");
    const QStringList program{"The program's tip."};
    QTest::newRow("own tips win") << "tips" << true << QStringList{"My tip.", "Another."};
    QTest::newRow("own tips in ~/.local/share")
        << "tips" << false << QStringList{"My tip.", "Another."};
    QTest::newRow("an empty own file counts") << "empty" << true << QStringList{};
    QTest::newRow("no own file") << "none" << true << program;
    QTest::newRow("no own file, XDG_DATA_HOME unset") << "none" << false << program;
    QTest::newRow("a folder named tod.dat") << "folder" << true << program;
}

// The user's own tips file is read before the one beside the program, which the package
// installs read-only.
void StartupTest::usersOwnTipsFirst() {
    QFETCH(QString, own);
    QFETCH(bool, xdgDataHome);
    QFETCH(QStringList, tips);
    writeTips("The program's tip.\r\n");
    const QString home = m_tips->filePath("home");
    const QString dataFolder = xdgDataHome ? userData() : home + "/.local/share";
    if (!xdgDataHome) {
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(home));
    }
    const QString ownFile = dataFolder + "/tarnwick/tod.dat";
    QVERIFY(QDir().mkpath(dataFolder + "/tarnwick"));
    if (own == "tips")
        QVERIFY(writeBytes(ownFile, "My tip.\nAnother.\n"));
    else if (own == "empty")
        QVERIFY(writeBytes(ownFile, {}));
    else if (own == "folder")
        QVERIFY(QDir().mkpath(ownFile));

    QCOMPARE(frmTip::userTipsFilePath(), ownFile);
    const bool ownRead = own == "tips" || own == "empty";
    QCOMPARE(frmTip::tipsFilePath(), ownRead ? ownFile : m_tips->filePath("tod.dat"));
    frmTip* tip = openTip();
    QVERIFY(tip);
    QCOMPARE(tip->tips(), tips);
    QCOMPARE(tip->lblTipText->text(), tips.isEmpty() ? QString() : tips.at(tip->currentTip() - 1));
}

// Root reads every file, so the case runs as nobody through a small probe; an own file nobody
// may read leaves the probe on the program's file, a readable one shows the probe works.
void StartupTest::unreadableOwnTipsFallBack() {
    writeTips("The program's tip.\r\n");
    QVERIFY(QDir().mkpath(userData() + "/tarnwick"));
    QVERIFY(writeBytes(ownTipsFile(), "My tip.\n"));
    const QString programFile = m_tips->filePath("tod.dat");
    const auto lock = [this](bool locked) {
        return QFile::setPermissions(ownTipsFile(), locked ? QFile::Permissions()
                                                           : QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ReadOther);
    };

    if (::geteuid() != 0) {
        QVERIFY(lock(true));
        QCOMPARE(frmTip::tipsFilePath(), programFile);
        return;
    }
    // Every folder on the way is open to others, as a user's own would be to that user.
    for (const QString& folder : {m_tips->path(), userData(), userData() + "/tarnwick"})
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const auto asNobody = [this] {
        return testsupport::outputAsNobody(TWK_TIPSFILE_PROBE, {m_tips->path()});
    };
    QVERIFY(lock(false));
    const QString control = asNobody();
    if (control.startsWith("<probe did not run"))
        QSKIP(qPrintable("cannot run as nobody here: " + control));
    if (control != ownTipsFile())
        QSKIP(qPrintable("nobody cannot reach the build or the fixtures here: " + control));
    QVERIFY(lock(true));
    QCOMPARE(asNobody(), programFile);
}

// ---------------------------------------------------------------------------------------------
// The splash

void StartupTest::splashLayout() {
    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QVERIFY(!splash->parentWidget());
    QCOMPARE(splash->windowType(), Qt::SplashScreen); // no title bar, off the task bar
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!(splash->windowFlags() & Qt::WindowCloseButtonHint));
    // The client area of the layout, inside the fixed dialog border the splash draws itself.
    QCOMPARE(splash->clientArea->size(), QSize(489, 280));
    QCOMPARE(placeIn(splash, splash->clientArea), QRect(3, 3, 489, 280));
    QCOMPARE(splash->size(), QSize(495, 286));
    QCOMPARE(splash->cursor().shape(), Qt::WaitCursor);
    const QRect screen = splash->screen()->availableGeometry();
    QVERIFY(qAbs(splash->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(splash->frameGeometry().center().y() - screen.center().y()) <= 1);

    QCOMPARE(placeIn(splash->clientArea, splash->Frame1), QRect(8, 0, 472, 270));
    QCOMPARE(placeIn(splash->Frame1, splash->imgLogo), QRect(24, 53, 159, 159));
    QVERIFY(!splash->imgLogo->pixmap().isNull());
    QVERIFY(splash->imgLogo->hasScaledContents());

    QCOMPARE(splash->Timer->interval(), 3000);
    QVERIFY(splash->Timer->isActive());
    QVERIFY(splash->Timer->isSingleShot());

    struct Expected {
        QLabel* label;
        QString text;
        qreal points;
        bool bold;
        bool autoSized;
        bool right;
        QPoint anchor; // top left, or top right for right-aligned labels
    };
    const QList<Expected> labels = {
        {splash->lblCompanyProduct, "KESTO home", 18, true, true, false, {192, 47}},
        {splash->lblProductName, "Tarnwick", 32.25, true, true, false, {208, 76}},
        {splash->lblPlatform, "For Windows 95/NT", 15.75, true, true, true, {457, 176}},
        {splash->lblVersion, "Version " TWK_PROJECT_VERSION, 12, true, true, true, {457, 200}},
        {splash->lblCopyright, {}, 8.25, false, false, false, {304, 232}},
        {splash->lblCompany, {}, 8.25, false, false, false, {304, 248}},
    };
    for (const Expected& e : labels) {
        const QString name = e.label->objectName();
        if (!e.text.isEmpty())
            QCOMPARE(e.label->text(), e.text);
        else
            QVERIFY2(!e.label->text().isEmpty(), qPrintable(name));
        QCOMPARE(e.label->font().pointSizeF(), e.points);
        QCOMPARE(e.label->font().bold(), e.bold);
        QVERIFY(QStringList({"Arial", "Liberation Sans"})
                    .contains(QFontInfo(e.label->font()).family()));
        QCOMPARE(bool(e.label->alignment() & Qt::AlignRight), e.right);
        const QRect r = e.label->geometry();
        if (e.autoSized)
            QCOMPARE(r.size(), e.label->sizeHint());
        // Right-aligned labels grow to the left from their right edge.
        const QPoint anchor = e.right ? QPoint(r.right() + 1, r.top()) : r.topLeft();
        QCOMPARE(anchor, e.anchor);
        // Everything fits inside the frame.
        QVERIFY2(splash->Frame1->contentsRect().contains(r), qPrintable(name));
    }
    QCOMPARE(splash->lblCopyright->size(), QSize(161, 17));
    // The project's own notice on two lines, each shown whole, as plain text.
    QCOMPARE(splash->lblCopyright->text(), QString("Copyright \u00A9 2026"));
    QCOMPARE(splash->lblCompany->text(), QString("The Tarnwick developers"));
    for (const QLabel* label : splash->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            continue;
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }
}

// The border: a raised edge drawn by the splash on all four sides, which no window manager
// draws for a window without a title bar.
void StartupTest::splashBorder() {
    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const QImage shot = splash->grab().toImage();
    const QPalette& pal = splash->palette();
    const int w = shot.width();
    const int h = shot.height();
    const QRgb face = pal.color(QPalette::Window).rgb();
    const QRgb lit = pal.color(QPalette::Light).rgb();
    const QRgb shaded = pal.color(QPalette::Shadow).rgb();
    QVERIFY(lit != face && shaded != face);
    for (const QPoint at : {QPoint(w / 2, 0), QPoint(0, h / 2)}) // top and left
        QCOMPARE(shot.pixel(at), lit);
    for (const QPoint at : {QPoint(w / 2, h - 1), QPoint(w - 1, h / 2)}) // bottom and right
        QCOMPARE(shot.pixel(at), shaded);
    // Just inside the edge, the face again.
    QCOMPARE(shot.pixel(2, h - 3), face);
}

void StartupTest::versionCaption() {
    QCOMPARE(appinfo::versionCaption(4, 0, 0), QString("Version 4.0.0"));
    QCOMPARE(appinfo::versionCaption(4, 10, 3), QString("Version 4.10.3"));
    QCOMPARE(appinfo::versionCaption(0, 7, 12), QString("Version 0.7.12"));
}

void StartupTest::splashCannotBeDismissed() {
    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
    QTest::mouseClick(splash, Qt::LeftButton);
    splash->windowHandle()->close();
    splash->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(forms::FormInstance<frmStart>::loaded(), splash);
    QVERIFY(splash->isVisible());
    QVERIFY(splash->Timer->isActive());
    QVERIFY(!MainForm::loaded());
}

void StartupTest::timerOpensByPreferences_data() {
    addSplashPreferenceRows();
}

void StartupTest::timerOpensByPreferences() {
    QFETCH(QString, showTips);
    QFETCH(QString, showOpening);
    QFETCH(QString, after);
    store(ShowTipsKey, showTips);
    store(ShowOpeningKey, showOpening);
    writeTips("A tip.\r\n");

    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QVERIFY(!MainForm::loaded());
    splash->Timer_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!forms::FormInstance<frmStart>::loaded());
    MainForm* main = MainForm::loaded();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    frmTip* tip = forms::FormInstance<frmTip>::loaded();
    QCOMPARE(tip != nullptr, after == "tip");
    if (tip)
        QVERIFY(tip->isVisible());
    QCOMPARE(m_wizardOpenings, after == "wizard" ? 1 : 0);
    if (after == "wizard")
        QVERIFY(m_mainShownBeforeWizard);
    // The tip window and the wizard disable the main window; alone it is enabled.
    QCOMPARE(main->isEnabled(), after == "main alone");
    // The splash reads the preferences and writes nothing but what the tip window stores.
    QCOMPARE(stored(ShowOpeningKey), showOpening);
    QCOMPARE(stored(ShowTipsKey), after == "tip" ? QString("1") : showTips);
}

// A first run: the splash, the main window with the tip, then the wizard after OK.
void StartupTest::firstRunChain() {
    writeTips("A tip.\r\n");
    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    splash->Timer_Timer();
    frmTip* tip = forms::FormInstance<frmTip>::loaded();
    QVERIFY(tip);
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    QCOMPARE(m_wizardOpenings, 0);
    QTest::mouseClick(tip->cmdOK, Qt::LeftButton);
    QTRY_VERIFY(!forms::FormInstance<frmTip>::loaded());
    QCOMPARE(m_wizardOpenings, 1);
    QVERIFY(MainForm::loaded()->isEnabled());
}

// The one test that waits for the real three seconds: the timer is wired and fires once.
void StartupTest::realTimerFiresOnce() {
    store(ShowTipsKey, "0");
    store(ShowOpeningKey, "0");
    frmStart* splash = m_flow->showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::qWait(2500);
    QVERIFY(!MainForm::loaded());
    QTRY_VERIFY_WITH_TIMEOUT(MainForm::loaded() && MainForm::loaded()->isVisible(), 3000);
    QTRY_VERIFY(!forms::FormInstance<frmStart>::loaded());
    QVERIFY(MainForm::loaded()->isEnabled());
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

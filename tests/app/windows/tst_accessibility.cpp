// What a screen reader is told about every window of the program and of the component
// library: each window's role and name, and the role and name of each of its controls (a text
// box named by its label, a caption-less button by its tool tip, a label that acts as a link
// reported as one), read through Qt's accessibility interfaces as the AT-SPI bridge reads them.
#include "AboutForm.h"
#include "AppWindows.h"
#include "MainForm.h"
#include "frmNew.h"
#include "frmOpening.h"
#include "frmRA.h"
#include "frmRAList.h"
#include "frmStart.h"
#include "frmTip.h"

#include <QAccessible>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <functional>

using forms::FormInstance;
using testsupport::AppWindows;

namespace {

// The names AT-SPI gives these roles.
QString roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return QStringLiteral("frame");
    case QAccessible::Dialog:
        return QStringLiteral("dialog");
    case QAccessible::Client:
        return QStringLiteral("filler");
    case QAccessible::StaticText:
        return QStringLiteral("label");
    case QAccessible::Graphic:
        return QStringLiteral("image");
    case QAccessible::PushButton:
        return QStringLiteral("push button");
    case QAccessible::EditableText:
        return QStringLiteral("text");
    case QAccessible::Link:
        return QStringLiteral("link");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::RadioButton:
        return QStringLiteral("radio button");
    case QAccessible::List:
        return QStringLiteral("list");
    case QAccessible::ListItem:
        return QStringLiteral("list item");
    case QAccessible::MenuBar:
        return QStringLiteral("menu bar");
    case QAccessible::MenuItem:
        return QStringLiteral("menu item");
    case QAccessible::Separator:
        return QStringLiteral("separator");
    case QAccessible::PopupMenu:
        return QStringLiteral("menu");
    case QAccessible::Pane:
        return QStringLiteral("panel");
    default:
        return QStringLiteral("role %1").arg(int(role));
    }
}

// One line per interface under `iface`, depth first: "name: role 'accessible name'", with
// " (description)" where there is one. Controls are known by their object names; parts Qt
// adds itself (a list's viewport, a scroll bar) are left out with what lies under them.
void describe(QAccessibleInterface* iface, QStringList& lines) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child)
            continue;
        QObject* object = child->object();
        QString id = object ? object->objectName() : QString();
        if (id.startsWith(QLatin1String("qt_")))
            continue;
        if (id.isEmpty())
            id = QStringLiteral("-");
        // Line ends (the tip's, the author lines') show as "|".
        QString name = child->text(QAccessible::Name);
        name.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(QLatin1Char('\n'), '|');
        QString line = QStringLiteral("%1: %2 '%3'").arg(id, roleName(child->role()), name);
        const QString description = child->text(QAccessible::Description);
        if (!description.isEmpty())
            line += QStringLiteral(" (%1)").arg(description);
        lines << line;
        describe(child, lines);
    }
}

QStringList treeOf(QWidget* window) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
    if (!iface)
        return {QStringLiteral("no interface")};
    QStringList lines{
        QStringLiteral("%1: %2 '%3'")
            .arg(window->objectName(), roleName(iface->role()), iface->text(QAccessible::Name))};
    describe(iface, lines);
    return lines;
}

QWidget* helpWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;

    QWidget* open(const QString& window);

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init() {
        QVERIFY(m_app.begin());
        m_main = AppWindows::showMain();
        QVERIFY(m_main);
    }
    void cleanup() { m_app.end(); }

    void windowTrees_data();
    void windowTrees();
};

QWidget* AccessibilityTest::open(const QString& window) {
    if (window == "MainForm")
        return m_main;
    if (window == "frmNew")
        return FormInstance<frmNew>::show();
    if (window == "frmRA")
        return FormInstance<frmRA>::show();
    if (window == "frmRAList")
        return FormInstance<frmRAList>::show();
    if (window == "frmOpening")
        return FormInstance<frmOpening>::show();
    if (window == "frmTip")
        return FormInstance<frmTip>::show();
    if (window == "AboutForm")
        return FormInstance<AboutForm>::show();
    if (window == "frmStart") {
        frmStart* splash = FormInstance<frmStart>::show();
        splash->Timer->stop();
        return splash;
    }
    // The help windows are the component library's: Help, Index, then the index's items.
    m_main->mnuIndex->trigger();
    QWidget* index = helpWindow("frmHelp");
    if (!index || window == "frmHelp")
        return index;
    const int row =
        QStringList{"frmHelpHowTo", "frmHelpKind", "frmHelpCreate", "frmHelpNew"}.indexOf(window);
    index->findChild<QListWidget*>("lstIndex")->setCurrentRow(row);
    return helpWindow(window);
}

void AccessibilityTest::windowTrees_data() {
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("MainForm") << QStringList{
        "MainForm: frame 'Tarnwick'",
        "menuBar: menu bar ''",
        "-: menu item 'File'",
        "mnmFile: menu ''",
        "mnmNew: menu item 'New'",
        "mnmOpen: menu item 'Open...'",
        "mnmSpace1: separator ''",
        "mnmSave: menu item 'Save'",
        "mnmSaveAs: menu item 'Save As...'",
        "mnmExportAs: menu item 'Export As...'",
        "mnmSpace3: separator ''",
        "mnmExit: menu item 'Exit'",
        "-: menu item 'Link'",
        "mnmLink: menu ''",
        "mnmCreate: menu item 'Create'",
        "mnmSpace: separator ''",
        "mnmHTTP: menu item 'HTTP Link'",
        "mnmFTP: menu item 'FTP Link'",
        "mnmRA: menu item 'RealPlayer Link'",
        "mnuRAList: menu item 'RealPlayer Link ( with Playing List )'",
        "mnmTelnet: menu item 'Telnet Link'",
        "mnmGother: menu item 'Gother Link'",
        "mnmSSL: menu item 'SSL HTTP Link'",
        "mnmSpaceOpen: separator ''",
        "mnmOpenLink: menu item 'Open Link'",
        "-: menu item 'Option'",
        "mnuOption: menu ''",
        "mnuShowTips: menu item 'Show Tips at Startup'",
        "mnuStartupWizard: menu item 'Show Startup Wizard'",
        "-: menu item 'Help'",
        "mnmhelp: menu ''",
        "mnuIndex: menu item 'Index'",
        "mnuSpace: separator ''",
        "mnmAbout: menu item 'About Tarnwick'",
        "client: filler ''",
        "lblURL: label 'URL :' (Right click here to change the kind of the Link)",
        "URLtxt: text 'URL :' (Your Link goes here)",
    };
    QTest::newRow("frmNew") << QStringList{
        "frmNew: dialog 'Create New Link Wizard'",
        "Label1: label 'New A ...'",
        "imgLogo: image 'Tarnwick logo'",
        "cmdHTTP: push button 'Click to Create HTTP Link' (Click to Create HTTP Link)",
        "lblHTTP: link 'HTTP Link' (Click to Create HTTP Link)",
        "cmdFTP: push button 'Click to Create FTP Link' (Click to Create FTP Link)",
        "lblFTP: link 'FTP Link' (Click to Create FTP Link)",
        "cmdRA: push button 'Click to Create RealPlayer Link' (Click to Create RealPlayer Link)",
        "lblRA: link 'RealPlayer Link' (Click to Create RealPlayer Link)",
        "cmdTelnet: push button 'Click to Create Telnet Link' (Click to Create Telnet Link)",
        "lblTelnet: link 'Telnet Link' (Click to Create Telnet Link)",
        "cmdGother: push button 'Click to Create Gother Link' (Click to Create Gother Link)",
        "lblGother: link 'Gother Link' (Click to Create Gother Link)",
        "cmbSSL: push button 'Click to Create SSL HTTP Link' (Click to Create SSL HTTP Link)",
        "lblSSL: link 'SSL HTTP Link' (Click to Create SSL HTTP Link)",
    };
    QTest::newRow("frmRA") << QStringList{
        "frmRA: dialog 'Tarnwick'",
        "imgLogo: image 'Tarnwick logo'",
        "cmdSingle: push button 'Click to Create RealPlayer Link' (Click to Create RealPlayer "
        "Link)",
        "lblSingle: link 'RealPlayer Link ( Normal )' (Click to Create RealPlayer Link)",
        "cmdRAList: push button 'Click to Create RealPlayer Link ( with Play List )' (Click to "
        "Create RealPlayer Link ( with Play List ))",
        "lblRAList: link 'RealPlayer Link ( with Playing List )' (Click to Create RealPlayer Link "
        "( with Play List ))",
    };
    QTest::newRow("frmRAList") << QStringList{
        "frmRAList: frame 'Tarnwick - RealAudio Link ( with Playing List ) Editor'",
        "lblRA1: label 'RealAudio Link : '",
        "txtRA1: text 'RealAudio Link : ' (Row 1)",
        "cmdBrowse(0): push button 'Browse...' (Row 1)",
        "lblRA2: label 'RealAudio Link : '",
        "txtRA2: text 'RealAudio Link : ' (Row 2)",
        "cmdBrowse(1): push button 'Browse...' (Row 2)",
        "lblRA3: label 'RealAudio Link : '",
        "txtRA3: text 'RealAudio Link : ' (Row 3)",
        "cmdBrowse(2): push button 'Browse...' (Row 3)",
        "lblRA4: label 'RealAudio Link : '",
        "txtRA4: text 'RealAudio Link : ' (Row 4)",
        "cmdBrowse(3): push button 'Browse...' (Row 4)",
        "lblRA5: label 'RealAudio Link : '",
        "txtRA5: text 'RealAudio Link : ' (Row 5)",
        "cmdBrowse(4): push button 'Browse...' (Row 5)",
        "lblRA6: label 'RealAudio Link : '",
        "txtRA6: text 'RealAudio Link : ' (Row 6)",
        "cmdBrowse(5): push button 'Browse...' (Row 6)",
        "cmdCreate: push button 'Create'",
        "cmdClose: push button 'Close'",
    };
    QTest::newRow("frmOpening") << QStringList{
        "frmOpening: dialog 'Starting Tarnwick...'",
        "imgLogo: image 'Tarnwick logo'",
        "optNew: radio button 'To Start a New Link'",
        "optExist: radio button 'To Open an Exist Link'",
        "cmdOK: push button 'OK'",
        "cmdCancel: push button 'Cancel'",
        "chkStartup: check box 'Show on Startup'",
    };
    QTest::newRow("frmTip") << QStringList{
        "frmTip: dialog 'Tip of the Day'",
        "Picture1: panel ''",
        "Label1: label 'Did you know...'",
        "lblTipText: label 'That the tod.dat file was not found? ||Create a text file named "
        "tod.dat using NotePad with 1 tip per line. Then place it in the same directory as the "
        "application. '",
        "cmdOK: push button 'OK'",
        "cmdNextTip: push button 'Next Tip'",
        "chkLoadTipsAtStartup: check box 'Show Tips at Startup'",
    };
    QTest::newRow("AboutForm") << QStringList{
        "AboutForm: dialog 'About Tarnwick ...'",
        "Picture1: image 'Tarnwick logo'",
        "Label1: label 'Tarnwick'",
        "Label2: label 'Version 4.0.0'",
        "Label3: label 'Written by the Tarnwick developers|for everyone who keeps links by "
        "hand.|Thank you for using Tarnwick!'",
        "Label4: label '© 2026 The Tarnwick developers'",
        "Frame1: separator ''",
        "cmdOK: push button 'OK'",
        "cmdSysInfo: push button 'System Info...'",
    };
    QTest::newRow("frmStart") << QStringList{
        "frmStart: frame 'Tarnwick'",
        "clientArea: filler ''",
        "Frame1: panel ''",
        "imgLogo: image 'Tarnwick logo'",
        "lblCompanyProduct: label 'KESTO home'",
        "lblProductName: label 'Tarnwick'",
        "lblPlatform: label 'For Windows 95/NT'",
        "lblVersion: label 'Version 4.0.0'",
        "lblCopyright: label 'Copyright © 2026'",
        "lblCompany: label 'The Tarnwick developers'",
    };
    QTest::newRow("frmHelp") << QStringList{
        "frmHelp: dialog 'Tarnwick Help'",
        "menuBar: menu bar ''",
        "-: menu item 'File'",
        "mnuFile: menu ''",
        "mnuExit: menu item 'Ext'",
        "client: filler ''",
        "Label1: label 'Welcome to the help of the Tarnwick....'",
        "lstIndex: list 'Help topics'",
        "-: list item 'How to...'",
        "-: list item '    Change the Kind of the Link'",
        "-: list item '    Create the Link'",
        "-: list item '    Open a New Link and Save a Link'",
    };
    QTest::newRow("frmHelpHowTo") << QStringList{
        "frmHelpHowTo: frame 'Tarnwick Help'",
        "lstIndex: list 'How to...'",
        "-: list item '    Change the Kind of the Link'",
        "-: list item '    Create the Link'",
        "-: list item '    Open a New Link and Save a Link'",
    };
    QTest::newRow("frmHelpKind") << QStringList{
        "frmHelpKind: dialog 'Tarnwick Help'",
        "Label1: label 'Q : How to Change the Web Link Kind ?'",
        "Label2: label 'Ans : You can change the mode by :'",
        "Command1: push button 'Right Click the \"URL : \" Label on the left hand-side of the "
        "Tarnwick's Window'",
        "Label3: label 'Right Click the \"URL : \" Label on the left hand-side of the Tarnwick's "
        "Window'",
        "Command2: push button 'Right Click the space in the Tarnwick's Window'",
        "Label4: label 'Right Click the space in the Tarnwick's Window'",
        "Command3: push button 'Click the \"Link\" Menu on the Menu Bar'",
        "Label5: label 'Click the \"Link\" Menu on the Menu Bar'",
        "lblBack: link 'Back to the Content'",
    };
    QTest::newRow("frmHelpCreate") << QStringList{
        "frmHelpCreate: frame 'Tarnwick Help'",
        "Label1: label 'Q : How to Create the Link ?'",
        "Label4: label 'Ans : You can Create the Link by :'",
        "Command1: push button 'Click \"Link\" on the Menu Bar, then Select \"Create\" on the "
        "Menu....'",
        "Label2: label 'Click \"Link\" on the Menu Bar, then Select \"Create\" on the Menu....'",
        "Command2: push button 'Press CTRL-C to Create the Link...'",
        "Label3: label 'Press CTRL-C to Create the Link...'",
        "Command3: push button 'Click \"File\" on the Menu Bar, then Select \"Save\" or \"Save "
        "As\" in the Menu...'",
        "Label5: label 'Click \"File\" on the Menu Bar, then Select \"Save\" or \"Save As\" in the "
        "Menu...'",
        "lblBack: link 'Back to Content'",
    };
    QTest::newRow("frmHelpNew") << QStringList{
        "frmHelpNew: frame 'Tarnwick Help'",
        "Label1: label 'Q : How to Open a New Link and Save a Link ?'",
        "Label2: label 'Ans : 1. You can open a New Link by :'",
        "Command1: push button 'Press CTRL-N to Open a New Link'",
        "Label3: label 'Press CTRL-N to Open a New Link'",
        "Command2: push button 'Click \"File\" on the Menu Bar, then Select \"New\" on the Menu'",
        "Label4: label 'Click \"File\" on the Menu Bar, then Select \"New\" on the Menu'",
        "Label5: label '2. You can Save a Link by :'",
        "Command3: push button 'Press CTRL-S to Save the Link'",
        "Label6: label 'Press CTRL-S to Save the Link'",
        "Command4: push button 'Click \"File\" On the Menu Bar, the Select \"Save\" and \"Save "
        "As\"'",
        "Label7: label 'Click \"File\" On the Menu Bar, the Select \"Save\" and \"Save As\"'",
        "lblBack: link 'Back to Content'",
    };
}

void AccessibilityTest::windowTrees() {
    QFETCH(QStringList, tree);
    QWidget* window = open(QTest::currentDataTag());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList seen = treeOf(window);
    if (seen != tree)
        qWarning().noquote() << "\n" << seen.join('\n');
    QCOMPARE(seen, tree);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"

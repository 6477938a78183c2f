// What a screen reader is told about every window of the program and of the component
// library: each window's role and name, and the role and name of each of its controls (a text
// box named by its label, a caption-less button by its tool tip, a label that acts as a link
// reported as one), read through Qt's accessibility interfaces as the AT-SPI bridge reads them.
// The trees expected are the window table's (tests/app/windows.json).
#include "AppWindows.h"
#include "WindowTable.h"

#include <QAccessible>
#include <QTest>

using namespace testsupport;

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
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::Table:
        return QStringLiteral("table");
    case QAccessible::ColumnHeader:
        return QStringLiteral("table column header");
    case QAccessible::ProgressBar:
        return QStringLiteral("progress bar");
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

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    WindowOpener m_windows;

private slots:
    void initTestCase() { QVERIFY(m_app.setUp()); }
    void init() {
        QVERIFY(m_app.begin());
        QVERIFY(AppWindows::showMain());
    }
    void cleanup() {
        m_windows.release();
        m_app.end();
    }

    void windowTrees_data();
    void windowTrees();
};

void AccessibilityTest::windowTrees_data() {
    addWindowRows();
}

void AccessibilityTest::windowTrees() {
    QFETCH(QString, name);
    const WindowRow* row = windowNamed(name);
    QVERIFY(row);
    const QStringList& tree = row->tree;
    QWidget* window = m_windows.open(*row);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), row->caption());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QStringList seen = treeOf(window);
    if (seen != tree)
        qWarning().noquote() << "\n" << seen.join('\n');
    QCOMPARE(seen, tree);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"

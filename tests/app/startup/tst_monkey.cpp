// A seeded random walk through every window by real widget events: menu items, buttons,
// labels, typing, key presses, mouse moves, right-button releases, list selections in the help
// windows, close boxes, and every question answered at random (files inside a folder of the
// test's own, some of them unwritable or unreadable). After each step nothing may have crashed
// and these must hold:
//   - a main window caption longer than "Tarnwick" comes with a file name (FN);
//   - with no other window open, the main window is enabled;
//   - no window exists twice.
// When the program ends it starts afresh (the main window, or the splash and what follows) and
// the walk goes on.
//
// TWK_MONKEY_SEED replays a walk (the seed is printed at the start); TWK_MONKEY_STEPS sets its
// length.
#include "AppWindows.h"
#include "CommandLine.h"
#include "EventLoopExitDouble.h"
#include "LinkDocument.h"
#include "RecordingDesktopHandler.h"
#include "StartupFlow.h"
#include "StoredSettings.h"
#include "forms/DesktopHandler.h"
#include "frmStart.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <sys/stat.h>

using testsupport::AppWindows;

namespace {

// Answers every question at random: a button the box offers, or a file somewhere in `folder`.
class RandomSeam : public forms::ModalSeam {
public:
    // Building the seam also installs it as the program-wide answerer of questions, and the
    // destructor takes it out again. The folder path is copied, but the generator is held by
    // reference and must outlive this object.
    RandomSeam(QRandomGenerator& random, const QString& folder)
        : m_random(random), m_folder(folder) {
        forms::setModalSeam(this);
    }
    ~RandomSeam() override { forms::setModalSeam(nullptr); }

    // No box is shown: the answer is returned straight to the caller, so a question cannot stop
    // the walk to wait for a person. A box with just OK uses up no random number.
    forms::Answer message(QWidget*, const forms::MessageRequest& request) override {
        ++questions;
        using forms::Answer;
        switch (request.buttons) {
        case forms::Buttons::OK:
            return Answer::OK;
        case forms::Buttons::OKCancel:
            return pick({Answer::OK, Answer::Cancel});
        case forms::Buttons::YesNo:
            return pick({Answer::Yes, Answer::No});
        case forms::Buttons::YesNoCancel:
            return pick({Answer::Yes, Answer::No, Answer::Cancel});
        }
        // Reached when the request holds a value outside the cases above.
        return Answer::Cancel;
    }

    // Picks what a file dialog would have returned. Of ten equally likely draws, one cancels, four
    // go to the special places below, and five (5 to 9) name a file directly in the folder.
    forms::FileAnswer file(QWidget*, const forms::FileRequest& request) override {
        ++questions;
        forms::FileAnswer answer;
        // One time in three the filter is changed to 1, 2 or 3; otherwise the caller's choice
        // comes back unchanged.
        answer.filterIndex =
            m_random.bounded(3) == 0 ? 1 + m_random.bounded(3) : request.filterIndex;
        static const char* const extensions[] = {".url", ".ram", ".txt", "", ".URL"};
        // Six stems and five extensions give just 30 names, such as "f2.url" or "f0.URL". With so
        // few, a later question often names a file that an earlier save made, which brings up
        // overwriting and reopening.
        const QString name = QStringLiteral("f%1").arg(m_random.bounded(6)) +
                             QLatin1String(extensions[m_random.bounded(5)]);
        switch (m_random.bounded(10)) {
        case 0:
            break; // cancelled
        case 1:
            answer.path = m_folder + QStringLiteral("/locked/") + name; // not writable
            break;
        case 2:
            // makeOddFiles() makes no such folder, so this path has no parent folder to write to
            // or read from.
            answer.path = m_folder + QStringLiteral("/missing/") + name;
            break;
        // The folder is listed afresh for each such question, so files saved during the walk join
        // the odd ones. If nothing is there, the made-up name is used, which also keeps at() off
        // an empty list.
        case 3: {
            // One of the files already there: saved earlier, or the odd ones made at the start.
            const QStringList present = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
            answer.path = m_folder + QLatin1Char('/') +
                          (present.isEmpty() ? name : present.at(m_random.bounded(present.size())));
            break;
        }
        // A folder named like a link file: the path exists, yet it cannot be opened or written as
        // a file.
        case 4:
            answer.path = m_folder + QStringLiteral("/folder.url");
            break;
        default:
            answer.path = m_folder + QLatin1Char('/') + name;
            break;
        }
        return answer;
    }

    int questions = 0;

private:
    // Takes one of the answers with equal chance. The list must not be empty, since its element is
    // read without a check.
    forms::Answer pick(std::initializer_list<forms::Answer> answers) {
        return *(answers.begin() + m_random.bounded(static_cast<int>(answers.size())));
    }

    // This is the walk's own generator, so answers and actions draw from a single sequence. One
    // draw more or fewer anywhere shifts everything after it and changes what a seed replays.
    QRandomGenerator& m_random;
    QString m_folder;
};

// What typeInto() puts into text boxes: addresses of several schemes, one cut short, an empty
// text, blanks, non-Latin letters with a direction-override character, a tab, a 3016-character
// address and INI-like punctuation. Adding or removing an entry changes the draw, and so the walk
// that a given seed produces.
const QStringList Texts = {
    QStringLiteral("http://example.com/"),
    QStringLiteral("ftp://files.example.org/pub"),
    QStringLiteral("pnm://media.example/a.ra"),
    QStringLiteral("file:/tmp/x.rm"),
    QStringLiteral("telnet://host"),
    QStringLiteral("gopher://g"),
    QStringLiteral("https://secure/"),
    QStringLiteral("http://"),
    QString(),
    QStringLiteral("   "),
    QStringLiteral("ÄÖÜ ✓ 中文 \u202e"),
    QStringLiteral("line\tbreak"),
    QStringLiteral("data:text/plain,") + QString(3000, u'a'),
    QStringLiteral("\"quoted\" [section] =value"),
};

// windowType() leaves out the hint flags, so the comparison works whatever frame or button hints a
// window carries.
bool isPopupOrTip(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::Drawer;
}

// The program's windows: parentless top-level widgets that are not pop-ups or tool tips.
QList<QWidget*> programWindows() {
    // Hidden windows are included, because checkInvariants() must count them too. Callers that
    // want to act on a window filter by visibility themselves.
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget() && !isPopupOrTip(w))
            windows << w;
    return windows;
}

// Finds the widgets of one type that a user could reach in this window. findChildren() also goes
// down into dialogs owned by the window, so the last test drops widgets whose own top-level window
// is another one.
template <typename T> QList<T*> usable(QWidget* window) {
    QList<T*> found;
    for (T* w : window->findChildren<T*>())
        if (w->isVisible() && w->isEnabled() && w->window() == window)
            found << w;
    return found;
}

} // namespace

// Qt Test runs initTestCase(), then randomWalk(), then cleanupTestCase(), the last even after a
// failure. The walk repeats step(), settle, restart if needed, checkInvariants(). The helpers note
// what they are about to do in m_trail before doing it, since the action may destroy the very
// widgets whose names are noted.
class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomWalk();

private:
    void start();
    void step();
    void actOnPopup(QWidget* popup);
    void actOnWindow(QWidget* window);
    void useMenu(QWidget* window);
    void typeInto(QWidget* window);
    void pressKeys(QWidget* window);
    void pickFromList(QWidget* window);
    QString checkInvariants() const;
    void makeOddFiles();

    AppWindows m_app;
    // Open Link hands its links here, never to the desktop of whoever runs the walk.
    forms::RecordingDesktopHandler m_desktop;
    // Declared before m_seam, which refers to it, so that it is destroyed after it.
    QRandomGenerator m_random;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<RandomSeam> m_seam;
    std::unique_ptr<StartupFlow> m_flow;
    // Up to one entry is dropped per step once there are more than 30. A step that ends in a
    // restart adds several, so the list can run somewhat longer for a while.
    QStringList m_trail; // the last steps, shown when an invariant breaks
    // Counts fresh starts after the first one.
    int m_restarts = 0;
    qint64 m_events = 0;
    QMap<QString, int> m_windowsUsed; // steps per window, shown at the end
};

void MonkeyTest::initTestCase() {
    QVERIFY(m_app.setUp());
    // Set before any window opens and kept for the whole run; m_desktop is a member, so it
    // outlives the walk.
    forms::setDesktopHandler(&m_desktop);
}

// The mode of `locked` is put back while m_folder still exists: deleting the temporary folder
// later needs write access there to remove anything inside. m_folder is null if the walk failed
// before making it.
void MonkeyTest::cleanupTestCase() {
    forms::setDesktopHandler(nullptr);
    // The seam's destructor clears the global pointer to it, so nothing is left pointing at a
    // destroyed object.
    m_seam.reset();
    AppWindows::closeAllWindows();
    program::setEventLoopExit({});
    // The unwritable folder goes with the rest.
    if (m_folder)
        ::chmod(QFile::encodeName(m_folder->filePath(QStringLiteral("locked"))).constData(), 0755);
}

// Needs m_folder to exist and m_random to be seeded, because the binary file is filled from the
// generator.
void MonkeyTest::makeOddFiles() {
    const QString f = m_folder->path();
    // Mode 0555 lets the folder be entered and listed but allows no new file in it, so saving
    // there is refused.
    QDir(f).mkdir(QStringLiteral("locked"));
    ::chmod(QFile::encodeName(f + QStringLiteral("/locked")).constData(), 0555);
    QDir(f).mkdir(QStringLiteral("folder.url"));
    testsupport::writeBytes(f + QStringLiteral("/good.url"),
                            "[InternetShortcut]\r\nURL=http://good.example/\r\n");
    testsupport::writeBytes(f + QStringLiteral("/list.ram"),
                            "http://a.example/1.ra\r\nhttp://b.example/2.ra\r\n");
    testsupport::writeBytes(f + QStringLiteral("/empty.url"), "");
    // These 4096 draws are part of the seeded sequence: another size would give a different walk
    // for the same seed. The bytes cover the full range 0 to 255, zero included.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(m_random.bounded(256));
    testsupport::writeBytes(f + QStringLiteral("/binary.url"), binary);
    testsupport::writeBytes(f + QStringLiteral("/unreadable.url"),
                            "[InternetShortcut]\r\nURL=http://secret/\r\n");
    ::chmod(QFile::encodeName(f + QStringLiteral("/unreadable.url")).constData(), 0);
    // An address of 100007 characters on a single line, far beyond what a text box or a caption
    // normally holds.
    testsupport::writeBytes(f + QStringLiteral("/long.url"),
                            "[InternetShortcut]\r\nURL=http://" + QByteArray(100000, 'x') + "\r\n");
}

// Used for the first start and for each restart. It leaves either the splash or the main window
// open, so the next step has something to act on.
void MonkeyTest::start() {
    // The exit is replaced by one that does nothing, so the program's end does not stop the loop
    // the test itself runs in. randomWalk() asks hasEnded() instead.
    program::setEventLoopExit([] {});
    // Now and then the whole start: the splash, then tips or the startup wizard as the
    // settings say (which the walk itself changes through the Option menu).
    // and now and then with a file named on the command line.
    cmdline::Request request;
    // One start in four names a file, drawn from everything in the folder, so the binary,
    // unreadable and overlong ones turn up here as well. hasFile stays true with an empty name if
    // the folder has no files.
    if (m_random.bounded(4) == 0) {
        const QStringList present = QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden);
        request.hasFile = true;
        if (!present.isEmpty())
            request.file = m_folder->filePath(present.at(m_random.bounded(present.size())));
    }
    // The new flow is built before the old one is destroyed, as the assignment comes after
    // make_unique. The flow is made even when the main window is shown directly below.
    m_flow = std::make_unique<StartupFlow>(request);
    if (m_random.bounded(3) == 0) {
        m_trail << QStringLiteral("(start with the splash%1)")
                       .arg(request.hasFile ? QStringLiteral(", file ") + request.file : QString());
        frmStart* splash = m_flow->showSplash();
        // The splash's own delay is cut to 1 ms, so that the walk soon gets past it.
        if (auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer")))
            timer->start(1);
    } else {
        m_trail << QStringLiteral("(start with the main window)");
        forms::FormInstance<MainForm>::show();
    }
    AppWindows::settle();
}

// The order of the setup matters: the seed first, then the folder, then its odd files (which draw
// random bytes), then the seam (which needs the folder's path), and last the first start, which
// may already ask questions.
void MonkeyTest::randomWalk() {
    bool seedGiven = false;
    // The comma expression notes that the seed was given while reading it. Text that is not a
    // number gives seed 0.
    const quint32 seed = qEnvironmentVariableIsSet("TWK_MONKEY_SEED")
                             ? (seedGiven = true, qEnvironmentVariable("TWK_MONKEY_SEED").toUInt())
                             : QRandomGenerator::system()->generate();
    // Text that is not a number gives 0 steps: the program is started once and the loop does not
    // run.
    const int steps = qEnvironmentVariableIsSet("TWK_MONKEY_STEPS")
                          ? qEnvironmentVariableIntValue("TWK_MONKEY_STEPS")
                          : 20000;
    // Printed before anything is opened, so that the seed is known even if the walk crashes.
    qInfo("monkey: seed %u (%s), %d steps; replay with TWK_MONKEY_SEED=%u TWK_MONKEY_STEPS=%d",
          seed, seedGiven ? "given" : "random", steps, seed, steps);
    m_random.seed(seed);
    QVERIFY(m_app.begin());
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    makeOddFiles();
    m_seam = std::make_unique<RandomSeam>(m_random, m_folder->path());

    QElapsedTimer clock;
    clock.start();
    start();
    for (int i = 0; i < steps; ++i) {
        step();
        AppWindows::settle();
        // The end is looked at after settling, when the work the step had queued has been handled.
        // A second settle lets the closing windows go before they are counted.
        if (program::hasEnded()) {
            m_trail << QStringLiteral("(program ended)");
            AppWindows::settle();
            const QList<QWidget*> left = programWindows();
            // Hidden windows count here too: after the end, no top-level window may remain,
            // visible or not. Otherwise it would mix with those of the next start.
            if (!left.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2: \"%3\" left after the end")
                                     .arg(seed)
                                     .arg(i)
                                     .arg(left.first()->objectName())));
            ++m_restarts;
            start();
        } else if (programWindows().isEmpty()) {
            // Every window closed without the program ending: nothing left to act on.
            m_trail << QStringLiteral("(no window left)");
            ++m_restarts;
            start();
        }
        // Checked after a restart as well, so the freshly opened windows must keep the rules too.
        // QFAIL leaves this function, so the totals below appear just for a walk that got through.
        const QString broken = checkInvariants();
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3\nlast steps:\n  %4")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(broken, m_trail.join(QStringLiteral("\n  ")))));
        if (m_trail.size() > 30)
            m_trail.removeFirst();
    }
    // Printed directly: the offscreen platform's warnings may have used up the test's budget of
    // messages by now.
    std::printf(
        "monkey: %d steps, %lld widget events, %d questions answered, %d restarts, %lld ms\n",
        steps, m_events, m_seam->questions, m_restarts, clock.elapsed());
    // QMap keeps its keys sorted, so the windows are listed by name.
    QStringList used;
    for (auto it = m_windowsUsed.cbegin(); it != m_windowsUsed.cend(); ++it)
        used << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    std::printf("monkey: steps per window: %s\n", qPrintable(used.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

// Returns an empty string if all holds, otherwise a description of the first rule found broken.
QString MonkeyTest::checkInvariants() const {
    const QList<QWidget*> windows = programWindows();
    QHash<QString, int> count;
    for (QWidget* w : windows)
        if (++count[w->objectName()] > 1)
            return QStringLiteral("window \"%1\" exists twice").arg(w->objectName());

    // With no main window loaded, as during the splash, the remaining two rules have nothing to
    // apply to.
    MainForm* main = MainForm::loaded();
    if (!main)
        return {};
    // Just the lengths are compared: any caption longer than the bare title counts as naming a
    // file, whatever it says.
    if (main->windowTitle().size() > linkdoc::BareTitle.size() && main->FN().isEmpty())
        return QStringLiteral("caption \"%1\" with no FN").arg(main->windowTitle());
    // Another visible window excuses a disabled main window, since a modal one disables it. Hidden
    // ones do not, and the message below names them as candidates for what still holds it.
    const bool othersOpen = std::any_of(windows.begin(), windows.end(),
                                        [main](QWidget* w) { return w != main && w->isVisible(); });
    if (!othersOpen && main->isVisible() && !main->isEnabled())
        return QStringLiteral("the main window is disabled with no other window open (hidden: %1)")
            .arg([&] {
                QStringList hidden;
                for (QWidget* w : windows)
                    if (!w->isVisible())
                        hidden << w->objectName();
                return hidden.join(u',');
            }());
    return {};
}

void MonkeyTest::step() {
    // An open pop-up takes mouse and keyboard before any window does, so it must be dealt with
    // first.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        actOnPopup(popup);
        return;
    }
    QList<QWidget*> windows;
    for (QWidget* w : programWindows())
        if (w->isVisible())
            windows << w;
    if (windows.isEmpty())
        return;
    // Mostly the active window, as a person mostly uses it.
    QWidget* active = QApplication::activeWindow();
    // With two windows open, the active one is chosen 3/4 + 1/4 x 1/2 = 7/8 of the time. If no
    // visible program window is active, the first draw is skipped and all are equally likely.
    QWidget* window = active && windows.contains(active) && m_random.bounded(4) != 0
                          ? active
                          : windows.at(m_random.bounded(windows.size()));
    actOnWindow(window);
}

// Menus get a click on a usable item three times in four. Other pop-ups, and menus with nothing to
// choose, get Escape, so that a pop-up cannot hold the walk up for good.
void MonkeyTest::actOnPopup(QWidget* popup) {
    ++m_events;
    auto* menu = qobject_cast<QMenu*>(popup);
    QList<QAction*> items;
    if (menu)
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator())
                items << a;
    if (!menu || items.isEmpty() || m_random.bounded(4) == 0) {
        m_trail << QStringLiteral("Escape on pop-up %1").arg(popup->objectName());
        QTest::keyClick(popup, Qt::Key_Escape);
        return;
    }
    QAction* item = items.at(m_random.bounded(items.size()));
    m_trail << QStringLiteral("pop-up %1: %2").arg(popup->objectName(), item->text());
    // actionGeometry() is in the menu's own coordinates, which is what mouseClick() expects, so
    // the click lands in the middle of the item.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The draw from 0 to 99 is cut into shares: menu 16, buttons 26, typing 16, keys 10, pointer 10,
// right click 8, lists 8, close box 3, waiting 3. Helpers that find nothing to act on mostly fall
// back to pressKeys(), so keys come up more often than their share.
void MonkeyTest::actOnWindow(QWidget* window) {
    const QString name = window->objectName();
    ++m_windowsUsed[name];
    // qMax keeps the bound at 1 or more for a window without size. The point is drawn for every
    // action, used or not.
    const QPoint anywhere(m_random.bounded(qMax(1, window->width())),
                          m_random.bounded(qMax(1, window->height())));
    const int choice = m_random.bounded(100);
    // Counts actions tried, so a wait or a choice that found no target is included.
    ++m_events;
    if (choice < 16) {
        useMenu(window);
    } else if (choice < 42) {
        // Check boxes and radio buttons are abstract buttons too, so they are clicked here as
        // well.
        const QList<QAbstractButton*> buttons = usable<QAbstractButton>(window);
        if (buttons.isEmpty())
            return;
        QAbstractButton* button = buttons.at(m_random.bounded(buttons.size()));
        m_trail << QStringLiteral("%1: click %2 \"%3\"")
                       .arg(name, button->objectName(), button->text());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    } else if (choice < 58) {
        typeInto(window);
    } else if (choice < 68) {
        pressKeys(window);
    } else if (choice < 78) {
        // Over a label, a control or the background, as a pointer wanders.
        const QList<QWidget*> children = usable<QWidget>(window);
        if (!children.isEmpty() && m_random.bounded(2) == 0) {
            QWidget* over = children.at(m_random.bounded(children.size()));
            m_trail << QStringLiteral("%1: move over %2").arg(name, over->objectName());
            QTest::mouseMove(over, QPoint(m_random.bounded(qMax(1, over->width())),
                                          m_random.bounded(qMax(1, over->height()))));
        } else {
            m_trail << QStringLiteral("%1: move to %2,%3")
                           .arg(name)
                           .arg(anywhere.x())
                           .arg(anywhere.y());
            QTest::mouseMove(window, anywhere);
        }
    } else if (choice < 86) {
        // A right-button click where no edit menu opens (those run a loop of their own):
        // labels and the background.
        QWidget* target = window;
        // `at` is always in the coordinates of `target`, so the two must change together.
        QPoint at = anywhere;
        const QList<QLabel*> labels = usable<QLabel>(window);
        if (!labels.isEmpty() && m_random.bounded(2) == 0) {
            QLabel* label = labels.at(m_random.bounded(labels.size()));
            // A label with selectable text opens a copy menu of its own, so it is passed over and
            // the window stays the target.
            if (!(label->textInteractionFlags() & Qt::TextSelectableByMouse)) {
                target = label;
                at = label->rect().center();
            }
        }
        // childAt() gives the deepest child at the point, or null over bare background.
        QWidget* under = target == window ? window->childAt(at) : target;
        // The parent is tested as well because in a list or text area the deepest child is the
        // viewport, and the scroll area is its parent. An edit menu opened here would keep the
        // test inside the menu's own loop, with no step coming to close it.
        if (under &&
            (qobject_cast<QLineEdit*>(under) || qobject_cast<QAbstractScrollArea*>(under) ||
             qobject_cast<QAbstractScrollArea*>(under->parentWidget())))
            return;
        m_trail << QStringLiteral("%1: right click %2")
                       .arg(name, under ? under->objectName() : QString());
        QTest::mousePress(target, Qt::RightButton, {}, at);
        if (target)
            QTest::mouseRelease(target, Qt::RightButton, {}, at);
    } else if (choice < 94) {
        pickFromList(window);
    } else if (choice < 97) {
        m_trail << QStringLiteral("%1: close box").arg(name);
        // Closing through the native window takes the same way as the title bar's close box, so
        // the window's close event runs and may ask or refuse. A window not yet given a native
        // handle is left alone.
        if (QWindow* handle = window->windowHandle())
            handle->close();
    } else {
        // Time passes: timers (the splash's among them) get their turn.
        m_trail << QStringLiteral("wait");
        // Waits 0 to 19 ms of real time, so which timers fire here depends on the machine as well
        // as on the seed.
        QTest::qWait(m_random.bounded(20));
    }
}

void MonkeyTest::useMenu(QWidget* window) {
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar) {
        pressKeys(window);
        return;
    }
    QList<QMenu*> menus;
    // Entries of the bar without a menu behind them are left out, as are hidden and disabled ones.
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible() && a->isEnabled())
            menus << a->menu();
    if (menus.isEmpty() || !window->isEnabled())
        return;
    QMenu* menu = menus.at(m_random.bounded(menus.size()));
    // The items are read without opening the menu, so their state is the one last set; anything a
    // menu would update on opening has not happened yet.
    QList<QAction*> items;
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator())
            items << a;
    if (items.isEmpty())
        return;
    QAction* item = items.at(m_random.bounded(items.size()));
    m_trail << QStringLiteral("%1: menu %2, %3")
                   .arg(window->objectName(), menu->objectName(), item->objectName());
    // Mostly the item itself; now and then by the mouse through the bar.
    if (m_random.bounded(8) == 0)
        testsupport::clickMenuItem(bar, menu, item);
    else
        item->trigger();
}

// One time in three a whole text replaces the content; otherwise a single key edits it where the
// cursor stands.
void MonkeyTest::typeInto(QWidget* window) {
    const QList<QLineEdit*> boxes = usable<QLineEdit>(window);
    if (boxes.isEmpty()) {
        pressKeys(window);
        return;
    }
    QLineEdit* box = boxes.at(m_random.bounded(boxes.size()));
    box->setFocus();
    if (m_random.bounded(3) == 0) {
        const QString text = Texts.at(m_random.bounded(Texts.size()));
        m_trail << QStringLiteral("%1: type into %2 (%3 characters)")
                       .arg(window->objectName(), box->objectName())
                       .arg(text.size());
        // Selecting everything first makes the new text replace the old. With the empty entry
        // nothing is typed, and the old text stays, selected.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // A tab (9) falls below 32, so "line\tbreak" is inserted whole; typed as a key, the tab
        // would move the focus out of the box.
        const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 32 && c.unicode() < 127;
        });
        if (text.size() > 100 || !ascii)
            box->insert(text); // as pasted
        else
            QTest::keyClicks(box, text);
    } else {
        static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                       Qt::Key_End,       Qt::Key_Left,   Qt::Key_X,
                                       Qt::Key_Slash,     Qt::Key_Colon,  Qt::Key_Period};
        const Qt::Key key = keys[m_random.bounded(int(std::size(keys)))];
        // Drawn after the key, so a key is used up from the sequence even if Ctrl+Z takes its
        // place.
        const bool undo = m_random.bounded(10) == 0;
        m_trail << QStringLiteral("%1: key %2 in %3")
                       .arg(window->objectName(),
                            undo ? QStringLiteral("Ctrl+Z") : QString::number(key),
                            box->objectName());
        if (undo)
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(box, key);
    }
}

// Also the fallback for windows without a menu bar, text box or filled list, so there is nearly
// always something to do.
void MonkeyTest::pressKeys(QWidget* window) {
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Press presses[] = {
        {Qt::Key_Escape, {}},
        {Qt::Key_Return, {}},
        {Qt::Key_Tab, {}},
        {Qt::Key_Space, {}},
        {Qt::Key_S, Qt::ControlModifier},
        {Qt::Key_N, Qt::ControlModifier},
        {Qt::Key_O, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_F, Qt::AltModifier},
        {Qt::Key_L, Qt::AltModifier},
        {Qt::Key_Up, {}},
        {Qt::Key_Down, {}},
    };
    const Press press = presses[m_random.bounded(int(std::size(presses)))];
    // focusWidget() is the window's own last focused child, even if another window is active. A
    // key that child does not use goes on to its parents, so Escape and Return can still reach a
    // dialog.
    QWidget* to = window->focusWidget() ? window->focusWidget() : window;
    m_trail << QStringLiteral("%1: key %2 (modifiers %3) to %4")
                   .arg(window->objectName())
                   .arg(press.key)
                   .arg(press.modifiers.toInt())
                   .arg(to->objectName());
    QTest::keyClick(to, press.key, press.modifiers);
}

void MonkeyTest::pickFromList(QWidget* window) {
    const QList<QListWidget*> lists = usable<QListWidget>(window);
    // An empty first list is enough to turn to the keyboard instead; the list drawn below is
    // checked once more, as it may be another one.
    if (lists.isEmpty() || lists.first()->count() == 0) {
        pressKeys(window);
        return;
    }
    QListWidget* list = lists.at(m_random.bounded(lists.size()));
    if (list->count() == 0)
        return;
    QListWidgetItem* item = list->item(m_random.bounded(list->count()));
    // The item must be scrolled into view before its rectangle is taken: visualItemRect() gives
    // viewport coordinates at the current scroll position, and for an item out of view the click
    // would miss the list.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    const bool twice = m_random.bounded(3) == 0;
    m_trail << QStringLiteral("%1: %2 %3 \"%4\"")
                   .arg(window->objectName(),
                        twice ? QStringLiteral("double-click") : QStringLiteral("click"),
                        list->objectName(), item->text());
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included below,
// after the declaration, or the test would not link.
QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"

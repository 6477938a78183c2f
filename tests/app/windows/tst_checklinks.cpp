// File, Check Links... through the real widgets, against the checker suites' web server on
// loopback: the question for a folder or a bookmark file, the table of findings sorted by its
// headers and filtered by result, Cancel and closing the window while links wait, Open Link on a
// row (to the desktop handler's double), and Update Moved Links with its question, writing the
// new address and nothing else; a large folder read while the windows go on serving events, and
// Cancel, closing the window or the end of the program while it is read.
#include "AppWindows.h"
#include "CheckLinksForm.h"
#include "CheckServer.h"
#include "MainForm.h"
#include "RecordingDesktopHandler.h"
#include "forms/FormInstance.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

using testsupport::AppWindows;

namespace {

// A shortcut as a browser leaves it: a property group before the link's, keys around the link,
// CR LF line ends and no line end at the close.
QByteArray browserShortcut(const QString& link) {
    return "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n[InternetShortcut]\r\n"
           "IDList=\r\nURL=" +
           link.toUtf8() + "\r\nIconFile=C:\\icons\\site.ico\r\nIconIndex=13\r\nHotKey=0";
}

// Counts the events of one type a watched object gets while `when` holds.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type, std::function<bool()> when, int& count)
        : m_type(type), m_when(std::move(when)), m_count(count) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type && m_when())
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<bool()> m_when;
    int& m_count;
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class CheckLinksTest : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    MainForm* m_main = nullptr;
    std::unique_ptr<testsupport::CheckServer> m_server;
    forms::RecordingDesktopHandler m_desktop;
    // A folder large enough to take a while to read, made once; its links need no request.
    QTemporaryDir m_large;
    static constexpr int LargeCount = 20000;

    QString path(const QString& name) const { return m_app.files->filePath(name); }

    // Link files named NAME.url, each with the link on the server at the path given (or a whole
    // link), in the test's folder.
    bool writeLinks(const QList<std::pair<QString, QString>>& links) {
        for (const auto& [name, where] : links) {
            const QString link = where.contains(u':') ? where : m_server->http(where);
            if (!writeFile(path(name + ".url"), browserShortcut(link)))
                return false;
        }
        return true;
    }

    // File, Check Links..., answered with the choice (0 a folder, 1 a bookmark file) and the path.
    CheckLinksForm* checkLinks(int choice, const QString& source) {
        m_app.seam->queueChoice(choice);
        m_app.seam->queueFile(source);
        if (!testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, m_main->mnmCheckLinks))
            return nullptr;
        return forms::FormInstance<CheckLinksForm>::loaded();
    }

    static bool waitDone(CheckLinksForm* window) {
        return QTest::qWaitFor([window] { return !window->isChecking(); }, 20000);
    }

    // The table as shown, row by row: its columns joined by " | ".
    static QStringList shownRows(const CheckLinksForm* window, QList<int> columns = {}) {
        const QAbstractItemModel* model = window->tblLinks->model();
        if (columns.isEmpty())
            for (int c = 0; c < model->columnCount(); ++c)
                columns << c;
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << model->index(r, c).data().toString();
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }

    static void clickHeader(CheckLinksForm* window, int column) {
        QHeaderView* header = window->tblLinks->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 8, header->height() / 2));
    }

    // Clicks the shown row whose title is `title`.
    static bool clickRow(CheckLinksForm* window, const QString& title) {
        const QAbstractItemModel* model = window->tblLinks->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, CheckLinksForm::TitleColumn);
            if (index.data().toString() != title)
                continue;
            QTest::mouseClick(window->tblLinks->viewport(), Qt::LeftButton, {},
                              window->tblLinks->visualRect(index).center());
            return true;
        }
        return false;
    }

private slots:
    void initTestCase() {
        testsupport::unsetProxies();
        QVERIFY(m_app.setUp());
        m_server = std::make_unique<testsupport::CheckServer>();
        QVERIFY2(m_server->running(), "the suite's web server did not start");
        forms::setDesktopHandler(&m_desktop);
        QVERIFY(m_large.isValid());
        for (int i = 0; i < LargeCount; ++i)
            QVERIFY(writeFile(m_large.filePath(QStringLiteral("site %1.url").arg(i)),
                              "[InternetShortcut]\r\nURL=ftp://files.example.com/" +
                                  QByteArray::number(i) + "\r\n"));
    }
    void cleanupTestCase() {
        forms::setDesktopHandler(nullptr);
        m_server.reset();
    }
    void init() {
        QVERIFY(m_app.begin());
        m_desktop.opened.clear();
        m_server->reset();
        m_main = AppWindows::showMain();
        QVERIFY(m_main);
    }
    void cleanup() { m_app.end(); }

    // What each link is found to be, in the source's order first; the headers sort by the
    // code as a number and by the texts, each way; the window and its question are as asked.
    void findingsSorted() {
        QVERIFY(writeLinks({{"a-ok", "ok"},
                            {"b-moved", "moved301"},
                            {"c-gone", "gone404"},
                            {"d-gone410", "gone410"},
                            {"e-error", "error500"},
                            {"f-ftp", "ftp://ftp.example.com/pub/"},
                            {"g-nowhere", "http://nowhere.invalid/"}}));
        CheckLinksForm* window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QCOMPARE(m_app.seam->asked().size(), qsizetype(2));
        QCOMPARE(m_app.seam->asked().at(0).kind, forms::ScriptedModalSeam::Asked::Choice);
        QCOMPARE(m_app.seam->asked().at(1).file.kind, forms::FileDialogKind::Folder);
        QVERIFY(window->isVisible());
        QVERIFY(!m_main->isEnabled());
        QVERIFY(waitDone(window));
        QCOMPARE(window->prgCheck->value(), window->prgCheck->maximum());
        QVERIFY(!window->cmdCancel->isEnabled());
        const QString ok = m_server->http("ok");
        const QList<int> shown{CheckLinksForm::ResultColumn, CheckLinksForm::CodeColumn,
                               CheckLinksForm::TitleColumn, CheckLinksForm::NewAddressColumn};
        // A folder's files come in the order of their names.
        QCOMPARE(shownRows(window, shown), (QStringList{
                                               "Alive | 200 | a-ok | ",
                                               "Moved | 301 | b-moved | " + ok,
                                               "Dead | 404 | c-gone | ",
                                               "Dead | 410 | d-gone410 | ",
                                               "Dead | 500 | e-error | ",
                                               "Not checked |  | f-ftp | ",
                                               "Unreachable |  | g-nowhere | ",
                                           }));
        QCOMPARE(shownRows(window, {CheckLinksForm::LinkColumn}).at(1), m_server->http("moved301"));
        QVERIFY(window->lblStatus->text().startsWith("7 of 7 links checked"));

        const QList<int> titles{CheckLinksForm::TitleColumn};
        clickHeader(window, CheckLinksForm::CodeColumn);
        QCOMPARE(shownRows(window, titles).mid(2),
                 (QStringList{"a-ok", "b-moved", "c-gone", "d-gone410", "e-error"}));
        clickHeader(window, CheckLinksForm::CodeColumn);
        QCOMPARE(shownRows(window, titles).mid(0, 5),
                 (QStringList{"e-error", "d-gone410", "c-gone", "b-moved", "a-ok"}));
        clickHeader(window, CheckLinksForm::ResultColumn);
        QCOMPARE(
            shownRows(window, {CheckLinksForm::ResultColumn}),
            (QStringList{"Alive", "Dead", "Dead", "Dead", "Moved", "Not checked", "Unreachable"}));
    }

    // The filter shows one result's rows, chosen from the keyboard; All Links shows them all.
    void filteredByResult() {
        QVERIFY(writeLinks({{"a-ok", "ok"},
                            {"b-gone", "gone404"},
                            {"c-ok", "ok?again"},
                            {"d-error", "error500"}}));
        CheckLinksForm* window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QVERIFY(waitDone(window));
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window->cboShow);
        QTest::keyClicks(window->cboShow, "De");
        QCOMPARE(window->cboShow->currentText(), QString("Dead"));
        QCOMPARE(shownRows(window, {CheckLinksForm::TitleColumn}),
                 (QStringList{"b-gone", "d-error"}));
        QTest::keyClick(window->cboShow, Qt::Key_Home);
        QCOMPARE(window->cboShow->currentText(), QString("All Links"));
        QCOMPARE(shownRows(window).size(), 4);
        // A new search, not the one typed before.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        QTest::keyClicks(window->cboShow, "Mo");
        QCOMPARE(window->cboShow->currentText(), QString("Moved"));
        QVERIFY(shownRows(window).isEmpty());
    }

    // A bookmark file: its bookmarks' titles, and the file named as each one's place.
    void bookmarkFile() {
        const QString file = path("bookmarks.html");
        QVERIFY(writeFile(
            file, "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n"
                  "<H1>Bookmarks</H1>\n<DL><p>\n"
                  "<DT><H3>Tools</H3>\n<DL><p>\n"
                  "<DT><A HREF=\"" +
                      m_server->http("ok").toUtf8() + "\">Search</A>\n</DL><p>\n<DT><A HREF=\"" +
                      m_server->http("gone410").toUtf8() + "\">Old page</A>\n</DL>\n"));
        CheckLinksForm* window = checkLinks(1, file);
        QVERIFY(window);
        QCOMPARE(m_app.seam->asked().at(1).file.kind, forms::FileDialogKind::Open);
        QVERIFY(waitDone(window));
        QCOMPARE(shownRows(window, {CheckLinksForm::ResultColumn, CheckLinksForm::TitleColumn}),
                 (QStringList{"Alive | Search", "Dead | Old page"}));
        const QModelIndex place = window->tblLinks->model()->index(0, CheckLinksForm::TitleColumn);
        QCOMPARE(place.data(Qt::ToolTipRole).toString(), file + " > Tools > Search");
    }

    // Nothing to read: the user is told over the main window, the window that opened to read it
    // gone first; a cancelled question asks no more.
    void unreadableSourceOrCancelled() {
        const QString missing = path("no such bookmarks.html");
        bool goneWhenTold = false;
        m_app.seam->onNextQuestion([&] {
            goneWhenTold = !forms::FormInstance<CheckLinksForm>::loaded() && m_main->isEnabled();
        });
        QPointer<CheckLinksForm> window = checkLinks(1, missing);
        QVERIFY(window);
        QTRY_COMPARE(m_app.messages(), qsizetype(1));
        QVERIFY(goneWhenTold);
        QVERIFY(m_app.seam->asked().last().message.text.startsWith(missing + "\n\n"));
        QVERIFY(m_main->isEnabled());
        QTRY_VERIFY(window.isNull());

        m_app.seam->queueChoice(-1);
        QVERIFY(
            testsupport::clickMenuItem(m_main->menuBar(), m_main->mnmFile, m_main->mnmCheckLinks));
        QCOMPARE(m_app.seam->asked().last().kind, forms::ScriptedModalSeam::Asked::Choice);
        QVERIFY(!forms::FormInstance<CheckLinksForm>::loaded());
    }

    // Cancel while slow links wait: the window answers at once, the links not yet asked for are
    // never asked for, and no finding comes after it.
    void cancelWhileChecking() {
        QList<std::pair<QString, QString>> links;
        for (int i = 0; i < 6; ++i)
            links.append({QStringLiteral("slow%1").arg(i), QStringLiteral("slow?%1").arg(i)});
        QVERIFY(writeLinks(links));
        CheckLinksForm* window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QTRY_VERIFY(!window->isReading());
        QVERIFY(window->isChecking());
        QVERIFY(window->cmdCancel->isEnabled());
        QVERIFY(!window->cmdUpdateMoved->isEnabled());
        QCOMPARE(shownRows(window, {CheckLinksForm::ResultColumn}), QStringList(6, "Waiting"));
        // The window takes the keyboard meanwhile.
        QTest::qWait(300);
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        QTest::keyClicks(window->cboShow, "Al");
        QCOMPARE(window->cboShow->currentText(), QString("Alive"));
        QTest::keyClick(window->cboShow, Qt::Key_Home);

        QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
        QVERIFY(!window->isChecking());
        QVERIFY(!window->cmdCancel->isEnabled());
        QTest::qWait(3500);
        QCOMPARE(shownRows(window, {CheckLinksForm::ResultColumn}), QStringList(6, "Cancelled"));
        QVERIFY(window->lblStatus->text().startsWith("Check cancelled. 0 of 6"));
        // Two at once to one host: those two were asked for, the other four never.
        const QJsonObject seen = m_server->stats().value("seen").toObject();
        int asked = 0;
        for (auto it = seen.begin(); it != seen.end(); ++it)
            asked += it.key().contains("/slow") ? it.value().toInt() : 0;
        QCOMPARE(asked, 2);
    }

    // Closing the window ends the check with it: the window goes at once, the main window takes
    // input again, and nothing more is asked of the server.
    void closingEndsTheCheck() {
        QList<std::pair<QString, QString>> links;
        for (int i = 0; i < 4; ++i)
            links.append({QStringLiteral("slow%1").arg(i), QStringLiteral("slow?%1").arg(i)});
        QVERIFY(writeLinks(links));
        QPointer<CheckLinksForm> window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QTRY_VERIFY(!window->isReading());
        QVERIFY(window->isChecking());
        QTest::qWait(200);
        QTest::mouseClick(window->cmdClose, Qt::LeftButton);
        QTRY_VERIFY(window.isNull());
        QVERIFY(m_main->isEnabled());
        QTest::qWait(3500);
        int asked = 0;
        const QJsonObject seen = m_server->stats().value("seen").toObject();
        for (auto it = seen.begin(); it != seen.end(); ++it)
            asked += it.key().contains("/slow") ? it.value().toInt() : 0;
        QCOMPARE(asked, 2);
        QCOMPARE(m_app.messages(), qsizetype(0));
    }

    // A large folder is read off the windows' thread: the menu command returns at once with the
    // window showing that it reads, and events are served all the while (a timer ticks, the main
    // window repaints); then every link is in the table and checked.
    void largeFolderReadWhileServing() {
        QPointer<CheckLinksForm> window;
        int ticksWhileReading = 0;
        int paintsWhileReading = 0;
        const auto reading = [&window] { return window && window->isReading(); };
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (!reading())
                return;
            ++ticksWhileReading;
            m_main->update();
        });
        EventCounter paints(m_main, QEvent::Paint, reading, paintsWhileReading);
        ticker.start(10);

        window = checkLinks(0, m_large.path());
        QVERIFY(window);
        QVERIFY(window->isReading());
        QVERIFY(window->isVisible());
        QVERIFY(window->cmdCancel->isEnabled());
        QVERIFY(!window->cmdUpdateMoved->isEnabled());
        QCOMPARE(window->prgCheck->maximum(), 0); // busy: the count is not known yet
        QCOMPARE(window->lblStatus->text(), QString("Reading the links..."));
        QCOMPARE(window->lblSource->text(), m_large.path());

        QVERIFY(QTest::qWaitFor([&] { return !reading(); }, 120000));
        QVERIFY2(ticksWhileReading > 0 && paintsWhileReading > 0,
                 qPrintable(QStringLiteral("%1 ticks, %2 paints while reading")
                                .arg(ticksWhileReading)
                                .arg(paintsWhileReading)));
        QVERIFY(waitDone(window));
        QCOMPARE(window->tblLinks->model()->rowCount(), LargeCount);
        QCOMPARE(window->lblStatus->text(),
                 QStringLiteral("%1 of %1 links checked: %1 Not checked").arg(LargeCount));
    }

    // Cancel, closing the window, or the end of the program while the folder is read: none of
    // them waits for the whole reading, the main window takes input again where it stays, and
    // what was read is never shown.
    void stoppedWhileReading_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("close") << "close";
        QTest::newRow("program ends") << "end";
    }
    void stoppedWhileReading() {
        QFETCH(QString, how);
        QPointer<CheckLinksForm> window = checkLinks(0, m_large.path());
        QVERIFY(window);
        QVERIFY(window->isReading());
        if (how == "cancel") {
            QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
            QVERIFY(!window->isChecking());
            QVERIFY(!window->cmdCancel->isEnabled());
            QCOMPARE(window->prgCheck->maximum(), 1);
            QCOMPARE(window->lblStatus->text(), QString("Check cancelled."));
            // The reading told to stop ends on its own; nothing of it reaches the table.
            QTRY_VERIFY_WITH_TIMEOUT(
                window->findChildren<QThread*>(Qt::FindDirectChildrenOnly).isEmpty(), 60000);
            QTest::qWait(50);
            QCOMPARE(window->tblLinks->model()->rowCount(), 0);
            QCOMPARE(window->lblStatus->text(), QString("Check cancelled."));
            QVERIFY(!m_main->isEnabled());
        } else if (how == "close") {
            QTest::mouseClick(window->cmdClose, Qt::LeftButton);
            QTRY_VERIFY(window.isNull());
            QVERIFY(m_main->isEnabled());
        } else {
            // As the program ends: every window deleted without its close handler.
            AppWindows::closeAllWindows();
            QVERIFY(window.isNull());
        }
        QCOMPARE(m_app.messages(), qsizetype(0));
    }

    // Open Link hands the row's link to the desktop as Open Link does, by the button and by
    // Enter on the row; without a row chosen the button waits.
    void openLinkOnARow() {
        QVERIFY(writeLinks({{"a-ok", "ok"}, {"b-gone", "gone404"}}));
        CheckLinksForm* window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QVERIFY(waitDone(window));
        QVERIFY(!window->cmdOpenLink->isEnabled());
        clickHeader(window, CheckLinksForm::CodeColumn);
        clickHeader(window, CheckLinksForm::CodeColumn); // the dead link first
        QVERIFY(clickRow(window, "a-ok"));
        QVERIFY(window->cmdOpenLink->isEnabled());
        QTest::mouseClick(window->cmdOpenLink, Qt::LeftButton);
        QCOMPARE(m_desktop.opened, QStringList{m_server->http("ok")});
        QVERIFY(clickRow(window, "b-gone"));
        QTest::keyClick(window->tblLinks, Qt::Key_Return);
        QCOMPARE(m_desktop.opened, (QStringList{m_server->http("ok"), m_server->http("gone404")}));
        QCOMPARE(m_app.messages(), qsizetype(0));
    }

    // A link the rule of Open Link keeps back is not handed on; the user is told why.
    void openLinkKeepsBack() {
        QVERIFY(writeLinks({{"gother", "gother://old.example.com/"}}));
        CheckLinksForm* window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QVERIFY(waitDone(window));
        QVERIFY(clickRow(window, "gother"));
        QTest::mouseClick(window->cmdOpenLink, Qt::LeftButton);
        QVERIFY(m_desktop.opened.isEmpty());
        QCOMPARE(m_app.messages(), qsizetype(1));
    }

    // Update Moved Links asks first, naming how many files change; Cancel leaves every file as
    // it was, OK writes each moved link's new address and keeps every other byte.
    void updateMovedLinks() {
        QVERIFY(writeLinks({{"a-moved", "moved301"},
                            {"b-ok", "ok"},
                            {"c-moved", "moved308?c"},
                            {"d-temp", "found302"}}));
        QHash<QString, QByteArray> before;
        for (const QString name : {"a-moved", "b-ok", "c-moved", "d-temp"})
            before.insert(name, readFile(path(name + ".url")));
        CheckLinksForm* window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QVERIFY(waitDone(window));
        QVERIFY(window->cmdUpdateMoved->isEnabled());

        m_app.seam->queueAnswer(forms::Answer::Cancel);
        QTest::mouseClick(window->cmdUpdateMoved, Qt::LeftButton);
        const forms::MessageRequest asked = m_app.seam->asked().last().message;
        QCOMPARE(asked.buttons, forms::Buttons::OKCancel);
        QVERIFY2(asked.text.endsWith("Files that will change: 2"), qPrintable(asked.text));
        QCOMPARE(asked.details, path("a-moved.url") + "\n" + path("c-moved.url"));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(readFile(path(it.key() + ".url")), it.value());
        QVERIFY(window->cmdUpdateMoved->isEnabled());

        m_app.seam->queueAnswer(forms::Answer::OK);
        QTest::mouseClick(window->cmdUpdateMoved, Qt::LeftButton);
        const QString ok = m_server->http("ok");
        QCOMPARE(readFile(path("a-moved.url")), browserShortcut(ok));
        QCOMPARE(readFile(path("c-moved.url")), browserShortcut(ok));
        QCOMPARE(readFile(path("b-ok.url")), before.value("b-ok"));
        QCOMPARE(readFile(path("d-temp.url")), before.value("d-temp"));
        QCOMPARE(m_app.seam->asked().last().message.text, QString("Files updated: 2"));
        QCOMPARE(shownRows(window, {CheckLinksForm::ResultColumn, CheckLinksForm::LinkColumn,
                                    CheckLinksForm::NewAddressColumn}),
                 (QStringList{"Moved, updated | " + ok + " | ", "Alive | " + ok + " | ",
                              "Moved, updated | " + ok + " | ",
                              "Redirected | " + m_server->http("found302") + " | " + ok}));
        QVERIFY(!window->cmdUpdateMoved->isEnabled());
    }

    // A file changed since the check keeps its new link: it is not written over.
    void updateLeavesAChangedFile() {
        QVERIFY(writeLinks({{"a-moved", "moved301"}}));
        CheckLinksForm* window = checkLinks(0, m_app.files->path());
        QVERIFY(window);
        QVERIFY(waitDone(window));
        const QByteArray changed = browserShortcut("https://elsewhere.example.com/");
        QVERIFY(writeFile(path("a-moved.url"), changed));
        m_app.seam->queueAnswer(forms::Answer::OK);
        QTest::mouseClick(window->cmdUpdateMoved, Qt::LeftButton);
        QCOMPARE(readFile(path("a-moved.url")), changed);
        QCOMPARE(shownRows(window, {CheckLinksForm::ResultColumn}), QStringList{"Moved"});
    }
};

QTEST_MAIN(CheckLinksTest)
#include "tst_checklinks.moc"

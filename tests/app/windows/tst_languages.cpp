// Every window of the program and of the component library in the language of the locale the
// suite runs in (it runs once in German and once in French, see CMakeLists.txt): translated,
// with Qt's own texts too, and no text cut by the fixed layouts; and the tips of the day read
// from the tips file of that language.
#include "AppWindows.h"
#include "TextFit.h"
#include "WindowTable.h"
#include "forms/Translations.h"
#include "frmTip.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <algorithm>

using namespace testsupport;

namespace {

// A window of the table as the program shows it: over the main window.
QWidget* showOverMain(WindowOpener& windows, const WindowRow& row) {
    if (!AppWindows::showMain())
        return nullptr;
    return windows.open(row);
}

} // namespace

class TstLanguages : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    const QString m_language = qEnvironmentVariable("TWK_TEST_LANGUAGE");
    WindowOpener m_windows;

private slots:
    void initTestCase() {
        QVERIFY(m_app.setUp());
        QVERIFY(!m_language.isEmpty());
        QCOMPARE(forms::installTranslations(forms::translationsFolder(TWK_BIN_DIR)), m_language);
        frmTip::setTipsFolder(QStringLiteral(TWK_BIN_DIR));
    }
    void init() { QVERIFY(m_app.begin()); }
    void cleanup() { m_app.end(); }
    void cleanupTestCase() { m_windows.release(); }

    void windowFits_data() { addWindowRows(); }

    void windowFits() {
        QFETCH(QString, name);
        const WindowRow* row = windowNamed(name);
        QVERIFY(row);
        QWidget* window = showOverMain(m_windows, *row);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The windows whose captions are words show them in the language (the program's name
        // alone stays as it is), the one the window table gives.
        const QString englishTitle = row->caption();
        if (!englishTitle.isEmpty() && englishTitle != QLatin1String("Tarnwick"))
            QVERIFY2(window->windowTitle() != englishTitle, qPrintable(window->windowTitle()));
        QCOMPARE(window->windowTitle(), row->caption(m_language));
        const QStringList clipped = clippedTexts(window);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("\n"))));
    }

    // The tip shown is one of the language's own tips file, decoded as UTF-8, and every tip of
    // that file fits the window.
    void tipOfTheLanguage() {
        QFile file(QStringLiteral(TWK_BIN_DIR "/tod_%1.dat").arg(m_language));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList tips = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(tips.size() > 1);
        QCOMPARE(frmTip::tipsFilePath(), file.fileName());
        QWidget* tip = showOverMain(m_windows, *windowNamed(QStringLiteral("frmTip")));
        QVERIFY(tip);
        auto* label = tip->findChild<QLabel*>(QStringLiteral("lblTipText"));
        QVERIFY2(tips.contains(label->text()), qPrintable(label->text()));
        // Each of them fits the tip's box, the longest too.
        for (const QString& line : tips) {
            label->setText(line);
            const QStringList clipped = clippedTexts(tip);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("\n"))));
        }
        // Read as the window reads it, its letters outside ASCII come out whole.
        QVERIFY(std::any_of(tips.begin(), tips.end(), [](const QString& t) {
            return t.contains(QRegularExpression("[^\\x00-\\x7F]"));
        }));
        TipList read;
        QVERIFY(read.load(file.fileName()));
        QCOMPARE(read.tips(), tips);
    }

    // Within each menu of the main window, and among the menu bar's titles, no two items share
    // a mnemonic in the language: Alt and the letter would reach only the first.
    void mnemonicsApart() {
        MainForm* main = AppWindows::showMain();
        QVERIFY(main);
        const auto clashes = [](const QList<QAction*>& actions) {
            QHash<QChar, QString> taken;
            QStringList found;
            for (const QAction* action : actions) {
                const QString text = action->text();
                const qsizetype at = text.indexOf(u'&');
                if (at < 0 || at + 1 >= text.size())
                    continue;
                const QChar key = text.at(at + 1).toCaseFolded();
                if (taken.contains(key))
                    found << QStringLiteral("'%1' and '%2'").arg(taken.value(key), text);
                taken.insert(key, text);
            }
            return found;
        };
        QStringList found = clashes(main->menuBar()->actions());
        for (const QAction* title : main->menuBar()->actions())
            if (title->menu())
                found += clashes(title->menu()->actions());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TstLanguages)
#include "tst_languages.moc"

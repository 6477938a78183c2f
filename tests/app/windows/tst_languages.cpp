// Every window of the program and of the component library in the language of the locale the
// suite runs in (it runs once in German and once in French, see CMakeLists.txt): translated,
// with Qt's own texts too, and no text cut by the fixed layouts; and the tips of the day read
// from the tips file of that language.
#include "AboutForm.h"
#include "AppWindows.h"
#include "TextFit.h"
#include "forms/Translations.h"
#include "frmNew.h"
#include "frmOpening.h"
#include "frmRA.h"
#include "frmRAList.h"
#include "frmStart.h"
#include "frmTip.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

QWidget* openWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

template <typename Window> QWidget* showSecondary() {
    if (!AppWindows::showMain())
        return nullptr;
    return forms::FormInstance<Window>::show();
}

} // namespace

class TstLanguages : public QObject {
    Q_OBJECT

private:
    AppWindows m_app;
    const QString m_language = qEnvironmentVariable("TWK_TEST_LANGUAGE");
    com::Ptr<_TWK_Class> m_twk;

    // The help index, shown by the component library, and the page at `row` of it (-1: the
    // index itself).
    QWidget* showHelp(int row, const QString& name) {
        if (!m_twk)
            m_twk = createComponent();
        if (!m_twk || FAILED(m_twk->Show_Help()))
            return nullptr;
        QWidget* index = openWindow(QStringLiteral("frmHelp"));
        if (!index || row < 0)
            return index;
        auto* list = index->findChild<QListWidget*>(QStringLiteral("lstIndex"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        return openWindow(name);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_app.setUp());
        QVERIFY(!m_language.isEmpty());
        QCOMPARE(forms::installTranslations(forms::translationsFolder(TWK_BIN_DIR)), m_language);
        frmTip::setTipsFolder(QStringLiteral(TWK_BIN_DIR));
    }
    void init() { QVERIFY(m_app.begin()); }
    void cleanup() { m_app.end(); }
    void cleanupTestCase() { m_twk.reset(); }

    void windowFits_data() {
        QTest::addColumn<std::function<QWidget*(TstLanguages*)>>("open");
        QTest::addColumn<QString>("englishTitle");
        using Open = std::function<QWidget*(TstLanguages*)>;
        QTest::newRow("MainForm") << Open([](TstLanguages*) -> QWidget* {
            return AppWindows::showMain();
        }) << "Tarnwick";
        QTest::newRow("frmStart") << Open([](TstLanguages*) -> QWidget* {
            auto* splash = new frmStart;
            splash->show();
            return splash;
        }) << "";
        QTest::newRow("frmTip") << Open([](TstLanguages*) { return showSecondary<frmTip>(); })
                                << "Tip of the Day";
        QTest::newRow("frmOpening")
            << Open([](TstLanguages*) { return showSecondary<frmOpening>(); })
            << "Starting Tarnwick...";
        QTest::newRow("frmNew") << Open([](TstLanguages*) { return showSecondary<frmNew>(); })
                                << "Create New Link Wizard";
        QTest::newRow("frmRA") << Open([](TstLanguages*) { return showSecondary<frmRA>(); })
                               << "Tarnwick";
        QTest::newRow("frmRAList")
            << Open([](TstLanguages*) { return showSecondary<frmRAList>(); }) << frmRAList::Caption;
        QTest::newRow("AboutForm") << Open([](TstLanguages*) { return showSecondary<AboutForm>(); })
                                   << "About Tarnwick ...";
        const QStringList pages{"frmHelpHowTo", "frmHelpKind", "frmHelpCreate", "frmHelpNew"};
        QTest::newRow("frmHelp") << Open([](TstLanguages* t) {
            return t->showHelp(-1, QStringLiteral("frmHelp"));
        }) << "Tarnwick Help";
        for (int row = 0; row < pages.size(); ++row) {
            const QString name = pages.at(row);
            QTest::newRow(qPrintable(name))
                << Open([row, name](TstLanguages* t) { return t->showHelp(row, name); })
                << "Tarnwick Help";
        }
    }

    void windowFits() {
        QFETCH(std::function<QWidget*(TstLanguages*)>, open);
        QFETCH(QString, englishTitle);
        QWidget* window = open(this);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The windows whose captions are words show them in the language (the program's name
        // alone stays as it is).
        if (!englishTitle.isEmpty() && englishTitle != QLatin1String("Tarnwick"))
            QVERIFY2(window->windowTitle() != englishTitle, qPrintable(window->windowTitle()));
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
        QWidget* tip = showSecondary<frmTip>();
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
};

QTEST_MAIN(TstLanguages)
#include "tst_languages.moc"

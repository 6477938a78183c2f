// A reading of a link file applied to the real main window, through to the next save (the
// reading itself, without a window, is the core's tst_linkreading).
#include "LinkDocument.h"
#include "LinkReader.h"
#include "MainForm.h"
#include "ScriptedModalSeam.h"
#include "TWK_DLL.h"
#include "TestFiles.h"
#include "component/ComRuntime.h"
#include "forms/FormInstance.h"

#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using linkfile::Reading;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QString LibraryPath = QStringLiteral(TWK_BIN_DIR "/libTWK_DLL.so");

QByteArray repeated(char c, qsizetype n) {
    return QByteArray(n, c);
}

} // namespace

// Opens small link files in the main window through openFile and compares the text box, document
// and caption with what each file should give, ending with a save. Settings and registry are
// pointed at temporary folders before the first window is loaded. Each row then gets its own
// folder for link files, and its window is deleted before that folder goes.
class LinkReaderTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_config;
    QTemporaryDir m_registry;
    // Held by pointer so that init can make a new folder for each row; resetting it removes the
    // folder and its files. path and fixture may be used only between init and cleanup.
    std::unique_ptr<QTemporaryDir> m_files;

    QString path(const QString& name) const { return m_files->filePath(name); }
    // Returns the full path of the file written. A failed write only logs a warning, and the path
    // is returned all the same.
    QString fixture(const QString& name, const QByteArray& bytes) {
        const QString p = path(name);
        if (!writeBytes(p, bytes))
            qWarning("cannot write %s", qPrintable(p));
        return p;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void appliedToTheMainWindow_data();
    void appliedToTheMainWindow();
    void failedReadingChangesNothing();
    void longLinkThroughOpenAndSave();
};

void LinkReaderTest::initTestCase() {
    QVERIFY(m_config.isValid());
    QVERIFY(m_registry.isValid());
    // Has to come before the first QSettings object, since setPath does not affect those that
    // already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    // A folder already set in the environment is kept; otherwise the temporary one is used.
    if (qEnvironmentVariableIsEmpty("TWK_REGISTRY_DIR"))
        qputenv("TWK_REGISTRY_DIR", QFile::encodeName(m_registry.path()));
    com::addManifestEntry(CLSID_TWK_Class, LibraryPath);
}

void LinkReaderTest::init() {
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

void LinkReaderTest::cleanup() {
    // A test may end with no window loaded, so the pointer is checked.
    if (MainForm* main = MainForm::loaded())
        delete main;
    m_files.reset();
}

// ---------------------------------------------------------------------------------------------
// Applied to the main window

void LinkReaderTest::appliedToTheMainWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("playListCaption"); // empty: the editor is not shown

    QTest::newRow("shortcut") << "home.url" << QByteArray("[InternetShortcut]\r\nURL=http://h/\r\n")
                              << "http://h/"
                              << "Tarnwick - home.url"
                              << "";
    // Path and title move to the new file, but the caption still names old.url; of the three rows
    // only the shortcut changes it.
    QTest::newRow("single RealPlayer link")
        << "song.ram" << QByteArray("http://s/\r\n") << "( RealAudio ) http://s/"
        << "Tarnwick - old.url"
        << "";
    // With two lines the first link goes to the text box and the editor is shown; the single line
    // above does not open it.
    QTest::newRow("play list") << "list.ram" << QByteArray("http://1/\r\nhttp://2/\r\n")
                               << "( RealAudio ) http://1/"
                               << "Tarnwick - old.url"
                               << "Tarnwick - RealAudio Link ( with Playing List ) Editor - "
                                  "list.ram";
}

void LinkReaderTest::appliedToTheMainWindow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, link);
    QFETCH(QString, caption);
    QFETCH(QString, playListCaption);

    MainForm* main = forms::FormInstance<MainForm>::load();
    // Gives the document an earlier file, so that a caption left alone can be told from one that
    // was updated.
    main->changeDocument([](linkdoc::LinkDocument& document) {
        document.wasRead("/somewhere/old.url", "old.url", linkdoc::LinkDocument::Caption::ShowTitle,
                         std::nullopt, std::nullopt);
    });

    const QString p = fixture(name, bytes);
    QString shownCaption;
    std::array<QString, 6> shownRows;
    // The callback fills local variables by reference, and they are read straight after the call.
    // If it is not called, shownCaption stays empty, which is what the first two rows expect.
    const bool completed =
        main->openFile(p, name, main,
                       [&](const std::array<QString, 6>& rows, const QString& editorCaption) {
                           shownRows = rows;
                           shownCaption = editorCaption;
                       })
            .completed;
    QVERIFY(completed);
    QCOMPARE(main->URLtxt->text(), link);
    QCOMPARE(main->OURL(), link);
    QCOMPARE(main->windowTitle(), caption);
    QCOMPARE(main->FN(), p);
    QCOMPARE(main->FT(), name);
    QCOMPARE(shownCaption, playListCaption);
    // Rows count from 0, so row 1 is the file's second line.
    if (!playListCaption.isEmpty())
        QCOMPARE(shownRows[1], QString("http://2/"));
}

void LinkReaderTest::failedReadingChangesNothing() {
    MainForm* main = forms::FormInstance<MainForm>::load();
    // The typed text differs from the saved link below, so losing either one would show.
    main->URLtxt->setText("http://typed/");
    main->changeDocument([](linkdoc::LinkDocument& document) {
        document.wasSavedAs("/somewhere/old.url", "old.url", "http://saved/");
    });
    bool editorShown = false;
    for (const QString name : {"one.url", "empty.ram", "big.ram"}) {
        QByteArray bytes = name == QString("one.url") ? "[InternetShortcut]\r\n" : "";
        // Two good lines come before one that is a byte over the limit, so this also shows that
        // lines already read are not applied when a later one fails.
        if (name == QString("big.ram"))
            bytes = "a\r\nb\r\n" + repeated('c', linkfile::MaxLineBytes + 1);
        const QString p = fixture(name, bytes);
        QVERIFY(
            !main->openFile(p, name, main, [&](const auto&, const auto&) { editorShown = true; })
                 .completed);
        QCOMPARE(main->URLtxt->text(), QString("http://typed/"));
        QCOMPARE(main->OURL(), QString("http://saved/"));
        QCOMPARE(main->FN(), QString("/somewhere/old.url"));
        QCOMPARE(main->FT(), QString("old.url"));
        QCOMPARE(main->windowTitle(), QString("Tarnwick - old.url"));
        QVERIFY(!editorShown);
    }
}

// The text box holds a link of any length: 100,000 characters read from a file stay whole, and
// the next save writes them all back.
void LinkReaderTest::longLinkThroughOpenAndSave() {
    forms::ScriptedModalSeam seam;
    // The prefix has 16 characters, so the link has 100,016. All are ASCII, which makes the
    // toLatin1 comparison below exact.
    const QByteArray link = "data:text/plain," + repeated('q', 100000);
    const QByteArray bytes = "[InternetShortcut]\r\nURL=" + link + "\r\n";
    const QString p = fixture("long.url", bytes);
    MainForm* main = forms::FormInstance<MainForm>::show();
    // Keyboard focus needs an active window, and the typing below depends on it.
    QVERIFY(QTest::qWaitForWindowActive(main));
    QVERIFY(main->openFile(p, "long.url", main, {}).completed);
    QCOMPARE(main->URLtxt->text().size(), link.size());
    QCOMPARE(main->URLtxt->text().toLatin1(), link);

    // Typing at the end goes past the old cap too.
    main->URLtxt->setFocus();
    // Moves the cursor without selecting, so the two letters are added and do not replace the
    // link.
    main->URLtxt->end(false);
    QTest::keyClicks(main->URLtxt, "zz");
    QCOMPARE(main->URLtxt->text().size(), link.size() + 2);

    // Opening made this path the document's own file, so the save writes back to it and has
    // nothing to ask.
    QCOMPARE(main->saveStep(), MainForm::SaveResult::Written);
    QVERIFY(seam.asked().isEmpty());
    QCOMPARE(readBytes(p), "[InternetShortcut]\r\nURL=" + link + "zz\r\n");
}

QTEST_MAIN(LinkReaderTest)
#include "tst_linkreader.moc"

// Where the added file dialogs start: the document's folder, the folder last chosen, the user's
// documents folder, home, each only where it exists, and never the program's own folder.
#include "DialogFolder.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// Runs dialogfolder::startFolder once per data row inside a temporary directory tree. A row gives
// its paths relative to that tree; the test creates the listed folders, points HOME and
// XDG_CONFIG_HOME into the tree and compares the answer with the expected folder. The environment
// belongs to the whole process, so it is put back when a row ends.
class tst_DialogFolder : public QObject {
    Q_OBJECT

private slots:
    void startFolder_data();
    void startFolder();
};

void tst_DialogFolder::startFolder_data() {
    QTest::addColumn<QString>("document");    // the document's file; empty: none
    QTest::addColumn<QString>("lastChosen");  // empty: none
    QTest::addColumn<QString>("userDirs");    // the XDG_DOCUMENTS_DIR line; empty: no such file
    QTest::addColumn<QStringList>("folders"); // the folders that exist, besides home
    QTest::addColumn<QString>("expected");

    // With both home/Documents and home/Papers present, a row that expects one of them shows a
    // choice, not just that the other was absent.
    const QStringList all = {"docs", "last", "home/Documents", "home/Papers"};
    QTest::newRow("the document's folder first") << "docs/a.url"
                                                 << "last"
                                                 << "" << all << "docs";
    // No row creates "gone", so a path in it names a folder that does not exist.
    QTest::newRow("the document's folder gone: the folder last chosen") << "gone/a.url"
                                                                        << "last"
                                                                        << "" << all << "last";
    QTest::newRow("no document: the folder last chosen") << ""
                                                         << "last"
                                                         << "" << all << "last";
    QTest::newRow("the folder last chosen gone: Documents") << ""
                                                            << "gone"
                                                            << "" << all << "home/Documents";
    QTest::newRow("neither: Documents") << ""
                                        << ""
                                        << "" << all << "home/Documents";
    QTest::newRow("the documents folder the desktop names")
        << ""
        << ""
        << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"" << all << "home/Papers";
    // Only docs and last are made, so neither home/Missing nor home/Documents exists and home is
    // what remains.
    QTest::newRow("the named documents folder never made: home")
        << ""
        << ""
        << "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"" << QStringList{"docs", "last"} << "home";
    QTest::newRow("no Documents: home") << "gone/a.url"
                                        << "gone"
                                        << "" << QStringList{"docs", "last"} << "home";
}

void tst_DialogFolder::startFolder() {
    QFETCH(QString, document);
    QFETCH(QString, lastChosen);
    QFETCH(QString, userDirs);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir top(root.path());
    QVERIFY(top.mkpath("home") && top.mkpath("config"));
    for (const QString& folder : folders)
        QVERIFY(top.mkpath(folder));
    // An empty cell leaves the file out altogether instead of writing an empty one.
    if (!userDirs.isEmpty())
        QVERIFY(testsupport::writeBytes(top.filePath("config/user-dirs.dirs"),
                                        userDirs.toUtf8() + '\n'));

    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    // A failing check returns from the function early, and the guard still runs then. It captures
    // by reference, so both saved values must be declared before it to outlive it.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
    });
    qputenv("HOME", QFile::encodeName(top.filePath("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(top.filePath("config")));

    // An empty cell is passed on as an empty string, because top.filePath("") would give the
    // temporary root, which is a folder that exists.
    const QString chosen =
        dialogfolder::startFolder(document.isEmpty() ? QString() : top.filePath(document),
                                  lastChosen.isEmpty() ? QString() : top.filePath(lastChosen));
    QCOMPARE(chosen, top.filePath(expected));
    QVERIFY(chosen != QCoreApplication::applicationDirPath());
}

QTEST_GUILESS_MAIN(tst_DialogFolder)
#include "tst_dialogfolder.moc"

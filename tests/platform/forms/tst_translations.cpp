// The language the program speaks: chosen from the user's languages among the installed
// translations, English before any other where the user lists it first; and installed once per
// application object, Qt's own texts and the dialog filters' descriptions included. The suite
// runs under a French locale (LANGUAGE=fr:de, see CMakeLists.txt) against the translations the
// build puts into bin/translations.
#include "forms/Modal.h"
#include "forms/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TstTranslations : public QObject {
    Q_OBJECT

private slots:
    void choosesFromTheUsersLanguages_data();
    void choosesFromTheUsersLanguages();
    void findsItsDataBesideItOrInstalled_data();
    void findsItsDataBesideItOrInstalled();
    void installsTheLocalesLanguageOnce();
    void translatesFilterDescriptionsButNotPatterns();
};

void TstTranslations::choosesFromTheUsersLanguages_data() {
    QTest::addColumn<QStringList>("installed"); // tarnwick_<name>.qm in the folder
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("chosen");

    const QStringList deFr{"de", "fr"};
    QTest::newRow("region falls back to the language") << deFr << QStringList{"de-DE"} << "de";
    QTest::newRow("underscore form too") << deFr << QStringList{"fr_CA"} << "fr";
    QTest::newRow("a region of its own wins")
        << QStringList{"pt", "pt_BR"} << QStringList{"pt-BR"} << "pt_BR";
    QTest::newRow("first translated language") << deFr << QStringList{"it-IT", "it", "fr"} << "fr";
    QTest::newRow("English listed first stays English")
        << deFr << QStringList{"en-GB", "en", "de"} << "";
    QTest::newRow("English after a translated one") << deFr << QStringList{"de", "en"} << "de";
    QTest::newRow("nothing installed") << QStringList{} << QStringList{"de-DE"} << "";
    QTest::newRow("C locale") << deFr << QStringList{"C"} << "";
    QTest::newRow("no languages") << deFr << QStringList{} << "";
}

void TstTranslations::choosesFromTheUsersLanguages() {
    QFETCH(QStringList, installed);
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& name : installed) {
        QFile file(folder.filePath(QStringLiteral("tarnwick_%1.qm").arg(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder of that name is no translation.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("tarnwick_it.qm")));
    QCOMPARE(forms::chooseLanguage(uiLanguages, folder.path()), chosen);
}

void TstTranslations::findsItsDataBesideItOrInstalled_data() {
    QTest::addColumn<QString>("program");   // the program's folder, below a scratch folder
    QTest::addColumn<QStringList>("files"); // what is there, below the scratch folder
    QTest::addColumn<QString>("data");      // where its data is found

    const QString privateFolder = QStringLiteral(TWK_PRIVATE_FOLDER);
    const QString dataFolder = QStringLiteral(TWK_DATA_FOLDER);
    QTest::newRow("a build: translations beside the program")
        << "/build/bin" << QStringList{"/build/bin/translations/tarnwick_fr.qm"} << "/build/bin";
    QTest::newRow("a build: tips beside the program")
        << "/build/bin" << QStringList{"/build/bin/tod.dat"} << "/build/bin";
    // Installed as configured: the program in the private folder, its data in the data folder.
    QTest::newRow("installed") << privateFolder
                               << QStringList{privateFolder + "/tarnwick", dataFolder + "/tod.dat",
                                              dataFolder + "/translations/tarnwick_fr.qm"}
                               << dataFolder;
}

// The tips and the translations are found beside the program in a build, and in the data folder
// when installed, the private folder holding neither; and the translation chosen is found there.
void TstTranslations::findsItsDataBesideItOrInstalled() {
    QFETCH(QString, program);
    QFETCH(QStringList, files);
    QFETCH(QString, data);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(root.path() + program));
    for (const QString& file : files) {
        QVERIFY(QDir().mkpath(QFileInfo(root.path() + file).absolutePath()));
        QFile made(root.path() + file);
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QCOMPARE(forms::dataFolder(root.path() + program), root.path() + data);
    const QString translations = forms::translationsFolder(root.path() + program);
    QCOMPARE(translations, root.path() + data + QStringLiteral("/translations"));
    if (QFileInfo(translations).isDir())
        QCOMPARE(forms::chooseLanguage({QStringLiteral("fr-FR")}, translations),
                 QStringLiteral("fr"));
}

void TstTranslations::installsTheLocalesLanguageOnce() {
    const QString folder = forms::translationsFolder(QStringLiteral(TWK_BIN_DIR));
    QCOMPARE(forms::currentLanguage(), QString());
    QCOMPARE(QCoreApplication::translate("MainForm", "&File"), QStringLiteral("&File"));

    QCOMPARE(forms::installTranslations(folder), QStringLiteral("fr"));
    QCOMPARE(forms::currentLanguage(), QStringLiteral("fr"));
    // The program's texts, the library's help pages and Qt's own buttons alike.
    QCOMPARE(QCoreApplication::translate("MainForm", "&File"), QStringLiteral("&Fichier"));
    QCOMPARE(QCoreApplication::translate("frmHelpKind", "Back to the Content"),
             QStringLiteral("Retour au sommaire"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));

    // A second call (the library's, in the program's process) neither changes the language nor
    // installs the catalogues again: the translators stay one each.
    const qsizetype before = QCoreApplication::instance()->findChildren<QTranslator*>().size();
    QCOMPARE(forms::installTranslations(QStringLiteral("/nonexistent")), QStringLiteral("fr"));
    QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator*>().size(), before);
    QCOMPARE(before, qsizetype(2));
}

void TstTranslations::translatesFilterDescriptionsButNotPatterns() {
    forms::installTranslations(forms::translationsFolder(QStringLiteral(TWK_BIN_DIR)));
    const forms::NameFilters filters = forms::toNameFilters(
        QStringLiteral("RealAudio Link ( *.ram )|*.ram|All Files ( *.* )|*.*"));
    QCOMPARE(filters.filters, QStringList({QStringLiteral("Lien RealAudio ( *.ram ) (*.ram)"),
                                           QStringLiteral("Tous les fichiers ( *.* ) (*)")}));
    // A description no translation knows is shown as it is.
    QCOMPARE(forms::toNameFilters(QStringLiteral("Odd ( *.odd )|*.odd")).filters,
             QStringList{QStringLiteral("Odd ( *.odd ) (*.odd)")});
}

QTEST_MAIN(TstTranslations)
#include "tst_translations.moc"

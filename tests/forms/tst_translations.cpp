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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TstTranslations : public QObject {
    Q_OBJECT

private slots:
    void choosesFromTheUsersLanguages_data();
    void choosesFromTheUsersLanguages();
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

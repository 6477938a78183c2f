#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVariant>

namespace forms {
namespace {

// Kept on the application object itself: the component library may make and delete one of its
// own, and a new application object starts without translators.
constexpr char LanguageProperty[] = "twkLanguage";

QString catalogue(const QString& folder, const QString& language) {
    return folder + QStringLiteral("/tarnwick_") + language + QStringLiteral(".qm");
}

// "de-DE" and "de_DE" alike: the full name first, then the language alone.
QStringList candidates(QString uiLanguage) {
    uiLanguage.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList names{uiLanguage};
    const QString language = uiLanguage.section(QLatin1Char('_'), 0, 0);
    if (language != uiLanguage)
        names << language;
    return names;
}

bool installCatalogue(const QString& path) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(path) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QString chooseLanguage(const QStringList& uiLanguages, const QString& folder) {
    for (const QString& uiLanguage : uiLanguages) {
        const QStringList names = candidates(uiLanguage);
        if (names.last().compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
            return {};
        for (const QString& name : names)
            if (QFileInfo(catalogue(folder, name)).isFile())
                return name;
    }
    return {};
}

QString dataFolder(const QString& folder) {
    const QString beside = folder + QLatin1Char('/');
    if (QFileInfo(beside + QStringLiteral("translations")).isDir() ||
        QFileInfo(beside + QStringLiteral("tod.dat")).isFile())
        return folder;
    return QDir::cleanPath(beside + QStringLiteral(TWK_DATA_FROM_PRIVATE));
}

QString translationsFolder(const QString& folder) {
    return dataFolder(folder) + QStringLiteral("/translations");
}

QString installTranslations(const QString& folder) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return {};
    const QVariant installed = app->property(LanguageProperty);
    if (installed.isValid())
        return installed.toString();
    const QString language = chooseLanguage(QLocale::system().uiLanguages(), folder);
    app->setProperty(LanguageProperty, language);
    if (language.isEmpty())
        return {};
    // Qt's own texts (standard buttons, the file dialog, the command line's usage) first: ours
    // are installed last and so are asked first.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& name : candidates(language))
        if (installCatalogue(qtFolder + QStringLiteral("/qtbase_") + name + QStringLiteral(".qm")))
            break;
    installCatalogue(catalogue(folder, language));
    return language;
}

QString currentLanguage() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app ? app->property(LanguageProperty).toString() : QString();
}

} // namespace forms

// The language the program and the component library speak: English, the language their texts
// are written in, unless the user's languages name one that a translation is installed for.
#pragma once

#include <QString>
#include <QStringList>

namespace forms {

// The language of the first of `uiLanguages` (most wanted first, as QLocale::uiLanguages gives
// them: "de-DE", "fr", ...) that is English or has a "tarnwick_<language>.qm" in `folder`:
// "de", "fr", or empty for English. English anywhere before a translated language wins, as a
// user who lists English first asked for it.
QString chooseLanguage(const QStringList& uiLanguages, const QString& folder);

// The folder of translations beside a program or library folder: FOLDER/translations.
QString translationsFolder(const QString& besideFolder);

// Installs into the running application, once for each application object, the translation of
// the language chosen from the user's locale (QLocale::system()): the program's and the
// library's texts from `folder`, and Qt's own dialog and button texts from Qt's translations.
// For English nothing is installed. Returns the language installed, empty for English.
QString installTranslations(const QString& folder);

// The language the running application was given by installTranslations; empty for English.
QString currentLanguage();

} // namespace forms

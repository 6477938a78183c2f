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

// The folder of the data that is the same on every architecture (the tips of the day, the
// translations) for a program or library in `folder`: `folder` itself where the data lies beside
// it (a build: a translations folder or tod.dat there), else the installed data folder as seen
// from the installed program's folder (<libdir>/tarnwick -> <datadir>/tarnwick).
QString dataFolder(const QString& folder);

// The folder of translations for a program or library in `folder`: dataFolder()/translations.
QString translationsFolder(const QString& folder);

// Installs into the running application, once for each application object, the translation of
// the language chosen from the user's locale (QLocale::system()): the program's and the
// library's texts from `folder`, and Qt's own dialog and button texts from Qt's translations.
// For English nothing is installed. Returns the language installed, empty for English.
QString installTranslations(const QString& folder);

// The language the running application was given by installTranslations; empty for English.
QString currentLanguage();

} // namespace forms

// The program's two start-up preferences as the tests set and read them in the settings store,
// and the table of what the splash opens for each pair of stored values.
#pragma once

#include <QSettings>
#include <QString>
#include <QTest>

namespace settingskit {

inline const QString ShowTipsKey = QStringLiteral("Show Tips at Startup");
inline const QString ShowOpeningKey = QStringLiteral("Show Opening at Startup");
// Stands for a key that is not in the store at all.
inline const QString Absent = QStringLiteral("<absent>");

inline QString stored(const QString& key) {
    QSettings settings("Tarnwick", "Tarnwick");
    const QVariant value = settings.value("Options/" + key);
    return value.isValid() ? value.toString() : Absent;
}

inline void store(const QString& key, const QString& value) {
    QSettings settings("Tarnwick", "Tarnwick");
    if (value == Absent)
        settings.remove("Options/" + key);
    else
        settings.setValue("Options/" + key, value);
    settings.sync();
}

// Columns showTips, showOpening and after: what opens beside the main window when the splash's
// timer fires ("tip", "wizard" or "main alone"). The tip window comes first whenever tips
// are on; the wizard only when tips are off and openings are not.
inline void addSplashPreferenceRows() {
    QTest::addColumn<QString>("showTips");
    QTest::addColumn<QString>("showOpening");
    QTest::addColumn<QString>("after");
    const auto row = [](const char* tag, const QString& tips, const QString& opening,
                        const char* after) {
        QTest::newRow(tag) << tips << opening << QString::fromLatin1(after);
    };
    row("first run", Absent, Absent, "tip");
    row("tips 1, opening 1", "1", "1", "tip");
    row("tips 1, opening 0", "1", "0", "tip");
    row("tips True, opening False", "True", "False", "tip");
    row("tips 0, opening absent", "0", Absent, "wizard");
    row("tips False, opening 1", "False", "1", "wizard");
    row("tips 0, opening True", "0", "True", "wizard");
    row("tips False, opening False", "False", "False", "main alone");
    row("tips 0, opening 0", "0", "0", "main alone");
    row("tips False, opening 0", "False", "0", "main alone");
}

} // namespace settingskit

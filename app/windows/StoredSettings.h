// The two start-up options as the per-user settings store keeps them: application "Tarnwick",
// section "Options". The Option menu stores "True"/"False", the tip window's and the startup
// wizard's check boxes store "1"/"0"; forms::readsAsTrue reads either.
#pragma once

#include "forms/Settings.h"

#include <QString>

namespace storedsettings {

inline const QString ShowTips = QStringLiteral("Show Tips at Startup");
inline const QString ShowOpening = QStringLiteral("Show Opening at Startup");

// The stored value, or `absent` when the key is not there.
inline QString get(const QString& key, const QString& absent) {
    return forms::GetSetting(QStringLiteral("Tarnwick"), QStringLiteral("Options"), key, absent);
}

inline void save(const QString& key, const QString& value) {
    forms::SaveSetting(QStringLiteral("Tarnwick"), QStringLiteral("Options"), key, value);
}

} // namespace storedsettings

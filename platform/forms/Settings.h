// The per-user settings store: QSettings in its native form, organisation = application name.
// On Linux: $XDG_CONFIG_HOME/<app>/<app>.conf (~/.config when unset), one group per section.
#pragma once

#include <QString>

namespace forms {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);

// How a stored preference reads as a truth value: "True" or a non-zero number is on, "False"
// or "0" is off; anything else, written by hand, reads as `fallback`.
bool readsAsTrue(const QString& stored, bool fallback = true);

} // namespace forms

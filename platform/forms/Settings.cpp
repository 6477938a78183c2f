#include "Settings.h"

#include <QRegularExpression>
#include <QSettings>

namespace forms {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings settings(appName, appName);
    settings.beginGroup(section);
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return defaultValue;
    // The native format reads an unquoted "a, b" as a list; hand it back as it stands.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    QSettings settings(appName, appName);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.sync();
}

bool readsAsTrue(const QString& stored, bool fallback) {
    const QString text = stored.trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // Plain decimal numbers only: "nan", "inf" or hex are not numbers a user means here.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(text).hasMatch())
        return fallback;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value != 0.0 : fallback;
}

} // namespace forms

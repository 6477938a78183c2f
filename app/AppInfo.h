// The application's title and version, as the build gives them.
#pragma once

#include <QString>

namespace appinfo {

inline const QString Title = QStringLiteral(TWK_TITLE);
inline constexpr int Major = TWK_VERSION_MAJOR;
inline constexpr int Minor = TWK_VERSION_MINOR;
inline constexpr int Revision = TWK_VERSION_PATCH;

// "Version " and the three numbers, each in plain decimal: "Version 4.0.0".
inline QString versionCaption(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

inline QString versionCaption() {
    return versionCaption(Major, Minor, Revision);
}

} // namespace appinfo

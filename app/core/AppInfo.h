// The application's title, version and copyright notice, as the build gives them.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace appinfo {

inline const QString Title = QStringLiteral(TWK_TITLE);
inline constexpr int Major = TWK_VERSION_MAJOR;
inline constexpr int Minor = TWK_VERSION_MINOR;
inline constexpr int Revision = TWK_VERSION_PATCH;

// "Version " and the three numbers, each in plain decimal: "Version 4.0.0".
inline QString versionCaption(int major, int minor, int revision) {
    return QCoreApplication::translate("AppInfo", "Version %1.%2.%3")
        .arg(major)
        .arg(minor)
        .arg(revision);
}

inline QString versionCaption() {
    return versionCaption(Major, Minor, Revision);
}

// The copyright notice's two parts; the component library's version information is built from
// the same two, so the splash, the About box and the library cannot name different owners.
inline const QString CopyrightYears = QStringLiteral(TWK_COPYRIGHT_YEARS);
inline const QString CopyrightHolder = QStringLiteral(TWK_COPYRIGHT_HOLDER);

// The notice on one line, as the About box shows it: "© 2026 The Tarnwick developers".
inline QString copyrightNotice() {
    return QStringLiteral("\u00A9 ") + CopyrightYears + QLatin1Char(' ') + CopyrightHolder;
}

// The notice on the splash's two lines: "Copyright © 2026", then the holder.
inline QString copyrightFirstLine() {
    return QStringLiteral("Copyright \u00A9 ") + CopyrightYears;
}
inline QString copyrightSecondLine() {
    return CopyrightHolder;
}

} // namespace appinfo

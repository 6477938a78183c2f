// The application's title and version, as the build gives them.
#pragma once

#include <QString>

namespace appinfo {

inline const QString Title = QStringLiteral(TWK_TITLE);
inline constexpr int Major = TWK_VERSION_MAJOR;
inline constexpr int Minor = TWK_VERSION_MINOR;
inline constexpr int Revision = TWK_VERSION_PATCH;

} // namespace appinfo

// What the commands that run without a window (--convert, --check) say on standard error: one
// line each, in the program's name, as "tarnwick: FILE: reason".
#pragma once

#include <QString>
#include <cstdio>

namespace terminal {

inline void tell(const QString& line) {
    std::fputs((QStringLiteral("tarnwick: ") + line + u'\n').toLocal8Bit().constData(), stderr);
}

inline void tell(const QString& item, const QString& reason) {
    tell(item + QStringLiteral(": ") + reason);
}

} // namespace terminal

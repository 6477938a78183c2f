// Environments for a child process in which no display can be opened, the three ways a user
// meets it: nothing named at all, DISPLAY naming no X server, WAYLAND_DISPLAY naming no
// compositor.
#pragma once

#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// An X display that no server answers at: ":99", or the first number after it that has no
// server's socket (an X server of another test may hold :99 just now).
inline QString displayWithoutServer() {
    for (int n = 99; n < 300; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return QStringLiteral(":299");
}

struct EnvironmentChange {
    QMap<QString, QString> set;
    QStringList unset; // never a name that `set` holds

    void applyTo(QProcessEnvironment& env) const {
        for (const QString& name : unset)
            env.remove(name);
        for (auto it = set.begin(); it != set.end(); ++it)
            env.insert(it.key(), it.value());
    }
};

// `kind` is "unset", "x" or "wayland"; `runtimeDir` an empty folder of the test's own, where a
// Wayland display would be. QT_QPA_PLATFORM goes too: a platform asked for by name (the
// suites' offscreen) is not what is tested here.
inline EnvironmentChange withoutDisplay(const QString& kind, const QString& runtimeDir) {
    EnvironmentChange change;
    change.set.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    if (kind == QLatin1String("x"))
        change.set.insert(QStringLiteral("DISPLAY"), displayWithoutServer());
    else if (kind == QLatin1String("wayland"))
        change.set.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("nowhere"));
    for (const char* name :
         {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE"})
        if (!change.set.contains(QLatin1String(name)))
            change.unset << QLatin1String(name);
    return change;
}

// The three cases, by name: the kind for withoutDisplay(), and what the message must name as
// the cause.
struct NoDisplayCase {
    const char* name;
    const char* kind;
    const char* cause;
};
inline constexpr NoDisplayCase noDisplayCases[] = {
    {"nothing named", "unset", "DISPLAY is not set"},
    {"DISPLAY naming no server", "x", "\" cannot be reached"},
    {"WAYLAND_DISPLAY naming no compositor", "wayland", "/nowhere\""},
};

} // namespace testsupport

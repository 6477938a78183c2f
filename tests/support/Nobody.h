// The unprivileged user `nobody`, for the cases where permissions matter: root passes the
// permission checks that users fail, so such cases run again as nobody through runuser.
#pragma once

#include <QStandardPaths>
#include <QString>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

struct Nobody {
    bool usable = false; // we are root, nobody exists and runuser is there
    uid_t uid = 0;
    gid_t gid = 0;
    QString runuser;
};

inline Nobody findNobody() {
    Nobody n;
    const passwd* pw = ::getpwnam("nobody");
    n.runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    if (n.runuser.isEmpty())
        n.runuser = QStandardPaths::findExecutable(
            QStringLiteral("runuser"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    n.usable = ::geteuid() == 0 && pw && !n.runuser.isEmpty();
    if (pw) {
        n.uid = pw->pw_uid;
        n.gid = pw->pw_gid;
    }
    return n;
}

} // namespace testsupport

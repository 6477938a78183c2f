// The unprivileged user `nobody`, for the cases where permissions matter: root passes the
// permission checks that users fail, so such cases run again as nobody through runuser.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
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

// What `program` prints when run with `arguments` as nobody (setpriv, without supplementary
// groups), trimmed; "<probe did not run: REASON>" where it could not be run.
inline QString outputAsNobody(const QString& program, const QStringList& arguments) {
    const Nobody nobody = findNobody();
    QProcess probe;
    probe.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(nobody.uid),
                                                       QStringLiteral("--regid=%1").arg(nobody.gid),
                                                       QStringLiteral("--clear-groups"), program} +
                                               arguments);
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<probe did not run: %1>").arg(probe.errorString());
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

} // namespace testsupport

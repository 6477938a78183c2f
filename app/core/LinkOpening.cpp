#include "LinkOpening.h"

#include "LinkDocument.h"
#include "LinkReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace linkopen {

namespace {

// A desktop picks a handler by content where the name says nothing: a file that begins as a
// desktop entry or an Internet Shortcut is a link file whatever it is called.
constexpr qsizetype SniffBytes = 4096;

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

QString schemeList() {
    const QStringList& schemes = handedSchemes();
    return schemes.mid(0, schemes.size() - 1).join(QStringLiteral(", ")) +
           QCoreApplication::translate("LinkOpening", " and ") + schemes.last();
}

bool beginsAsLinkFile(const QByteArray& head) {
    for (const QByteArray& rawLine : head.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        return line == "[Desktop Entry]" || line == "[InternetShortcut]";
    }
    return false;
}

// Reads the start of the ordinary file `expected` describes, by `path`; whether the file read
// is still that one (nothing was swapped in since it was looked at).
bool readHead(const QString& path, const struct stat& expected, QByteArray& head) {
    const QByteArray local = QFile::encodeName(path);
    // Non-blocking: should a pipe have taken the file's place, the open does not wait for a
    // writer; the check below then refuses it.
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat opened {};
    bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                opened.st_dev == expected.st_dev && opened.st_ino == expected.st_ino;
    if (same) {
        head.resize(SniffBytes);
        ssize_t got = 0;
        do
            got = ::read(fd, head.data(), static_cast<size_t>(head.size()));
        while (got < 0 && errno == EINTR);
        same = got >= 0;
        head.resize(same ? got : 0);
    }
    ::close(fd);
    return same;
}

} // namespace

const QStringList& handedSchemes() {
    static const QStringList schemes = {
        QStringLiteral("http"),   QStringLiteral("https"),  QStringLiteral("ftp"),
        QStringLiteral("rtsp"),   QStringLiteral("pnm"),    QStringLiteral("mms"),
        QStringLiteral("telnet"), QStringLiteral("gopher"), QStringLiteral("file"),
    };
    return schemes;
}

bool namedAsLinkFile(const QString& path) {
    static const QStringList endings = {QStringLiteral(".url"), QStringLiteral(".ram"),
                                        QStringLiteral(".desktop"), QStringLiteral(".webloc")};
    for (const QString& ending : endings)
        if (path.endsWith(ending, Qt::CaseInsensitive))
            return true;
    return false;
}

QString whyNotOpenFile(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    struct stat seen {};
    if (::lstat(local.constData(), &seen) != 0)
        return QCoreApplication::translate("LinkOpening", "The file %1 does not exist.")
            .arg(quoted(path));
    QString target = path;
    if (S_ISLNK(seen.st_mode)) {
        // Judged by what it points to: its kind, its name and its content.
        if (::stat(local.constData(), &seen) != 0)
            return QCoreApplication::translate("LinkOpening",
                                               "The file %1 is a symbolic link to nothing.")
                .arg(quoted(path));
        target = QFileInfo(path).canonicalFilePath();
    }
    if (!S_ISREG(seen.st_mode))
        return QCoreApplication::translate("LinkOpening", "%1 is not an ordinary file.")
            .arg(quoted(path));
    if (seen.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return QCoreApplication::translate(
                   "LinkOpening", "The file %1 may be run as a program, and Tarnwick does not "
                                  "start programs.")
            .arg(quoted(path));
    if (namedAsLinkFile(path) || namedAsLinkFile(target))
        return QCoreApplication::translate(
                   "LinkOpening", "The file %1 is a link file itself; open it in Tarnwick to see "
                                  "where it leads.")
            .arg(quoted(path));
    QByteArray head;
    if (!readHead(path, seen, head))
        return QCoreApplication::translate("LinkOpening", "The file %1 cannot be read.")
            .arg(quoted(path));
    if (beginsAsLinkFile(head))
        return QCoreApplication::translate(
                   "LinkOpening", "The file %1 is a link file itself; open it in Tarnwick to see "
                                  "where it leads.")
            .arg(quoted(path));
    return {};
}

Judgement judge(const QString& linkText) {
    QString text = linkText;
    if (text.startsWith(linkdoc::RealAudioMarker))
        text.remove(0, linkdoc::RealAudioMarker.size());
    text = text.trimmed();

    Judgement judgement;
    if (text.isEmpty()) {
        judgement.reason = QCoreApplication::translate("LinkOpening", "There is no link to open.");
        return judgement;
    }
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) {
        judgement.reason =
            QCoreApplication::translate("LinkOpening", "%1 is not a valid link (%2).")
                .arg(quoted(text), url.errorString());
        return judgement;
    }
    const QString scheme = url.scheme();
    if (scheme.isEmpty()) {
        judgement.reason = QCoreApplication::translate(
                               "LinkOpening", "%1 is not a whole link: it names no scheme such as "
                                              "\"http://\" in front.")
                               .arg(quoted(text));
        return judgement;
    }
    if (!handedSchemes().contains(scheme)) {
        judgement.reason =
            QCoreApplication::translate("LinkOpening",
                                        "Tarnwick opens only %1 links, and %2 is none of them.")
                .arg(schemeList(), quoted(scheme + u':'));
        return judgement;
    }
    if (scheme == QStringLiteral("file")) {
        // "file://localhost/..." is this computer too (toLocalFile would make it a share).
        const QString host = url.host();
        const bool here = host.isEmpty() || host == QStringLiteral("localhost");
        const QString path = here ? url.path(QUrl::FullyDecoded) : QString();
        if (!here || !QFileInfo(path).isAbsolute()) {
            judgement.reason =
                QCoreApplication::translate("LinkOpening", "%1 names no file on this computer.")
                    .arg(quoted(text));
            return judgement;
        }
        judgement.reason = whyNotOpenFile(path);
        if (!judgement.reason.isEmpty())
            return judgement;
    } else if (url.host().isEmpty()) {
        judgement.reason =
            QCoreApplication::translate("LinkOpening", "%1 names no host.").arg(quoted(text));
        return judgement;
    }
    judgement.url = url;
    return judgement;
}

Judgement judgeLinkFile(const QString& path) {
    const QFileInfo info(path);
    const QString fullPath = info.absoluteFilePath();
    const linkfile::Reading reading = linkfile::readLinkFile(fullPath, info.fileName());
    Judgement judgement;
    if (!reading.completed) {
        judgement.reason = reading.problem;
        return judgement;
    }
    if (reading.kind == linkfile::Kind::RealPlayer) {
        judgement.url = QUrl::fromLocalFile(fullPath);
        return judgement;
    }
    return judge(reading.linkText.value_or(QString()));
}

QString whyHandlerFailed(const QUrl& url) {
    return QCoreApplication::translate(
               "LinkOpening", "The desktop has no program that opens %1, or that program could not "
                              "be started.")
        .arg(quoted(url.toDisplayString()));
}

} // namespace linkopen

#include "LinkOpening.h"

#include "LinkDocument.h"
#include "LinkReader.h"
#include "text/Lines.h"
#include "text/LinkText.h"
#include "text/Utf8.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QStringDecoder>
#include <QUrl>
#include <QtGlobal>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace linkopen {

namespace {

// As much of a file as the shared MIME database's content rules look at.
constexpr qsizetype SniffBytes = 16 * 1024;

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// What no link file holds, and the C1 controls too, which a terminal or a handler's command
// line may act on.
bool isControl(char16_t c) {
    return twk::linktext::isControl(c) || (c >= 0x80 && c <= 0x9F);
}

bool hasControl(QStringView text) {
    for (const QChar c : text)
        if (isControl(c.unicode()))
            return true;
    return false;
}

// A text as a message shows it: each control character as the escape that would write it, so
// that a line end or a NUL does not cut the message or hide in it.
QString shown(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

// Bytes of a path: a control byte (C0 or DEL), or a control character of its text where it is
// UTF-8 (a byte of 0x80 to 0x9F alone is part of many a character there).
bool hasControl(const QByteArray& path) {
    for (const char byte : path)
        if (twk::linktext::isControl(static_cast<unsigned char>(byte)))
            return true;
    const std::optional<QString> text = twk::utf8::decodeStrictly(path);
    return text && hasControl(QStringView(*text));
}

QString shownPath(const QByteArray& path) {
    return shown(QFile::decodeName(path));
}

QString schemeList() {
    const QStringList& schemes = handedSchemes();
    return schemes.mid(0, schemes.size() - 1).join(QStringLiteral(", ")) +
           QCoreApplication::translate("LinkOpening", " and ") + schemes.last();
}

// What a local file is handed on for: a document for its own program, or a play list (a
// RealPlayer metafile, whose own type is then the point).
enum class Purpose { Document, PlayList };

// The types a desktop hands to a program that runs or launches what they hold, as the shared
// MIME database names them; each with the types that inherit it (every script type there
// inherits application/x-executable, .apk inherits the Java archive). Names that a database
// does not know match nothing.
const QStringList& runTypes() {
    static const QStringList types = {
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-csh"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-python-bytecode"),
        QStringLiteral("application/x-ruby"),
        QStringLiteral("text/x-lua"),
        QStringLiteral("text/x-tcl"),
        QStringLiteral("application/x-php"),
        QStringLiteral("application/x-awk"),
        QStringLiteral("application/ecmascript"),
        QStringLiteral("application/javascript"),
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/x-java"),
        QStringLiteral("application/x-java-jnlp-file"),
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/vnd.microsoft.portable-executable"),
        QStringLiteral("application/x-ms-ne-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/x-ms-shortcut"),
        QStringLiteral("application/x-bat"),
        QStringLiteral("application/x-iso9660-appimage"),
        QStringLiteral("application/vnd.appimage"),
        QStringLiteral("application/vnd.debian.binary-package"),
        QStringLiteral("application/x-rpm"),
        QStringLiteral("application/vnd.flatpak"),
        QStringLiteral("application/vnd.flatpak.ref"),
        QStringLiteral("application/vnd.flatpak.repo"),
        QStringLiteral("application/vnd.snap"),
        QStringLiteral("application/x-xpinstall"),
        QStringLiteral("application/x-shar"),
    };
    return types;
}

// The link files' own types: a desktop hands them to a handler that follows the link.
const QStringList& linkTypes() {
    static const QStringList types = {
        QStringLiteral("application/x-mswinurl"),
        QStringLiteral("application/ram"),
        QStringLiteral("application/x-webloc"),
    };
    return types;
}

constexpr auto RealPlayerType = QLatin1StringView("application/ram");

QString inheritedFrom(const QMimeType& type, const QStringList& among, Purpose purpose) {
    for (const QString& name : among)
        if (type.inherits(name) && !(purpose == Purpose::PlayList && name == RealPlayerType))
            return name;
    return {};
}

// A group line that makes a file a desktop entry or an Internet Shortcut to its reader.
bool isLinkGroup(QStringView line) {
    static const QStringList groups = {QStringLiteral("[Desktop Entry]"),
                                       QStringLiteral("[KDE Desktop Entry]"),
                                       QStringLiteral("[InternetShortcut]")};
    for (const QString& group : groups)
        if (line.compare(group, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Whether the start of a file makes it a link file to a desktop or to Windows: read as a key
// file is read (blank lines, comments, groups and their keys, nothing else), one of its groups
// is a desktop entry's or a shortcut's. Lines end where every reader of lines in the program
// ends them (CR LF, LF, CR); a byte-order mark says how the text is written, UTF-8 without one.
bool beginsAsLinkFile(const QByteArray& head) {
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(head);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(head);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    bool found = false;
    bool inGroup = false;
    twk::forEachLine(QStringView(text), [&](const twk::LineSpan& span) {
        const QStringView line = QStringView(text).mid(span.start, span.length).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            return true;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            found = isLinkGroup(line);
            inGroup = true;
            return !found;
        }
        // A key goes on; any other text means no key file at all.
        return inGroup && line.contains(u'=');
    });
    return found;
}

// Reads the start of the ordinary file `expected` describes, by its real path; whether the file
// read is still that one (nothing was swapped in since it was looked at).
bool readHead(const QByteArray& path, const struct stat& expected, QByteArray& head) {
    // Non-blocking: should a pipe have taken the file's place, the open does not wait for a
    // writer; the check below then refuses it.
    const int fd =
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat opened {};
    bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                opened.st_dev == expected.st_dev && opened.st_ino == expected.st_ino;
    head.clear();
    if (same) {
        head.resize(SniffBytes);
        qsizetype filled = 0;
        while (filled < head.size()) {
            const ssize_t got =
                ::read(fd, head.data() + filled, static_cast<size_t>(head.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                same = false;
            if (got <= 0)
                break;
            filled += got;
        }
        head.resize(same ? filled : 0);
    }
    ::close(fd);
    return same;
}

QString fileName(const QByteArray& path) {
    return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
}

// Why the type the desktop would give the file keeps it back: by either name alone (every type
// a name's globs give), by the content alone, and by the real name and content together, as
// file managers decide. Empty when none does.
QString whyNotByType(const QByteArray& path, const QByteArray& real, const QByteArray& head,
                     Purpose purpose) {
    const QMimeDatabase db;
    QList<QMimeType> seen = db.mimeTypesForFileName(fileName(path));
    seen += db.mimeTypesForFileName(fileName(real));
    seen << db.mimeTypeForData(head) << db.mimeTypeForFileNameAndData(fileName(real), head);
    for (const QMimeType& type : seen) {
        if (!type.isValid())
            continue;
        if (!inheritedFrom(type, linkTypes(), purpose).isEmpty())
            return QCoreApplication::translate(
                       "LinkOpening",
                       "The file %1 is a link file itself; open it in Tarnwick to see where it "
                       "leads.")
                .arg(quoted(shownPath(path)));
        if (!inheritedFrom(type, runTypes(), purpose).isEmpty())
            return QCoreApplication::translate(
                       "LinkOpening",
                       "The file %1 is of a type the desktop would run or launch (%2, %3), "
                       "and Tarnwick does not start programs.")
                .arg(quoted(shownPath(path)), type.comment(), type.name());
    }
    return {};
}

// Why someone other than the user (and root) could put another file in the place of the real
// file `real` between the check and the hand-over; empty when no one could. The rule OpenSSH
// applies to its own files, with sticky folders (as /tmp) allowed, where no one may rename
// another's file.
QString whyNotSafePlace(const QByteArray& path, const QByteArray& real, const struct stat& file) {
    const uid_t me = ::geteuid();
    const auto trusted = [me](uid_t owner) { return owner == me || owner == 0; };
    if (!trusted(file.st_uid))
        return QCoreApplication::translate(
                   "LinkOpening",
                   "The file %1 belongs to another user, who could put a different file in its "
                   "place before the desktop opens it.")
            .arg(quoted(shownPath(path)));
    QByteArray folder = real;
    do {
        const qsizetype slash = folder.lastIndexOf('/');
        folder = slash <= 0 ? QByteArray("/") : folder.left(slash);
        struct stat seen {};
        if (::stat(folder.constData(), &seen) != 0)
            return QCoreApplication::translate("LinkOpening", "The file %1 cannot be read.")
                .arg(quoted(shownPath(path)));
        const bool othersWrite = (seen.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (!trusted(seen.st_uid) || (othersWrite && !(seen.st_mode & S_ISVTX)))
            return QCoreApplication::translate(
                       "LinkOpening",
                       "Other users may change the folder %1, and could put a different file in "
                       "place of %2 before the desktop opens it.")
                .arg(quoted(shownPath(folder)), quoted(shownPath(path)));
    } while (folder != "/");
    return {};
}

// Whether a name ends as a RealPlayer metafile's, in any case: the desktop gives such a file to
// the player.
bool namedAsPlayList(const QString& path) {
    for (const linkfilekinds::FileKind& kind : linkfilekinds::table())
        if (kind.reads == linkfilekinds::Reads::RealPlayer &&
            path.endsWith(kind.ending, Qt::CaseInsensitive))
            return true;
    return false;
}

struct FileVerdict {
    QByteArray real; // the canonical path of the file judged; empty when refused
    QString reason;
};

// The rule for files (see whyNotOpenFile), on the bytes of an absolute path.
FileVerdict judgeFile(const QByteArray& path, Purpose purpose) {
    FileVerdict verdict;
    const QString name = quoted(shownPath(path));
    if (hasControl(path)) {
        verdict.reason =
            QCoreApplication::translate(
                "LinkOpening", "The file name %1 holds a control character, and Tarnwick does not "
                               "hand such names on.")
                .arg(name);
        return verdict;
    }
    struct stat seen {};
    if (::lstat(path.constData(), &seen) != 0) {
        verdict.reason =
            errno == ENOENT || errno == ENOTDIR
                ? QCoreApplication::translate("LinkOpening", "The file %1 does not exist.")
                      .arg(name)
                : QCoreApplication::translate("LinkOpening", "The file %1 cannot be read.")
                      .arg(name);
        return verdict;
    }
    const bool isLink = S_ISLNK(seen.st_mode);
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) {
        verdict.reason =
            isLink && errno == ENOENT
                ? QCoreApplication::translate("LinkOpening",
                                              "The file %1 is a symbolic link to nothing.")
                      .arg(name)
                : QCoreApplication::translate("LinkOpening", "The file %1 cannot be read.")
                      .arg(name);
        return verdict;
    }
    const QByteArray real(resolved);
    std::free(resolved);
    if (::stat(real.constData(), &seen) != 0) {
        verdict.reason =
            QCoreApplication::translate("LinkOpening", "The file %1 cannot be read.").arg(name);
        return verdict;
    }
    if (!S_ISREG(seen.st_mode)) {
        verdict.reason =
            QCoreApplication::translate("LinkOpening", "%1 is not an ordinary file.").arg(name);
        return verdict;
    }
    if (seen.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) {
        verdict.reason =
            QCoreApplication::translate(
                "LinkOpening", "The file %1 may be run as a program, and Tarnwick does not start "
                               "programs.")
                .arg(name);
        return verdict;
    }
    verdict.reason = whyNotSafePlace(path, real, seen);
    if (!verdict.reason.isEmpty())
        return verdict;
    const QString linkFile =
        QCoreApplication::translate(
            "LinkOpening",
            "The file %1 is a link file itself; open it in Tarnwick to see where it leads.")
            .arg(name);
    if (purpose == Purpose::PlayList) {
        // The desktop picks the player by the name of the file it is given: the real one.
        if (!namedAsPlayList(QFile::decodeName(real))) {
            verdict.reason =
                QCoreApplication::translate(
                    "LinkOpening", "The file %1 leads to %2, which is not named as a RealPlayer "
                                   "metafile.")
                    .arg(name, quoted(shownPath(real)));
            return verdict;
        }
    } else if (namedAsLinkFile(QFile::decodeName(path)) ||
               namedAsLinkFile(QFile::decodeName(real))) {
        verdict.reason = linkFile;
        return verdict;
    }
    QByteArray head;
    if (!readHead(real, seen, head)) {
        verdict.reason =
            QCoreApplication::translate("LinkOpening", "The file %1 cannot be read.").arg(name);
        return verdict;
    }
    if (beginsAsLinkFile(head)) {
        verdict.reason = linkFile;
        return verdict;
    }
    verdict.reason = whyNotByType(path, real, head, purpose);
    if (verdict.reason.isEmpty())
        verdict.real = real;
    return verdict;
}

// The `file:` URL the desktop gets for a real path: every byte but the unreserved ones and the
// slashes escaped, so that every opener decodes the same path (xdg-open turns the escapes back
// through printf, which must see no '%' or '\' of the name's own).
QString fileLinkOf(const QByteArray& real) {
    return QStringLiteral("file://") + QString::fromLatin1(real.toPercentEncoding("/"));
}

// The bytes of the path a file link names, as its text spells it: after "file:" and an
// authority that is empty or "localhost", up to a query or a fragment, with its valid escapes
// decoded (a '%' that begins none stays). Empty when it names no file on this computer.
QByteArray pathOfFileLink(const QString& text) {
    QStringView rest = QStringView(text).mid(5); // after "file:", in any case
    if (rest.startsWith(u"//")) {
        const qsizetype end = rest.indexOf(u'/', 2);
        const QStringView authority = rest.mid(2, end < 0 ? -1 : end - 2);
        if (!authority.isEmpty() &&
            authority.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) != 0)
            return {};
        rest = end < 0 ? QStringView() : rest.mid(end);
    }
    qsizetype stop = 0;
    while (stop < rest.size() && rest.at(stop) != u'?' && rest.at(stop) != u'#')
        ++stop;
    const QByteArray spelled = rest.left(stop).toUtf8();
    if (!spelled.startsWith('/'))
        return {};
    QByteArray path;
    path.reserve(spelled.size());
    for (qsizetype i = 0; i < spelled.size(); ++i) {
        const char c = spelled.at(i);
        if (c == '%' && i + 2 < spelled.size() &&
            std::isxdigit(static_cast<unsigned char>(spelled.at(i + 1))) &&
            std::isxdigit(static_cast<unsigned char>(spelled.at(i + 2)))) {
            path += static_cast<char>(spelled.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            path += c;
        }
    }
    return path;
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
    // In any case, whatever a kind's own rule: a desktop matches the endings without it.
    for (const linkfilekinds::FileKind& kind : linkfilekinds::table())
        if (kind.followedByDesktop && path.endsWith(kind.ending, Qt::CaseInsensitive))
            return true;
    return false;
}

QString whyNotOpenFile(const QString& path) {
    return judgeFile(QFile::encodeName(path), Purpose::Document).reason;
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
    // What the opener gets is this very text: one it cannot carry unchanged is refused.
    if (hasControl(QStringView(text))) {
        judgement.reason =
            QCoreApplication::translate(
                "LinkOpening", "%1 holds a control character (a line end, a tab, a NUL...), and "
                               "no link handed on may hold one.")
                .arg(quoted(shown(text)));
        return judgement;
    }
    if (!text.isValidUtf16()) {
        judgement.reason =
            QCoreApplication::translate(
                "LinkOpening",
                "%1 holds half of a character, and cannot be handed on as it is written.")
                .arg(quoted(text));
        return judgement;
    }
    // Judged as a URL, handed on as the text: QUrl would write some links differently (a stray
    // '%' escaped, with every other '%' then; an escape of a plain letter decoded).
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) {
        judgement.reason =
            QCoreApplication::translate("LinkOpening", "%1 is not a valid link (%2).")
                .arg(quoted(text), url.errorString());
        return judgement;
    }
    const QString scheme = url.scheme();
    if (scheme.isEmpty()) {
        judgement.reason =
            QCoreApplication::translate(
                "LinkOpening", "%1 is not a whole link: it names no scheme such as \"http://\" in "
                               "front.")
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
        const QByteArray path = pathOfFileLink(text);
        if (path.isEmpty()) {
            judgement.reason =
                QCoreApplication::translate("LinkOpening", "%1 names no file on this computer.")
                    .arg(quoted(text));
            return judgement;
        }
        const FileVerdict verdict = judgeFile(path, Purpose::Document);
        judgement.reason = verdict.reason;
        if (verdict.reason.isEmpty())
            judgement.link = fileLinkOf(verdict.real);
        return judgement;
    }
    if (url.host().isEmpty()) {
        judgement.reason =
            QCoreApplication::translate("LinkOpening", "%1 names no host.").arg(quoted(text));
        return judgement;
    }
    judgement.link = text;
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
        const FileVerdict verdict = judgeFile(QFile::encodeName(fullPath), Purpose::PlayList);
        judgement.reason = verdict.reason;
        if (verdict.reason.isEmpty())
            judgement.link = fileLinkOf(verdict.real);
        return judgement;
    }
    return judge(reading.linkText.value_or(QString()));
}

QString whyHandlerFailed(const QString& link) {
    return QCoreApplication::translate(
               "LinkOpening",
               "The desktop has no program that opens %1, or that program could not be started.")
        .arg(quoted(link));
}

} // namespace linkopen

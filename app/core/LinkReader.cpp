#include "LinkReader.h"

#include "LinkDocument.h"
#include "LinkFormats.h"
#include "fileio/OrdinaryFile.h"
#include "text/Lines.h"
#include "text/ShortcutSection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace linkfile {

namespace {

const QString UrlKey = twk::shortcut::UrlKey.toString();

// Hands out a file's lines one at a time from a buffer filled in chunks: a line costs what its
// own length costs, whatever the size of the file.
class LineReader {
public:
    enum class Status { Line, End, Failed };

    explicit LineReader(QFile& file) : m_file(file) {}

    // Reads the next line into `line` (without its end). A last line without an end counts;
    // an empty file has no lines. Failed: a read error, or a line or reading beyond the bounds.
    Status next(QByteArray& line) {
        line.clear();
        bool started = false;
        for (;;) {
            if (m_pos == m_buffer.size()) {
                const Status filled = fill();
                if (filled != Status::Line)
                    return filled == Status::End && started ? Status::Line : filled;
            }
            const qsizetype from = m_pos;
            const twk::LineSplitter::Step step = m_splitter.step(m_buffer, m_pos);
            if (!started && (step.taken > 0 || step.ended)) {
                started = true;
                m_lineStart = m_consumed + step.skipped;
            }
            m_consumed += m_pos - from;
            if (line.size() + step.taken > MaxLineBytes)
                return Status::Failed;
            line.append(m_buffer.constData() + from + step.skipped, step.taken);
            if (step.ended)
                return Status::Line;
        }
    }

    // Where the line last handed out began, in bytes from the start of the file.
    qint64 lineStart() const { return m_lineStart; }

private:
    static constexpr qint64 ChunkBytes = 64 * 1024;

    Status fill() {
        if (m_consumed >= MaxReadBytes)
            return Status::Failed;
        m_buffer.resize(ChunkBytes);
        const qint64 got = m_file.read(m_buffer.data(), ChunkBytes);
        m_pos = 0;
        if (got < 0) {
            m_buffer.clear();
            return Status::Failed;
        }
        m_buffer.resize(got);
        return got == 0 ? Status::End : Status::Line;
    }

    QFile& m_file;
    twk::LineSplitter m_splitter;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    qint64 m_lineStart = 0;
};

// Link files are in the locale's 8-bit encoding, as the writers put them out.
QString decode(const QByteArray& bytes) {
    return QString::fromLocal8Bit(bytes);
}

// The link of an Internet Shortcut, by the rule its writer goes by (text/ShortcutSection.h):
// the value of the first link line of its "[InternetShortcut]" section, looking at the lines
// that begin within MaxShortcutBytes; where there is none, line 2 by position, as the program's
// own two-line files have it. Only the lines up to the link line are read.
Reading readInternetShortcut(QFile& file, Reading reading) {
    LineReader lines(file);
    QByteArray bytes;
    twk::shortcut::SectionRule sections;
    std::optional<QString> link;
    std::optional<QString> line2;
    for (int number = 1;; ++number) {
        const LineReader::Status status = lines.next(bytes);
        // Line 1 or 2 that cannot be read fails the reading, as it fails the reading by
        // position; a later one ends the search for the section.
        if (status == LineReader::Status::Failed && number <= 2)
            return reading;
        if (status != LineReader::Status::Line)
            break;
        const bool looked = lines.lineStart() < twk::shortcut::MaxShortcutBytes;
        if (!looked && number > 2)
            break;
        if (number > 2 && !twk::shortcut::mayOpenOrHoldTheLink(bytes))
            continue;
        const QString line = twk::shortcut::decodeLine(bytes);
        if (number == 2)
            line2 = line;
        if (looked && sections.next(line) == twk::shortcut::LineRole::Url) {
            link = line.sliced(twk::shortcut::valueStart(line));
            break;
        }
    }
    // The positional reading: whatever the first four characters of line 2 are, they go.
    if (!link) {
        if (!line2 || line2->size() < UrlKey.size())
            return reading;
        link = line2->mid(UrlKey.size());
    }
    reading.completed = true;
    reading.linkText = *link;
    reading.caption = linkdoc::captionWithFile(reading.fileTitle);
    return reading;
}

// The next line of a RealPlayer metafile that is not a comment.
LineReader::Status nextEntry(LineReader& lines, QByteArray& bytes) {
    for (;;) {
        const LineReader::Status status = lines.next(bytes);
        if (status != LineReader::Status::Line || !bytes.startsWith('#'))
            return status;
    }
}

Reading readRealPlayer(QFile& file, Reading reading) {
    LineReader lines(file);
    QByteArray bytes;
    if (nextEntry(lines, bytes) != LineReader::Status::Line)
        return reading;
    std::array<QString, 6> rows;
    rows[0] = decode(bytes);
    std::size_t read = 1;
    while (read < rows.size()) {
        const LineReader::Status status = nextEntry(lines, bytes);
        if (status == LineReader::Status::Failed)
            return reading;
        if (status == LineReader::Status::End)
            break;
        rows[read++] = decode(bytes);
        // An empty line 2 makes the file a single link; nothing after it is read.
        if (read == 2 && rows[1].isEmpty())
            break;
    }
    reading.completed = true;
    reading.linkText = linkdoc::RealAudioMarker + rows[0];
    if (read >= 2 && !rows[1].isEmpty()) {
        reading.opensPlayList = true;
        reading.playList = rows;
        // The editor's caption in the user's language, as the editor itself shows it.
        reading.playListCaption =
            QCoreApplication::translate("frmRAList",
                                        "Tarnwick - RealAudio Link ( with Playing List ) Editor") +
            QStringLiteral(" - ") + reading.fileTitle;
    }
    return reading;
}

// The whole content of a file of another desktop's format, within its bound; nullopt when it
// cannot be read or is larger.
std::optional<QByteArray> wholeContent(QFile& file) {
    QByteArray content = file.read(linkformats::MaxFileBytes + 1);
    if (content.size() > linkformats::MaxFileBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

// A .desktop or .webloc file reads into the window exactly as an Internet Shortcut does. The
// content is parsed once: a failure keeps the reason the parse gave.
Reading readWhole(QFile& file, qint64 size, Reading reading, QString& problem,
                  linkformats::Parsed (*parse)(QByteArrayView)) {
    if (size > linkformats::MaxFileBytes) {
        problem = QCoreApplication::translate("LinkReader", "It is too large to be a link file.");
        return reading;
    }
    const std::optional<QByteArray> content = wholeContent(file);
    if (!content) {
        problem = QCoreApplication::translate("LinkReader", "It cannot be read.");
        return reading;
    }
    const linkformats::Parsed parsed = parse(*content);
    if (!parsed.url) {
        problem = parsed.problem;
        return reading;
    }
    reading.completed = true;
    reading.linkText = *parsed.url;
    reading.caption = linkdoc::captionWithFile(reading.fileTitle);
    return reading;
}

// Why a file that was opened gave no link, where the reading of its content did not say.
QString whyNoLink(const twk::OrdinaryFile& opened, Kind kind) {
    if (opened.size() == 0)
        return QCoreApplication::translate("LinkReader", "The file is empty.");
    if (opened.size() > MaxReadBytes)
        return QCoreApplication::translate("LinkReader", "It is too large to be a link file.");
    if (kind == Kind::RealPlayer)
        return QCoreApplication::translate("LinkReader",
                                           "It holds no RealPlayer link that Tarnwick can read.");
    return QCoreApplication::translate(
        "LinkReader", "It holds no Internet link that Tarnwick can read: an Internet "
                      "Shortcut has its link on a line that starts with \"URL=\".");
}

// Why a file could not be opened for the reading.
QString whyNotOpened(const twk::OrdinaryFile& opened) {
    if (opened.isFolder())
        return QCoreApplication::translate("LinkReader", "It is a folder, not a file.");
    // A socket cannot be opened at all (ENXIO), and is no ordinary file either.
    if (opened.type() != 0 || opened.error() == ENXIO)
        return QCoreApplication::translate("LinkReader", "It is not an ordinary file.");
    if (opened.error() == ENOENT || opened.error() == ENOTDIR)
        return QCoreApplication::translate("LinkReader", "There is no such file.");
    return QCoreApplication::translate("LinkReader", "It cannot be read: %1.")
        .arg(QString::fromLocal8Bit(std::strerror(opened.error())));
}

} // namespace

Kind kindOf(const QString& path) {
    return linkfilekinds::forReading(path).reads;
}

Reading readLinkFile(const QString& path, const QString& fileTitle) {
    Reading failed;
    const linkfilekinds::FileKind& kind = linkfilekinds::forReading(path);
    failed.kind = kind.reads;
    if (path.isEmpty()) {
        failed.problem = QCoreApplication::translate("LinkReader", "No file was named.");
        return failed;
    }
    // Only ordinary files: a folder has no lines, and a pipe or a device could block or never
    // end. Opened once, and what was opened is checked, so that nothing swapped in between a
    // look and the open can hold the program up.
    const twk::OrdinaryFile opened(path);
    if (!opened.isOpen()) {
        failed.problem = whyNotOpened(opened);
        return failed;
    }
    QFile file;
    if (!file.open(opened.fd(), QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::DontCloseHandle)) {
        failed.problem = QCoreApplication::translate("LinkReader", "It cannot be read.");
        return failed;
    }

    Reading reading = failed;
    reading.fileName = path;
    reading.fileTitle = fileTitle;
    QString problem;
    reading = kind.read(file, opened.size(), reading, problem);
    if (reading.completed) {
        reading.format = kind.savedInItsKind;
        return reading;
    }
    failed.problem =
        problem.isEmpty() || opened.size() == 0 ? whyNoLink(opened, failed.kind) : problem;
    return failed;
}

QString whyNotRead(const QString& path) {
    return readLinkFile(path, QString()).problem;
}

namespace readers {

Reading internetShortcut(QFile& file, qint64, Reading reading, QString&) {
    return readInternetShortcut(file, std::move(reading));
}

Reading realPlayer(QFile& file, qint64, Reading reading, QString&) {
    return readRealPlayer(file, std::move(reading));
}

Reading desktopEntry(QFile& file, qint64 size, Reading reading, QString& problem) {
    return readWhole(file, size, std::move(reading), problem, &linkformats::parseDesktopLink);
}

Reading webLocation(QFile& file, qint64 size, Reading reading, QString& problem) {
    return readWhole(file, size, std::move(reading), problem, &linkformats::parseWebloc);
}

} // namespace readers

} // namespace linkfile

// libFuzzer target for reading link files back (linkfile::readLinkFile): the fuzz bytes are
// written to a file and read once as an Internet Shortcut (".url") and once as a RealPlayer
// metafile (".ram"). Besides not crashing, every reading must agree with a plain split of the
// same bytes into lines:
//   - a failed reading carries nothing but its kind;
//   - a ".url" reading completes whenever line 2 begins with "URL=", and then, for a file of
//     the two lines "[InternetShortcut]" and "URL=..." that the component writes, links to the
//     rest of line 2; a completed one has FN, FT and the caption "Tarnwick - " + title, and no
//     list;
//   - the component's writer puts a new link over the bytes (keeping what a shortcut of other
//     programs holds), and the reading of what it wrote gives that link: the writer changes the
//     line the reader takes;
//   - a ".ram" reading completes exactly when the file has a line that is not a comment; the
//     link is the marker and that line; a play list comes exactly when the next such line is
//     there and not empty, with its six rows the first six such lines (the rest empty) and its
//     own caption; a single link has no caption and no rows;
//   - nothing read is longer than the file.
// Memory stays bounded by the reader's own limits (the run script sets -rss_limit_mb).

#include "FuzzCheck.h"
#include "LinkDocument.h"
#include "LinkFiles.h"
#include "LinkReader.h"
#include "text/ShortcutSection.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Harness {
    QTemporaryDir folder;
    QString shortcut = folder.filePath(QStringLiteral("f.url"));
    QString metafile = folder.filePath(QStringLiteral("f.ram"));
    Harness() {
        if (!folder.isValid())
            std::abort();
    }
};

Harness& harness() {
    static Harness h;
    return h;
}

void writeFile(const QString& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

// The lines of `bytes`, ending at CR LF, LF or CR; a last line without an end counts.
QList<QByteArray> splitLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

void checkFailed(const linkfile::Reading& r) {
    FUZZ_CHECK(r.fileName.isEmpty() && r.fileTitle.isEmpty());
    FUZZ_CHECK(!r.linkText && !r.caption);
    FUZZ_CHECK(!r.opensPlayList && r.playListCaption.isEmpty());
    for (const QString& row : r.playList)
        FUZZ_CHECK(row.isEmpty());
}

void checkShortcut(const QString& path, const QByteArray& bytes, const QList<QByteArray>& lines) {
    const QString title = QStringLiteral("f.url");
    const linkfile::Reading r = linkfile::readLinkFile(path, title);
    FUZZ_CHECK(r.kind == linkfile::Kind::InternetShortcut);
    if (lines.size() < 2)
        FUZZ_CHECK(!r.completed);
    if (lines.size() >= 2 && lines[1].startsWith("URL="))
        FUZZ_CHECK(r.completed);
    if (lines.size() == 2 && lines[0] == "[InternetShortcut]" && lines[1].startsWith("URL="))
        FUZZ_CHECK(r.linkText && *r.linkText == twk::shortcut::decodeLine(lines[1]).mid(4));
    if (!r.completed)
        return checkFailed(r);
    FUZZ_CHECK(r.fileName == path && r.fileTitle == title);
    FUZZ_CHECK(r.linkText && r.linkText->size() <= bytes.size());
    FUZZ_CHECK(r.caption && *r.caption == QStringLiteral("Tarnwick - ") + title);
    FUZZ_CHECK(*r.caption == linkdoc::captionWithFile(title));
    FUZZ_CHECK(!r.opensPlayList && r.playListCaption.isEmpty());
}

void checkWrittenOver(const QString& path, const QByteArray& bytes) {
    const QString link = QStringLiteral("http://fuzz.example/?a=1");
    const QByteArray written = twk::links::linkFileBytes(link, bytes);
    writeFile(path, reinterpret_cast<const std::uint8_t*>(written.constData()),
              std::size_t(written.size()));
    const linkfile::Reading again = linkfile::readLinkFile(path, QStringLiteral("f.url"));
    FUZZ_CHECK(again.completed && again.linkText && *again.linkText == link);
}

void checkMetafile(const QString& path, const QByteArray& bytes, const QList<QByteArray>& lines) {
    const QString title = QStringLiteral("f.ram");
    const linkfile::Reading r = linkfile::readLinkFile(path, title);
    FUZZ_CHECK(r.kind == linkfile::Kind::RealPlayer);
    QList<QByteArray> entries;
    for (const QByteArray& line : lines)
        if (!line.startsWith('#'))
            entries.append(line);
    FUZZ_CHECK(r.completed == !entries.isEmpty());
    if (!r.completed)
        return checkFailed(r);
    FUZZ_CHECK(r.fileName == path && r.fileTitle == title);
    FUZZ_CHECK(!r.caption);
    FUZZ_CHECK(r.linkText &&
               *r.linkText == linkdoc::RealAudioMarker + QString::fromLocal8Bit(entries.first()));
    FUZZ_CHECK(r.linkText->size() <= bytes.size() + linkdoc::RealAudioMarker.size());
    const bool list = entries.size() >= 2 && !entries[1].isEmpty();
    FUZZ_CHECK(r.opensPlayList == list);
    FUZZ_CHECK(r.playList.size() == 6);
    for (std::size_t row = 0; row < r.playList.size(); ++row) {
        const qsizetype n = qsizetype(row);
        const QString expected =
            list && n < entries.size() ? QString::fromLocal8Bit(entries[n]) : QString();
        FUZZ_CHECK(r.playList[row] == expected);
    }
    FUZZ_CHECK(r.playListCaption == (list ? linkfile::PlayListCaptionPrefix + title : QString()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = harness();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> lines = splitLines(bytes);
    writeFile(h.shortcut, data, size);
    checkShortcut(h.shortcut, bytes, lines);
    checkWrittenOver(h.shortcut, bytes);
    writeFile(h.metafile, data, size);
    checkMetafile(h.metafile, bytes, lines);
    return 0;
}

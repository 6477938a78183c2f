#include "LinkFiles.h"

namespace twk::links {
namespace {

constexpr QStringView lineEnd = u"\r\n";

// The text is put together first and converted once: one conversion and one allocation for the
// whole file, rather than one of each per line (the encoding keeps no state from one character
// to the next, so the bytes are the same).
QByteArray encoded(const QString& text) {
    return text.toLocal8Bit();
}

} // namespace

QByteArray linkFileBytes(QStringView urlText) {
    QString text;
    if (urlText.startsWith(realAudioHttpPrefix, Qt::CaseSensitive)) {
        const QStringView link = urlText.mid(realAudioMarkerLength);
        text.reserve(link.size() + lineEnd.size());
        text.append(link).append(lineEnd);
    } else {
        constexpr QStringView head = u"[InternetShortcut]\r\nURL=";
        text.reserve(head.size() + urlText.size() + lineEnd.size());
        text.append(head).append(urlText).append(lineEnd);
    }
    return encoded(text);
}

QByteArray playListBytes(const QStringList& entries) {
    qsizetype size = 0;
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            size += entry.size() + lineEnd.size();
    QString text;
    text.reserve(size);
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            text.append(entry).append(lineEnd);
    return encoded(text);
}

} // namespace twk::links

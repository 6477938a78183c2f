#include "LinkFiles.h"

namespace twk::links {
namespace {

void appendLine(QByteArray& out, QStringView line) {
    out += line.toLocal8Bit();
    out += "\r\n";
}

} // namespace

QByteArray linkFileBytes(QStringView urlText) {
    QByteArray out;
    if (urlText.startsWith(realAudioHttpPrefix, Qt::CaseSensitive)) {
        appendLine(out, urlText.mid(realAudioMarkerLength));
    } else {
        out.reserve(urlText.size() + 26);
        appendLine(out, u"[InternetShortcut]");
        out += "URL=";
        appendLine(out, urlText);
    }
    return out;
}

QByteArray playListBytes(const QStringList& entries) {
    QByteArray out;
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            appendLine(out, entry);
    return out;
}

} // namespace twk::links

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

FoundFlaw firstFlaw(QStringView text, bool lineBreaksAllowed) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        Flaw flaw = Flaw::None;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // a pair: one character beyond the basic plane
        else if (c.isSurrogate())
            flaw = Flaw::UnpairedSurrogate;
        else if (c == u'\0')
            flaw = Flaw::Nul;
        else if (c == u'\r' && !lineBreaksAllowed)
            flaw = Flaw::CarriageReturn;
        else if (c == u'\n' && !lineBreaksAllowed)
            flaw = Flaw::LineFeed;
        if (flaw != Flaw::None)
            return {flaw, i + 1, c.unicode()};
    }
    return {};
}

} // namespace

FoundFlaw flawInName(QStringView name) {
    return firstFlaw(name, true);
}

FoundFlaw flawInText(QStringView text) {
    return firstFlaw(text, false);
}

QByteArray linkFileBytes(QStringView urlText) {
    QString text;
    if (urlText.startsWith(QStringView(TWK_RealAudioHttpPrefixText), Qt::CaseSensitive)) {
        const QStringView link = urlText.mid(qsizetype(TWK_RealAudioMarkerText.size()));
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

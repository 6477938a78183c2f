#include "Utf8Text.h"

#include "text/LinkText.h"
#include "text/Utf8.h"

namespace twktool {

namespace {

// What no link file holds of the controls (C0 and DEL), and C1, which a terminal acts on too.
bool isControl(char16_t c) {
    return twk::linktext::isControl(c) || (c >= 0x80 && c <= 0x9F);
}

} // namespace

std::optional<QString> decodeExactly(QByteArrayView bytes) {
    std::optional<QString> text = twk::utf8::decodeStrictly(bytes);
    // A byte order mark at the start is passed over, so that the first line of a batch saved
    // with one still names its method.
    if (text && text->startsWith(QChar::ByteOrderMark))
        text->remove(0, 1);
    return text;
}

QString escapedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && isControl(c.unicode()))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (isControl(c.unicode()))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString shownBytes(QByteArrayView bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size();) {
        // The character at i is the shortest run of bytes from there that decodes: a shorter
        // one is cut off, and a longer one decodes only where that one does. A UTF-8 character
        // is at most four bytes; where none of them decodes, the byte at i starts none.
        qsizetype length = 0;
        for (qsizetype k = 1; k <= 4 && i + k <= bytes.size() && length == 0; ++k) {
            if (const std::optional<QString> text = decodeExactly(bytes.sliced(i, k))) {
                out += escapedText(*text);
                length = k;
            }
        }
        if (length == 0) {
            out += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16,
                                               QLatin1Char('0'));
            length = 1;
        }
        i += length;
    }
    return out;
}

} // namespace twktool

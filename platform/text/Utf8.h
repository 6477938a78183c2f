// Bytes read as UTF-8 strictly, for every reader that refuses what is not UTF-8: a stray or
// invalid byte, an overlong form, a surrogate, a code point beyond U+10FFFF, and a sequence cut
// off at the end. Plain code on QtCore.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

namespace twk::utf8 {

// The text of `bytes` when they are valid UTF-8 throughout, or none. Every call stands alone: a
// decoder that kept state would hold a sequence cut off at the end for a next call that never
// comes, and the text would lose it without an error. A byte order mark at the start stays in
// the text as U+FEFF, so that the text encodes back to exactly these bytes.
inline std::optional<QString> decodeStrictly(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace twk::utf8

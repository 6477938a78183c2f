// What twk takes from the command line or a batch file is bytes, and what it passes on is text:
// the bytes must be exactly valid UTF-8, the encoding names and texts are written in. Whatever
// twk echoes of its input has its control characters escaped, so that input cannot drive the
// terminal.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace twktool {

// The text of `bytes` when they are exactly valid UTF-8 (so that the text gives them back, but
// for a byte order mark at the start, which is passed over).
std::optional<QString> decodeExactly(QByteArrayView bytes);

// Text as it may go to a terminal: control characters (C0, DEL, C1) as \xHH or \u00HH.
QString escapedText(const QString& text);

// Input bytes as they may go to a terminal: valid UTF-8 as text (controls escaped), every
// other byte as \xHH.
QString shownBytes(QByteArrayView bytes);

} // namespace twktool

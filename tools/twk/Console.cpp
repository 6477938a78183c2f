/*
 * Writes messages to stderr, escaped and in the local encoding, and answers message boxes at once
 * without waiting for input.
 */
#include "Console.h"

#include "Utf8Text.h"

#include <cstdio>

namespace twktool {

void printError(const QString& where, const QString& what) {
    // The line feed is added after the escaping, so that it ends the line as a raw byte.
    const QByteArray line =
        (QStringLiteral("twk: ") + escapedText(where + what) + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

forms::Answer ConsoleSeam::message(QWidget*, const forms::MessageRequest& request) {
    std::fprintf(stderr, "%s: %s\n", escapedText(request.title).toLocal8Bit().constData(),
                 escapedText(request.text).toLocal8Bit().constData());
    switch (request.buttons) {
    case forms::Buttons::OK:
        return forms::Answer::OK;
    case forms::Buttons::YesNo:
        return forms::Answer::No;
    default:
        return forms::Answer::Cancel;
    }
}

} // namespace twktool

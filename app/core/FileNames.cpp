/*
 * Makes file names out of bookmark titles and addresses. safeStem() cleans a title, falls back on
 * other text when nothing is left, and steers clear of Windows device names if the rules ask for
 * it. unusedName() then joins a stem and an ending into a name that fits MaxNameBytes and is not
 * taken; it does not clean the stem, so that has to happen first.
 */
#include "FileNames.h"

#include <QStringList>
#include <QUrl>

namespace filenames {

namespace {

bool forbidden(char32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return true;
    switch (c) {
    case U'/':
    case U'\\':
    case U'<':
    case U'>':
    case U':':
    case U'"':
    case U'|':
    case U'?':
    case U'*':
        return true;
    default:
        return false;
    }
}

qsizetype utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Works on whole code points, so surrogate pairs stay together. A forbidden character becomes a
// blank, not nothing, to keep words apart: "AC/DC: Live" ends as "AC DC Live". A title such as
// "..." comes out empty.
QString clean(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (forbidden(c))
            out += u' ';
        else
            out += QString::fromUcs4(&c, 1);
    }
    out = out.simplified();
    // Windows drops trailing dots and blanks; a leading dot hides a file elsewhere.
    while (!out.isEmpty() && (out.back() == u'.' || out.back() == u' '))
        out.chop(1);
    while (!out.isEmpty() && (out.front() == u'.' || out.front() == u' '))
        out.remove(0, 1);
    return out;
}

QString finish(QString stem, Rules rules) {
    if (rules == Rules::AlsoWindowsDevices && isWindowsDeviceName(stem)) {
        // The mark goes before the first dot because only that part makes a device name: "con.txt"
        // becomes "con_.txt", while "con.txt_" would still count as one.
        const qsizetype dot = stem.indexOf(u'.');
        stem.insert(dot < 0 ? stem.size() : dot, u'_');
    }
    return stem;
}

} // namespace

QString safeStem(const QString& title, const QString& fallback, Rules rules) {
    QString stem = clean(title);
    if (stem.isEmpty())
        stem = clean(fallback);
    if (stem.isEmpty())
        stem = QStringLiteral("Link");
    return finish(stem, rules);
}

QString fallbackFor(const QString& url) {
    const QString host = QUrl(url).host();
    return host.isEmpty() ? QStringLiteral("Link") : host;
}

bool isWindowsDeviceName(const QString& stem) {
    const QString base = stem.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                        QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (devices.contains(base))
        return true;
    // Exactly four characters, so COM1 to COM9 match but COM0 and COM10 do not.
    return base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) &&
           base[3] >= u'1' && base[3] <= u'9';
}

// Keeps the longest beginning of whole characters that fits: "aé€" takes 1, 2 and 3 bytes, so 5
// bytes leave "aé". A budget of zero or less gives an empty text.
QString cutToBytes(const QString& text, qsizetype bytes) {
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        const qsizetype length = utf8Length(c);
        if (used + length > bytes)
            break;
        used += length;
        i += pair ? 2 : 1;
    }
    return text.first(i);
}

QString unusedName(const QString& stem, const QString& ending,
                   const std::function<bool(const QString&)>& taken) {
    // Ends only when `taken` answers false. The room is worked out anew each time, as the suffix
    // grows: with ".url", " (2)" costs 8 bytes in all and " (10)" 9.
    for (int n = 1;; ++n) {
        const QString suffix = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
        const qsizetype room = MaxNameBytes - (suffix + ending).toUtf8().size();
        QString cut = cutToBytes(stem, room);
        // A cut may leave a blank or a dot at the end, which Windows would drop.
        while (cut.size() < stem.size() && !cut.isEmpty() &&
               (cut.back() == u' ' || cut.back() == u'.'))
            cut.chop(1);
        const QString name = cut + suffix + ending;
        if (!taken(name))
            return name;
    }
}

} // namespace filenames

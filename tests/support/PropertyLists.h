// Property lists for the suites: a small builder of binary ones ("bplist00": objects, offset
// table, trailer), a .webloc as a Mac writes it in each form.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport::plist {

inline QByteArray bigEndian(quint64 value, int size) {
    QByteArray out(size, '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

// The marker byte and, where the count does not fit in its low four bits, the count as an
// integer object after it, as small as it can be (as Apple's writer makes it).
inline QByteArray marker(int kind, qsizetype count) {
    if (count < 15)
        return QByteArray(1, char((kind << 4) | int(count)));
    const QByteArray head(1, char((kind << 4) | 0xF));
    if (count < 0x100)
        return head + char(0x10) + bigEndian(quint64(count), 1);
    return head + char(0x11) + bigEndian(quint64(count), 2);
}

inline QByteArray ascii(const QByteArray& text) {
    return marker(0x5, text.size()) + text;
}

inline QByteArray utf16(const QString& text) {
    QByteArray out = marker(0x6, text.size());
    for (const QChar c : text)
        out += bigEndian(c.unicode(), 2);
    return out;
}

inline QByteArray integer(quint8 value) {
    return QByteArray(1, char(0x10)) + char(value);
}

// A dictionary whose keys and values are the objects at these indexes (one-byte references).
inline QByteArray dict(const QList<int>& keys, const QList<int>& values) {
    QByteArray out = marker(0xD, keys.size());
    for (const int k : keys)
        out += char(k);
    for (const int v : values)
        out += char(v);
    return out;
}

inline QByteArray bplist(const QList<QByteArray>& objects, quint64 top = 0, int offsetSize = 1) {
    QByteArray out = "bplist00";
    QList<qsizetype> offsets;
    for (const QByteArray& object : objects) {
        offsets << out.size();
        out += object;
    }
    const qsizetype table = out.size();
    for (const qsizetype offset : offsets)
        out += bigEndian(quint64(offset), offsetSize);
    out += QByteArray(6, '\0') + char(offsetSize) + char(1);
    out += bigEndian(quint64(objects.size()), 8) + bigEndian(top, 8) + bigEndian(quint64(table), 8);
    return out;
}

// What a .webloc from a Mac holds: {URL: "https://example.org/"} with the key first.
inline QByteArray macBinaryWebloc() {
    return bplist({dict({1}, {2}), ascii("URL"), ascii("https://example.org/")});
}

inline const char* const AppleXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n\t<key>URL</key>\n\t<string>%1</string>\n</dict>\n"
    "</plist>\n";

inline QByteArray xmlWebloc(const QByteArray& url) {
    return QByteArray(AppleXml).replace("%1", url);
}

} // namespace testsupport::plist

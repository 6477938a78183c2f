#include "LinkFormats.h"

#include "text/Lines.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

namespace linkformats {

namespace {

Parsed refused(const QString& problem) {
    return {std::nullopt, problem};
}

// ---------------------------------------------------------------------------------------------
// Desktop entries

const QString DesktopGroup = QStringLiteral("Desktop Entry");

// A key is made of A-Za-z0-9 and '-', optionally followed by a locale in brackets.
struct Key {
    bool valid = false;
    bool localised = false;
    QStringView name;
};

Key readKey(QStringView text) {
    Key key;
    qsizetype end = text.indexOf(u'[');
    if (end >= 0) {
        if (!text.endsWith(u']') || end + 2 >= text.size())
            return key;
        key.localised = true;
    } else {
        end = text.size();
    }
    key.name = text.first(end);
    if (key.name.isEmpty())
        return key;
    for (const QChar c : key.name)
        if (!(c.isDigit() || c == u'-' || (c.unicode() < 0x80 && c.isLetter())))
            return key;
    key.valid = true;
    return key;
}

// The escapes of a string value. An unknown escape is kept as it stands.
QString unescape(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value[++i].unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            out += c;
            out += value[i];
            break;
        }
    }
    return out;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView withoutLeadingBlanks(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.sliced(i);
}

QStringView withoutTrailingBlanks(QStringView text) {
    qsizetype n = text.size();
    while (n > 0 && isBlank(text[n - 1]))
        --n;
    return text.first(n);
}

// ---------------------------------------------------------------------------------------------
// Binary property lists: the trailer at the end names the offset table, the table the objects.
// Every number read from the file is checked against the file's size before it is used, and
// only the top dictionary and its direct keys and values are looked at: no recursion at all.

class BinaryPlist {
public:
    explicit BinaryPlist(QByteArrayView content) : m_bytes(content) {}

    // Checks the header and the trailer; false when they do not describe this content.
    bool open() {
        const quint64 size = quint64(m_bytes.size());
        if (size < HeaderBytes + TrailerBytes || !m_bytes.startsWith("bplist00"))
            return false;
        m_limit = size - TrailerBytes;
        const quint64 trailer = m_limit;
        m_offsetSize = byte(trailer + 6);
        m_refSize = byte(trailer + 7);
        const std::optional<quint64> count = number(trailer + 8, 8);
        const std::optional<quint64> top = number(trailer + 16, 8);
        const std::optional<quint64> table = number(trailer + 24, 8);
        if (!count || !top || !table || m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 ||
            m_refSize > 8)
            return false;
        m_objectCount = *count;
        m_top = *top;
        m_table = *table;
        // The objects lie between the header and the offset table; the table fits before the
        // trailer.
        if (m_objectCount == 0 || m_top >= m_objectCount || m_table < HeaderBytes ||
            m_table > m_limit || m_objectCount > (m_limit - m_table) / m_offsetSize)
            return false;
        return true;
    }

    enum class Found { Url, NoDictionary, NoUrl, UrlNotText, Broken };

    // The "URL" string of the top dictionary.
    Found findUrl(QString& url) const {
        const std::optional<quint64> at = objectOffset(m_top);
        if (!at)
            return Found::Broken;
        if (byte(*at) >> 4 != 0xD)
            return Found::NoDictionary;
        const std::optional<Extent> entries = extent(*at);
        if (!entries || entries->data > m_table)
            return Found::Broken;
        // Keys first, then values, one reference each.
        if (entries->count > (m_table - entries->data) / (2 * m_refSize))
            return Found::Broken;
        const quint64 values = entries->data + entries->count * m_refSize;
        for (quint64 i = 0; i < entries->count; ++i) {
            const std::optional<quint64> keyRef = number(entries->data + i * m_refSize, m_refSize);
            if (!keyRef)
                return Found::Broken;
            if (text(*keyRef) != QStringLiteral("URL"))
                continue;
            const std::optional<quint64> valueRef = number(values + i * m_refSize, m_refSize);
            if (!valueRef)
                return Found::Broken;
            const std::optional<QString> value = text(*valueRef);
            if (!value)
                return Found::UrlNotText;
            url = *value;
            return Found::Url;
        }
        return Found::NoUrl;
    }

private:
    static constexpr quint64 HeaderBytes = 8;
    static constexpr quint64 TrailerBytes = 32;

    struct Extent {
        quint64 count = 0; // entries, bytes or UTF-16 units, by the object's kind
        quint64 data = 0;  // where they begin
    };

    unsigned byte(quint64 at) const {
        return at < quint64(m_bytes.size()) ? quint8(m_bytes[qsizetype(at)]) : 0;
    }

    // A big-endian number of `size` bytes at `at`, when they lie within the file.
    std::optional<quint64> number(quint64 at, unsigned size) const {
        if (at > quint64(m_bytes.size()) || size > quint64(m_bytes.size()) - at)
            return std::nullopt;
        quint64 value = 0;
        for (unsigned i = 0; i < size; ++i)
            value = (value << 8) | byte(at + i);
        return value;
    }

    std::optional<quint64> objectOffset(quint64 index) const {
        if (index >= m_objectCount)
            return std::nullopt;
        const std::optional<quint64> at = number(m_table + index * m_offsetSize, m_offsetSize);
        if (!at || *at < HeaderBytes || *at >= m_table)
            return std::nullopt;
        return at;
    }

    // The length of the object at `at`: in its marker's low four bits, or, when those are all
    // set, in an integer object that follows the marker.
    std::optional<Extent> extent(quint64 at) const {
        const unsigned low = byte(at) & 0xF;
        if (low != 0xF)
            return Extent{low, at + 1};
        const unsigned marker = byte(at + 1);
        if (marker >> 4 != 0x1 || (marker & 0xF) > 3)
            return std::nullopt;
        const unsigned size = 1u << (marker & 0xF);
        const std::optional<quint64> count = number(at + 2, size);
        if (!count)
            return std::nullopt;
        return Extent{*count, at + 2 + size};
    }

    // The string object `index`: ASCII, UTF-16 (big-endian) or UTF-8; nullopt for anything else
    // or one that does not fit before the offset table.
    std::optional<QString> text(quint64 index) const {
        const std::optional<quint64> at = objectOffset(index);
        if (!at)
            return std::nullopt;
        const unsigned kind = byte(*at) >> 4;
        if (kind != 0x5 && kind != 0x6 && kind != 0x7)
            return std::nullopt;
        const std::optional<Extent> e = extent(*at);
        if (!e || e->data > m_table)
            return std::nullopt;
        const quint64 room = m_table - e->data;
        const quint64 unitSize = kind == 0x6 ? 2 : 1;
        if (e->count > room / unitSize)
            return std::nullopt;
        const QByteArrayView bytes =
            m_bytes.sliced(qsizetype(e->data), qsizetype(e->count * unitSize));
        if (kind == 0x5)
            return QString::fromLatin1(bytes);
        if (kind == 0x7)
            return QString::fromUtf8(bytes);
        QString out(qsizetype(e->count), Qt::Uninitialized);
        for (qsizetype i = 0; i < out.size(); ++i)
            out[i] = QChar(char16_t((quint8(bytes[2 * i]) << 8) | quint8(bytes[2 * i + 1])));
        return out;
    }

    QByteArrayView m_bytes;
    quint64 m_limit = 0;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
    quint64 m_table = 0;
};

// ---------------------------------------------------------------------------------------------
// Writing

// A character neither format can carry as it is: the controls (a line break would end the value
// in a desktop entry; XML 1.0 has no form for most of them and turns a CR into an LF), the two
// non-characters XML refuses, and an unpaired surrogate, which has no form in UTF-8.
QString flawIn(const QString& url, const QString& format) {
    for (qsizetype i = 0; i < url.size(); ++i) {
        const char16_t c = url[i].unicode();
        const bool surrogatePair = QChar::isHighSurrogate(c) && i + 1 < url.size() &&
                                   QChar::isLowSurrogate(url[i + 1].unicode());
        if (surrogatePair) {
            ++i;
            continue;
        }
        const bool control = c < 0x20 || c == 0x7F;
        if (control || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            return QCoreApplication::translate(
                       "LinkFormats", "The link holds %1 (U+%2) at position %3, which a %4 cannot "
                                      "hold.")
                .arg(control ? QCoreApplication::translate("LinkFormats", "a control character")
                             : QCoreApplication::translate("LinkFormats", "a character"))
                .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'))
                .arg(i + 1)
                .arg(format);
    }
    if (url.isEmpty())
        return QCoreApplication::translate("LinkFormats",
                                           "There is no link to write: the link is empty.");
    return {};
}

// A string value of a desktop entry: a backslash doubled, a leading space kept by its escape.
QString escapeDesktopValue(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

} // namespace

std::optional<Format> formatOf(const QString& path) {
    if (path.endsWith(QStringLiteral(".desktop")))
        return Format::DesktopLink;
    if (path.endsWith(QStringLiteral(".webloc")))
        return Format::Webloc;
    return std::nullopt;
}

Parsed parseDesktopLink(QByteArrayView content) {
    if (content.contains('\0'))
        return refused(QCoreApplication::translate(
            "LinkFormats", "It holds binary data, not the text of a desktop entry."));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(content);
    if (utf8.hasError())
        return refused(QCoreApplication::translate("LinkFormats",
                                                   "It is not UTF-8 text, as a desktop entry is."));

    enum class Group { None, Entry, Other };
    Group group = Group::None;
    bool sawEntry = false;
    std::optional<QString> type;
    std::optional<QString> url;
    QString problem;
    int number = 0;
    twk::lines::forEachLine(text.constData(), text.size(), [&](const twk::LineSpan& span) {
        ++number;
        const QStringView line =
            withoutLeadingBlanks(QStringView(text).sliced(span.start, span.length));
        if (line.isEmpty() || line.startsWith(u'#'))
            return true;
        if (line.startsWith(u'[')) {
            const QStringView header = withoutTrailingBlanks(line);
            const QStringView name = header.sliced(1).chopped(header.endsWith(u']') ? 1 : 0);
            if (!header.endsWith(u']') || name.contains(u'[') || name.contains(u']')) {
                problem = QCoreApplication::translate("LinkFormats",
                                                      "Line %1 is not a well-formed group header.")
                              .arg(number);
                return false;
            }
            if (name == DesktopGroup) {
                if (sawEntry) {
                    problem = QCoreApplication::translate("LinkFormats",
                                                          "It has two [Desktop Entry] groups.");
                    return false;
                }
                sawEntry = true;
                group = Group::Entry;
            } else {
                group = Group::Other;
            }
            return true;
        }
        const qsizetype equals = line.indexOf(u'=');
        const Key key =
            readKey(equals < 0 ? QStringView() : withoutTrailingBlanks(line.first(equals)));
        if (!key.valid) {
            problem =
                QCoreApplication::translate(
                    "LinkFormats", "Line %1 is neither a group header, a key nor a comment: it "
                                   "is not a desktop entry.")
                    .arg(number);
            return false;
        }
        if (group == Group::None) {
            problem = QCoreApplication::translate("LinkFormats",
                                                  "Line %1 comes before the first group header.")
                          .arg(number);
            return false;
        }
        if (group != Group::Entry || key.localised)
            return true;
        const QStringView value = withoutLeadingBlanks(line.sliced(equals + 1));
        if (key.name == u"Type")
            type = unescape(value);
        else if (key.name == u"URL")
            url = unescape(value);
        return true;
    });
    if (!problem.isEmpty())
        return refused(problem);
    if (!sawEntry)
        return refused(
            QCoreApplication::translate("LinkFormats", "It has no [Desktop Entry] group."));
    if (!type)
        return refused(QCoreApplication::translate("LinkFormats",
                                                   "Its [Desktop Entry] group has no Type key."));
    if (*type != QStringLiteral("Link"))
        return refused(
            QCoreApplication::translate(
                "LinkFormats", "It is a desktop entry of type \"%1\", not a link (Type=Link).")
                .arg(*type));
    if (!url)
        return refused(QCoreApplication::translate("LinkFormats",
                                                   "Its [Desktop Entry] group has no URL key."));
    return {url, {}};
}

Parsed parseXmlPlist(QByteArrayView content) {
    QXmlStreamReader xml(content.toByteArray());
    const auto xmlProblem = [&xml] {
        return refused(
            QCoreApplication::translate("LinkFormats",
                                        "It is not a well-formed XML property list: %1 (line %2).")
                .arg(xml.errorString())
                .arg(xml.lineNumber()));
    };
    if (!xml.readNextStartElement())
        return xml.hasError() ? xmlProblem()
                              : refused(QCoreApplication::translate(
                                    "LinkFormats", "It holds no XML property list."));
    if (xml.name() != u"plist")
        return refused(
            QCoreApplication::translate("LinkFormats", "It is XML, but not a property list."));
    if (!xml.readNextStartElement() || xml.name() != u"dict")
        return xml.hasError() ? xmlProblem()
                              : refused(QCoreApplication::translate(
                                    "LinkFormats", "Its property list holds no dictionary."));
    // The dictionary's children alternate: a <key>, then its value.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"key") {
            xml.skipCurrentElement();
            continue;
        }
        const QString key = xml.readElementText();
        if (xml.hasError() || !xml.readNextStartElement())
            break;
        if (key == QStringLiteral("URL")) {
            if (xml.name() != u"string")
                return refused(
                    QCoreApplication::translate("LinkFormats", "Its URL is not a string."));
            const QString url = xml.readElementText();
            if (xml.hasError())
                break;
            return {url, {}};
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        return xmlProblem();
    return refused(QCoreApplication::translate("LinkFormats", "Its dictionary has no URL."));
}

Parsed parseBinaryPlist(QByteArrayView content) {
    BinaryPlist plist(content);
    if (!plist.open())
        return refused(QCoreApplication::translate(
            "LinkFormats", "It is not a valid binary property list: its trailer or offset table "
                           "does not fit the file."));
    QString url;
    switch (plist.findUrl(url)) {
    case BinaryPlist::Found::Url:
        return {url, {}};
    case BinaryPlist::Found::NoDictionary:
        return refused(
            QCoreApplication::translate("LinkFormats", "Its property list holds no dictionary."));
    case BinaryPlist::Found::NoUrl:
        return refused(QCoreApplication::translate("LinkFormats", "Its dictionary has no URL."));
    case BinaryPlist::Found::UrlNotText:
        return refused(QCoreApplication::translate("LinkFormats", "Its URL is not a string."));
    case BinaryPlist::Found::Broken:
        break;
    }
    return refused(QCoreApplication::translate(
        "LinkFormats", "It is not a valid binary property list: an object lies outside "
                       "the file."));
}

Parsed parseWebloc(QByteArrayView content) {
    if (content.startsWith("bplist"))
        return parseBinaryPlist(content);
    return parseXmlPlist(content);
}

Parsed parse(Format format, QByteArrayView content) {
    return format == Format::DesktopLink ? parseDesktopLink(content) : parseWebloc(content);
}

Written desktopLinkBytes(const QString& url) {
    if (const QString flaw =
            flawIn(url, QCoreApplication::translate("LinkFormats", "desktop link"));
        !flaw.isEmpty())
        return {{}, flaw};
    const QString host = QUrl(url).host();
    const QString name = host.isEmpty() ? url : host;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Link\n"
                                        "Name=%1\n"
                                        "URL=%2\n"
                                        "Icon=text-html\n")
                             .arg(escapeDesktopValue(name), escapeDesktopValue(url));
    return {text.toUtf8(), {}};
}

Written weblocBytes(const QString& url) {
    if (const QString flaw =
            flawIn(url, QCoreApplication::translate("LinkFormats", "web location"));
        !flaw.isEmpty())
        return {{}, flaw};
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                        "<plist version=\"1.0\">\n"
                                        "<dict>\n"
                                        "\t<key>URL</key>\n"
                                        "\t<string>%1</string>\n"
                                        "</dict>\n"
                                        "</plist>\n")
                             .arg(url.toHtmlEscaped());
    return {text.toUtf8(), {}};
}

Written bytesFor(Format format, const QString& url) {
    return format == Format::DesktopLink ? desktopLinkBytes(url) : weblocBytes(url);
}

} // namespace linkformats

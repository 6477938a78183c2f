#include "PropertyList.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace linkformats::plist {

namespace {

Parsed refused(const QString& problem) {
    return {std::nullopt, problem};
}

QString noDictionary() {
    return QCoreApplication::translate("LinkFormats", "Its property list holds no dictionary.");
}

QString noUrl() {
    return QCoreApplication::translate("LinkFormats", "Its dictionary has no URL.");
}

QString urlNotText() {
    return QCoreApplication::translate("LinkFormats", "Its URL is not a string.");
}

// The URL string as found: the link once the blanks around it are gone, if any is left.
Parsed urlFrom(const QString& value) {
    QString url = trimmedAddress(value);
    if (url.isEmpty())
        return refused(QCoreApplication::translate("LinkFormats",
                                                   "Its URL is empty: the file holds no link."));
    return {std::move(url), {}};
}

// ---------------------------------------------------------------------------------------------
// XML

// Where one element lies in the text that was read (only a reading of a text has positions).
struct Element {
    qsizetype start = 0;        // its '<'
    qsizetype contentStart = 0; // just after its start tag
    qsizetype contentEnd = 0;   // its end tag's "</" (contentStart for an empty element)
    qsizetype end = 0;          // just after its end tag (or the empty element's "/>")
    bool empty = false;         // written as <name/>
};

// What a walk through an XML list found: the reading, and, where `keepable`, where the top
// dictionary and each "URL" key's value lie.
struct XmlList {
    Parsed parsed;
    bool keepable = false; // a plist whose top object is a dictionary, well-formed to its end
    Element dict;
    struct Value {
        Element element;
        bool isString = false;
    };
    std::vector<Value> urls;
};

// The one walk through an XML list, for the reading and for the writing. `text`, when given, is
// what `xml` reads, and the positions are taken from it: the reader's offset stands just after
// the last token it read, a start tag's '>' or an end tag's, and the tags themselves hold no
// '<' of their own (attribute values cannot), so the last '<' before the offset is where a tag
// begins.
XmlList walkXml(QXmlStreamReader& xml, const QString* text) {
    XmlList list;
    const auto started = [&](Element& element) {
        if (!text)
            return;
        const qsizetype after = xml.characterOffset();
        element.start = text->lastIndexOf(u'<', after - 1);
        element.contentStart = element.contentEnd = element.end = after;
        element.empty = after >= 2 && text->at(after - 2) == u'/';
    };
    const auto ended = [&](Element& element) {
        if (!text || element.empty)
            return;
        element.end = xml.characterOffset();
        element.contentEnd = text->lastIndexOf(u"</", element.end - 1);
    };
    const auto xmlProblem = [&xml] {
        return refused(
            QCoreApplication::translate("LinkFormats",
                                        "It is not a well-formed XML property list: %1 (line %2).")
                .arg(xml.errorString())
                .arg(xml.lineNumber()));
    };

    if (!xml.readNextStartElement()) {
        list.parsed = xml.hasError() ? xmlProblem()
                                     : refused(QCoreApplication::translate(
                                           "LinkFormats", "It holds no XML property list."));
        return list;
    }
    if (xml.name() != u"plist") {
        list.parsed = refused(
            QCoreApplication::translate("LinkFormats", "It is XML, but not a property list."));
        return list;
    }
    if (!xml.readNextStartElement() || xml.name() != u"dict") {
        list.parsed = xml.hasError() ? xmlProblem() : refused(noDictionary());
        return list;
    }
    started(list.dict);
    // The dictionary's children alternate: a <key>, then its value. Every "URL" key counts, and
    // the last one gives the link, as a dictionary built from the list keeps the last.
    QString lastUrl;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"key") {
            xml.skipCurrentElement();
            continue;
        }
        const QString key = xml.readElementText();
        if (xml.hasError() || !xml.readNextStartElement())
            break;
        if (key != u"URL") {
            xml.skipCurrentElement();
            continue;
        }
        XmlList::Value value;
        started(value.element);
        value.isString = xml.name() == u"string";
        if (value.isString)
            lastUrl = xml.readElementText();
        else
            xml.skipCurrentElement();
        if (xml.hasError())
            break;
        ended(value.element);
        list.urls.push_back(value);
    }
    if (xml.hasError()) {
        list.parsed = xmlProblem();
        return list;
    }
    ended(list.dict);
    list.keepable = true;
    if (list.urls.empty())
        list.parsed = refused(noUrl());
    else if (!list.urls.back().isString)
        list.parsed = refused(urlNotText());
    else
        list.parsed = urlFrom(lastUrl);
    return list;
}

// An XML list's text, decoded so that it encodes back to exactly its bytes: UTF-8 (the form
// every writer uses) or UTF-16, with the byte order mark it came with.
struct XmlText {
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    QByteArray byteOrderMark;
    QString text;
};

std::optional<XmlText> decodedXml(QByteArrayView content) {
    XmlText xml;
    if (content.startsWith("\xEF\xBB\xBF")) {
        xml.byteOrderMark = content.first(3).toByteArray();
    } else if (content.startsWith("\xFE\xFF") || content.startsWith("\xFF\xFE")) {
        if (content.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
            return std::nullopt; // UTF-32
        xml.encoding = content[0] == '\xFE' ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
        xml.byteOrderMark = content.first(2).toByteArray();
    } else if (const auto found = QStringConverter::encodingForData(content, u'<')) {
        if (*found == QStringConverter::Utf16BE || *found == QStringConverter::Utf16LE)
            xml.encoding = *found;
        else if (*found != QStringConverter::Utf8)
            return std::nullopt;
    }
    const QByteArrayView body = content.sliced(xml.byteOrderMark.size());
    // A second mark after the first is text of the document, and stays so.
    QStringDecoder decoder(xml.encoding, QStringConverter::Flag::ConvertInitialBom);
    xml.text = decoder(body);
    if (decoder.hasError())
        return std::nullopt;
    QStringEncoder encoder(xml.encoding);
    const QByteArray again = encoder(xml.text);
    if (encoder.hasError() || again != body)
        return std::nullopt;
    return xml;
}

// ---------------------------------------------------------------------------------------------
// Binary lists: the trailer at the end names the offset table, the table the objects. Every
// number read from the file is checked against the file's size before it is used, and nothing
// recurses. The reading looks only at the top dictionary and its keys and values; a key is told
// by its length before its characters are looked at, and only the value taken is decoded, so a
// reading costs time in proportion to the size of the file whatever the keys point at.

quint64 bytesNeededFor(quint64 value) {
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFu ? 4 : 8;
}

void appendBigEndian(QByteArray& out, quint64 value, quint64 size) {
    for (quint64 i = size; i-- > 0;)
        out += char((value >> (8 * i)) & 0xFF);
}

// A marker with its count: in the marker's low four bits, or after it as an integer object.
void appendHeader(QByteArray& out, unsigned kind, quint64 count) {
    if (count < 15) {
        out += char((kind << 4) | unsigned(count));
        return;
    }
    out += char((kind << 4) | 0xF);
    const quint64 size = bytesNeededFor(count);
    const unsigned power = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
    out += char(0x10 | power);
    appendBigEndian(out, count, size);
}

// A string object: ASCII where it can be, else UTF-16 (big-endian), as Apple's writer does.
QByteArray stringObject(const QString& text) {
    QByteArray out;
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    appendHeader(out, ascii ? 0x5 : 0x6, quint64(text.size()));
    if (ascii) {
        out += text.toLatin1();
    } else {
        const qsizetype at = out.size();
        out.resize(at + 2 * text.size());
        qToBigEndian<char16_t>(text.utf16(), text.size(), out.data() + at);
    }
    return out;
}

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

    // The "URL" string of the top dictionary (its last "URL" key's).
    Found findUrl(QString& url) const {
        const std::optional<quint64> at = objectOffset(m_top);
        if (!at)
            return Found::Broken;
        if (byte(*at) >> 4 != 0xD)
            return Found::NoDictionary;
        const std::optional<Object> top = object(m_top);
        if (!top)
            return Found::Broken;
        const quint64 values = top->data + top->count * m_refSize;
        std::optional<quint64> valueRef;
        for (quint64 i = 0; i < top->count; ++i) {
            const std::optional<quint64> keyRef = number(top->data + i * m_refSize, m_refSize);
            if (!keyRef)
                return Found::Broken;
            if (!isUrlKey(*keyRef))
                continue;
            valueRef = number(values + i * m_refSize, m_refSize);
            if (!valueRef)
                return Found::Broken;
        }
        if (!valueRef)
            return Found::NoUrl;
        const std::optional<QString> value = text(*valueRef);
        if (!value)
            return Found::UrlNotText;
        url = *value;
        return Found::Url;
    }

    // The list again with `link` as the value of every "URL" key of the top dictionary: the
    // objects in the order of their numbers, each as it was (a container's references widened
    // where the new object count needs it), then a new offset table. The link takes the place
    // of the old one where nothing else refers to that object, so that saving again and again
    // does not grow the file; else it comes as a new string object after the others (and the key
    // "URL" after it, where the dictionary had none).
    std::optional<QByteArray> withLink(const QString& link) const {
        const std::optional<Object> top = object(m_top);
        if (!top || top->kind != 0xD)
            return std::nullopt;
        std::vector<quint64> keys, values;
        if (!references(*top, keys, values))
            return std::nullopt;
        std::vector<bool> isUrl(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i)
            isUrl[i] = isUrlKey(keys[i]);
        const auto firstUrl = std::find(isUrl.begin(), isUrl.end(), true);
        const bool hadUrl = firstUrl != isUrl.end();

        std::optional<quint64> reused;
        if (hadUrl) {
            const quint64 old = values[std::size_t(firstUrl - isUrl.begin())];
            bool shared = old == m_top;
            for (std::size_t i = 0; i < keys.size(); ++i)
                shared = shared || keys[i] == old || (!isUrl[i] && values[i] == old);
            for (quint64 index = 0; index < m_objectCount && !shared; ++index) {
                if (index == m_top)
                    continue;
                const std::optional<bool> refers = refersTo(index, old);
                if (!refers)
                    return std::nullopt;
                shared = *refers;
            }
            if (!shared)
                reused = old;
        }
        const quint64 linkIndex = reused ? *reused : m_objectCount;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (isUrl[i])
                values[i] = linkIndex;
        const quint64 count = m_objectCount + (reused ? 0 : 1) + (hadUrl ? 0 : 1);
        if (!hadUrl) {
            keys.push_back(linkIndex + 1);
            values.push_back(linkIndex);
        }
        const quint64 refSize = std::max<quint64>(m_refSize, bytesNeededFor(count - 1));

        QByteArray out = m_bytes.first(qsizetype(HeaderBytes)).toByteArray();
        std::vector<quint64> offsets;
        offsets.reserve(count);
        for (quint64 index = 0; index < m_objectCount; ++index) {
            offsets.push_back(quint64(out.size()));
            if (index == linkIndex) {
                out += stringObject(link);
                continue;
            }
            const std::optional<Object> o = index == m_top ? top : object(index);
            if (!o)
                return std::nullopt;
            if (!o->isContainer()) {
                out.append(m_bytes.sliced(qsizetype(o->at), qsizetype(o->end - o->at)));
                continue;
            }
            std::vector<quint64> first, second;
            if (index == m_top) {
                first = keys;
                second = values;
            } else if (!references(*o, first, second)) {
                return std::nullopt;
            }
            if (first.size() == o->count)
                out.append(m_bytes.sliced(qsizetype(o->at), qsizetype(o->data - o->at)));
            else
                appendHeader(out, o->kind, first.size());
            for (const std::vector<quint64>* refs : {&first, &second})
                for (const quint64 ref : *refs)
                    appendBigEndian(out, ref, refSize);
        }
        if (!reused) {
            offsets.push_back(quint64(out.size()));
            out += stringObject(link);
        }
        if (!hadUrl) {
            offsets.push_back(quint64(out.size()));
            out += stringObject(QStringLiteral("URL"));
        }
        const quint64 table = quint64(out.size());
        const quint64 offsetSize = bytesNeededFor(offsets.back());
        for (const quint64 offset : offsets)
            appendBigEndian(out, offset, offsetSize);
        // The trailer's unused bytes and sort version as they were.
        out.append(m_bytes.sliced(qsizetype(m_limit), 6));
        out += char(offsetSize);
        out += char(refSize);
        appendBigEndian(out, count, 8);
        appendBigEndian(out, m_top, 8);
        appendBigEndian(out, table, 8);
        return out;
    }

private:
    static constexpr quint64 HeaderBytes = 8;
    static constexpr quint64 TrailerBytes = 32;

    struct Extent {
        quint64 count = 0; // entries, bytes or UTF-16 units, by the object's kind
        quint64 data = 0;  // where they begin
    };

    // One object and the bytes it takes, all before the offset table.
    struct Object {
        unsigned kind = 0;
        quint64 at = 0;    // its marker
        quint64 count = 0; // a container's entries (a dictionary's pairs)
        quint64 data = 0;  // after the marker and its count
        quint64 end = 0;   // just after its last byte

        bool isContainer() const {
            return kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xD;
        }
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

    // Object `index` and its bytes, for the kinds a .webloc may hold; nullopt for another kind
    // or one that does not end before the offset table.
    std::optional<Object> object(quint64 index) const {
        const std::optional<quint64> at = objectOffset(index);
        if (!at)
            return std::nullopt;
        Object o;
        o.at = *at;
        const unsigned marker = byte(o.at);
        o.kind = marker >> 4;
        const unsigned low = marker & 0xF;
        quint64 size = 0; // of what follows the marker (and its count)
        o.data = o.at + 1;
        switch (o.kind) {
        case 0x0: // null, false, true, fill
            if (marker != 0x00 && marker != 0x08 && marker != 0x09 && marker != 0x0F)
                return std::nullopt;
            break;
        case 0x1: // an integer of 1, 2, 4, 8 or 16 bytes
        case 0x2: // a real of 4 or 8
            if (low > (o.kind == 0x1 ? 4u : 3u))
                return std::nullopt;
            size = quint64(1) << low;
            break;
        case 0x3: // a date
            if (marker != 0x33)
                return std::nullopt;
            size = 8;
            break;
        case 0x8: // a UID
            size = low + 1;
            break;
        case 0x4:
        case 0x5:
        case 0x6:
        case 0x7:
        case 0xA:
        case 0xB:
        case 0xC:
        case 0xD: {
            const std::optional<Extent> e = extent(o.at);
            if (!e || e->data > m_table)
                return std::nullopt;
            o.count = e->count;
            o.data = e->data;
            const quint64 unit = o.kind == 0x6   ? 2
                                 : o.kind == 0xD ? 2 * m_refSize
                                 : o.kind >= 0xA ? m_refSize
                                                 : 1;
            if (o.count > (m_table - o.data) / unit)
                return std::nullopt;
            size = o.count * unit;
            break;
        }
        default:
            return std::nullopt;
        }
        if (o.data > m_table || size > m_table - o.data)
            return std::nullopt;
        o.end = o.data + size;
        return o;
    }

    // A container's references, each to an object of the list: a dictionary's keys, then its
    // values; an array's or set's entries in `first`.
    bool references(const Object& o, std::vector<quint64>& first,
                    std::vector<quint64>& second) const {
        first.clear();
        second.clear();
        const quint64 perEntry = o.kind == 0xD ? 2 : 1;
        for (quint64 i = 0; i < o.count * perEntry; ++i) {
            const std::optional<quint64> ref = number(o.data + i * m_refSize, m_refSize);
            if (!ref || *ref >= m_objectCount)
                return false;
            (i < o.count ? first : second).push_back(*ref);
        }
        return true;
    }

    // Whether object `index` refers to object `target`; nullopt when it is no object this list
    // can be written back with.
    std::optional<bool> refersTo(quint64 index, quint64 target) const {
        const std::optional<Object> o = object(index);
        if (!o)
            return std::nullopt;
        if (!o->isContainer())
            return false;
        std::vector<quint64> first, second;
        if (!references(*o, first, second))
            return std::nullopt;
        return std::find(first.begin(), first.end(), target) != first.end() ||
               std::find(second.begin(), second.end(), target) != second.end();
    }

    // Whether object `index` is the string "URL": only a string of three units is looked at.
    bool isUrlKey(quint64 index) const {
        const std::optional<quint64> at = objectOffset(index);
        if (!at)
            return false;
        const unsigned kind = byte(*at) >> 4;
        if (kind != 0x5 && kind != 0x6 && kind != 0x7)
            return false;
        const std::optional<Extent> e = extent(*at);
        constexpr char16_t name[] = u"URL";
        if (!e || e->count != 3 || e->data > m_table)
            return false;
        const quint64 unitSize = kind == 0x6 ? 2 : 1;
        if (3 * unitSize > m_table - e->data)
            return false;
        const char* data = m_bytes.data() + qsizetype(e->data);
        for (qsizetype i = 0; i < 3; ++i) {
            const char16_t unit =
                unitSize == 2 ? qFromBigEndian<char16_t>(data + 2 * i) : char16_t(quint8(data[i]));
            if (unit != name[i])
                return false;
        }
        return true;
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
        // Every unit as it is, an unpaired surrogate too.
        QString out(qsizetype(e->count), Qt::Uninitialized);
        if (!out.isEmpty())
            qFromBigEndian<char16_t>(bytes.data(), out.size(), out.data());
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

} // namespace

QString trimmedAddress(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

Parsed readXml(QByteArrayView content) {
    QXmlStreamReader xml(content.toByteArray());
    return walkXml(xml, nullptr).parsed;
}

Parsed readBinary(QByteArrayView content) {
    BinaryPlist plist(content);
    if (!plist.open())
        return refused(QCoreApplication::translate(
            "LinkFormats", "It is not a valid binary property list: its trailer or offset table "
                           "does not fit the file."));
    QString url;
    switch (plist.findUrl(url)) {
    case BinaryPlist::Found::Url:
        return urlFrom(url);
    case BinaryPlist::Found::NoDictionary:
        return refused(noDictionary());
    case BinaryPlist::Found::NoUrl:
        return refused(noUrl());
    case BinaryPlist::Found::UrlNotText:
        return refused(urlNotText());
    case BinaryPlist::Found::Broken:
        break;
    }
    return refused(QCoreApplication::translate(
        "LinkFormats", "It is not a valid binary property list: an object lies outside "
                       "the file."));
}

std::optional<QByteArray> xmlWithLink(QByteArrayView content, const QString& link) {
    // The bytes as the reader takes them (in the encoding they declare) must be such a list too.
    QXmlStreamReader asRead(content.toByteArray());
    if (!walkXml(asRead, nullptr).keepable)
        return std::nullopt;
    std::optional<XmlText> decoded = decodedXml(content);
    if (!decoded)
        return std::nullopt;
    QString& text = decoded->text;
    QXmlStreamReader xml(text);
    const XmlList list = walkXml(xml, &text);
    if (!list.keepable)
        return std::nullopt;

    const QString escaped = link.toHtmlEscaped();
    const QString stringElement =
        QStringLiteral("<string>") + escaped + QStringLiteral("</string>");
    if (list.urls.empty()) {
        const QString entry = QStringLiteral("<key>URL</key>");
        if (list.dict.empty) {
            text.replace(list.dict.start, list.dict.end - list.dict.start,
                         QStringLiteral("<dict>") + entry + stringElement +
                             QStringLiteral("</dict>"));
        } else {
            // First in the dictionary, set off as the entries after it are.
            qsizetype blank = list.dict.contentStart;
            while (blank < text.size() && text[blank].isSpace())
                ++blank;
            const QString indent =
                text.sliced(list.dict.contentStart, blank - list.dict.contentStart);
            text.insert(list.dict.contentStart, indent + entry + indent + stringElement);
        }
    } else {
        // From the last to the first, so that the earlier positions stay true.
        for (auto url = list.urls.rbegin(); url != list.urls.rend(); ++url) {
            const Element& e = url->element;
            if (url->isString && !e.empty)
                text.replace(e.contentStart, e.contentEnd - e.contentStart, escaped);
            else
                text.replace(e.start, e.end - e.start, stringElement);
        }
    }
    QStringEncoder encoder(decoded->encoding);
    QByteArray out = decoded->byteOrderMark + encoder(text);
    if (encoder.hasError())
        return std::nullopt;
    return out;
}

std::optional<QByteArray> binaryWithLink(QByteArrayView content, const QString& link) {
    BinaryPlist plist(content);
    if (!plist.open())
        return std::nullopt;
    return plist.withLink(link);
}

} // namespace linkformats::plist

// The ".reg" text form of a hive, as the platform's registry editor writes it:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_LOCAL_MACHINE\Software\Example]
//   @="default value"
//   "Text"="C:\\Program Files\\x"
//   "Number"=dword:0000001f
//   "Bytes"=hex:01,02,03,\   (a trailing backslash: the list goes on
//     04,05                    on the next line)
//   "Expandable"=hex(2):25,00,41,00,25,00,00,00
//
// "[-KEY]" deletes a key, "Name"=- a value; ';' starts a comment. The reader is forgiving:
// anything it cannot understand is one skipped line, never a reason to lose the rest. And it
// is faithful: what it skips stays in the file, and a change rewrites only the lines of the
// values and keys it touches.
#include "Hive.h"
#include "RootKeys.h"
#include "text/Lines.h"
#include "text/Utf8.h"

#include <QScopeGuard>
#include <QStringEncoder>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <vector>

namespace registry::detail {
namespace {

constexpr QStringView header5 = u"Windows Registry Editor Version 5.00";
constexpr QStringView header4 = u"REGEDIT4";

// In a REGEDIT4 file the text types' hex data is 8-bit text; in version 5 it is UTF-16LE.
enum class Version { Four, Five };

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16LeBom, Utf16Be, Utf16BeBom, Latin1 };

// Every code unit as it is, an unpaired surrogate too; an odd last byte is no unit.
QString fromUtf16(QByteArrayView bytes, bool bigEndian) {
    if (!bigEndian)
        return fromUtf16Le(bytes);
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    if (units > 0)
        qFromBigEndian<char16_t>(bytes.data(), units, text.data());
    return text;
}

QByteArray toUtf16(QStringView text, bool bigEndian) {
    if (!bigEndian)
        return toUtf16Le(text);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (!text.isEmpty())
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

// A file without a byte-order mark is UTF-16 when its first characters are ASCII with a zero
// byte beside each ("W\0i\0n\0" or "\0W\0i\0n"), as the header line makes them.
bool looksUtf16(QByteArrayView bytes, bool bigEndian) {
    if (bytes.size() < 8)
        return false;
    for (int i = 0; i < 8; i += 2) {
        const char ascii = bigEndian ? bytes[i + 1] : bytes[i];
        const char zero = bigEndian ? bytes[i] : bytes[i + 1];
        if (zero != 0 || ascii == 0 || (static_cast<unsigned char>(ascii) & 0x80))
            return false;
    }
    return true;
}

struct Decoded {
    Encoding encoding = Encoding::Utf8;
    QString text;
};

// Every encoding a .reg file comes in. Bytes that are not UTF-8 are the 8-bit text of a
// Windows code page; Latin-1 reads every such byte as one character and writes it back as
// the same byte.
Decoded decodeFile(const QByteArray& bytes) {
    const QByteArrayView all(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        if (std::optional<QString> text = twk::utf8::decodeStrictly(all.sliced(3)))
            return {Encoding::Utf8Bom, std::move(*text)};
    if (bytes.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LeBom, fromUtf16(all.sliced(2), false)};
    if (bytes.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BeBom, fromUtf16(all.sliced(2), true)};
    if (looksUtf16(all, false))
        return {Encoding::Utf16Le, fromUtf16(all, false)};
    if (looksUtf16(all, true))
        return {Encoding::Utf16Be, fromUtf16(all, true)};
    if (std::optional<QString> text = twk::utf8::decodeStrictly(all))
        return {Encoding::Utf8, std::move(*text)};
    return {Encoding::Latin1, QString::fromLatin1(bytes)};
}

QByteArray encodeFile(Encoding encoding, QStringView text) {
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Encoding::Utf16Le:
        return toUtf16(text, false);
    case Encoding::Utf16LeBom:
        return "\xFF\xFE" + toUtf16(text, false);
    case Encoding::Utf16Be:
        return toUtf16(text, true);
    case Encoding::Utf16BeBom:
        return "\xFE\xFF" + toUtf16(text, true);
    case Encoding::Latin1:
        return text.toLatin1();
    }
    return {};
}

// Whether `text` can go into a file of this encoding and come back as it was.
bool encodes(Encoding encoding, QStringView text) {
    if (encoding == Encoding::Latin1)
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    return text.isValidUtf16();
}

bool isBlankOrComment(QStringView rest) {
    rest = rest.trimmed();
    return rest.isEmpty() || rest.startsWith(u';');
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// 1 to 8 hex digits, nothing else.
std::optional<DWORD> parseHexNumber(QStringView digits) {
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    DWORD n = 0;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        n = (n << 4) | static_cast<DWORD>(d);
    }
    return n;
}

// "01,ff,0a," -> bytes. A trailing comma is allowed, an empty or non-hex item is not.
std::optional<QByteArray> parseHexList(QStringView list) {
    QByteArray bytes;
    bytes.reserve(list.size() / 3 + 1);
    const QList<QStringView> items = list.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringView item = items[i].trimmed();
        if (item.isEmpty()) {
            if (i + 1 == items.size() && (i > 0 || items.size() == 1))
                break;
            return std::nullopt;
        }
        if (item.size() > 2)
            return std::nullopt;
        const std::optional<DWORD> byte = parseHexNumber(item);
        if (!byte)
            return std::nullopt;
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

struct Quoted {
    QString text;
    qsizetype end = 0; // index just past the closing quote
};

// A quoted name or string starting at `line[start]`, with the escapes \\ and \". Any other
// backslash stays as written, so that a hand-typed "C:\new" means what it says.
std::optional<Quoted> readQuoted(QStringView line, qsizetype start) {
    if (start >= line.size() || line[start] != u'"')
        return std::nullopt;
    Quoted q;
    qsizetype i = start + 1;
    while (i < line.size()) {
        // The run up to the next quote or backslash goes over as it is.
        qsizetype stop = i;
        while (stop < line.size() && line[stop] != u'"' && line[stop] != u'\\')
            ++stop;
        q.text.append(line.sliced(i, stop - i));
        if (stop >= line.size())
            return std::nullopt;
        if (line[stop] == u'"') {
            q.end = stop + 1;
            return q;
        }
        i = stop + 1; // past the backslash
        if (i >= line.size())
            return std::nullopt;
        if (line[i] != u'\\' && line[i] != u'"')
            q.text.append(u'\\');
        q.text.append(line[i]);
        ++i;
    }
    return std::nullopt;
}

// The short name a section may give its hive's root by ([HKCU\Software] for
// [HKEY_CURRENT_USER\Software]); none for a name that is no hive's.
QString rootAlias(const QString& rootName) {
    const registry::RootKey* key = registry::rootKeyCalled(rootName);
    return key && key->ownHive ? QLatin1String(key->shortName) : QString();
}

// One entry of a section: a value line (with its continuation lines), a comment, a blank or
// a line that could not be understood. Read entries are kept as their lines; entries the
// store writes carry their text.
struct Item {
    qsizetype first = -1; // first and last line of a read entry; -1 for a written one
    qsizetype last = -1;
    QString text{}; // a written entry's lines, '\n' between them
    QString name{}; // folded name of the value the entry sets or deletes
    bool isValue = false;
    bool removed = false;
    bool blank = false;
};

struct Section {
    std::vector<Item> leading; // the blank lines that set it apart from the one before
    Item header;               // the "[...]" line; none for what comes before the first
    bool hasHeader = false;
    bool removed = false;
    QString path;       // folded key path of a section of our root ('\\' between)
    bool ofKey = false; // a section of one of our keys, also one a later deletion voided
    std::vector<Item> items;
};

QString joinedPath(const QStringList& path) {
    QStringList folded;
    folded.reserve(path.size());
    for (const QString& part : path)
        folded.append(foldedName(part));
    return folded.join(u'\\');
}

} // namespace

struct HiveDocument::Data {
    Encoding encoding = Encoding::Utf8;
    Version version = Version::Five;
    bool exact = true;
    QString newline = QStringLiteral("\n");
    QString rootName;
    QString text;
    std::vector<twk::LineSpan> lines; // each with its own end, as read
    std::vector<Section> sections;
    // The sections that count for each key (none before the last deletion of the key or a
    // key above it), by folded path, in file order.
    std::map<QString, std::vector<std::size_t>> live;

    // The keys at or below `top`: the key itself, then the range that starts with "top\\"
    // (which a key such as "top2" does not interrupt).
    template <typename Fn> void forEachAtOrBelow(const QString& top, Fn fn) {
        if (top.isEmpty()) {
            for (auto& entry : live)
                fn(entry.first, entry.second);
            return;
        }
        if (const auto it = live.find(top); it != live.end())
            fn(it->first, it->second);
        const QString prefix = top + u'\\';
        for (auto it = live.lower_bound(prefix); it != live.end() && it->first.startsWith(prefix);
             ++it)
            fn(it->first, it->second);
    }

    // Removes the sections of the keys below `top` (and of `top` itself when `withTop`) that
    // a later deletion voided: they no longer count for their own key, but a header still
    // makes every key on its path, and would bring a removed key back.
    void removeVoided(const QString& top, bool withTop) {
        const QString prefix = top + u'\\';
        for (Section& section : sections) {
            if (!section.ofKey || section.removed)
                continue;
            const bool below =
                top.isEmpty() ? !section.path.isEmpty() : section.path.startsWith(prefix);
            if (below || (withTop && section.path == top))
                section.removed = true;
        }
    }

    // The first section, in file order, whose header names the key at the folded `path` (that
    // key or one below it): the one a reading takes the key's spelling from.
    std::optional<std::size_t> firstNaming(const QString& path) const {
        const QString prefix = path + u'\\';
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const Section& section = sections[i];
            if (section.ofKey && !section.removed &&
                (section.path == path || section.path.startsWith(prefix)))
                return i;
        }
        return std::nullopt;
    }

    // Where a removal took away the section that first named the staying key `spelled`, that
    // section becomes an empty one of the key, spelled as the tree has it: otherwise the key
    // and those above it would read back spelled as some later section has them, if at all.
    void keepSpelling(std::optional<std::size_t> first, const QStringList& spelled) {
        if (!first || !sections[*first].removed)
            return;
        Section& section = sections[*first];
        section.removed = false;
        section.items.clear();
        section.header = Item{};
        section.header.text = u'[' + rootName + u'\\' + spelled.join(u'\\') + u']';
        section.path = joinedPath(spelled);
        std::vector<std::size_t>& own = live[section.path];
        own.insert(std::lower_bound(own.begin(), own.end(), *first), *first);
    }

    // Whether the file names the key at the folded `path`, or one below it, in a section.
    bool namesKeyOrBelow(const QString& path) {
        bool found = false;
        forEachAtOrBelow(path, [&found](const QString&, auto&) { found = true; });
        return found;
    }

    void forgetLive(const QString& top) {
        std::vector<QString> doomed;
        forEachAtOrBelow(top, [&doomed](const QString& path, auto&) { doomed.push_back(path); });
        for (const QString& path : doomed)
            live.erase(path);
    }
    std::vector<std::size_t>* liveSections(const QString& path) {
        const auto it = live.find(path);
        return it == live.end() || it->second.empty() ? nullptr : &it->second;
    }
    std::size_t addSection(const QStringList& path);
    QString valueText(const Value& value) const;
    Item valueItem(const Value& value) const;

    // Makes `change` in the lines, as the file must show it.
    void apply(const Change& change);
    void setValue(const QStringList& path, const Value& value);
    void removeValue(const QStringList& path, const QString& name);
    void removeTree(const QStringList& path);
    void clearKey(const QStringList& path);

    // The file: the lines as read, with the changes made to them, in the file's encoding.
    QByteArray written() const;
};

namespace {

class HiveParser {
public:
    HiveParser(const QByteArray& bytes, const QString& rootName, HiveDocument::Data& doc)
        : m_doc(doc), m_rootName(rootName), m_rootAlias(rootAlias(rootName)) {
        Decoded decoded = decodeFile(bytes);
        doc.encoding = decoded.encoding;
        doc.text = std::move(decoded.text);
        doc.exact = encodeFile(doc.encoding, doc.text) == bytes;
        twk::forEachLine(QStringView(doc.text),
                         [&doc](const twk::LineSpan& line) { doc.lines.push_back(line); });
        doc.rootName = rootName;
        if (!doc.lines.empty() && doc.lines.front().endLength == 2)
            doc.newline = QStringLiteral("\r\n");
        else if (!doc.lines.empty() && doc.lines.front().endLength == 1 &&
                 doc.text[doc.lines.front().length] == u'\r')
            doc.newline = QStringLiteral("\r");
        doc.sections.emplace_back(); // what comes before the first section
    }

    Key run() {
        readHeader();
        while (m_next < lineCount()) {
            const qsizetype first = m_next++;
            Item item;
            item.first = item.last = first;
            item.blank = line(first).trimmed().isEmpty();
            readLine(line(first).trimmed(), item);
            item.last = m_next - 1;
            if (!item.removed) // a section header made its own section
                m_doc.sections.back().items.push_back(std::move(item));
        }
        return std::move(m_root);
    }

private:
    qsizetype lineCount() const { return qsizetype(m_doc.lines.size()); }
    QStringView line(qsizetype i) const {
        const twk::LineSpan& span = m_doc.lines[std::size_t(i)];
        return QStringView(m_doc.text).sliced(span.start, span.length);
    }

    // A file without a recognised header is read as version 5 from its first line on.
    void readHeader() {
        qsizetype i = 0;
        while (i < lineCount() && line(i).trimmed().isEmpty())
            ++i;
        if (i == lineCount()) {
            if (m_doc.text.trimmed().isEmpty()) // an empty file gets the header when written
                m_doc.sections.front().items.push_back(Item{.text = header5.toString()});
            return;
        }
        const QStringView first = line(i).trimmed();
        if (first.compare(header5, Qt::CaseInsensitive) == 0) {
            m_next = i + 1;
        } else if (first.compare(header4, Qt::CaseInsensitive) == 0) {
            m_doc.version = m_version = Version::Four;
            m_next = i + 1;
        }
        if (m_next > 0)
            m_doc.sections.front().items.push_back(Item{.first = 0, .last = m_next - 1});
    }

    void readLine(QStringView text, Item& item) {
        if (text.isEmpty() || text.startsWith(u';'))
            return;
        if (text.startsWith(u'['))
            readSection(text, item);
        else if (text.startsWith(u'"') || text.startsWith(u'@'))
            readValue(text, item);
    }

    bool isOurRoot(const QString& name) const {
        return name.compare(m_rootName, Qt::CaseInsensitive) == 0 ||
               (!m_rootAlias.isEmpty() && name.compare(m_rootAlias, Qt::CaseInsensitive) == 0);
    }

    void readSection(QStringView text, Item& headerItem) {
        Section section;
        section.header = headerItem;
        section.hasHeader = true;
        headerItem.removed = true; // it heads the new section instead of joining the last
        // Whatever follows a section that cannot be used must not land in the previous one.
        m_current = nullptr;
        std::vector<Item>& before = m_doc.sections.back().items;
        auto blanks = before.end();
        while (blanks != before.begin() && (blanks - 1)->blank)
            --blanks;
        section.leading.assign(std::make_move_iterator(blanks),
                               std::make_move_iterator(before.end()));
        before.erase(blanks, before.end());
        auto open = qScopeGuard([&] { m_doc.sections.push_back(std::move(section)); });
        const qsizetype close = text.lastIndexOf(u']');
        if (close < 0)
            return;
        QStringView inner = text.sliced(1, close - 1);
        const bool deletion = inner.startsWith(u'-');
        if (deletion)
            inner = inner.sliced(1);
        QStringList path = splitKeyPath(inner);
        if (path.isEmpty() || !isOurRoot(path.first()))
            return;
        path.removeFirst();
        const QString folded = joinedPath(path);
        if (deletion) {
            if (path.isEmpty())
                m_root.clear();
            else
                m_root.remove(path);
            m_doc.forgetLive(folded);
            return;
        }
        m_current = m_root.ensure(path);
        if (!m_current)
            return;
        section.path = folded;
        section.ofKey = true;
        m_doc.live[folded].push_back(m_doc.sections.size());
    }

    void readValue(QStringView text, Item& item) {
        if (!m_current)
            return;
        QString name;
        qsizetype pos = 1;
        if (text.startsWith(u'"')) {
            std::optional<Quoted> quoted = readQuoted(text, 0);
            if (!quoted)
                return;
            name = std::move(quoted->text);
            pos = quoted->end;
        }
        const qsizetype equals = skipSpaces(text, pos);
        if (equals >= text.size() || text[equals] != u'=')
            return;
        const QStringView data = text.sliced(skipSpaces(text, equals + 1));

        bool understood = false;
        if (data.startsWith(u'-')) {
            if ((understood = isBlankOrComment(data.sliced(1))))
                m_current->removeValue(name);
        } else if (data.startsWith(u'"')) {
            understood = readString(name, data);
        } else if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
            understood = readDword(name, data.sliced(6));
        } else if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
            understood = readHex(name, data.sliced(3));
        }
        if (understood) {
            item.isValue = true;
            item.name = foldedName(name);
        }
    }

    static qsizetype skipSpaces(QStringView text, qsizetype pos) {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        return pos;
    }

    bool readString(const QString& name, QStringView data) {
        const std::optional<Quoted> quoted = readQuoted(data, 0);
        if (!quoted || !isBlankOrComment(data.sliced(quoted->end)))
            return false;
        m_current->setValue(name, REG_SZ, toUtf16Le(QString(quoted->text + QChar(0))));
        return true;
    }

    bool readDword(const QString& name, QStringView data) {
        const qsizetype comment = data.indexOf(u';');
        const std::optional<DWORD> number =
            parseHexNumber((comment < 0 ? data : data.first(comment)).trimmed());
        if (!number)
            return false;
        QByteArray bytes(4, Qt::Uninitialized);
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
        m_current->setValue(name, REG_DWORD, std::move(bytes));
        return true;
    }

    // `data` follows "hex": either ":" or "(N):", then the byte list, which may go on over
    // lines ending in a backslash.
    bool readHex(const QString& name, QStringView data) {
        DWORD type = REG_BINARY;
        if (data.startsWith(u'(')) {
            const qsizetype close = data.indexOf(u')');
            if (close < 0)
                return false;
            const std::optional<DWORD> number = parseHexNumber(data.sliced(1, close - 1));
            if (!number)
                return false;
            type = *number;
            data = data.sliced(close + 1);
        }
        if (!data.startsWith(u':'))
            return false;
        const std::optional<QByteArray> bytes = parseHexList(gatherContinuation(data.sliced(1)));
        if (!bytes)
            return false;
        if (isTextType(type) && m_version == Version::Four)
            m_current->setValue(name, type, local8BitToWide(*bytes));
        else
            m_current->setValue(name, type, *bytes);
        return true;
    }

    // A truncated value must not swallow the next section or value: continuation stops at
    // a line that starts one, and at a blank or comment line.
    QString gatherContinuation(QStringView first) {
        QString list = withoutComment(first).toString();
        while (list.endsWith(u'\\') && m_next < lineCount()) {
            list.chop(1);
            const QStringView next = line(m_next).trimmed();
            if (next.isEmpty() || next.startsWith(u'[') || next.startsWith(u'"') ||
                next.startsWith(u'@') || next.startsWith(u';'))
                break;
            ++m_next;
            list += withoutComment(next);
        }
        if (list.endsWith(u'\\'))
            list.chop(1);
        return list;
    }

    static QStringView withoutComment(QStringView text) {
        const qsizetype comment = text.indexOf(u';');
        return (comment < 0 ? text : text.first(comment)).trimmed();
    }

    HiveDocument::Data& m_doc;
    qsizetype m_next = 0;
    Version m_version = Version::Five;
    QString m_rootName;
    QString m_rootAlias;
    Key m_root;
    Key* m_current = nullptr; // the key of the section being read; null to skip its values
};

// ---------------------------------------------------------------------------------------------
// Writing

constexpr qsizetype hexLineWidth = 78;

QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'"':
            out += u"\\\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The text a REG_SZ may be written as, "Name"="text": its data must be exactly that text and
// one NUL, stay on one line, and survive the trip through the file's encoding unchanged (an
// unpaired surrogate would not).
std::optional<QString> plainString(const Value& value, Encoding encoding) {
    if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0)
        return std::nullopt;
    QString text = fromUtf16Le(value.data);
    if (text.back() != QChar(0))
        return std::nullopt;
    text.chop(1);
    if (text.contains(QChar(0)) || !isStorableName(text) || !encodes(encoding, text))
        return std::nullopt;
    return text;
}

void appendHex(QString& out, QString line, const QByteArray& data) {
    static constexpr char digits[] = "0123456789abcdef";
    bool lineHasItems = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        const bool last = i + 1 == data.size();
        if (lineHasItems && line.size() + (last ? 2 : 3) > hexLineWidth) {
            out += line;
            out += u"\\\n";
            line = QStringLiteral("  ");
        }
        line += QLatin1Char(digits[byte >> 4]);
        line += QLatin1Char(digits[byte & 0xF]);
        if (!last)
            line += u',';
        lineHasItems = true;
    }
    out += line;
}

} // namespace

QString HiveDocument::Data::valueText(const Value& value) const {
    QString out;
    const QString line = value.name.isEmpty() ? QStringLiteral("@=")
                                              : u'"' + escaped(value.name) + QStringLiteral("\"=");
    if (const std::optional<QString> plain = plainString(value, encoding)) {
        out = line + u'"' + escaped(*plain) + u'"';
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(value.data[i]);
        out = line + QStringLiteral("dword:%1").arg(n, 8, 16, QLatin1Char('0'));
    } else if (value.type == REG_BINARY) {
        appendHex(out, line + QStringLiteral("hex:"), value.data);
    } else {
        // A REGEDIT4 file keeps text types as 8-bit text.
        const QByteArray data = version == Version::Four && isTextType(value.type)
                                    ? wideToLocal8Bit(value.data)
                                    : value.data;
        appendHex(out, line + QStringLiteral("hex(%1):").arg(value.type, 0, 16), data);
    }
    return out;
}

std::size_t HiveDocument::Data::addSection(const QStringList& path) {
    Section section;
    section.hasHeader = true;
    const QString name = path.isEmpty() ? rootName : rootName + u'\\' + path.join(u'\\');
    section.header.text = QStringLiteral("\n[") + name + u']';
    section.path = joinedPath(path);
    section.ofKey = true;
    sections.push_back(std::move(section));
    live[sections.back().path].push_back(sections.size() - 1);
    return sections.size() - 1;
}

HiveDocument::HiveDocument() : d(std::make_unique<Data>()) {}
HiveDocument::~HiveDocument() = default;
HiveDocument::HiveDocument(HiveDocument&&) noexcept = default;
HiveDocument& HiveDocument::operator=(HiveDocument&&) noexcept = default;

HiveDocument HiveDocument::parse(const QByteArray& bytes, const QString& rootName, Key& root) {
    HiveDocument doc;
    root = HiveParser(bytes, rootName, *doc.d).run();
    return doc;
}

bool HiveDocument::writable() const {
    return d->exact;
}

bool HiveDocument::canHold(QStringView name) const {
    return isStorableName(name) && encodes(d->encoding, name);
}

QByteArray HiveDocument::bytes(const std::vector<Change>& changes) const {
    if (changes.empty())
        return d->written();
    Data edited = *d; // the document stays the file as read: asked again, it gives the same
    for (const Change& change : changes)
        edited.apply(change);
    return edited.written();
}

void HiveDocument::Data::apply(const Change& change) {
    switch (change.kind) {
    case Change::Kind::KeyAdded:
        if (!liveSections(joinedPath(change.path)))
            addSection(change.path);
        break;
    case Change::Kind::ValueSet:
        setValue(change.path, change.value);
        break;
    case Change::Kind::ValueRemoved:
        removeValue(change.path, change.value.name);
        break;
    case Change::Kind::KeyRemoved:
        removeTree(change.path);
        break;
    case Change::Kind::KeyCleared:
        clearKey(change.path);
        break;
    }
}

Item HiveDocument::Data::valueItem(const Value& value) const {
    return Item{.text = valueText(value), .name = foldedName(value.name), .isValue = true};
}

void HiveDocument::Data::setValue(const QStringList& path, const Value& value) {
    const QString folded = foldedName(value.name);
    std::vector<std::size_t>* own = liveSections(joinedPath(path));
    if (own) {
        // The last entry for the value is the one that counts: it takes the new data.
        for (auto s = own->rbegin(); s != own->rend(); ++s) {
            std::vector<Item>& items = sections[*s].items;
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                if (it->removed || !it->isValue || it->name != folded)
                    continue;
                *it = valueItem(value);
                return;
            }
        }
    }
    const std::size_t index = own ? own->back() : addSection(path);
    std::vector<Item>& items = sections[index].items;
    // After the section's last value, so that comments and blank lines that end it stay last.
    auto at = items.end();
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->isValue && !it->removed)
            at = it + 1;
    if (at == items.end() && !items.empty()) {
        at = items.begin();
        for (auto it = items.begin(); it != items.end(); ++it)
            if (!it->removed && (it->isValue || it->first < 0))
                at = it + 1;
    }
    items.insert(at, valueItem(value));
}

void HiveDocument::Data::removeValue(const QStringList& path, const QString& name) {
    const QString folded = foldedName(name);
    if (std::vector<std::size_t>* own = liveSections(joinedPath(path)))
        for (std::size_t s : *own)
            for (Item& item : sections[s].items)
                if (item.isValue && item.name == folded)
                    item.removed = true;
}

void HiveDocument::Data::removeTree(const QStringList& path) {
    const QString top = joinedPath(path);
    const QStringList parent = path.first(std::max<qsizetype>(path.size() - 1, 0));
    const QString parentPath = joinedPath(parent);
    const std::optional<std::size_t> namingParent =
        parent.isEmpty() ? std::nullopt : firstNaming(parentPath);
    forEachAtOrBelow(top, [this](const QString&, std::vector<std::size_t>& doomed) {
        for (std::size_t s : doomed)
            sections[s].removed = true;
    });
    forgetLive(top);
    removeVoided(top, true);
    keepSpelling(namingParent, parent);
    // The parent stays, also where the file named it only through the keys removed.
    if (!parent.isEmpty() && !namesKeyOrBelow(parentPath))
        addSection(parent);
}

void HiveDocument::Data::clearKey(const QStringList& path) {
    const QString top = joinedPath(path);
    const std::optional<std::size_t> namingTop = path.isEmpty() ? std::nullopt : firstNaming(top);
    forEachAtOrBelow(top, [this, &top](const QString& key, std::vector<std::size_t>& found) {
        for (std::size_t s : found) {
            if (key != top) {
                sections[s].removed = true;
                continue;
            }
            for (Item& item : sections[s].items)
                if (item.isValue)
                    item.removed = true;
        }
    });
    std::vector<std::size_t> own;
    if (std::vector<std::size_t>* found = liveSections(top))
        own = *found;
    forgetLive(top);
    removeVoided(top, false);
    if (!own.empty())
        live[top] = std::move(own);
    keepSpelling(namingTop, path);
}

QByteArray HiveDocument::Data::written() const {
    QString out;
    out.reserve(text.size() + 1024);
    bool atLineStart = true;
    const QStringView read(text);
    auto put = [&](const Item& item) {
        if (item.removed)
            return;
        if (item.first >= 0) {
            const twk::LineSpan& first = lines[std::size_t(item.first)];
            const twk::LineSpan& last = lines[std::size_t(item.last)];
            out +=
                read.sliced(first.start, last.start + last.length + last.endLength - first.start);
            atLineStart = last.endLength > 0;
            return;
        }
        if (!atLineStart)
            out += newline;
        QString entry = item.text;
        if (newline != u"\n")
            entry.replace(u'\n', newline);
        out += entry;
        out += newline;
        atLineStart = true;
    };
    for (const Section& section : sections) {
        if (section.removed) {
            // Every section the store adds is set apart by one blank line of its own, which a
            // reading gives to the section together with the blank lines the file had before
            // it. Taking the section away takes its own line and gives the others back, so that
            // a file that had keys added and removed again is the file it was.
            for (std::size_t i = 0; i + 1 < section.leading.size(); ++i)
                put(section.leading[i]);
            continue;
        }
        for (const Item& item : section.leading)
            put(item);
        if (section.hasHeader)
            put(section.header);
        for (const Item& item : section.items)
            put(item);
    }
    return encodeFile(encoding, out);
}

bool sameTree(const Key& a, const Key& b) {
    if (a.name() != b.name() || a.values().size() != b.values().size() ||
        a.children().size() != b.children().size())
        return false;
    for (auto x = a.values().begin(), y = b.values().begin(); x != a.values().end(); ++x, ++y)
        if (x->first != y->first || x->second.name != y->second.name ||
            x->second.type != y->second.type || x->second.data != y->second.data)
            return false;
    for (auto x = a.children().begin(), y = b.children().begin(); x != a.children().end(); ++x, ++y)
        if (x->first != y->first || !sameTree(*x->second, *y->second))
            return false;
    return true;
}

} // namespace registry::detail

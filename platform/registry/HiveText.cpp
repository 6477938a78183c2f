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
// anything it cannot understand is one skipped line, never a reason to lose the rest.
#include "Hive.h"

#include <optional>

namespace registry::detail {
namespace {

constexpr QStringView header5 = u"Windows Registry Editor Version 5.00";
constexpr QStringView header4 = u"REGEDIT4";

// In a REGEDIT4 file the text types' hex data is 8-bit text; in version 5 it is UTF-16LE.
enum class Version { Four, Five };

QString decodeFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    // The platform's own editor saves UTF-16LE; reading it costs nothing.
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16Le(QByteArrayView(bytes).sliced(2));
    return QString::fromUtf8(bytes);
}

// Lines end at CR LF, LF or CR.
QList<QStringView> splitLines(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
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
    for (qsizetype i = start + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            q.end = i + 1;
            return q;
        }
        if (c != u'\\') {
            q.text.append(c);
            continue;
        }
        if (++i >= line.size())
            return std::nullopt;
        if (line[i] != u'\\' && line[i] != u'"')
            q.text.append(u'\\');
        q.text.append(line[i]);
    }
    return std::nullopt;
}

QString rootAlias(const QString& rootName) {
    if (rootName == u"HKEY_CURRENT_USER")
        return QStringLiteral("HKCU");
    if (rootName == u"HKEY_LOCAL_MACHINE")
        return QStringLiteral("HKLM");
    return {};
}

class HiveParser {
public:
    HiveParser(const QByteArray& bytes, const QString& rootName)
        : m_text(decodeFile(bytes)), m_lines(splitLines(m_text)), m_rootName(rootName),
          m_rootAlias(rootAlias(rootName)) {}

    Key run() {
        readHeader();
        while (m_next < m_lines.size())
            readLine(m_lines[m_next++].trimmed());
        return std::move(m_root);
    }

private:
    // A file without a recognised header is read as version 5 from its first line on.
    void readHeader() {
        while (m_next < m_lines.size() && m_lines[m_next].trimmed().isEmpty())
            ++m_next;
        if (m_next == m_lines.size())
            return;
        const QStringView first = m_lines[m_next].trimmed();
        if (first.compare(header5, Qt::CaseInsensitive) == 0) {
            ++m_next;
        } else if (first.compare(header4, Qt::CaseInsensitive) == 0) {
            m_version = Version::Four;
            ++m_next;
        }
    }

    void readLine(QStringView line) {
        if (line.isEmpty() || line.startsWith(u';'))
            return;
        if (line.startsWith(u'['))
            readSection(line);
        else if (line.startsWith(u'"') || line.startsWith(u'@'))
            readValue(line);
    }

    bool isOurRoot(const QString& name) const {
        return name.compare(m_rootName, Qt::CaseInsensitive) == 0 ||
               (!m_rootAlias.isEmpty() && name.compare(m_rootAlias, Qt::CaseInsensitive) == 0);
    }

    void readSection(QStringView line) {
        // Whatever follows a section that cannot be used must not land in the previous one.
        m_current = nullptr;
        const qsizetype close = line.lastIndexOf(u']');
        if (close < 0)
            return;
        QStringView inner = line.sliced(1, close - 1);
        const bool deletion = inner.startsWith(u'-');
        if (deletion)
            inner = inner.sliced(1);
        QStringList path = splitKeyPath(inner);
        if (path.isEmpty() || !isOurRoot(path.first()))
            return;
        path.removeFirst();
        if (!deletion)
            m_current = m_root.ensure(path);
        else if (path.isEmpty())
            m_root.clear();
        else
            m_root.remove(path);
    }

    void readValue(QStringView line) {
        if (!m_current)
            return;
        QString name;
        qsizetype pos = 1;
        if (line.startsWith(u'"')) {
            std::optional<Quoted> quoted = readQuoted(line, 0);
            if (!quoted)
                return;
            name = std::move(quoted->text);
            pos = quoted->end;
        }
        const qsizetype equals = skipSpaces(line, pos);
        if (equals >= line.size() || line[equals] != u'=')
            return;
        const QStringView data = line.sliced(skipSpaces(line, equals + 1));

        if (data.startsWith(u'-')) {
            if (isBlankOrComment(data.sliced(1)))
                m_current->removeValue(name);
        } else if (data.startsWith(u'"')) {
            readString(name, data);
        } else if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
            readDword(name, data.sliced(6));
        } else if (data.startsWith(u"hex", Qt::CaseInsensitive)) {
            readHex(name, data.sliced(3));
        }
    }

    static qsizetype skipSpaces(QStringView line, qsizetype pos) {
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        return pos;
    }

    void readString(const QString& name, QStringView data) {
        const std::optional<Quoted> quoted = readQuoted(data, 0);
        if (!quoted || !isBlankOrComment(data.sliced(quoted->end)))
            return;
        m_current->setValue(name, REG_SZ, toUtf16Le(QString(quoted->text + QChar(0))));
    }

    void readDword(const QString& name, QStringView data) {
        const qsizetype comment = data.indexOf(u';');
        const std::optional<DWORD> number =
            parseHexNumber((comment < 0 ? data : data.first(comment)).trimmed());
        if (!number)
            return;
        QByteArray bytes(4, Qt::Uninitialized);
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
        m_current->setValue(name, REG_DWORD, std::move(bytes));
    }

    // `data` follows "hex": either ":" or "(N):", then the byte list, which may go on over
    // lines ending in a backslash.
    void readHex(const QString& name, QStringView data) {
        DWORD type = REG_BINARY;
        if (data.startsWith(u'(')) {
            const qsizetype close = data.indexOf(u')');
            if (close < 0)
                return;
            const std::optional<DWORD> number = parseHexNumber(data.sliced(1, close - 1));
            if (!number)
                return;
            type = *number;
            data = data.sliced(close + 1);
        }
        if (!data.startsWith(u':'))
            return;
        const std::optional<QByteArray> bytes = parseHexList(gatherContinuation(data.sliced(1)));
        if (!bytes)
            return;
        if (isTextType(type) && m_version == Version::Four)
            m_current->setValue(name, type, local8BitToWide(*bytes));
        else
            m_current->setValue(name, type, *bytes);
    }

    // A truncated value must not swallow the next section or value: continuation stops at
    // a line that starts one, and at a blank or comment line.
    QString gatherContinuation(QStringView first) {
        QString list = withoutComment(first).toString();
        while (list.endsWith(u'\\') && m_next < m_lines.size()) {
            list.chop(1);
            const QStringView next = m_lines[m_next].trimmed();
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

    QString m_text;
    QList<QStringView> m_lines; // views into m_text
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
// one NUL, stay on one line, and survive the trip through the UTF-8 file unchanged (an
// unpaired surrogate would not).
std::optional<QString> plainString(const Value& value) {
    if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0)
        return std::nullopt;
    QString text = fromUtf16Le(value.data);
    if (text.back() != QChar(0))
        return std::nullopt;
    text.chop(1);
    if (text.contains(QChar(0)) || !isStorableName(text) ||
        QString::fromUtf8(text.toUtf8()) != text)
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
    out += u'\n';
}

void appendValue(QString& out, const Value& value) {
    QString line = value.name.isEmpty() ? QStringLiteral("@=")
                                        : u'"' + escaped(value.name) + QStringLiteral("\"=");
    if (const std::optional<QString> text = plainString(value)) {
        out += line + u'"' + escaped(*text) + QStringLiteral("\"\n");
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(value.data[i]);
        out += line + QStringLiteral("dword:%1\n").arg(n, 8, 16, QLatin1Char('0'));
    } else if (value.type == REG_BINARY) {
        appendHex(out, line + QStringLiteral("hex:"), value.data);
    } else {
        appendHex(out, line + QStringLiteral("hex(%1):").arg(value.type, 0, 16), value.data);
    }
}

void appendSection(QString& out, const QString& path, const Key& key) {
    out += QStringLiteral("\n[") + path + QStringLiteral("]\n");
    for (const auto& [folded, value] : key.values())
        appendValue(out, value);
}

// Every key gets its section, so that keys without values survive a round trip.
void appendTree(QString& out, const QString& path, const Key& key) {
    appendSection(out, path, key);
    for (const auto& [folded, child] : key.children())
        appendTree(out, path + u'\\' + child->name(), *child);
}

} // namespace

Key parseHive(const QByteArray& bytes, const QString& rootName) {
    return HiveParser(bytes, rootName).run();
}

QByteArray formatHive(const Key& root, const QString& rootName) {
    QString out = header5.toString() + u'\n';
    if (!root.values().empty())
        appendSection(out, rootName, root);
    for (const auto& [folded, child] : root.children())
        appendTree(out, rootName + u'\\' + child->name(), *child);
    return out.toUtf8();
}

} // namespace registry::detail

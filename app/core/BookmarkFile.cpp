#include "BookmarkFile.h"

#include "text/Utf8.h"

#include <QStringDecoder>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bookmarkfile {

namespace {

using bookmarks::Node;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}
// An attribute's name that is one word, as the writer can give it back; what else stands in a
// tag (a stray quote, a value with no name before it) is not kept.
bool isAttributeName(QByteArrayView name) {
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isNameChar);
}

QByteArray upper(QByteArrayView name) {
    QByteArray result(name.constData(), name.size());
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return result;
}

// The named character references bookmark files carry in practice (the escapes of the five
// markup characters, a space that does not break, and a few that old exports wrote).
char32_t namedReference(QByteArrayView name) {
    static const struct {
        const char* name;
        char32_t code;
    } names[] = {{"amp", U'&'},   {"lt", U'<'},      {"gt", U'>'},    {"quot", U'"'},
                 {"apos", U'\''}, {"nbsp", U'\xa0'}, {"copy", U'©'},  {"reg", U'®'},
                 {"trade", U'™'}, {"hellip", U'…'},  {"mdash", U'—'}, {"ndash", U'–'},
                 {"laquo", U'«'}, {"raquo", U'»'},   {"euro", U'€'},  {"middot", U'·'}};
    for (const auto& entry : names)
        if (name == QByteArrayView(entry.name))
            return entry.code;
    return 0;
}

class Decoder {
public:
    explicit Decoder(bool utf8) : m_utf8(utf8) {}

    // Text or an attribute's value: decoded, its character references replaced.
    QString text(QByteArrayView raw) const {
        QString decoded = m_utf8 ? QString::fromUtf8(raw) : fromCodePage(raw);
        if (!decoded.contains(u'&'))
            return decoded;
        return replaceReferences(decoded);
    }

private:
    static QString fromCodePage(QByteArrayView raw) {
        QStringDecoder decoder("windows-1252");
        if (decoder.isValid())
            return decoder(raw);
        return QString::fromLatin1(raw);
    }

    static QString replaceReferences(const QString& in) {
        QString out;
        out.reserve(in.size());
        for (qsizetype i = 0; i < in.size();) {
            if (in[i] != u'&') {
                out += in[i++];
                continue;
            }
            qsizetype end = i + 1;
            while (end < in.size() && end - i <= 32 && in[end] != u';' && in[end] != u'&' &&
                   !in[end].isSpace())
                ++end;
            if (end >= in.size() || in[end] != u';') {
                out += in[i++];
                continue;
            }
            const QStringView body = QStringView(in).sliced(i + 1, end - i - 1);
            char32_t code = 0;
            if (body.startsWith(u'#')) {
                bool ok = false;
                const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
                const uint value = body.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
                // NUL, surrogates and what is past Unicode stand for the replacement character.
                if (ok)
                    code = (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
                               ? U'\xFFFD'
                               : char32_t(value);
            } else {
                code = namedReference(body.toLatin1());
            }
            if (code == 0) {
                out += in[i++];
                continue;
            }
            out += QString::fromUcs4(&code, 1);
            i = end + 1;
        }
        return out;
    }

    bool m_utf8;
};

struct Tag {
    QByteArray name;                                         // in capitals; "/A" for an end tag
    QList<std::pair<QByteArray, QByteArrayView>> attributes; // names in capitals, raw
    // Its ">" was found: a tag cut off by the end of the file counts for nothing.
    bool closed = false;
};

// Reads the tag that starts at `bytes[pos]` ('<'), leaving `pos` after its '>'.
Tag readTag(QByteArrayView bytes, qsizetype& pos) {
    Tag tag;
    const qsizetype size = bytes.size();
    qsizetype i = pos + 1;
    const qsizetype nameStart = i;
    if (i < size && bytes[i] == '/')
        ++i;
    while (i < size && isNameChar(bytes[i]))
        ++i;
    tag.name = upper(bytes.sliced(nameStart, i - nameStart));
    while (i < size && bytes[i] != '>') {
        if (isSpace(bytes[i]) || bytes[i] == '/') {
            ++i;
            continue;
        }
        const qsizetype attrStart = i;
        while (i < size && !isSpace(bytes[i]) && bytes[i] != '=' && bytes[i] != '>')
            ++i;
        const QByteArray name = upper(bytes.sliced(attrStart, i - attrStart));
        while (i < size && isSpace(bytes[i]))
            ++i;
        QByteArrayView value;
        if (i < size && bytes[i] == '=') {
            ++i;
            while (i < size && isSpace(bytes[i]))
                ++i;
            if (i < size && (bytes[i] == '"' || bytes[i] == '\'')) {
                const char quote = bytes[i++];
                const qsizetype valueStart = i;
                while (i < size && bytes[i] != quote)
                    ++i;
                value = bytes.sliced(valueStart, i - valueStart);
                if (i < size)
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < size && !isSpace(bytes[i]) && bytes[i] != '>')
                    ++i;
                value = bytes.sliced(valueStart, i - valueStart);
            }
        }
        if (!name.isEmpty())
            tag.attributes.emplaceBack(name, value);
    }
    tag.closed = i < size;
    pos = tag.closed ? i + 1 : size;
    return tag;
}

qint64 seconds(QByteArrayView raw) {
    bool ok = false;
    const qint64 value = QByteArrayView(raw).trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}

// What the text between tags goes into.
enum class Capture { None, DocumentTitle, Heading, FolderTitle, LinkTitle, Description };

class Reader {
public:
    // Far deeper than any browser nests. Whatever walks the tree (the writers, a count, the
    // tree's own end) goes a level deeper in its calls for each level of folders, so a list
    // deeper than this is read into the folder at this depth, its folders left empty.
    static constexpr std::size_t MaxDepth = 200;

    Reader(QByteArrayView bytes, bool utf8) : m_bytes(bytes), m_decoder(utf8) {
        m_open.push_back(&m_root);
    }

    Node run() {
        const qsizetype size = m_bytes.size();
        qsizetype pos = 0;
        while (pos < size) {
            const qsizetype lt = m_bytes.indexOf('<', pos);
            const qsizetype textEnd = lt < 0 ? size : lt;
            if (m_capture != Capture::None && textEnd > pos)
                m_text.append(m_bytes.sliced(pos, textEnd - pos));
            if (lt < 0)
                break;
            pos = lt;
            if (m_bytes.sliced(pos).startsWith("<!--")) {
                const qsizetype end = m_bytes.indexOf("-->", pos + 4);
                pos = end < 0 ? size : end + 3;
                continue;
            }
            if (pos + 1 < size && !isNameChar(m_bytes[pos + 1]) && m_bytes[pos + 1] != '/' &&
                m_bytes[pos + 1] != '!') {
                // A lone '<' in text.
                if (m_capture != Capture::None)
                    m_text.append('<');
                ++pos;
                continue;
            }
            if (const Tag found = readTag(m_bytes, pos); found.closed)
                tag(found);
        }
        endCapture();
        if (!m_heading.isEmpty())
            m_root.title = m_heading;
        else
            m_root.title = m_documentTitle;
        return std::move(m_root);
    }

private:
    Node& current() { return *m_open.back(); }

    void startCapture(Capture capture) {
        endCapture();
        m_capture = capture;
        m_text.clear();
    }

    void endCapture() {
        if (m_capture == Capture::None)
            return;
        const QString text = m_decoder.text(m_text);
        switch (m_capture) {
        case Capture::None:
            break;
        case Capture::DocumentTitle:
            m_documentTitle = text.simplified();
            break;
        case Capture::Heading:
            m_heading = text.simplified();
            break;
        case Capture::FolderTitle:
        case Capture::LinkTitle:
            if (m_item)
                m_item->title = text.simplified();
            break;
        case Capture::Description:
            if (m_item)
                m_item->description = text.trimmed();
            break;
        }
        m_capture = Capture::None;
        m_text.clear();
    }

    Node& add(Node node) {
        Node& folder = current();
        folder.children.push_back(std::move(node));
        return folder.children.back();
    }

    void takeAttributes(Node& node, const Tag& tag) {
        for (const auto& [name, value] : tag.attributes) {
            // Only a link has an address; a folder's HREF is nothing a browser wrote.
            if (name == "HREF") {
                if (node.type == Node::Type::Link)
                    node.url = m_decoder.text(value).trimmed();
            } else if (name == "ADD_DATE") {
                node.added = seconds(value);
            } else if (name == "LAST_MODIFIED") {
                node.modified = seconds(value);
            } else if (isAttributeName(name)) {
                node.attributes.emplaceBack(QString::fromLatin1(name), m_decoder.text(value));
            }
        }
    }

    void tag(const Tag& tag) {
        const QByteArray& name = tag.name;
        if (name == "A") {
            Node link;
            link.type = Node::Type::Link;
            takeAttributes(link, tag);
            endCapture();
            m_item = &add(std::move(link));
            m_pendingFolder = nullptr;
            startCapture(Capture::LinkTitle);
        } else if (name == "H3") {
            Node folder;
            takeAttributes(folder, tag);
            endCapture();
            m_item = &add(std::move(folder));
            m_pendingFolder = m_item;
            startCapture(Capture::FolderTitle);
        } else if (name == "DL") {
            endCapture();
            // A list opens the folder named just before it; one with no folder before it (the
            // root's list, which Safari leaves out), or deeper than MaxDepth, is read into the
            // folder it stands in.
            if (m_pendingFolder && m_open.size() <= MaxDepth) {
                m_open.push_back(m_pendingFolder);
                m_opened.push_back(true);
            } else {
                m_opened.push_back(false);
            }
            m_pendingFolder = nullptr;
            m_item = nullptr;
        } else if (name == "/DL") {
            endCapture();
            if (!m_opened.empty()) {
                if (m_opened.back())
                    m_open.pop_back();
                m_opened.pop_back();
            }
            m_pendingFolder = nullptr;
            m_item = nullptr;
        } else if (name == "HR") {
            endCapture();
            Node separator;
            separator.type = Node::Type::Separator;
            add(std::move(separator));
            m_pendingFolder = nullptr;
            m_item = nullptr;
        } else if (name == "DD") {
            // Text for the item before it; a folder's <DD> stands between its <H3> and its list.
            if (m_item)
                startCapture(Capture::Description);
            else
                endCapture();
        } else if (name == "DT" || name == "/DD" || name == "/A" || name == "/H3" ||
                   name == "/TITLE" || name == "/H1" || name == "P" || name == "/P" ||
                   name == "/DT") {
            // Ends a title; a description runs on over <p> and <br> only until a new item.
            if (m_capture == Capture::Description && (name == "P" || name == "/P"))
                return;
            endCapture();
        } else if (name == "TITLE") {
            startCapture(Capture::DocumentTitle);
        } else if (name == "H1") {
            startCapture(Capture::Heading);
        } else if (name == "BR" && m_capture == Capture::Description) {
            m_text.append('\n');
        }
    }

    QByteArrayView m_bytes;
    Decoder m_decoder;
    Node m_root;
    // The folders open, the root first. Pointers stay good: only the last one's children grow.
    std::vector<Node*> m_open;
    // For each <DL> met and not yet closed, whether it opened a folder of m_open.
    std::vector<bool> m_opened;
    Node* m_pendingFolder = nullptr; // the folder an <H3> named, for the <DL> after it
    Node* m_item = nullptr;          // the last link or folder, for a <DD>
    Capture m_capture = Capture::None;
    QByteArray m_text;
    QString m_documentTitle;
    QString m_heading;
};

// Whether the whole file is UTF-8, a character cut off at its end making it none. Decoded in
// pieces, so that a large file is never held twice; a piece ends before the first byte of a
// character, never within one. A character has at most three bytes after its first: where more
// continuation bytes follow one another the file is no UTF-8, and the piece that begins with
// them says so.
bool validUtf8(QByteArrayView bytes) {
    constexpr qsizetype Piece = 1 << 20;
    const auto continues = [&bytes](qsizetype at) {
        return (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
    };
    for (qsizetype pos = 0; pos < bytes.size();) {
        qsizetype end = std::min(pos + Piece, bytes.size());
        for (int back = 0; back < 3 && end < bytes.size() && continues(end); ++back)
            --end;
        if (!twk::utf8::decodeStrictly(bytes.sliced(pos, end - pos)))
            return false;
        pos = end;
    }
    return true;
}

void escapeInto(QByteArray& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
}

void writeAttributes(QByteArray& out, const Node& node) {
    if (node.added > 0)
        out += " ADD_DATE=\"" + QByteArray::number(node.added) + '"';
    if (node.modified > 0)
        out += " LAST_MODIFIED=\"" + QByteArray::number(node.modified) + '"';
    for (const auto& [name, value] : node.attributes) {
        const QByteArray key = name.toLatin1().toUpper();
        // Only names a reader can take back as one word, and never the ones written above.
        if (!isAttributeName(key) || key == "HREF" || key == "ADD_DATE" || key == "LAST_MODIFIED")
            continue;
        out += ' ' + key + "=\"";
        escapeInto(out, value);
        out += '"';
    }
}

void writeFolder(QByteArray& out, const Node& folder, int depth) {
    const QByteArray indent(4 * depth, ' ');
    out += indent + "<DL><p>\n";
    for (const Node& node : folder.children) {
        switch (node.type) {
        case Node::Type::Separator:
            out += indent + "    <HR>\n";
            break;
        case Node::Type::Link:
            out += indent + "    <DT><A HREF=\"";
            escapeInto(out, node.url);
            out += '"';
            writeAttributes(out, node);
            out += '>';
            escapeInto(out, node.title);
            out += "</A>\n";
            break;
        case Node::Type::Folder:
            out += indent + "    <DT><H3";
            writeAttributes(out, node);
            out += '>';
            escapeInto(out, node.title);
            out += "</H3>\n";
            break;
        }
        if (node.type != Node::Type::Separator && !node.description.isEmpty()) {
            out += indent + "    <DD>";
            escapeInto(out, node.description);
            out += '\n';
        }
        if (node.type == Node::Type::Folder)
            writeFolder(out, node, depth + 1);
    }
    out += indent + "</DL><p>\n";
}

} // namespace

bookmarks::Node read(QByteArrayView bytes) {
    return Reader(bytes, validUtf8(bytes)).run();
}

bool looksLikeBookmarkFile(QByteArrayView bytes) {
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && isSpace(bytes[i]))
        ++i;
    return upper(bytes.sliced(i).first(std::min<qsizetype>(bytes.size() - i, 40)))
        .startsWith("<!DOCTYPE NETSCAPE-BOOKMARK-FILE-1");
}

QByteArray write(const bookmarks::Node& root) {
    QByteArray out;
    const QString title = root.title.isEmpty() ? QStringLiteral("Bookmarks") : root.title;
    out += "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
           "<!-- This is an automatically generated file.\n"
           "     It will be read and overwritten.\n"
           "     DO NOT EDIT! -->\n"
           "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
           "<TITLE>";
    escapeInto(out, title);
    out += "</TITLE>\n<H1>";
    escapeInto(out, title);
    out += "</H1>\n\n";
    writeFolder(out, root, 0);
    return out;
}

} // namespace bookmarkfile

#include "LinkFormats.h"

#include "LinkFileKinds.h"
#include "PropertyList.h"
#include "text/Lines.h"
#include "text/LinkText.h"
#include "text/Utf8.h"

#include <QCoreApplication>
#include <QUrl>
#include <optional>
#include <vector>

namespace linkformats {

namespace {

Parsed refused(const QString& problem) {
    return {std::nullopt, problem};
}

// ---------------------------------------------------------------------------------------------
// Desktop entries

const QString DesktopGroup = QStringLiteral("Desktop Entry");

// A key is made of A-Za-z0-9 and '-', optionally followed by a locale in brackets (or, as KDE
// writes them, options such as "$e").
struct Key {
    bool valid = false;
    bool localised = false;
    QStringView name;
    QStringView locale;
};

Key readKey(QStringView text) {
    Key key;
    qsizetype end = text.indexOf(u'[');
    if (end >= 0) {
        if (!text.endsWith(u']') || end + 2 >= text.size())
            return key;
        key.localised = true;
        key.locale = text.sliced(end + 1).chopped(1);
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

// What one walk through a desktop entry found: the reading, and, where the entry is a link a
// writer may set in place, where its URL values lie and where a missing one would go.
struct DesktopEntry {
    Parsed parsed;
    bool keepable = false; // a well-formed desktop entry of Type=Link, with or without URL
    bool byteOrderMark = false;
    QString text; // the content decoded, without its byte order mark
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    std::vector<Span> urlValues; // each URL key's value in the [Desktop Entry] group
    twk::LineSpan lastLine;      // the group's last line that is not blank
    QString lineEnd;             // the first line end of the file ("\n" where it has none)
};

// The one walk through a desktop entry, for the reading and for the writing.
DesktopEntry walkDesktopEntry(QByteArrayView content) {
    DesktopEntry entry;
    const auto refuse = [&entry](const QString& problem) {
        entry.parsed = refused(problem);
        return entry;
    };
    if (content.contains('\0'))
        return refuse(QCoreApplication::translate(
            "LinkFormats", "It holds binary data, not the text of a desktop entry."));
    entry.byteOrderMark = content.startsWith("\xEF\xBB\xBF");
    // A second mark after the first is text of the first line (and no group header then). A
    // character cut off at the end makes the file no UTF-8 text either.
    std::optional<QString> decoded =
        twk::utf8::decodeStrictly(content.sliced(entry.byteOrderMark ? 3 : 0));
    if (!decoded)
        return refuse(QCoreApplication::translate("LinkFormats",
                                                  "It is not UTF-8 text, as a desktop entry is."));
    entry.text = std::move(*decoded);

    const QString& text = entry.text;
    enum class Group { None, Entry, Other };
    Group group = Group::None;
    bool sawEntry = false;
    std::optional<QString> type;
    std::optional<QString> url;
    QString problem;
    int number = 0;
    twk::lines::forEachLine(text.constData(), text.size(), [&](const twk::LineSpan& span) {
        ++number;
        if (entry.lineEnd.isEmpty() && span.endLength > 0)
            entry.lineEnd = text.sliced(span.start + span.length, span.endLength);
        const QStringView line =
            withoutLeadingBlanks(QStringView(text).sliced(span.start, span.length));
        if (line.isEmpty())
            return true;
        if (line.startsWith(u'#')) {
            if (group == Group::Entry)
                entry.lastLine = span;
            return true;
        }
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
                entry.lastLine = span;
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
        if (group != Group::Entry)
            return true;
        entry.lastLine = span;
        const QStringView value = withoutLeadingBlanks(line.sliced(equals + 1));
        const qsizetype end = span.start + span.length;
        // KDE's "URL[$e]" is the link too (with an option, not a language): the reader goes by
        // the plain key, a writer sets both.
        if (key.localised) {
            if (key.name == u"URL" && key.locale.startsWith(u'$'))
                entry.urlValues.push_back({end - value.size(), end});
            return true;
        }
        if (key.name == u"Type") {
            type = unescape(value);
        } else if (key.name == u"URL") {
            // The last one counts, as in GLib's key files.
            url = unescape(value);
            entry.urlValues.push_back({end - value.size(), end});
        }
        return true;
    });
    if (entry.lineEnd.isEmpty())
        entry.lineEnd = QStringLiteral("\n");
    if (!problem.isEmpty())
        return refuse(problem);
    if (!sawEntry)
        return refuse(
            QCoreApplication::translate("LinkFormats", "It has no [Desktop Entry] group."));
    if (!type)
        return refuse(QCoreApplication::translate("LinkFormats",
                                                  "Its [Desktop Entry] group has no Type key."));
    if (*type != QStringLiteral("Link"))
        return refuse(
            QCoreApplication::translate(
                "LinkFormats", "It is a desktop entry of type \"%1\", not a link (Type=Link).")
                .arg(*type));
    entry.keepable = true;
    if (!url)
        return refuse(QCoreApplication::translate("LinkFormats",
                                                  "Its [Desktop Entry] group has no URL key."));
    entry.parsed = {url, {}};
    return entry;
}

// `entry` with `url` in each URL key of its group, and in one more after the group's last line
// where it has no plain URL key.
QByteArray desktopEntryWithLink(DesktopEntry entry, const QString& url) {
    QString& text = entry.text;
    const QString value = escapeDesktopValue(url);
    // The new line first: it goes after every value that is replaced, whose places stay true.
    if (!entry.parsed.url) {
        const twk::LineSpan& last = entry.lastLine;
        const QString line = QStringLiteral("URL=") + value;
        if (last.endLength > 0) {
            text.insert(last.start + last.length + last.endLength,
                        line + text.sliced(last.start + last.length, last.endLength));
        } else {
            // After a last line without an end: it gets the file's line end, and the new last
            // line goes without one, as the old one did.
            text.insert(last.start + last.length, entry.lineEnd + line);
        }
    }
    for (auto it = entry.urlValues.rbegin(); it != entry.urlValues.rend(); ++it)
        text.replace(it->start, it->end - it->start, value);
    return (entry.byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

// The link as a .webloc holds it, or why it cannot.
Written weblocLink(const QString& url, QString& link) {
    if (const QString flaw = flawIn(url); !flaw.isEmpty())
        return {{}, flaw};
    link = plist::trimmedAddress(url);
    if (link.isEmpty())
        return {{},
                QCoreApplication::translate("LinkFormats",
                                            "There is no link to write: the link is empty.")};
    return {};
}

} // namespace

std::optional<Format> formatOf(const QString& path) {
    const linkfilekinds::FileKind* kind = linkfilekinds::named(path);
    return kind ? kind->savedInItsKind : std::nullopt;
}

Parsed parseDesktopLink(QByteArrayView content) {
    return walkDesktopEntry(content).parsed;
}

Parsed parseXmlPlist(QByteArrayView content) {
    return plist::readXml(content);
}

Parsed parseBinaryPlist(QByteArrayView content) {
    return plist::readBinary(content);
}

Parsed parseWebloc(QByteArrayView content) {
    if (content.startsWith("bplist"))
        return parseBinaryPlist(content);
    return parseXmlPlist(content);
}

Parsed parse(Format format, QByteArrayView content) {
    switch (format) {
    case Format::DesktopLink:
        return parseDesktopLink(content);
    case Format::Webloc:
        return parseWebloc(content);
    }
    Q_UNREACHABLE();
    return {};
}

QString flawIn(const QString& url) {
    const twk::linktext::Flaw flaw = twk::linktext::firstFlaw(url);
    if (!flaw)
        return {};
    return QCoreApplication::translate(
               "LinkFormats", "The link holds %1 (U+%2) at position %3, which no link file can "
                              "hold.")
        .arg(twk::linktext::isControl(flaw.unit)
                 ? QCoreApplication::translate("LinkFormats", "a control character")
                 : QCoreApplication::translate("LinkFormats", "a character"))
        .arg(QString::number(flaw.unit, 16).toUpper().rightJustified(4, u'0'))
        .arg(flaw.position);
}

Written desktopLinkBytes(const QString& url) {
    return desktopLinkBytes(url, QString());
}

Written desktopLinkBytes(const QString& url, const QString& name) {
    if (const QString flaw = flawIn(url); !flaw.isEmpty())
        return {{}, flaw};
    if (url.isEmpty())
        return {{},
                QCoreApplication::translate("LinkFormats",
                                            "There is no link to write: the link is empty.")};
    const QString host = QUrl(url).host();
    const QString shown = !name.trimmed().isEmpty() ? name : host.isEmpty() ? url : host;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Link\n"
                                        "Name=%1\n"
                                        "URL=%2\n"
                                        "Icon=text-html\n")
                             .arg(escapeDesktopValue(shown), escapeDesktopValue(url));
    return {text.toUtf8(), {}};
}

Written weblocBytes(const QString& url) {
    QString link;
    if (Written why = weblocLink(url, link); !why.problem.isEmpty())
        return why;
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                        "<plist version=\"1.0\">\n"
                                        "<dict>\n"
                                        "\t<key>URL</key>\n"
                                        "\t<string>%1</string>\n"
                                        "</dict>\n"
                                        "</plist>\n")
                             .arg(link.toHtmlEscaped());
    return {text.toUtf8(), {}};
}

Written bytesFor(Format format, const QString& url) {
    return bytesFor(format, url, std::nullopt);
}

Written desktopLinkBytes(const QString& url, const std::optional<QByteArray>& existing) {
    Written fresh = desktopLinkBytes(url);
    if (!fresh.problem.isEmpty() || !existing)
        return fresh;
    DesktopEntry entry = walkDesktopEntry(*existing);
    if (entry.keepable)
        return {desktopEntryWithLink(std::move(entry), url), {}};
    return fresh;
}

Written weblocBytes(const QString& url, const std::optional<QByteArray>& existing) {
    Written fresh = weblocBytes(url);
    if (!fresh.problem.isEmpty() || !existing)
        return fresh;
    QString link;
    weblocLink(url, link);
    const std::optional<QByteArray> kept = existing->startsWith("bplist")
                                               ? plist::binaryWithLink(*existing, link)
                                               : plist::xmlWithLink(*existing, link);
    // Kept only where the list then reads as the link: a file is never left unreadable.
    if (kept && parseWebloc(*kept).url == link)
        return {*kept, {}};
    return fresh;
}

Written bytesFor(Format format, const QString& url, const std::optional<QByteArray>& existing) {
    switch (format) {
    case Format::DesktopLink:
        return desktopLinkBytes(url, existing);
    case Format::Webloc:
        return weblocBytes(url, existing);
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace linkformats

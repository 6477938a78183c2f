#include "LinkFiles.h"

#include "text/Lines.h"
#include "text/LinkText.h"
#include "text/ShortcutSection.h"

#include <algorithm>
#include <vector>

namespace twk::links {
namespace {

constexpr QStringView lineEnd = u"\r\n";

// The text is put together first and converted once: one conversion and one allocation for the
// whole file, rather than one of each per line (the encoding keeps no state from one character
// to the next, so the bytes are the same).
QByteArray encoded(const QString& text) {
    return text.toLocal8Bit();
}

FoundFlaw firstFlaw(QStringView text, bool isName) {
    if (isName) {
        // Names go by the file system's rules: only what cannot reach it exactly.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                return {Flaw::UnpairedSurrogate, i + 1, c.unicode()};
            else if (c == u'\0')
                return {Flaw::Nul, i + 1, c.unicode()};
        }
        return {};
    }
    const linktext::Flaw found = linktext::firstFlaw(text);
    if (!found)
        return {};
    Flaw flaw = Flaw::Control;
    switch (found.unit) {
    case u'\0':
        flaw = Flaw::Nul;
        break;
    case u'\r':
        flaw = Flaw::CarriageReturn;
        break;
    case u'\n':
        flaw = Flaw::LineFeed;
        break;
    default:
        if (QChar::isSurrogate(found.unit))
            flaw = Flaw::UnpairedSurrogate;
        else if (!linktext::isControl(found.unit))
            flaw = Flaw::NonCharacter;
        break;
    }
    return {flaw, found.position, found.unit};
}

// One line of a shortcut found on disk, judged by the rule the reader goes by.
struct FoundLine {
    LineSpan span;
    shortcut::LineRole role = shortcut::LineRole::Other;
    bool blank = false;

    qsizetype contentEnd() const { return span.start + span.length; }
    qsizetype end() const { return contentEnd() + span.endLength; }
};

// The bytes of `old` with the link line set to `urlText`, or nullopt where `old` is nothing to
// keep: no "[InternetShortcut]" section, a binary file, or just the two lines this library writes
// (which are written afresh, in its own form, whatever their line ends were).
std::optional<QByteArray> keptShortcut(const QByteArray& old, QStringView urlText) {
    if (old.contains('\0'))
        return std::nullopt;
    std::vector<FoundLine> lines;
    shortcut::SectionRule sections;
    forEachLine(QByteArrayView(old), [&](const LineSpan& span) {
        const QString line =
            shortcut::decodeLine(QByteArrayView(old).sliced(span.start, span.length));
        lines.push_back({span, sections.next(line), line.trimmed().isEmpty()});
    });
    if (!sections.sawShortcutSection())
        return std::nullopt;
    if (lines.size() == 2 && lines[1].role == shortcut::LineRole::Url &&
        QByteArrayView(old).first(lines[0].span.length) == "[InternetShortcut]")
        return std::nullopt;

    const QByteArray encodedLink = encoded(urlText.toString());
    const QByteArray urlLine = encoded(shortcut::UrlKey.toString()) + encodedLink;
    QByteArray out;
    out.reserve(old.size() + urlLine.size() + 2);
    const auto hasRole = [](shortcut::LineRole role) {
        return [role](const FoundLine& line) { return line.role == role; };
    };
    if (std::any_of(lines.begin(), lines.end(), hasRole(shortcut::LineRole::Url))) {
        // Only the values change: each link line keeps its key as it was spelt and its end, or
        // its lack of one. Every copy gets the link, so that no reader finds the old one.
        qsizetype from = 0;
        for (const FoundLine& line : lines) {
            if (line.role != shortcut::LineRole::Url)
                continue;
            const QByteArrayView bytes =
                QByteArrayView(old).sliced(line.span.start, line.span.length);
            const QString text = shortcut::decodeLine(bytes);
            const qsizetype keyBytes = encoded(text.first(shortcut::valueStart(text))).size();
            out.append(QByteArrayView(old).sliced(from, line.span.start + keyBytes - from))
                .append(encodedLink);
            from = line.contentEnd();
        }
        out.append(QByteArrayView(old).sliced(from));
        return out;
    }

    // The section has no link line: one goes after its last line that is not blank, so that
    // blank lines set between sections stay between them.
    const auto header =
        std::find_if(lines.begin(), lines.end(), hasRole(shortcut::LineRole::ShortcutHeader));
    auto after = header;
    for (auto it = header + 1; it != lines.end() && it->role == shortcut::LineRole::Other; ++it)
        if (!it->blank)
            after = it;
    out.append(QByteArrayView(old).first(after->end()));
    if (after->span.endLength > 0) {
        out.append(urlLine).append(
            QByteArrayView(old).sliced(after->contentEnd(), after->span.endLength));
    } else {
        // After a last line without an end: that line gets the end the file's lines use, and the
        // new last line goes without one, as the old last line did.
        const auto ended = std::find_if(lines.begin(), lines.end(), [](const FoundLine& line) {
            return line.span.endLength > 0;
        });
        if (ended == lines.end())
            out.append(QByteArrayView("\r\n"));
        else
            out.append(QByteArrayView(old).sliced(ended->contentEnd(), ended->span.endLength));
        out.append(urlLine);
    }
    out.append(QByteArrayView(old).sliced(after->end()));
    return out;
}

} // namespace

FoundFlaw flawInName(QStringView name) {
    return firstFlaw(name, true);
}

FoundFlaw flawInText(QStringView text) {
    return firstFlaw(text, false);
}

QByteArray linkFileBytes(QStringView urlText) {
    QString text;
    if (!makesShortcut(urlText)) {
        const QStringView link = urlText.mid(qsizetype(TWK_RealAudioMarkerText.size()));
        text.reserve(link.size() + lineEnd.size());
        text.append(link).append(lineEnd);
    } else {
        constexpr QStringView head = u"[InternetShortcut]\r\nURL=";
        text.reserve(head.size() + urlText.size() + lineEnd.size());
        text.append(head).append(urlText).append(lineEnd);
    }
    return encoded(text);
}

bool makesShortcut(QStringView urlText) {
    return !urlText.startsWith(QStringView(TWK_RealAudioHttpPrefixText), Qt::CaseSensitive);
}

QByteArray linkFileBytes(QStringView urlText, const std::optional<QByteArray>& existing) {
    if (existing && makesShortcut(urlText))
        if (std::optional<QByteArray> kept = keptShortcut(*existing, urlText))
            return *std::move(kept);
    return linkFileBytes(urlText);
}

QByteArray playListBytes(const QStringList& entries) {
    qsizetype size = 0;
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            size += entry.size() + lineEnd.size();
    QString text;
    text.reserve(size);
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            text.append(entry).append(lineEnd);
    return encoded(text);
}

} // namespace twk::links

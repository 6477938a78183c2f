// How the lines of an Internet Shortcut are told apart, and which of them holds the link: the
// one rule that the reader taking the link out and the writer putting a new one in both go by.
//
// A line opens a section when its first character is '['; it opens the shortcut's section when
// the line, trimmed, is "[InternetShortcut]" in any case (Windows' own reader ignores case, and
// files made by hand or by other tools use it). In that section a line is a link line when it
// begins with the key "URL", in any case, followed by blanks or none and '='. The link is the
// value of the first link line: the reader takes that one, and the writer sets that line and
// every later link line to the new link, so that readers that take the last copy of a key
// (GLib's key files, Python's configparser) read the same link after a save as this program
// does. Where no link line lies within MaxShortcutBytes, the reader falls back to line 2 by
// position and the writer adds a link line to the section (or writes a file of its own).
// Plain code on QtCore; lines are judged decoded, whole and without their ends.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QtGlobal>

namespace twk::shortcut {

inline constexpr QStringView SectionHeader = u"[InternetShortcut]";
inline constexpr QStringView UrlKey = u"URL=";

// The most of a file the rule looks at: a shortcut is a few hundred bytes, and even one whose
// link is a data: address of megabytes fits. A larger file (or one holding a NUL byte, which no
// text file does) is no shortcut a writer keeps.
inline constexpr qsizetype MaxShortcutBytes = 8 * 1024 * 1024;

// What a line is to the section rule.
enum class LineRole {
    ShortcutHeader, // opens an "[InternetShortcut]" section
    OtherHeader,    // opens some other section (a property store, say)
    Url,   // a link line: the key "URL" at its very start, in an "[InternetShortcut]" section
    Other, // anything else: another key, a blank line, a comment, text before any section
};

namespace detail {

inline bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Where the '=' of a link line is, or -1 when the line is no "URL" key.
inline qsizetype urlEquals(QStringView line) {
    constexpr QStringView name = u"URL";
    if (line.size() <= name.size() || line.first(name.size()).compare(name, Qt::CaseInsensitive))
        return -1;
    qsizetype i = name.size();
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i < line.size() && line[i] == u'=' ? i : -1;
}

} // namespace detail

// Where the value of a link line begins: just after its '=', blanks included, as the program's
// own "URL=" lines hold it; where the key is set off by blanks ("URL = value"), after the blanks
// that follow the '=' too, as the readers of such files take it.
inline qsizetype valueStart(QStringView urlLine) {
    const qsizetype equals = detail::urlEquals(urlLine);
    qsizetype start = equals + 1;
    if (equals > 3)
        while (start < urlLine.size() && detail::isBlank(urlLine[start]))
            ++start;
    return start;
}

// A line's text, decoded whole in the locale's 8-bit encoding, as the rule judges it. A byte
// order mark at its start stays the character it is: Qt's own conversions drop one at the start
// of every piece they decode, which would make a later line that merely begins with U+FEFF open
// the section for a reader that decodes it and not for one that passes over it by its bytes.
// Only the file's first line carries a mark, and SectionRule passes over that one itself.
inline QString decodeLine(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::ConvertInitialBom |
                                                       QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

// Whether a line after the first can be anything but LineRole::Other, judged by its bytes (in
// the locale's 8-bit encoding, which keeps ASCII as it is): only a line that begins with '[' or
// with the key's first letter. A reader may pass over every other line without decoding it.
inline bool mayOpenOrHoldTheLink(QByteArrayView line) {
    return line.startsWith('[') || line.startsWith('U') || line.startsWith('u');
}

// Takes a file's lines in order and says what each is. A byte order mark that editors put
// before the first line is not part of that line here (the writer keeps its bytes all the same).
class SectionRule {
public:
    LineRole next(QStringView line) {
        if (m_first) {
            m_first = false;
            if (line.startsWith(QChar(0xFEFF)))
                line = line.sliced(1);
        }
        if (line.startsWith(u'[')) {
            m_inShortcut = !line.trimmed().compare(SectionHeader, Qt::CaseInsensitive);
            m_sawShortcut = m_sawShortcut || m_inShortcut;
            return m_inShortcut ? LineRole::ShortcutHeader : LineRole::OtherHeader;
        }
        return m_inShortcut && detail::urlEquals(line) > 0 ? LineRole::Url : LineRole::Other;
    }

    // Whether any line so far opened an "[InternetShortcut]" section.
    bool sawShortcutSection() const { return m_sawShortcut; }

private:
    bool m_first = true;
    bool m_inShortcut = false;
    bool m_sawShortcut = false;
};

} // namespace twk::shortcut

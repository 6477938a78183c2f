// How the lines of an Internet Shortcut are told apart: which line opens a section, which opens
// the "[InternetShortcut]" section, and which line there holds the link. The reader that takes
// the link out and the writer that puts a new one in over a file other programs made both go by
// this one rule, so the line the writer replaces is the line the reader takes when it looks in
// the section (it reads line 2 first, wherever that stands, when line 2 begins with "URL=").
// Plain code on QtCore; lines are judged decoded, whole and without their ends.
#pragma once

#include <QStringView>

namespace twk::shortcut {

inline constexpr QStringView SectionHeader = u"[InternetShortcut]";
inline constexpr QStringView UrlKey = u"URL=";

// What a line is to the section rule.
enum class LineRole {
    ShortcutHeader, // opens an "[InternetShortcut]" section
    OtherHeader,    // opens some other section (a property store, say)
    Url,            // the link's line: "URL=" at its very start, in an "[InternetShortcut]" section
    Other,          // anything else: another key, a blank line, a comment, text before any section
};

// Takes a file's lines in order and says what each is. A line opens a section when its first
// character is '['; it is the shortcut's section when the line, trimmed, is exactly
// "[InternetShortcut]". A byte order mark that editors put before the first line is not part
// of that line here (the writer keeps its bytes all the same).
class SectionRule {
public:
    LineRole next(QStringView line) {
        if (m_first) {
            m_first = false;
            if (line.startsWith(QChar(0xFEFF)))
                line = line.sliced(1);
        }
        if (line.startsWith(u'[')) {
            m_inShortcut = line.trimmed() == SectionHeader;
            m_sawShortcut = m_sawShortcut || m_inShortcut;
            return m_inShortcut ? LineRole::ShortcutHeader : LineRole::OtherHeader;
        }
        return m_inShortcut && line.startsWith(UrlKey) ? LineRole::Url : LineRole::Other;
    }

    // Whether any line so far opened an "[InternetShortcut]" section.
    bool sawShortcutSection() const { return m_sawShortcut; }

private:
    bool m_first = true;
    bool m_inShortcut = false;
    bool m_sawShortcut = false;
};

} // namespace twk::shortcut

// Which characters a link cannot carry into a link file of any kind, for every writer alike
// (the component's Internet Shortcuts and RealPlayer metafiles, desktop links, web locations):
// the controls (a line break would add a line, another key or stream; a desktop entry and
// XML 1.0 have no form for most of them; the rest, an escape sequence say, would reach a
// terminal or a browser as they are), the two non-characters XML refuses, and an unpaired
// surrogate, which has no form in UTF-8. Plain code on QtCore.
#pragma once

#include <QChar>
#include <QStringView>

namespace twk::linktext {

inline bool isControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

struct Flaw {
    qsizetype position = 0; // of the first flawed UTF-16 unit, counted from 1; 0: none
    char16_t unit = 0;      // that unit

    explicit operator bool() const { return position > 0; }
};

// The first character of `text` that no link file can hold, or none.
inline Flaw firstFlaw(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i; // a pair: one character beyond the basic plane
            continue;
        }
        if (isControl(c) || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            return {i + 1, c};
    }
    return {};
}

} // namespace twk::linktext

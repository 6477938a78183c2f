// Where a line ends, for every reader of lines in the program: at CR LF, at LF, or at a CR on
// its own. A last line without an end counts; an empty text has no lines. Plain code on QtCore,
// for texts held whole (forEachLine) and for streams read in pieces (LineSplitter).
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>
#include <type_traits>
#include <utility>

namespace twk {

// One line of a text: where it starts, how long it is without its end, and how long the end is
// (0 for a last line without one, 1 for LF or CR, 2 for CR LF).
struct LineSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype endLength = 0;
};

namespace lines {

template <typename Char> constexpr bool isLineEnd(Char c) {
    return c == Char('\r') || c == Char('\n');
}

// The length of the line that begins at text[from], up to its end or the end of the text.
template <typename Char> qsizetype lengthFrom(const Char* text, qsizetype size, qsizetype from) {
    qsizetype i = from;
    while (i < size && !isLineEnd(text[i]))
        ++i;
    return i - from;
}

// Calls visit(LineSpan) for every line of text[0, size), in order; stops early when visit
// returns false (a visit returning void sees every line).
template <typename Char, typename Visit>
void forEachLine(const Char* text, qsizetype size, Visit&& visit) {
    qsizetype start = 0;
    while (start < size) {
        const qsizetype length = lengthFrom(text, size, start);
        const qsizetype at = start + length;
        qsizetype endLength = 0;
        if (at < size)
            endLength =
                text[at] == Char('\r') && at + 1 < size && text[at + 1] == Char('\n') ? 2 : 1;
        const LineSpan span{start, length, endLength};
        if constexpr (std::is_same_v<decltype(visit(span)), bool>) {
            if (!visit(span))
                return;
        } else {
            visit(span);
        }
        start = at + endLength;
    }
}

} // namespace lines

template <typename Visit> void forEachLine(QStringView text, Visit&& visit) {
    lines::forEachLine(text.utf16(), text.size(), std::forward<Visit>(visit));
}

template <typename Visit> void forEachLine(QByteArrayView text, Visit&& visit) {
    lines::forEachLine(text.data(), text.size(), std::forward<Visit>(visit));
}

// The same rule over a stream that arrives in pieces (a file read in chunks, standard input):
// a CR that ends one piece ends its line at once, and an LF that then begins the next piece
// belongs to that end, not to an empty line. So a reader never waits for a byte after a CR.
class LineSplitter {
public:
    // What one step over a piece found.
    struct Step {
        qsizetype skipped = 0; // bytes of an earlier line's end skipped at `pos` (0 or 1)
        qsizetype taken = 0;   // bytes of line content, starting after the skipped ones
        bool ended = false;    // the line ended within the piece (its end consumed too)
    };

    // Scans `piece` from `pos` for the rest of the current line and moves `pos` past what it
    // consumed: the content and, where the line ended, its end. When `ended` is false the
    // piece is used up and the line goes on in the next one.
    Step step(QByteArrayView piece, qsizetype& pos) {
        Step found;
        const char* text = piece.data();
        const qsizetype size = piece.size();
        if (m_afterCr && pos < size) {
            m_afterCr = false;
            if (text[pos] == '\n') {
                ++pos;
                found.skipped = 1;
            }
        }
        found.taken = lines::lengthFrom(text, size, pos);
        pos += found.taken;
        if (pos == size)
            return found;
        found.ended = true;
        const bool cr = text[pos] == '\r';
        ++pos;
        if (cr) {
            if (pos < size) {
                if (text[pos] == '\n')
                    ++pos;
            } else {
                m_afterCr = true;
            }
        }
        return found;
    }

    // Whether an LF at the start of the next piece still belongs to the last line's end.
    bool waitsForLineFeed() const { return m_afterCr; }

private:
    bool m_afterCr = false;
};

} // namespace twk

// Standard input a line at a time, for the batch mode: never more than one line held, and a
// line there as soon as its end has arrived, whatever follows.
#pragma once

#include "text/Lines.h"

#include <QByteArray>
#include <array>

namespace twktool {

// Reads a descriptor a line at a time without ever holding more than one line of at most
// `maxLine` bytes: a longer line is skipped to its end. Input with no line end for
// `maxSkip` bytes is no batch at all (binary data, an endless stream) and ends the reading.
// Lines end as everywhere in the program (twk::LineSplitter): at LF, CR LF or CR.
class LineReader {
public:
    static constexpr qsizetype maxLine = 1024 * 1024;
    static constexpr qsizetype maxSkip = 64 * 1024 * 1024;
    enum class Result { Line, TooLong, NoLineEnd, End };

    explicit LineReader(int fd) : m_fd(fd) {}

    // The next line, without its end.
    Result next(QByteArray& line);

    // Whether another line can be read without waiting for the writer of the input.
    bool moreReady();

private:
    QByteArrayView buffered() const { return QByteArrayView(m_buffer.data(), m_end); }
    bool refill();

    int m_fd;
    std::array<char, 64 * 1024> m_buffer{};
    qsizetype m_next = 0; // within m_buffer
    qsizetype m_end = 0;
    twk::LineSplitter m_splitter;
};

} // namespace twktool

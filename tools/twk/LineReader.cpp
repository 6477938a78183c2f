#include "LineReader.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace twktool {

LineReader::Result LineReader::next(QByteArray& line) {
    line.clear();
    bool begun = false;   // a line, even an empty one, is there
    bool tooLong = false; // then `skipped` counts the bytes beyond maxLine
    qsizetype skipped = 0;
    for (;;) {
        if (m_next == m_end && !refill())
            return tooLong ? Result::TooLong : begun ? Result::Line : Result::End;
        const qsizetype from = m_next;
        const twk::LineSplitter::Step step = m_splitter.step(buffered(), m_next);
        begun = begun || step.taken > 0 || step.ended;
        if (!tooLong && line.size() + step.taken <= maxLine) {
            line.append(m_buffer.data() + from + step.skipped, step.taken);
        } else {
            skipped += tooLong ? step.taken : line.size() + step.taken - maxLine;
            tooLong = true;
            line.clear();
            if (skipped > maxSkip)
                return Result::NoLineEnd;
        }
        if (step.ended)
            return tooLong ? Result::TooLong : Result::Line;
    }
}

bool LineReader::moreReady() {
    for (;;) {
        if (m_splitter.waitsForLineFeed() && m_next < m_end &&
            m_buffer[std::size_t(m_next)] == '\n') {
            // The LF of a CR LF split between two reads ends no line of its own: taken now,
            // it is not mistaken for the start of the next line.
            qsizetype at = m_next;
            m_splitter.step(QByteArrayView(m_buffer.data(), m_next + 1), at);
            m_next = at;
        }
        if (m_next < m_end)
            return true;
        pollfd in{m_fd, POLLIN, 0};
        if (::poll(&in, 1, 0) <= 0)
            return false;
        if (!m_splitter.waitsForLineFeed())
            return true;
        // Something can be read at once: whether it is more than that LF tells.
        if (!refill())
            return true; // the end of the input
    }
}

bool LineReader::refill() {
    for (;;) {
        const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got > 0) {
            m_next = 0;
            m_end = got;
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return false;
    }
}

} // namespace twktool

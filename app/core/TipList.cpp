#include "TipList.h"

#include "fileio/OrdinaryFile.h"
#include "text/Lines.h"

#include <QFile>
#include <algorithm>

namespace {
constexpr qint64 ChunkBytes = 64 * 1024;
}

bool TipList::canRead(const QString& path) {
    // Opened rather than judged by its name or permission bits, which say nothing of what an
    // access control list or a read-only mount allows; a pipe or device is no tips file.
    return !path.isEmpty() && twk::OrdinaryFile(path).isOpen();
}

bool TipList::load(const QString& path) {
    // Opened once and checked as opened: a pipe swapped in after a look at the name would hold
    // the program up. A file that is there but cannot be read has no tips to give either.
    const twk::OrdinaryFile opened(path);
    if (!opened.isOpen())
        return false;
    QFile file;
    if (!file.open(opened.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    // In chunks rather than one read of the bound: a read of N bytes first allocates N, and a
    // tips file is usually a few kilobytes.
    QByteArray bytes;
    while (bytes.size() < MaxTipsBytes) {
        const QByteArray chunk =
            file.read(std::min<qint64>(ChunkBytes, MaxTipsBytes - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    file.close();
    append(bytes);
    return true;
}

void TipList::append(const QByteArray& bytes) {
    const qsizetype base = m_text.size();
    m_text += QString::fromLocal8Bit(bytes);
    const QStringView added = QStringView(m_text).sliced(base);
    twk::forEachLine(added, [this, base](const twk::LineSpan& line) {
        m_spans.append({base + line.start, line.length});
    });
}

QString TipList::tip(qsizetype number) const {
    if (number < 1 || number > count())
        return {};
    const Span& span = m_spans.at(number - 1);
    return m_text.mid(span.start, span.length);
}

QStringList TipList::tips() const {
    QStringList list;
    list.reserve(count());
    for (qsizetype n = 1; n <= count(); ++n)
        list.append(tip(n));
    return list;
}

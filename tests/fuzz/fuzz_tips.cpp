// libFuzzer target for loading the tips of the day (TipList, which the tip window shows from):
// the fuzz bytes are written to a tips file and loaded. Besides not crashing:
//   - the tips are exactly the lines of the decoded text (ending at CR LF, LF or CR; a last
//     line without an end counts), none holding a line end;
//   - numbers outside 1..count give an empty tip;
//   - loading the same file again appends the same tips once more.

#include "FuzzCheck.h"
#include "TipList.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Harness {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("tod.dat"));
    const QRegularExpression lineEnd{QStringLiteral("\r\n|\r|\n")};
    Harness() {
        if (!folder.isValid())
            std::abort();
    }
};

Harness& harness() {
    static Harness h;
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& h = harness();
    {
        QFile file(h.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const QString text =
        QString::fromLocal8Bit(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QStringList expected = text.split(h.lineEnd);
    if (expected.last().isEmpty()) // the end of the last line, or an empty file
        expected.removeLast();

    TipList tips;
    FUZZ_CHECK(tips.load(h.path));
    FUZZ_CHECK(tips.count() == expected.size());
    FUZZ_CHECK(tips.tips() == expected);
    for (const QString& tip : tips.tips())
        FUZZ_CHECK(!tip.contains(u'\r') && !tip.contains(u'\n'));
    FUZZ_CHECK(tips.tip(0).isEmpty() && tips.tip(-1).isEmpty());
    FUZZ_CHECK(tips.tip(tips.count() + 1).isEmpty());

    FUZZ_CHECK(tips.load(h.path));
    FUZZ_CHECK(tips.count() == 2 * expected.size());
    FUZZ_CHECK(tips.tips() == expected + expected);
    return 0;
}

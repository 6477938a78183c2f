#include "Batch.h"

#include "Caller.h"
#include "CheckedCall.h"
#include "Console.h"
#include "LineReader.h"
#include "fileio/SafeWrite.h"

#include <unistd.h>
#include <vector>

namespace twktool {

// The link files of many lines are written as one group: the disk is synced once for all of
// them, and each line's file is on disk before its failure or success is final. A group ends
// before any other call, when input would have to be waited for, after a few thousand files
// (the results are kept until then), and at the end.
int runBatch(Caller& caller) {
    int status = 0;
    twk::WriteGroup group;
    struct Write {
        long line;
        QString method;
        bool reported; // the call failed at once and said so
    };
    std::vector<Write> writes; // one a write of the group, in its order
    auto finishGroup = [&] {
        const std::vector<twk::WriteGroup::Result> results = group.commit();
        for (std::size_t i = 0; i < results.size() && i < writes.size(); ++i) {
            if (results[i].error == 0 || writes[i].reported)
                continue;
            printError(QStringLiteral("line %1: ").arg(writes[i].line),
                       QStringLiteral("%1 failed: %2")
                           .arg(writes[i].method, twk::describeWriteFailure(results[i].error)));
            status = 1;
        }
        writes.clear();
    };
    LineReader reader(STDIN_FILENO);
    QByteArray line;
    for (long number = 1;; ++number) {
        const QString where = QStringLiteral("line %1: ").arg(number);
        const LineReader::Result read = reader.next(line);
        if (read == LineReader::Result::End)
            break;
        if (read == LineReader::Result::TooLong) {
            printError(where,
                       QStringLiteral("longer than %1 bytes; skipped").arg(LineReader::maxLine));
            status = 1;
            continue;
        }
        if (read == LineReader::Result::NoLineEnd) {
            printError(where, QStringLiteral("no end of line within %1 bytes; this is no "
                                             "batch of calls, the rest is not read")
                                  .arg(LineReader::maxSkip));
            status = 1;
            break;
        }
        if (line.isEmpty())
            continue;
        const std::optional<Call> call = checkedCall(line.split('\t'), where);
        const bool grouped = call && call->method->effect == TWK_Effect::WritesFile;
        if (!grouped)
            finishGroup();
        const int rc = call ? caller.call(*call, where) : 1;
        if (rc != 0)
            status = 1;
        while (writes.size() < group.size())
            writes.push_back(
                {number, call ? QLatin1String(call->method->name) : QString(), rc != 0});
        if (!grouped || writes.size() >= 4096 || !reader.moreReady())
            finishGroup();
    }
    finishGroup();
    caller.waitForWindows();
    return status;
}

} // namespace twktool

// The copies of a file's old bytes that a rewrite in place keeps until its new bytes are on
// disk (see writeFileSafely), where they are kept, how a leftover one is found and what the
// user is told about it.
#pragma once

#include <QString>
#include <QStringList>

namespace twk {

// A failure of a rewrite in place that is no errno: the copy of the old bytes it makes
// first could be kept neither beside the file, whose folder takes no new files, nor in the
// recovery folder (none could be made there: no home, say). Beyond every errno, and within the
// 16 bits a result code carries.
inline constexpr int NoPlaceForRecoveryCopy = 0x7E01;

// The copies of `path`'s old bytes that a rewrite in place made and did not get to remove
// (it was killed or the machine stopped): beside the file, and in the user's recovery folder
// (found by the file's identity). Only a copy owned by the file's owner or by this user counts:
// in a shared folder another user may leave a file of that name, which holds nothing of ours.
// Empty when there are none. A write goes by the same rule: another user's file under a copy's
// name neither keeps the write from composing from the old bytes nor is ever removed.
QStringList leftoverCopiesOf(const QString& path);

// What to tell the user about those copies, in one sentence naming the file and each copy; empty
// when there are none. Said at the next open or save of the file.
QString leftoverCopiesNotice(const QString& path);

// Where a rewrite in place keeps its copy when the file's own folder takes no new files:
// $XDG_STATE_HOME/tarnwick/recovery (~/.local/state/tarnwick/recovery when unset).
QString recoveryFolder();

} // namespace twk

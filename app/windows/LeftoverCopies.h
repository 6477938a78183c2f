// A rewrite in place that was killed part-way leaves a whole copy of the file's old bytes; the
// user hears of it whenever the file is opened or saved, until the copy is removed.
#pragma once

#include <QString>

class QWidget;

namespace leftover {

// Shows one "Tarnwick" message naming the file's leftover copies, if it has any.
void tellAboutCopies(const QString& path, QWidget* parent);

} // namespace leftover

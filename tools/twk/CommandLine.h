// What twk's command line asks for: the help, the manual page's method list, a batch, or one
// call, or what is wrong with it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace twktool {

struct CommandLine {
    enum class Mode { Help, ManualMethods, Batch, Call, Wrong } mode = Mode::Wrong;
    QList<QByteArray> fields; // Call: the method and its arguments, as given
    QString wrong;            // Wrong: what is wrong
};

CommandLine parseCommandLine(int argc, char** argv);

} // namespace twktool

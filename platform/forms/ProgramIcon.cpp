#include "ProgramIcon.h"

namespace forms {

QIcon programIcon() {
    // One image drawn for each size keeps the small ones crisp instead of scaled down. Built
    // on each call: a static icon would outlive the application object that its pixmaps need.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/tarnwick/icons/tarnwick-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace forms

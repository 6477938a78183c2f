// Prints the tips file the tip window would read, with the program's own beside it in FOLDER.
// The start-up suite runs it as another user, to see which file that user may read.
#include "frmTip.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: tipsfile_probe FOLDER\n", stderr);
        return 2;
    }
    frmTip::setTipsFolder(QString::fromLocal8Bit(argv[1]));
    std::puts(frmTip::tipsFilePath().toLocal8Bit().constData());
    return 0;
}

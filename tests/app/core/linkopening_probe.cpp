// Prints why a file link to FILE would not be handed to the desktop (nothing when it would).
// The link-opening suite runs it as another user, for files that user may not read.
#include "LinkOpening.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: linkopening_probe FILE\n", stderr);
        return 2;
    }
    const QString why = linkopen::whyNotOpenFile(QString::fromLocal8Bit(argv[1]));
    std::puts(why.toLocal8Bit().constData());
    return 0;
}

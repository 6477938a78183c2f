// Prints why tarnwick would give no link for a file named at start. The command line's suite
// runs it as another user, to see what that user is told about a file it may not read.
#include "LinkReader.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: whynotread_probe FILE\n", stderr);
        return 2;
    }
    std::puts(linkfile::whyNotRead(QString::fromLocal8Bit(argv[1])).toLocal8Bit().constData());
    return 0;
}

// Reads one link file and prints the outcome: "completed <link text>" or "failed". The link
// reader's suite runs it as another user, to see what that user may read.
#include "LinkReader.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: linkreader_probe FILE\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const linkfile::Reading reading = linkfile::readLinkFile(path, path);
    if (reading.completed)
        std::printf("completed %s\n",
                    reading.linkText.value_or(QString()).toLocal8Bit().constData());
    else
        std::puts("failed");
    return 0;
}

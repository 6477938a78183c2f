// Prints what the program would hand to the desktop, as another user sees it: the link suite
// runs it as that user, for the files whose owners and folders decide.
//   linkopening_probe FILE             why a file link to FILE is refused (nothing when it is not)
//   linkopening_probe --judge TEXT     "handed: LINK" or "refused: REASON" for a link text
//   linkopening_probe --link-file FILE the same for "tarnwick --open-link FILE"
#include "LinkOpening.h"

#include <cstdio>
#include <cstring>

namespace {

void print(const linkopen::Judgement& judgement) {
    const QString line =
        judgement.handsOn() ? "handed: " + judgement.link : "refused: " + judgement.reason;
    std::puts(line.toUtf8().constData());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--judge") == 0) {
        print(linkopen::judge(QString::fromUtf8(argv[2])));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--link-file") == 0) {
        print(linkopen::judgeLinkFile(QString::fromLocal8Bit(argv[2])));
        return 0;
    }
    if (argc != 2) {
        std::fputs("usage: linkopening_probe FILE | --judge TEXT | --link-file FILE\n", stderr);
        return 2;
    }
    const QString why = linkopen::whyNotOpenFile(QString::fromLocal8Bit(argv[1]));
    std::puts(why.toLocal8Bit().constData());
    return 0;
}

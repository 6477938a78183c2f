// Prints the lists of link file kinds tarnwick(1) gives, from the table of kinds, one
// "NAME=roff" line each, for page.cmake to fill in:
//   TWK_KINDS_READ       the kinds read, in italics, the last after "or" (--open-link, --convert)
//   TWK_KINDS_FOLLOWED   the .RI arguments that list the kinds a desktop follows as links
#include "LinkFileKinds.h"

#include <QStringList>
#include <cstdio>

namespace {

QStringList endings(bool (*which)(const linkfilekinds::FileKind&)) {
    QStringList found;
    for (const linkfilekinds::FileKind& kind : linkfilekinds::table())
        if (which(kind))
            found << kind.ending;
    return found;
}

void print(const char* name, const QString& roff) {
    std::printf("%s=%s\n", name, roff.toUtf8().constData());
}

} // namespace

int main() {
    QStringList read;
    for (const QString& ending : endings([](const auto& kind) { return kind.read != nullptr; }))
        read << QStringLiteral("\\fI") + ending + QStringLiteral("\\fR");
    const QString last = read.takeLast();
    print("TWK_KINDS_READ",
          read.isEmpty() ? last : read.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last);
    print("TWK_KINDS_FOLLOWED", QStringLiteral("( ") + endings([](const auto& kind) {
                                                           return kind.followedByDesktop;
                                                       }).join(QStringLiteral(" \", \" ")));
    return 0;
}

/*
 * Looks methods up and lists them from one table, TWK_Methods, so that a row there serves the
 * lookup and both listings. The argument names shown come from givenArgumentNames, the same list
 * checkedCall counts against.
 */
#include "Methods.h"

#include <cstdio>

namespace twktool {

namespace {

// Has to agree with Caller::call, which takes one given argument for each Text and Number; a
// difference would shift the arguments after it.
bool isGiven(const TWK_Parameter& p) {
    return p.kind == TWK_Kind::Text || p.kind == TWK_Kind::Number;
}

} // namespace

// The table's row is returned, so a name typed in another case goes on in the table's spelling.
const TWK_Method* findMethod(const QString& name) {
    for (const TWK_Method& m : TWK_Methods)
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

QStringList givenArgumentNames(const TWK_Method& m) {
    QStringList names;
    for (const TWK_Parameter& p : m.parameters())
        if (isGiven(p))
            names << QLatin1String(p.name);
    return names;
}

void printHelp() {
    std::printf(
        "Usage: twk METHOD [ARG...]\n"
        "       twk --batch    (one call a line on standard input: METHOD<TAB>ARG<TAB>...;\n"
        "                       lines of at most 1 MiB, LF, CR LF or CR at the end)\n"
        "       twk --help\n\n"
        "Creates TWK_Class of TWK_DLL by its class identifier and calls METHOD by name.\n\n"
        "Methods:\n");
    for (const TWK_Method& m : TWK_Methods)
        std::printf("  %s %s\n      %s\n", m.name,
                    qPrintable(givenArgumentNames(m).join(QLatin1Char(' '))), m.usage);
    std::printf("\nNames and texts must be valid UTF-8 (they are written in it); others are "
                "refused.\n"
                "Exit status: 0 success, 1 a call (in a batch: any line) failed, 2 usage error.\n");
}

void printManualMethods() {
    const auto roff = [](const QString& text) {
        // Backslashes are replaced before the prefix is added, or the prefix's own would be
        // replaced too. A leading dot or apostrophe would make roff read the line as a request:
        // `.a\b` becomes `\&.a\eb`.
        QString out = QString(text).replace(QLatin1Char('\\'), QLatin1String("\\e"));
        return out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')) ? "\\&" + out
                                                                                     : out;
    };
    for (const TWK_Method& m : TWK_Methods) {
        const QString args = givenArgumentNames(m).join(QLatin1Char(' '));
        std::printf(".TP\n\\fB%s\\fR%s\\fI%s\\fR\n%s\n", m.name, args.isEmpty() ? "" : " ",
                    qPrintable(roff(args)), qPrintable(roff(QLatin1String(m.usage))));
    }
}

} // namespace twktool

/*
 * Turns the raw byte fields of one call into a Call, or prints one error line and returns nothing.
 * The checks run from the name through the argument count to each argument's bytes, and the first
 * failure ends them. The count has to be settled before the loop, which finds each parameter's
 * name by its field's position.
 */
#include "CheckedCall.h"

#include "Console.h"
#include "Methods.h"
#include "Utf8Text.h"

namespace twktool {

std::optional<Call> checkedCall(const QList<QByteArray>& fields, const QString& where) {
    // value(0) gives an empty array for an empty list, so that case is looked up as an empty name
    // instead of being read out of range.
    const std::optional<QString> name = decodeExactly(fields.value(0));
    const TWK_Method* method = name ? findMethod(*name) : nullptr;
    if (!method) {
        printError(where, QStringLiteral("unknown method \"%1\" (see twk --help)")
                              .arg(shownBytes(fields.value(0))));
        return std::nullopt;
    }
    const QStringList names = givenArgumentNames(*method);
    // Field 0 is the name, so three fields mean two arguments; an empty field still counts as one.
    const qsizetype given = fields.size() - 1;
    if (given != names.size()) {
        const QString takes = names.isEmpty() ? QStringLiteral("no arguments")
                                              : QStringLiteral("%1 argument%2 (%3)")
                                                    .arg(names.size())
                                                    .arg(names.size() == 1 ? "" : "s")
                                                    .arg(names.join(QLatin1Char(' ')));
        printError(where, QStringLiteral("%1 takes %2, %3 given")
                              .arg(QLatin1String(method->name), takes)
                              .arg(given));
        return std::nullopt;
    }
    Call call{method, {}};
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QByteArray& field = fields[i];
        const QString argument = QStringLiteral("%1: argument %2 (%3) \"%4\"")
                                     .arg(QLatin1String(method->name))
                                     .arg(i)
                                     .arg(names[i - 1], shownBytes(field));
        // NUL is valid UTF-8, so the decoding below cannot be relied on to refuse it.
        if (field.contains('\0')) {
            printError(where, argument + QStringLiteral(" holds a NUL byte, which no name or "
                                                        "text can hold; nothing was called"));
            return std::nullopt;
        }
        const std::optional<QString> text = decodeExactly(field);
        if (!text) {
            printError(where, argument + QStringLiteral(" is not valid UTF-8, the encoding "
                                                        "names and texts are written in; "
                                                        "refused, so that no other name or "
                                                        "text is written"));
            return std::nullopt;
        }
        call.arguments << *text;
    }
    return call;
}

} // namespace twktool

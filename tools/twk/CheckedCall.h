// A call a command line or batch line asks for, decoded and checked before anything is called.
#pragma once

#include "TWK_DLL.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace twktool {

// A call: the method and the arguments given.
struct Call {
    const TWK_Method* method = nullptr;
    QStringList arguments;
};

// The call `fields` (the method's name, then its arguments) ask for: a known method, exactly
// its arguments, each valid UTF-8 without NUL. Says what is wrong on stderr (prefixed with
// `where`) and returns nothing otherwise.
std::optional<Call> checkedCall(const QList<QByteArray>& fields, const QString& where);

} // namespace twktool

#include "Finding.h"

#include <QCoreApplication>

namespace linkcheck {

QString resultWord(Result result) {
    switch (result) {
    case Result::Alive:
        return QStringLiteral("alive");
    case Result::Moved:
        return QStringLiteral("moved");
    case Result::Redirected:
        return QStringLiteral("redirected");
    case Result::Dead:
        return QStringLiteral("dead");
    case Result::Unreachable:
        return QStringLiteral("unreachable");
    case Result::Certificate:
        return QStringLiteral("certificate");
    case Result::NotChecked:
        return QStringLiteral("not-checked");
    }
    return {};
}

QString resultLabel(Result result) {
    switch (result) {
    case Result::Alive:
        return QCoreApplication::translate("LinkCheck", "Alive");
    case Result::Moved:
        return QCoreApplication::translate("LinkCheck", "Moved");
    case Result::Redirected:
        return QCoreApplication::translate("LinkCheck", "Redirected");
    case Result::Dead:
        return QCoreApplication::translate("LinkCheck", "Dead");
    case Result::Unreachable:
        return QCoreApplication::translate("LinkCheck", "Unreachable");
    case Result::Certificate:
        return QCoreApplication::translate("LinkCheck", "Certificate problem");
    case Result::NotChecked:
        return QCoreApplication::translate("LinkCheck", "Not checked");
    }
    return {};
}

} // namespace linkcheck

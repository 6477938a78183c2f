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

QString sentence(const Finding& finding) {
    const auto tr = [](const char* text) { return QCoreApplication::translate("LinkCheck", text); };
    switch (finding.result) {
    case Result::Alive:
        if (finding.code == 0)
            return tr("The link works: the file is there.");
        return tr("The link works (HTTP %1).").arg(finding.code);
    case Result::Moved:
        return tr("The link has moved for good (HTTP %1) to:\n%2\n\nThe new address is the one "
                  "to keep.")
            .arg(finding.code)
            .arg(finding.detail);
    case Result::Redirected:
        return tr("The link works through a temporary redirect (HTTP %1) to:\n%2")
            .arg(finding.code)
            .arg(finding.detail);
    case Result::Dead:
        if (finding.code == 0)
            return tr("The link is dead: %1.").arg(finding.detail);
        return tr("The link is dead: the server answered HTTP %1 %2.")
            .arg(finding.code)
            .arg(finding.detail)
            .replace(QStringLiteral(" ."), QStringLiteral("."));
    case Result::Unreachable:
        return tr("The link could not be reached: %1.").arg(finding.detail);
    case Result::Certificate:
        return tr("The site's certificate is not trusted, so the link was not followed: %1")
            .arg(finding.detail);
    case Result::NotChecked:
        return tr("The link was not checked: %1.").arg(finding.detail);
    }
    return {};
}

} // namespace linkcheck

/*
 * Turns a finding into words: a fixed word for scripts and a translated sentence for people. Both
 * switch over the result, and the sentence also depends on whether an HTTP code is there, with 0
 * standing for none.
 */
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
    // Reached only by a value outside the enumeration, which gives an empty text.
    return {};
}

QString sentence(const Finding& finding) {
    switch (finding.result) {
    case Result::Alive:
        // A file: link that exists is alive without any HTTP code, so it gets a sentence of its
        // own.
        if (finding.code == 0)
            return QCoreApplication::translate("LinkCheck", "The link works: the file is there.");
        return QCoreApplication::translate("LinkCheck", "The link works (HTTP %1).")
            .arg(finding.code);
    case Result::Moved:
        // The code is filled in first and the address last, so a "%20" inside the address is never
        // taken for a place marker.
        return QCoreApplication::translate(
                   "LinkCheck",
                   "The link has moved for good (HTTP %1) to:\n%2\n\nThe new address is the one "
                   "to keep.")
            .arg(finding.code)
            .arg(finding.detail);
    case Result::Redirected:
        return QCoreApplication::translate(
                   "LinkCheck", "The link works through a temporary redirect (HTTP %1) to:\n%2")
            .arg(finding.code)
            .arg(finding.detail);
    case Result::Dead:
        // Without a code the detail is a reason such as "no such file"; with one it is the
        // server's phrase.
        if (finding.code == 0)
            return QCoreApplication::translate("LinkCheck", "The link is dead: %1.")
                .arg(finding.detail);
        // The phrase may be empty, which would leave "HTTP 404 ." at the end; the replacement
        // closes the gap to "HTTP 404.".
        return QCoreApplication::translate("LinkCheck",
                                           "The link is dead: the server answered HTTP %1 %2.")
            .arg(finding.code)
            .arg(finding.detail)
            .replace(QStringLiteral(" ."), QStringLiteral("."));
    case Result::Unreachable:
        return QCoreApplication::translate("LinkCheck", "The link could not be reached: %1.")
            .arg(finding.detail);
    case Result::Certificate:
        return QCoreApplication::translate(
                   "LinkCheck",
                   "The site's certificate is not trusted, so the link was not followed: %1")
            .arg(finding.detail);
    case Result::NotChecked:
        return QCoreApplication::translate("LinkCheck", "The link was not checked: %1.")
            .arg(finding.detail);
    }
    return {};
}

} // namespace linkcheck

// What a check found for one link: one of a few results, the HTTP code where there was one, and
// the new address (moved, redirected) or the reason (dead, unreachable, a certificate problem,
// not checked).
#pragma once

#include <QMetaType>
#include <QString>

namespace linkcheck {

enum class Result {
    Alive,       // a 2xx at the end, without redirects
    Moved,       // a permanent redirect (301, 308) to another address that answers
    Redirected,  // temporary redirects only (302, 303, 307) to an address that answers
    Dead,        // a 4xx or 5xx, or a file: link to no file
    Unreachable, // no answer: name not found, refused, closed, timed out, a redirect loop
    Certificate, // the https server's certificate is not trusted
    NotChecked,  // a scheme that is not checked (ftp:, rtsp:, ...)
};

struct Finding {
    Result result = Result::NotChecked;
    int code = 0;   // the HTTP code that decided it; 0 where there was none
    QString detail; // the new address (Moved, Redirected) or the reason, in a few words
};

// The word for a result on the command line: "alive", "moved", ..., never translated, so that
// scripts can read it.
QString resultWord(Result result);

// What was found, in a sentence or two for a message box (context "LinkCheck").
QString sentence(const Finding& finding);

} // namespace linkcheck

Q_DECLARE_METATYPE(linkcheck::Finding)

// Which links the program hands to the desktop's default handler, and why it keeps the others
// back. Plain code: it judges a text and says what to hand on; the windows and the command line
// do the handing and the telling.
//
// Handed on are links whose scheme is one of http, https, ftp, rtsp, pnm, mms, telnet, gopher
// (each with a host) and file. A file link names an existing ordinary file on this computer
// that may not be run and is no link file itself: a desktop hands a link file or a .desktop
// file to a launcher, and that runs what the file names. Everything else (javascript:, data:,
// a relative text, an empty text, "gother://", which no handler knows) is kept back with a
// sentence saying why.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace linkopen {

// The schemes handed on, in the order the refusal names them.
const QStringList& handedSchemes();

struct Judgement {
    QUrl url;       // what to hand on; empty when refused
    QString reason; // why nothing is handed on; empty when `url` is set

    bool handsOn() const { return !url.isEmpty(); }
};

// Judges a link text as the main window or a play list row holds it: the RealAudio marker
// ("( RealAudio ) ") in front is dropped, and blanks around the link do not count.
Judgement judge(const QString& linkText);

// Judges a local file as the target of a file link: `path` is looked at without following a
// final symbolic link first; a link to an ordinary file is judged by what it points to, its
// name and its content.
QString whyNotOpenFile(const QString& path);

// Judges the link file at `path` for "tarnwick --open-link": the link it holds, read as File,
// Open reads it, judged as above; a RealPlayer metafile is handed on itself (as a file link), so
// that the player reads its whole play list. A file that cannot be read says why.
Judgement judgeLinkFile(const QString& path);

// Why nothing happened when the desktop did not take `url`.
QString whyHandlerFailed(const QUrl& url);

// Whether a file's name ends as a link file's does (.url, .ram, .desktop, .webloc), whatever
// the case: a desktop picks a file's handler by such endings.
bool namedAsLinkFile(const QString& path);

} // namespace linkopen

// Which links the program hands to the desktop's default handler, exactly what it hands on, and
// why it keeps the others back. Plain code: it judges a text and says what to hand on; the
// windows and the command line do the handing and the telling.
//
// Handed on are links whose scheme is one of http, https, ftp, rtsp, pnm, mms, telnet, gopher
// (each with a host) and file. Such a link goes on exactly as it was written (only the
// RealAudio marker and the blanks around it gone): a stray '%' stays a '%', an escape stays
// that escape, a blank stays a blank, so the browser gets what the user typed. A text the
// command line cannot carry unchanged (a control character, half of a surrogate pair) is
// refused instead.
//
// A file link never goes on as written: its path, escapes decoded, is followed to the real
// file, that file is judged, and the file itself goes on as a `file:` URL of its canonical
// path. The rule for such a file (see whyNotOpenFile) keeps back whatever a desktop would run
// or launch, and whatever someone else could swap for another file before the desktop opens it.
// Everything else (javascript:, data:, a relative text, an empty text, "gother://", which no
// handler knows) is kept back with a sentence saying why.
#pragma once

#include <QString>
#include <QStringList>

namespace linkopen {

// The schemes handed on, in the order the refusal names them.
const QStringList& handedSchemes();

struct Judgement {
    QString link;   // the one argument the desktop's opener gets, exactly; empty when refused
    QString reason; // why nothing is handed on; empty when `link` is set

    bool handsOn() const { return !link.isEmpty(); }
};

// Judges a link text as the main window or a play list row holds it: the RealAudio marker
// ("( RealAudio ) ") in front is dropped, and blanks around the link do not count.
Judgement judge(const QString& linkText);

// Why the local file at `path` may not be handed to the desktop; empty when it may. The file
// is the real one `path` leads to, through every symbolic link. It is handed on only when it
// - is an ordinary file that no one may run (no execute bit for anyone);
// - belongs to the user or to root, and every folder on its real path belongs to the user or
//   to root and is writable by no one else, unless it is sticky (as /tmp): so no one else can
//   put another file in its place between the check and the hand-over;
// - is no link file (.url, .ram, .desktop, .webloc by the name of the link or of the file, or a
//   file whose first group is a desktop entry's or an Internet Shortcut's, whatever line ends
//   or byte-order mark it has);
// - is of no type the shared MIME database gives to what a desktop runs or launches, by its
//   name, by its content or by both (executables and scripts of every kind, desktop entries,
//   Java archives, Windows programs and installers, AppImages, software packages).
// Its name may hold no control character.
QString whyNotOpenFile(const QString& path);

// Judges the link file at `path` for "tarnwick --open-link": the link it holds, read as File,
// Open reads it, judged as above. A RealPlayer metafile is handed on itself, so that the player
// reads its whole play list: by the rule for files, only that its own type is allowed, and only
// when its real file is named as a metafile. A file that cannot be read says why.
Judgement judgeLinkFile(const QString& path);

// Why nothing happened when the desktop did not take `link` and did not say why.
QString whyHandlerFailed(const QString& link);

// Whether a file's name ends as a link file's does (.url, .ram, .desktop, .webloc), whatever
// the case: a desktop picks a file's handler by such endings.
bool namedAsLinkFile(const QString& path);

} // namespace linkopen

// tarnwick --convert SOURCE TARGET: one link file turned into another kind, without a window.
// The source is read by the program's one reader (any kind it knows); the target's kind is its
// name's ending. Internet Shortcuts and RealPlayer metafiles are written by the component, as
// Save and the play list editor write them, so their bytes have one writer; the other desktops'
// formats by the same safe writer Export As... uses.
#pragma once

#include <QString>

namespace convert {

// The kinds a target can be, by the exact ending of its name.
enum class Target { InternetShortcut, RealPlayer, DesktopLink, Webloc };

// Converts and returns the exit status: 0 when the target was written; else 1, with one line on
// standard error naming the file and the reason. Needs no application object and no display;
// the component library must be known to the component runtime.
int run(const QString& source, const QString& target);

} // namespace convert

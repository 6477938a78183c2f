// Opening a link from the windows and from "tarnwick --open-link": the link is judged (see
// LinkOpening.h) and handed to the desktop's default handler through forms::desktopHandler();
// whatever keeps it from opening is told in one message box titled "Tarnwick".
#pragma once

#include <QString>

class QWidget;

namespace handover {

// Opens the link `linkText` as the main window or a play list row holds it. Returns whether the
// desktop took it; otherwise the user was told why not.
bool openLink(const QString& linkText, QWidget* parent);

// Opens the link in the link file at `path` ("tarnwick --open-link"); the message names the
// file. Returns whether the desktop took it.
bool openLinkFile(const QString& path, QWidget* parent = nullptr);

} // namespace handover

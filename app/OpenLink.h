// Puts what a reading of a link file found into the main window's link document. File, Open
// and the startup wizard read with linkfile::readLinkFile and apply the result here.
#pragma once

#include "LinkReader.h"

#include <QString>
#include <array>
#include <functional>

class MainForm;

namespace linkfile {

// Fills the play list editor's six boxes, shows it and sets its caption (in that order).
using ShowPlayList =
    std::function<void(const std::array<QString, 6>& rows, const QString& caption)>;

// A completed reading sets FN and FT, the link text with OURL, the caption where the reading
// gives one, and shows the play list through `showPlayList` where it found one. A failed
// reading changes nothing. Returns whether the reading completed.
bool applyReading(MainForm& main, const Reading& reading, const ShowPlayList& showPlayList);

} // namespace linkfile

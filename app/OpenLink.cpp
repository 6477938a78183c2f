/*
 * Copies a completed reading into the main window, field by field, before the play list opens.
 */
#include "OpenLink.h"

#include "MainForm.h"

#include <QLineEdit>

namespace linkfile {

bool applyReading(MainForm& main, const Reading& reading, const ShowPlayList& showPlayList) {
    if (!reading.completed)
        return false;
    main.FN = reading.fileName;
    main.FT = reading.fileTitle;
    if (reading.linkText) {
        // OURL is taken back from the box, so a change the box makes to the text never counts as
        // unsaved.
        main.URLtxt->setText(*reading.linkText);
        // What the box holds now counts as saved.
        main.OURL = main.URLtxt->text();
    }
    if (reading.caption)
        main.setWindowTitle(*reading.caption);
    if (reading.opensPlayList && showPlayList)
        showPlayList(reading.playList, reading.playListCaption);
    return true;
}

} // namespace linkfile

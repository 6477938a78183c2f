// Where the file dialogs the program adds to its classic ones (File, Export As...) start: where
// the user's files are, never the program's own folder, which nobody may write to once installed.
// The classic dialogs keep the folders they always had.
#pragma once

#include <QString>

namespace dialogfolder {

// The folder of `documentFile` (the document's file, FN), else `lastChosen` (the folder last
// chosen in this dialog), else the user's documents folder, else the home folder. A folder counts
// only where it exists, so a file moved away or a documents folder never made leads on to the
// next. Empty arguments are skipped.
QString startFolder(const QString& documentFile, const QString& lastChosen);

} // namespace dialogfolder

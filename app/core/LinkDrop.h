// What a drop onto a link box means, from what was dragged: a link (a URL in a text/uri-list, or
// one line of plain text), a link file to read, or nothing (several files, a folder, several
// lines). QMimeData is QtCore's, so this stays plain code.
#pragma once

#include <QString>

class QMimeData;

namespace linkdrop {

struct Drop {
    enum class Kind {
        Nothing,  // the drop is refused
        Link,     // `link` becomes the link text
        LinkFile, // the link file at `path` is read; `link` is its file URL
    };
    Kind kind = Kind::Nothing;
    QString link;
    QString path;
};

// The meaning of `data`: a single URL (a link file by its name's ending, .url, .ram, .desktop or
// .webloc in any case, read; a folder refused; anything else taken as a link), else plain text
// of one line (surrounding blanks and one line end dropped).
Drop classify(const QMimeData* data);

} // namespace linkdrop

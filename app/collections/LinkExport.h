// Writing a link as a kind of link file the core writes (.desktop, .webloc): the bytes from the
// kind's writer in the core (LinkFileKinds.h), the file through the one safe writer every save
// goes through. No window: File, Export As..., Save over such a file, tarnwick --convert and the
// collections use it.
#pragma once

#include "LinkFileKinds.h"

#include <QString>

namespace linkexport {

// Writes `url` to `path` as `kind`, which the core writes (FileKind::writtenByCore); an
// existing file of that kind keeps everything but its link. Empty when written; else why not,
// in a sentence.
QString writeLink(const QString& path, const linkfilekinds::FileKind& kind, const QString& url);

} // namespace linkexport

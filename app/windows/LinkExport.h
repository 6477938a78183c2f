// Writing a link as another desktop's link file (.desktop, .webloc): the bytes from the core,
// the file through the one safe writer every save goes through. No window: File, Export As...
// and tarnwick --convert both use it.
#pragma once

#include "LinkFormats.h"

#include <QString>

namespace linkexport {

// Writes `url` to `path` in `format`; an existing file of that kind keeps everything but its
// link (linkformats::bytesFor). Empty when written; else why not, in a sentence.
QString writeLink(const QString& path, linkformats::Format format, const QString& url);

} // namespace linkexport

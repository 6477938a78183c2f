// The property lists of .webloc files, for LinkFormats: the "URL" string of the top dictionary
// read out of the XML form and the binary one ("bplist00"), and written back into either while
// every other byte or object of the list stays.
#pragma once

#include "LinkFormats.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace linkformats::plist {

// An address as browsers take it: without the blanks and controls around it.
QString trimmedAddress(const QString& text);

Parsed readXml(QByteArrayView content);
Parsed readBinary(QByteArrayView content);

// `content` with `link` as the value of every "URL" key of its top dictionary (or of a new one
// where it has none); nullopt where `content` is no such list of that form, or one that cannot
// be written back exactly (an XML list in an encoding other than UTF-8 or UTF-16, a binary list
// with an object of a kind it does not know or a reference to no object).
std::optional<QByteArray> xmlWithLink(QByteArrayView content, const QString& link);
std::optional<QByteArray> binaryWithLink(QByteArrayView content, const QString& link);

} // namespace linkformats::plist

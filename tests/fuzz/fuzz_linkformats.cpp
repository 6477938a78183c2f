// libFuzzer target for other desktops' link files (LinkFormats.h): the fuzz bytes read as a
// desktop entry and as a .webloc (XML or binary property list, by the first bytes). Besides not
// crashing and not reading outside the bytes (the binary list's trailer, offsets and lengths
// all come from them):
//   - a reading gives a link or a reason, never both, never neither;
//   - a link found is written again in both formats, and what is written reads back as exactly
//     that link (a web location's without the blanks around it), or the writer says why it
//     cannot hold it;
//   - a new link written over the bytes, in either format (the bytes kept where they are a file
//     of the format, else written afresh), reads back as that link; so does a property list
//     kept by the XML or the binary writer alone.

#include "FuzzCheck.h"
#include "LinkFormats.h"
#include "PropertyList.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace {

void checkParsed(const linkformats::Parsed& parsed) {
    FUZZ_CHECK(parsed.url.has_value() == parsed.problem.isEmpty());
    if (!parsed.url)
        return;
    for (const linkformats::Format format :
         {linkformats::Format::DesktopLink, linkformats::Format::Webloc}) {
        const linkformats::Written written = linkformats::bytesFor(format, *parsed.url);
        FUZZ_CHECK(written.bytes.isEmpty() != written.problem.isEmpty());
        if (written.bytes.isEmpty())
            continue;
        const linkformats::Parsed again = linkformats::parse(format, written.bytes);
        const QString expected = format == linkformats::Format::Webloc
                                     ? linkformats::plist::trimmedAddress(*parsed.url)
                                     : *parsed.url;
        FUZZ_CHECK(again.url && *again.url == expected);
    }
}

void checkWrittenOver(const QByteArray& bytes) {
    const QString link = QStringLiteral("http://fuzz.example/?a&b=<c>");
    // Where a list keeps what it held, the link is read back from it (without the check the
    // writer makes after them).
    for (const std::optional<QByteArray>& kept :
         {linkformats::plist::xmlWithLink(bytes, link),
          linkformats::plist::binaryWithLink(bytes, link)}) {
        if (!kept)
            continue;
        const linkformats::Parsed again = linkformats::parseWebloc(*kept);
        FUZZ_CHECK(again.url && *again.url == link);
    }
    for (const linkformats::Format format :
         {linkformats::Format::DesktopLink, linkformats::Format::Webloc}) {
        const linkformats::Written written = linkformats::bytesFor(format, link, bytes);
        FUZZ_CHECK(written.problem.isEmpty());
        const linkformats::Parsed again = linkformats::parse(format, written.bytes);
        FUZZ_CHECK(again.url && *again.url == link);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    checkParsed(linkformats::parseDesktopLink(bytes));
    checkParsed(linkformats::parseWebloc(bytes));
    checkParsed(linkformats::parseBinaryPlist(bytes));
    checkWrittenOver(bytes);
    return 0;
}

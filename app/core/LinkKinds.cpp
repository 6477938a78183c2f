#include "LinkKinds.h"

#include "LinkDocument.h"

namespace linkkinds {

const std::array<LinkKind, 7>& table() {
    // "gother://" is the system's own spelling and goes into link files as it stands.
    static const std::array<LinkKind, 7> kinds = {{
        {Kind::HTTP, QStringLiteral("http://"), "mnmHTTP", QStringLiteral("HTTP Link"),
         QStringLiteral("HTTP Link")},
        {Kind::FTP, QStringLiteral("ftp://"), "mnmFTP", QStringLiteral("FTP Link"),
         QStringLiteral("FTP Link")},
        {Kind::RealPlayer, linkdoc::RealAudioMarker + QStringLiteral("http://"), "mnmRA",
         QStringLiteral("RealPlayer Link"), QStringLiteral("RealPlayerLink")},
        {Kind::RealPlayerList, QString(), "mnuRAList",
         QStringLiteral("RealPlayer Link ( with Playing List )"),
         QStringLiteral("RealPlayer Link ( with Playing List )")},
        {Kind::Telnet, QStringLiteral("telnet://"), "mnmTelnet", QStringLiteral("Telnet Link"),
         QStringLiteral("Telnet Link")},
        {Kind::Gother, QStringLiteral("gother://"), "mnmGother", QStringLiteral("Gother Link"),
         QStringLiteral("Gother Link")},
        {Kind::SSL, QStringLiteral("https://"), "mnmSSL", QStringLiteral("SSL HTTP Link"),
         QStringLiteral("SSL HTTP Link ")},
    }};
    return kinds;
}

std::optional<QString> prefixOf(Kind kind) {
    if (kind == Kind::RealPlayerList)
        return std::nullopt;
    for (const LinkKind& entry : table())
        if (entry.kind == kind)
            return entry.prefix;
    return std::nullopt;
}

std::optional<Kind> kindAt(int popupIndex) {
    if (popupIndex < 0 || popupIndex >= static_cast<int>(table().size()))
        return std::nullopt;
    return table()[static_cast<std::size_t>(popupIndex)].kind;
}

} // namespace linkkinds

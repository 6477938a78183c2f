/*
 * Keeps one fixed table of link kinds and answers lookups on it by kind and by pop-up position.
 * Captions are stored as untranslated source text and translated only when shownCaption is called,
 * so the table itself does not depend on the language.
 */
#include "LinkKinds.h"

#include "LinkDocument.h"

#include <QCoreApplication>

namespace linkkinds {

// Built on the first call and kept until the program ends, so references into it stay valid.
// Reordering rows changes what kindAt returns for an index.
const std::array<LinkKind, 7>& table() {
    // "gother://" is the system's own spelling and goes into link files as it stands.
    static const std::array<LinkKind, 7> kinds = {{
        {Kind::HTTP, QStringLiteral("http://"), "mnmHTTP",
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "HTTP Link")),
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "HTTP Link"))},
        {Kind::FTP, QStringLiteral("ftp://"), "mnmFTP",
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "FTP Link")),
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "FTP Link"))},
        {Kind::RealPlayer, linkdoc::RealAudioMarker + QStringLiteral("http://"), "mnmRA",
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "RealPlayer Link")),
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "RealPlayerLink"))},
        {Kind::RealPlayerList, QString(), "mnuRAList",
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "RealPlayer Link ( with Playing List )")),
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "RealPlayer Link ( with Playing List )"))},
        {Kind::Telnet, QStringLiteral("telnet://"), "mnmTelnet",
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "Telnet Link")),
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "Telnet Link"))},
        {Kind::Gother, QStringLiteral("gother://"), "mnmGother",
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "Gother Link")),
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "Gother Link"))},
        {Kind::SSL, QStringLiteral("https://"), "mnmSSL",
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "SSL HTTP Link")),
         QStringLiteral(QT_TRANSLATE_NOOP("LinkKind", "SSL HTTP Link "))},
    }};
    return kinds;
}

// The caption itself is the lookup key, so it must match the marked source text exactly; without a
// translation it comes back unchanged.
QString shownCaption(const QString& caption) {
    return QCoreApplication::translate("LinkKind", caption.toUtf8().constData());
}

std::optional<QString> prefixOf(Kind kind) {
    // This row's prefix is a null string; returned from the loop, it would count as a value and
    // not as "no prefix".
    if (kind == Kind::RealPlayerList)
        return std::nullopt;
    for (const LinkKind& entry : table())
        if (entry.kind == kind)
            return entry.prefix;
    return std::nullopt;
}

std::optional<Kind> kindAt(int popupIndex) {
    // Checked before the cast, which would turn -1 into a huge index. Index 3 gives
    // RealPlayerList, 7 gives nothing.
    if (popupIndex < 0 || popupIndex >= static_cast<int>(table().size()))
        return std::nullopt;
    return table()[static_cast<std::size_t>(popupIndex)].kind;
}

} // namespace linkkinds

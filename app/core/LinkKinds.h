// The kinds of link the editor knows, each with the URL prefix that starts a link of its kind.
// The Link menu, the kind pop-up and the two wizards all take their prefixes from here.
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace linkkinds {

enum class Kind { HTTP, FTP, RealPlayer, RealPlayerList, Telnet, Gother, SSL };

struct LinkKind {
    Kind kind;
    QString prefix;       // the whole link text the kind sets; empty for the play list
    const char* menuName; // the Link menu item
    QString menuCaption;
    QString popupCaption; // the kind pop-up's item (index = position in the table)
};

// A kind's caption as menus show it: in the user's language where a translation is installed
// (context "LinkKind").
QString shownCaption(const QString& caption);

// In the order every menu lists them; the position is the pop-up item's index.
const std::array<LinkKind, 7>& table();

// The text a kind sets into the link text, or nothing for the play list, which opens the
// play list editor instead and leaves the link text alone.
std::optional<QString> prefixOf(Kind kind);

// The kind of a pop-up item, by its index 0 to 6.
std::optional<Kind> kindAt(int popupIndex);

} // namespace linkkinds

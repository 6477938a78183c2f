// libFuzzer target for the registry's ".reg" hive files (registry::detail::HiveDocument): the
// fuzz bytes are a hive file of HKEY_CURRENT_USER; its last byte also picks the edits. Besides
// not crashing:
//   1. a file the store may write back (writable()) is written back byte for byte when
//      nothing changed (a blank one gets its header line);
//   2. edited as the store edits it (a value set again with its own data, a new value, a
//      value overwritten with data long enough to wrap, a value removed, a new key with a
//      value, a key tree removed or a key cleared; each made in the hive's model, which the
//      document follows when written), the file reads back as the edited tree, names spelled
//      alike, and may again be written back (unless an 8-bit file became UTF-8 by the edit:
//      the store refuses that);
//   3. written afresh into an empty file, key by key and value by value, the tree reads back
//      as itself, and writing that reading afresh again gives the same bytes.

#include "FuzzCheck.h"
#include "registry/Hive.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using registry::detail::Hive;
using registry::detail::HiveDocument;
using registry::detail::Key;
using registry::detail::Value;

namespace {

const QString RootName = QStringLiteral("HKEY_CURRENT_USER");

struct Place {
    QStringList path; // spelled as in the tree, from the root
    const Key* key;
};

// Every key, parents before their children, the root first.
void collect(const Key& key, const QStringList& path, std::vector<Place>& out) {
    out.push_back({path, &key});
    for (const auto& [folded, child] : key.children())
        collect(*child, path + QStringList{child->name()}, out);
}

std::vector<Place> places(const Key& root) {
    std::vector<Place> out;
    collect(root, {}, out);
    return out;
}

bool holdsAll(const HiveDocument& doc, const Key& root) {
    for (const Place& place : places(root)) {
        for (const QString& name : place.path)
            if (!doc.canHold(name))
                return false;
        for (const auto& [folded, value] : place.key->values())
            if (!doc.canHold(value.name))
                return false;
    }
    return true;
}

bool isUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes); // the decoding happens on conversion
    return !decoder.hasError();
}

// Nothing but a byte order mark, white space and, in UTF-16, the zero bytes beside it.
bool blankFile(QByteArray bytes) {
    for (const char* bom : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
        if (bytes.startsWith(bom))
            bytes.remove(0, qsizetype(std::strlen(bom)));
    return bytes.replace('\0', QByteArray()).trimmed().isEmpty();
}

QByteArray shown(const QString& name) {
    return name.toUtf8().replace('\0', "\\0");
}

void dump(const char* title, const Key& key, const QString& indent = {}) {
    if (title)
        std::fprintf(stderr, "%s\n", title);
    std::fprintf(stderr, "%s[%s]\n", qPrintable(indent), shown(key.name()).constData());
    for (const auto& [folded, value] : key.values())
        std::fprintf(stderr, "%s  \"%s\" type %u: %s\n", qPrintable(indent),
                     shown(value.name).constData(), unsigned(value.type),
                     value.data.toHex(',').constData());
    for (const auto& [folded, child] : key.children())
        dump(nullptr, *child, indent + QStringLiteral("  "));
}

// Reads `bytes` back and checks that they hold `expected` and may be written back.
void checkReadsBack(const QByteArray& bytes, const Key& expected) {
    Key again;
    const HiveDocument reread = HiveDocument::parse(bytes, RootName, again);
    if (!registry::detail::sameTree(again, expected)) {
        std::fprintf(stderr, "fuzz_hive: written file:\n%s\n",
                     QByteArray(bytes).replace('\0', "\\0").constData());
        dump("expected:", expected);
        dump("read back:", again);
        FUZZ_CHECK(registry::detail::sameTree(again, expected));
    }
    FUZZ_CHECK(reread.writable());
    FUZZ_CHECK(reread.bytes() == bytes);
}

// The tree written into an empty file, as the store writes keys and values it creates.
QByteArray writtenAfresh(const Key& tree) {
    Key empty;
    const HiveDocument doc = HiveDocument::parse({}, RootName, empty);
    Hive written(std::move(empty));
    for (const Place& place : places(tree)) {
        if (!place.path.isEmpty())
            written.addKey(place.path);
        for (const auto& [folded, value] : place.key->values())
            written.setValue(place.path, value.name, value.type, value.data);
    }
    return doc.bytes(written.changes());
}

void edit(Hive& hive, std::uint8_t choice) {
    std::vector<Place> all = places(hive.root());
    // 1. Every value set again with its own data: each line rewritten as the store writes it.
    for (const Place& place : all)
        for (const auto& [folded, value] : place.key->values())
            hive.setValue(place.path, value.name, value.type, value.data);

    const Place& place = all[choice % all.size()];
    // 2. A new value (or an existing one of that name, in any case), in text with a character
    //    beyond ASCII that every encoding of a hive file holds.
    hive.setValue(
        place.path, QStringLiteral("Fuzz Value"), REG_SZ,
        registry::detail::toUtf16Le(QStringLiteral("caf\u00e9 \\ \"quoted\"") + QChar(0)));
    // 3. The first value overwritten with data that wraps over several lines.
    QByteArray longData;
    for (int i = 0; i < 100; ++i)
        longData.append(static_cast<char>(i * 7 + choice));
    const QString first = place.key->values().begin()->second.name;
    // Text types come in as 8-bit text through the A functions, as the store takes them.
    if (choice & 4)
        hive.setValue(place.path, first, REG_BINARY, longData);
    else
        hive.setValue(place.path, first, REG_EXPAND_SZ,
                      registry::detail::local8BitToWide(longData));
    // 4. Another value removed.
    if (place.key->values().size() > 2) {
        const QString doomed = std::next(place.key->values().begin(), 2)->second.name;
        hive.removeValue(place.path, doomed);
    }
    // 5. A new key with a value.
    const QStringList newPath = place.path + QStringList{QStringLiteral("Fuzz Key")};
    if (hive.addKey(newPath))
        hive.setValue(newPath, QStringLiteral("Number"), REG_DWORD,
                      QByteArray("\x2a\x00\x00\x80", 4));
    // 6. A key tree removed (its parent stays, as the store keeps it), or a key cleared.
    if ((choice & 8) && !place.key->children().empty()) {
        const Key& child = *place.key->children().begin()->second;
        hive.removeKey(place.path + QStringList{child.name()});
    } else if (choice & 16) {
        hive.clearKey(place.path);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::uint8_t choice = size ? data[size - 1] : 0;

    Key root;
    HiveDocument doc = HiveDocument::parse(bytes, RootName, root);
    // The same bytes read the same way twice.
    {
        Key again;
        HiveDocument::parse(bytes, RootName, again);
        FUZZ_CHECK(registry::detail::sameTree(root, again));
    }

    // 3. Written afresh (UTF-8) and read back, twice over.
    Key empty;
    const HiveDocument fresh = HiveDocument::parse({}, RootName, empty);
    if (holdsAll(fresh, root)) {
        const QByteArray written = writtenAfresh(root);
        checkReadsBack(written, root);
        Key reading;
        HiveDocument::parse(written, RootName, reading);
        FUZZ_CHECK(writtenAfresh(reading) == written);
    }

    // The store leaves a file alone that it could not write back as it is.
    if (!doc.writable())
        return 0;
    // 1. Unchanged (a blank file is given its header line).
    if (!blankFile(bytes))
        FUZZ_CHECK(doc.bytes() == bytes);
    // 2. Edited.
    if (!holdsAll(doc, root))
        return 0;
    Hive hive(std::move(root));
    edit(hive, choice);
    const QByteArray edited = doc.bytes(hive.changes());
    // An 8-bit file is told from UTF-8 only by bytes that UTF-8 cannot read. Where an edit
    // removed the last of them, the file would read as UTF-8: the store sees that the file
    // would not read back as the edited tree and refuses the change, leaving the file as it
    // was. That refusal is the sound outcome, not a fault.
    if (!isUtf8(bytes) && isUtf8(edited))
        return 0;
    checkReadsBack(edited, hive.root());
    return 0;
}

/*
 * Holds a tree of keys whose maps are indexed by folded names, and a log of the changes made to
 * it. Each Hive method that edits changes the tree first and then records what it did through
 * mark(), so a failed edit leaves no entry. HiveDocument::bytes() replays that log in order over
 * the lines it read, which is why paths and names are logged in the tree's spelling where it has
 * one. The conversions at the end move text between UTF-16LE bytes, QString and 8-bit text.
 */
#include "Hive.h"

#include <QtEndian>

namespace registry::detail {

QString foldedName(const QString& name) {
    // Names are nearly always ASCII, where folding is lowering A to Z: done here without the
    // full Unicode tables, and without a copy where there is nothing to lower.
    const QChar* const begin = name.constData();
    const QChar* const end = begin + name.size();
    const QChar* upper = nullptr;
    for (const QChar* c = begin; c != end; ++c) {
        const char16_t unit = c->unicode();
        // One character beyond ASCII sends the whole name through Unicode folding, whatever the
        // scan had found before it.
        if (unit >= 0x80)
            return name.toCaseFolded();
        if (!upper && unit >= u'A' && unit <= u'Z')
            upper = c;
    }
    if (!upper)
        return name;
    // The copy detaches at data(), so the caller's name is untouched. Lowering starts at the first
    // capital found: for "abCD" that is index 2.
    QString folded = name;
    QChar* out = folded.data();
    for (qsizetype i = upper - begin; i < folded.size(); ++i)
        if (out[i] >= u'A' && out[i] <= u'Z')
            out[i] = QChar(char16_t(out[i].unicode() + (u'a' - u'A')));
    return folded;
}

bool isStorableName(QStringView name) {
    return !name.contains(u'\n') && !name.contains(u'\r');
}

QStringList splitKeyPath(QStringView path) {
    QStringList parts;
    for (QStringView part : path.tokenize(u'\\', Qt::SkipEmptyParts))
        parts.append(part.toString());
    return parts;
}

// The pointer leads into the map, so it holds only until the value is removed or the key cleared
// or destroyed.
const Value* Key::value(const QString& name) const {
    const auto it = m_values.find(foldedName(name));
    return it == m_values.end() ? nullptr : &it->second;
}

void Key::setValue(const QString& name, DWORD type, QByteArray data) {
    const auto [it, inserted] = m_values.try_emplace(foldedName(name), Value{.name = name});
    it->second.type = type;
    it->second.data = std::move(data);
}

bool Key::removeValue(const QString& name) {
    return m_values.erase(foldedName(name)) > 0;
}

Key* Key::child(const QString& name) const {
    const auto it = m_children.find(foldedName(name));
    return it == m_children.end() ? nullptr : it->second.get();
}

Key* Key::find(const QStringList& path) {
    Key* key = this;
    for (const QString& part : path) {
        key = key->child(part);
        if (!key)
            return nullptr;
    }
    return key;
}

const Key* Key::find(const QStringList& path) const {
    // The other overload only walks the tree, so casting const away here modifies nothing.
    return const_cast<Key*>(this)->find(path);
}

Key* Key::ensure(const QStringList& path, bool* created) {
    if (created)
        *created = false;
    // Checked before the walk, so a refused path leaves no half-made keys: 512 parts pass, 513 do
    // not.
    if (path.size() > maxKeyDepth)
        return nullptr;
    Key* key = this;
    for (const QString& part : path) {
        // Indexing inserts a null slot for a missing child; it is filled at once, as the other
        // methods dereference children without a null check.
        auto& slot = key->m_children[foldedName(part)];
        if (!slot) {
            slot = std::make_unique<Key>(part);
            if (created)
                *created = true;
        }
        key = slot.get();
    }
    return key;
}

bool Key::remove(const QStringList& path) {
    if (path.isEmpty())
        return false;
    // For a one-part path the parent path is empty and find() gives this key itself.
    Key* parent = find(path.first(path.size() - 1));
    return parent && parent->m_children.erase(foldedName(path.last())) > 0;
}

void Key::clear() {
    m_values.clear();
    m_children.clear();
}

QStringList Hive::spelled(const QStringList& path) const {
    QStringList out;
    const Key* key = &m_root;
    for (const QString& part : path) {
        // Once a part is missing, key stays null and the remaining parts are kept as given: with
        // only "Software" in the tree, {"SOFTWARE", "New"} becomes {"Software", "New"}.
        key = key ? key->find({part}) : nullptr;
        out.append(key ? key->name() : part);
    }
    return out;
}

void Hive::mark(Change::Kind kind, const QStringList& path, Value value) {
    m_changes.push_back({.kind = kind, .path = path, .value = std::move(value)});
}

bool Hive::addKey(const QStringList& path) {
    bool created = false;
    if (!m_root.ensure(path, &created))
        return false;
    // One entry covers every level just created.
    if (created)
        mark(Change::Kind::KeyAdded, spelled(path));
    return true;
}

bool Hive::setValue(const QStringList& path, const QString& name, DWORD type, QByteArray data) {
    Key* key = m_root.ensure(path);
    if (!key)
        return false;
    key->setValue(name, type, std::move(data));
    // The value is read back from the tree because `data` was moved away and an existing value may
    // keep another spelling of its name. A key created here gets no KeyAdded entry: replaying
    // ValueSet adds its section where there is none.
    mark(Change::Kind::ValueSet, spelled(path), *key->value(name));
    return true;
}

bool Hive::removeValue(const QStringList& path, const QString& name) {
    Key* key = m_root.find(path);
    if (!key || !key->removeValue(name))
        return false;
    mark(Change::Kind::ValueRemoved, spelled(path), Value{.name = name});
    return true;
}

bool Hive::removeKey(const QStringList& path) {
    // Taken before the removal, since afterwards the tree no longer knows how the key was spelled.
    const QStringList names = spelled(path);
    if (!m_root.remove(path))
        return false;
    mark(Change::Kind::KeyRemoved, names);
    return true;
}

bool Hive::clearKey(const QStringList& path) {
    Key* key = m_root.find(path);
    if (!key)
        return false;
    key->clear();
    mark(Change::Kind::KeyCleared, spelled(path));
    return true;
}

bool isTextType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

QString fromUtf16Le(QByteArrayView bytes) {
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    // Converting by byte order, not copying memory, gives the same text on a big-endian machine:
    // bytes 41 00 are "A".
    if (units > 0)
        qFromLittleEndian<char16_t>(bytes.data(), units, text.data());
    return text;
}

QByteArray toUtf16Le(QStringView text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (!text.isEmpty())
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

// Conversions with an explicit length carry embedded NULs through, so the terminator (and a
// list's separators) survive into the other form and count in its size.
QByteArray wideToLocal8Bit(QByteArrayView wide) {
    return fromUtf16Le(wide).toLocal8Bit();
}

QByteArray local8BitToWide(QByteArrayView bytes) {
    return toUtf16Le(QString::fromLocal8Bit(bytes));
}

} // namespace registry::detail

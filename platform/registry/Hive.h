// One hive in memory, and its ".reg" text form.
//
// Internal to the registry store: callers use the advapi32-shaped functions of Registry.h.
#pragma once

#include "registry/Registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <map>
#include <memory>
#include <vector>

namespace registry::detail {

// Deeper paths are refused: the platform stops at 512 levels too, and the limit keeps the
// recursive walks over a hostile file's keys well inside the stack.
inline constexpr qsizetype maxKeyDepth = 512;

// The lookup form of a key or value name: names compare without regard to case.
QString foldedName(const QString& name);

// Whether a key or value name fits on one line of the text form: no CR or LF.
bool isStorableName(QStringView name);

// "A\\B\\\\C\\" -> {"A", "B", "C"}: empty components (a leading, doubled or trailing
// backslash) are dropped.
QStringList splitKeyPath(QStringView path);

struct Value {
    QString name{}; // as first written; lookups go through foldedName()
    DWORD type = REG_NONE;
    QByteArray data{}; // text types (1, 2, 7) are kept as UTF-16LE
};

class Key {
public:
    explicit Key(QString name = {}) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }

    const Value* value(const QString& name) const;
    // An existing value keeps the spelling of its name; only its type and data change.
    void setValue(const QString& name, DWORD type, QByteArray data);
    bool removeValue(const QString& name);

    // `path` is relative to this key; an empty path names this key itself.
    Key* find(const QStringList& path);
    const Key* find(const QStringList& path) const;
    // Creates what is missing along `path`. Returns null when `path` is deeper than
    // maxKeyDepth allows below this key.
    Key* ensure(const QStringList& path, bool* created = nullptr);
    // Removes the key at a non-empty `path` with everything below it.
    bool remove(const QStringList& path);
    // Removes every value and subkey, keeping the key itself.
    void clear();

    const std::map<QString, Value>& values() const { return m_values; }
    const std::map<QString, std::unique_ptr<Key>>& children() const { return m_children; }

private:
    Key* child(const QString& name) const;

    QString m_name;
    std::map<QString, Value> m_values;                  // by folded name
    std::map<QString, std::unique_ptr<Key>> m_children; // by folded name
};

// Whether two trees hold the same keys and values, names spelled alike.
bool sameTree(const Key& a, const Key& b);

// One change made to a hive's tree, as its file must come to show it. Paths are spelled as the
// tree spells them, relative to the root.
struct Change {
    enum class Kind {
        KeyAdded,     // the key at `path`, with what was missing above it
        ValueSet,     // `value`, as the key at `path` now holds it
        ValueRemoved, // the value named `value.name`
        KeyRemoved,   // the key at `path` with everything below it; its parent stays
        KeyCleared,   // every value and subkey of the key at `path`; the key stays
    };
    Kind kind = Kind::KeyAdded;
    QStringList path{};
    Value value{};
};

// A hive in memory: its tree of keys and values, which every reading asks, and the changes made
// to the tree since it was read from its file, in the order they were made. The changes are
// all a write of the file needs besides the lines it read (HiveDocument::bytes).
class Hive {
public:
    Hive() = default;
    explicit Hive(Key root) : m_root(std::move(root)) {}

    const Key& root() const { return m_root; }
    const std::vector<Change>& changes() const { return m_changes; }
    // The file now holds every change made so far.
    void clearChanges() { m_changes.clear(); }

    // `path` spelled as the tree spells the keys on it that exist.
    QStringList spelled(const QStringList& path) const;

    // Creates the key at `path` with what is missing above it; a key that exists already is no
    // change. False when `path` is deeper than maxKeyDepth allows.
    bool addKey(const QStringList& path);
    // Also creates the key where it is missing. False when `path` is too deep.
    bool setValue(const QStringList& path, const QString& name, DWORD type, QByteArray data);
    // These three are false when there is no such key or value.
    bool removeValue(const QStringList& path, const QString& name);
    // `path` must not be empty: the root stays.
    bool removeKey(const QStringList& path);
    bool clearKey(const QStringList& path);

private:
    void mark(Change::Kind kind, const QStringList& path, Value value = {});

    Key m_root;
    std::vector<Change> m_changes;
};

// A hive file as it was read: what the store understood is given to a Key tree; everything
// else (comments, blank lines, lines it cannot parse, sections of other roots) stays as it was
// found and is written back byte for byte, in the file's own encoding (UTF-8 with or without a
// byte-order mark, UTF-16LE or BE with or without one, or 8-bit text) and line endings.
class HiveDocument {
public:
    HiveDocument();
    ~HiveDocument();
    HiveDocument(HiveDocument&&) noexcept;
    HiveDocument& operator=(HiveDocument&&) noexcept;

    // Reads a hive file's bytes; the keys and values of `rootName` ("HKEY_CURRENT_USER" or
    // "HKEY_LOCAL_MACHINE") go into `root`. Lines that cannot be understood are kept but do
    // not count; sections of another root are kept and ignored with their values.
    static HiveDocument parse(const QByteArray& bytes, const QString& rootName, Key& root);

    // Whether the file can be written back with everything it holds unchanged: its bytes
    // decode and encode back to themselves.
    bool writable() const;
    // Whether a key or value name can be written into this file as it stands: one line, text
    // the file's encoding holds, no lone surrogates.
    bool canHold(QStringView name) const;

    // The file with `changes` made to it, in their order: only the lines of the keys and values
    // they touch are new, and new sections go at the end.
    QByteArray bytes(const std::vector<Change>& changes = {}) const;

    struct Data;

private:
    std::unique_ptr<Data> d;
};

// The text types are stored wide (UTF-16LE); these convert between that form and the 8-bit
// text the A functions take and give. A trailing odd byte of wide data is dropped.
bool isTextType(DWORD type);
QByteArray wideToLocal8Bit(QByteArrayView wide);
QByteArray local8BitToWide(QByteArrayView bytes);
QString fromUtf16Le(QByteArrayView bytes);
QByteArray toUtf16Le(QStringView text);

} // namespace registry::detail

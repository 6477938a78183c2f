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
    QString name; // as first written; lookups go through foldedName()
    DWORD type = REG_NONE;
    QByteArray data; // text types (1, 2, 7) are kept as UTF-16LE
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

// Reads a hive file's bytes into the tree below `rootName` ("HKEY_CURRENT_USER" or
// "HKEY_LOCAL_MACHINE"). Lines that cannot be understood are skipped; sections of another
// root are ignored with their values.
Key parseHive(const QByteArray& bytes, const QString& rootName);

// The text of a "Windows Registry Editor Version 5.00" file holding `root`, in UTF-8.
QByteArray formatHive(const Key& root, const QString& rootName);

// The text types are stored wide (UTF-16LE); these convert between that form and the 8-bit
// text the A functions take and give. A trailing odd byte of wide data is dropped.
bool isTextType(DWORD type);
QByteArray wideToLocal8Bit(QByteArrayView wide);
QByteArray local8BitToWide(QByteArrayView bytes);
QString fromUtf16Le(QByteArrayView bytes);
QByteArray toUtf16Le(QStringView text);

} // namespace registry::detail

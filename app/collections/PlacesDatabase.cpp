/*
 * Turns a places.sqlite into a bookmark tree. The file is copied if possible and opened through a
 * connection of its own; a single query then fetches the rows, which are grouped by parent id.
 * Only after the last row are folders built, from the top-level ones down, so a child may arrive
 * before its parent. A failure comes back as text in the result.
 */
#include "PlacesDatabase.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

namespace places {

namespace {

using bookmarks::Node;

// One bookmark with its address joined in. Both dates are still in microseconds here, and a NULL
// column ends up as 0 or an empty string.
struct Row {
    qint64 id = 0;
    int type = 0;
    QString title;
    QString guid;
    qint64 added = 0;
    qint64 modified = 0;
    QString url;
};

// Qt registers connections by name for the whole process, and adding a name again replaces the
// earlier connection. The atomic counter gives calls on different threads different names; relaxed
// order is enough because only uniqueness matters.
QString uniqueConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tarnwick-places-%1").arg(counter.fetchAndAddRelaxed(1));
}

// What Firefox shows for its roots, whose stored titles are short names.
QString rootTitle(const Row& row) {
    if (row.guid == u"menu________")
        return QStringLiteral("Bookmarks Menu");
    if (row.guid == u"toolbar_____")
        return QStringLiteral("Bookmarks Toolbar");
    if (row.guid == u"unfiled_____")
        return QStringLiteral("Other Bookmarks");
    if (row.guid == u"mobile______")
        return QStringLiteral("Mobile Bookmarks");
    return row.title;
}

class Tree {
public:
    // Rows are appended as they come, so the order of siblings is the order of the query.
    void add(qint64 parent, Row row) { m_children[parent].push_back(std::move(row)); }

    // Gives a folder with only its children filled in; the caller supplies title and dates. The
    // depth limit ends the recursion even if parent ids form a loop: with a top folder at depth 0,
    // a folder 200 levels below it is still filled, while one at 201 appears but stays empty.
    Node build(qint64 id, int depth) const {
        Node folder;
        const auto found = m_children.constFind(id);
        if (found == m_children.cend() || depth > 200)
            return folder;
        for (const Row& row : *found) {
            Node node;
            node.title = row.title;
            // Microseconds to whole seconds: 1700000000000000 becomes 1700000000.
            node.added = row.added / 1000000;
            node.modified = row.modified / 1000000;
            switch (row.type) {
            case 1:
                node.type = Node::Type::Link;
                node.url = row.url;
                break;
            case 2:
                node.type = Node::Type::Folder;
                node.children = build(row.id, depth + 1).children;
                break;
            case 3:
                node.type = Node::Type::Separator;
                break;
            default:
                // Continues the row loop, so a row of an unknown type is dropped before the push
                // below, and whatever has it as parent is not reached.
                continue;
            }
            folder.children.push_back(std::move(node));
        }
        return folder;
    }

    // Null when nothing has this parent. The pointer leads into the hash, so it must not be kept
    // across a later add.
    const std::vector<Row>* childrenOf(qint64 id) const {
        const auto found = m_children.constFind(id);
        return found == m_children.cend() ? nullptr : &*found;
    }

private:
    QHash<qint64, std::vector<Row>> m_children;
};

QString notReadable(const QString& why) {
    return QCoreApplication::translate("Collections", "The Firefox bookmarks could not be read: %1")
        .arg(why);
}

// Reads the database at `uri` (a file: URI) with its own connection, which is gone again when
// this returns.
Bookmarks readDatabase(const QString& uri, const QString& options) {
    Bookmarks result;
    const QString name = uniqueConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        if (!db.isValid()) {
            result.failure = notReadable(QCoreApplication::translate(
                "Collections", "Qt's SQLite driver (libqt6sql6-sqlite) is not installed."));
        } else {
            db.setConnectOptions(options);
            db.setDatabaseName(uri);
            if (!db.open()) {
                result.failure = notReadable(db.lastError().text());
            } else {
                QSqlQuery query(db);
                query.setForwardOnly(true);
                // The left join keeps folders and separators, which have no address to match. The
                // id settles the order of siblings that share a position.
                const bool ran = query.exec(QStringLiteral(
                    "SELECT b.id, b.type, b.parent, b.title, b.guid, b.dateAdded, "
                    "b.lastModified, p.url FROM moz_bookmarks b LEFT JOIN moz_places p ON "
                    "p.id = b.fk ORDER BY b.parent, b.position, b.id"));
                if (!ran) {
                    result.failure = notReadable(query.lastError().text());
                } else {
                    Tree tree;
                    std::optional<qint64> root;
                    while (query.next()) {
                        Row row;
                        row.id = query.value(0).toLongLong();
                        row.type = query.value(1).toInt();
                        const qint64 parent = query.value(2).toLongLong();
                        row.title = query.value(3).toString();
                        row.guid = query.value(4).toString();
                        row.added = query.value(5).toLongLong();
                        row.modified = query.value(6).toLongLong();
                        row.url = query.value(7).toString();
                        // The root is found by its parent 0, not by a fixed id, and the first such
                        // folder wins. This has to come before the move below, which empties the
                        // row.
                        if (parent == 0 && row.type == 2 && !root)
                            root = row.id;
                        tree.add(parent, std::move(row));
                    }
                    result.root.title = QStringLiteral("Bookmarks");
                    if (!root) {
                        // A missing root is a failure, whereas a root with nothing under it gives
                        // an empty tree and no failure.
                        result.failure = notReadable(
                            QCoreApplication::translate("Collections", "it holds no bookmarks."));
                    } else if (const std::vector<Row>* tops = tree.childrenOf(*root)) {
                        for (const Row& top : *tops) {
                            if (top.type != 2 || top.guid == u"tags________")
                                continue;
                            Node folder = tree.build(top.id, 0);
                            // Only top-level folders are dropped when empty; an empty folder
                            // further down is kept.
                            if (folder.children.empty())
                                continue;
                            folder.title = rootTitle(top);
                            folder.added = top.added / 1000000;
                            folder.modified = top.modified / 1000000;
                            result.root.children.push_back(std::move(folder));
                        }
                    }
                }
            }
            db.close();
        }
    }
    // The connection and query objects must be gone before the name is removed, which is why they
    // live in the inner block.
    QSqlDatabase::removeDatabase(name);
    return result;
}

// Full encoding turns a question mark in the path into %3F, so the one appended by the caller is
// what starts the URI's parameters.
QString fileUri(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

} // namespace

Bookmarks read(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        Bookmarks missing;
        missing.failure =
            notReadable(QCoreApplication::translate("Collections", "There is no such file."));
        return missing;
    }
    // The copy holds what Firefox has written so far, its log included; only the copy is
    // opened for writing (SQLite folds the log into it).
    QTemporaryDir privateFolder;
    if (privateFolder.isValid()) {
        const QString copy = privateFolder.filePath(QStringLiteral("places.sqlite"));
        // SQLite looks for the log under the database's name plus "-wal", so the copy's log is
        // named after the copy. If an existing log can't be copied, the copy is given up as a
        // whole.
        const QString log = path + QStringLiteral("-wal");
        const bool copied =
            QFile::copy(path, copy) &&
            (!QFileInfo::exists(log) || QFile::copy(log, copy + QStringLiteral("-wal")));
        if (copied)
            return readDatabase(copy, QString());
    }
    // The URI option is what makes SQLite parse the immutable parameter instead of taking it as
    // part of a file name.
    return readDatabase(fileUri(path) + QStringLiteral("?immutable=1"),
                        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
}

} // namespace places

#include "ChromiumBookmarks.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace chromium {

namespace {

using bookmarks::Node;

// Seconds from 1601-01-01 to 1970-01-01.
constexpr qint64 EpochDifference = 11644473600;

qint64 dateOf(const QJsonValue& value) {
    qint64 microseconds = 0;
    if (value.isString())
        microseconds = value.toString().toLongLong();
    else if (value.isDouble()) {
        // A number past what 64 bits hold (or not a number at all) is no date a browser wrote.
        const double number = value.toDouble();
        if (number > 0 && number < 9.2e18)
            microseconds = qint64(number);
    }
    return secondsFromWindowsMicroseconds(microseconds);
}

Node nodeOf(const QJsonObject& object, int depth) {
    Node node;
    node.title = object.value(u"name").toString();
    node.added = dateOf(object.value(u"date_added"));
    node.modified = dateOf(object.value(u"date_modified"));
    if (object.value(u"type").toString() == u"url") {
        node.type = Node::Type::Link;
        node.url = object.value(u"url").toString();
        return node;
    }
    node.type = Node::Type::Folder;
    // Far deeper than any browser nests: a file that goes on is not one it wrote.
    if (depth > 200)
        return node;
    for (const QJsonValue& child : object.value(u"children").toArray())
        if (child.isObject())
            node.children.push_back(nodeOf(child.toObject(), depth + 1));
    return node;
}

} // namespace

qint64 secondsFromWindowsMicroseconds(qint64 microseconds) {
    const qint64 seconds = microseconds / 1000000 - EpochDifference;
    return seconds > 0 ? seconds : 0;
}

Bookmarks read(const QByteArray& json) {
    Bookmarks result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    const QJsonObject roots = document.object().value(u"roots").toObject();
    if (error.error != QJsonParseError::NoError || roots.isEmpty()) {
        result.failure = QCoreApplication::translate(
            "Collections", "This is not a Chromium bookmarks file: it holds no \"roots\".");
        return result;
    }
    result.root.title = QStringLiteral("Bookmarks");
    // The browser's own order: the bar first, then the others, then the synced ones; then any
    // other root a browser of the family adds.
    QStringList order = {QStringLiteral("bookmark_bar"), QStringLiteral("other"),
                         QStringLiteral("synced")};
    for (const QString& key : roots.keys())
        if (!order.contains(key))
            order << key;
    for (const QString& key : order) {
        const QJsonValue value = roots.value(key);
        if (!value.isObject())
            continue;
        Node folder = nodeOf(value.toObject(), 0);
        if (folder.type != Node::Type::Folder || folder.children.empty())
            continue;
        if (folder.title.isEmpty())
            folder.title = key;
        result.root.children.push_back(std::move(folder));
    }
    return result;
}

} // namespace chromium

/*
 * Sorts dragged data into a link, a link file to read, or nothing. URLs take precedence over plain
 * text, and only a list of exactly one goes on to fromUrl, which looks at the disk for local
 * paths.
 */
#include "LinkDrop.h"

#include "LinkOpening.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace linkdrop {

namespace {

Drop fromUrl(const QUrl& url) {
    Drop drop;
    if (!url.isValid() || url.isEmpty())
        return drop;
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (info.isDir())
            return drop;
        // A local path where no file exists falls to the else and stays a link.
        if (info.isFile() && linkopen::namedAsLinkFile(path)) {
            drop.kind = Drop::Kind::LinkFile;
            drop.path = info.absoluteFilePath();
        } else {
            drop.kind = Drop::Kind::Link;
        }
    } else {
        drop.kind = Drop::Kind::Link;
    }
    drop.link = url.toString();
    return drop;
}

} // namespace

Drop classify(const QMimeData* data) {
    if (data == nullptr)
        return {};
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        return urls.size() == 1 ? fromUrl(urls.first()) : Drop{};
    }
    if (!data->hasText())
        return {};
    const QString text = data->text().trimmed();
    Drop drop;
    // Trimming came first, so only a line break inside the text refuses it.
    if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r'))
        return drop;
    drop.kind = Drop::Kind::Link;
    drop.link = text;
    return drop;
}

} // namespace linkdrop

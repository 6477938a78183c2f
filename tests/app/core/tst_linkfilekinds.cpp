// The table of link file kinds: every kind reads back what its writer writes, through the one
// reader that picks the kind by the name; and every row is whole, so that a kind added with a
// piece missing fails here rather than taking another kind's way. The component's kinds are
// written with the component's own byte functions (the ones Create_File and Create_RAList
// write), as --convert's suite checks them through the component itself.
#include "LinkDocument.h"
#include "LinkFileKinds.h"
#include "LinkFiles.h"
#include "LinkReader.h"
#include "TestFiles.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using linkfilekinds::ComponentCall;
using linkfilekinds::FileKind;

namespace {

// What the kind's writer puts in a file for these streams (a single link: one stream), over
// `existing` where the writer keeps what a file held.
QByteArray written(const FileKind& kind, const QStringList& streams,
                   const std::optional<QByteArray>& existing = std::nullopt) {
    if (kind.writtenByCore()) {
        const linkformats::Written bytes = kind.write(streams.value(0), existing);
        return bytes.problem.isEmpty() ? bytes.bytes : QByteArray();
    }
    switch (kind.componentCall) {
    case ComponentCall::CreateFile:
        return twk::links::linkFileBytes(streams.value(0), existing);
    case ComponentCall::CreatePlayList:
        return twk::links::playListBytes(streams);
    case ComponentCall::None:
        break;
    }
    return {};
}

// The streams a reading gave, as --convert takes them: a play list's rows, or the one link
// without the RealAudio marker a metafile's link is shown with.
QStringList streamsRead(const linkfile::Reading& reading) {
    if (reading.opensPlayList) {
        QStringList rows(reading.playList.begin(), reading.playList.end());
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        return rows;
    }
    QString link = reading.linkText.value_or(QString());
    if (reading.kind == linkfilekinds::Reads::RealPlayer)
        link.remove(0, linkdoc::RealAudioMarker.size());
    return {link};
}

} // namespace

class tst_LinkFileKinds : public QObject {
    Q_OBJECT

private slots:
    void everyKindReadsWhatItsWriterWrites_data();
    void everyKindReadsWhatItsWriterWrites();
    void everyRowIsWhole();
    void collectionRows_data();
    void collectionRows();

private:
    void readsBack(const FileKind& kind, const QString& path, const QStringList& streams,
                   const QStringList& before);
};

void tst_LinkFileKinds::everyKindReadsWhatItsWriterWrites_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("streams");
    QTest::addColumn<QStringList>("before"); // a file of the kind the write replaces, or none

    const QStringList links = {"http://www.example.com/a?b=c&d=<e>",
                               QString::fromUtf8("https://bücher.example/straße#teil"),
                               "ftp://ftp.example.org/pub/"};
    const auto& table = linkfilekinds::table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const FileKind& kind = table[i];
        // A kind that is only read gets the files of the written kind it reads as.
        if (!kind.writable())
            continue;
        const QByteArray ending = kind.ending.toUtf8();
        for (const QString& link : links)
            QTest::addRow("%s: %s", ending.constData(), qPrintable(link))
                << int(i) << QStringList{link} << QStringList{};
        QTest::addRow("%s: over a file of its own", ending.constData())
            << int(i) << QStringList{links[0]} << QStringList{links[2]};
        if (kind.streams > 1)
            QTest::addRow("%s: a play list", ending.constData())
                << int(i) << links.first(std::min<qsizetype>(links.size(), kind.streams))
                << QStringList{};
    }
}

void tst_LinkFileKinds::everyKindReadsWhatItsWriterWrites() {
    QFETCH(int, row);
    QFETCH(QStringList, streams);
    QFETCH(QStringList, before);
    const FileKind& kind = linkfilekinds::table()[std::size_t(row)];
    QVERIFY2(kind.writable(), "a kind that nothing writes cannot be read back");

    // The kinds only read take the same bytes under their own ending.
    QStringList endings = {kind.ending};
    for (const FileKind& other : linkfilekinds::table())
        if (!other.writable() && other.read == kind.read)
            endings << other.ending;
    for (const QString& ending : endings) {
        QTemporaryDir dir;
        const QString name = "link" + ending;
        const QString path = dir.filePath(name);
        QCOMPARE(linkfilekinds::forReading(path).ending, ending);
        readsBack(kind, path, streams, before);
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_LinkFileKinds::readsBack(const FileKind& kind, const QString& path,
                                  const QStringList& streams, const QStringList& before) {
    const QString name = QFileInfo(path).fileName();

    const std::optional<QByteArray> existing =
        before.isEmpty() ? std::nullopt : std::optional(written(kind, before));
    const QByteArray bytes = written(kind, streams, existing);
    QVERIFY2(!bytes.isEmpty(), "the writer refused the link");
    if (existing)
        QVERIFY(bytes != *existing);
    QVERIFY(testsupport::writeBytes(path, bytes));

    const linkfile::Reading reading = linkfile::readLinkFile(path, name);
    QVERIFY2(reading.completed, qPrintable(reading.problem));
    QCOMPARE(reading.kind, kind.reads);
    QCOMPARE(streamsRead(reading), streams);
    // Save writes the kind again where the table says so, and only there.
    QCOMPARE(reading.format, linkfilekinds::forReading(path).savedInItsKind);
}

void tst_LinkFileKinds::everyRowIsWhole() {
    QSet<QString> endings;
    int readersOfOtherNames = 0;
    for (const FileKind& kind : linkfilekinds::table()) {
        const QByteArray ending = kind.ending.toUtf8();
        QVERIFY2(kind.ending.startsWith(u'.') && kind.ending.size() > 1, ending.constData());
        QVERIFY2(!endings.contains(kind.ending.toLower()), ending.constData());
        endings.insert(kind.ending.toLower());
        QVERIFY2(kind.read, ending.constData());
        // Written by one writer: the core's or the component's, never both; a kind written by
        // neither reads as a written kind does, whose files it is tested with.
        QVERIFY2(!(kind.writtenByCore() && kind.writtenByComponent()), ending.constData());
        if (!kind.writable()) {
            const auto& rows = linkfilekinds::table();
            QVERIFY2(
                std::any_of(rows.begin(), rows.end(),
                            [&](const FileKind& k) { return k.writable() && k.read == kind.read; }),
                ending.constData());
            QVERIFY2(!kind.savedInItsKind, ending.constData());
        }
        QVERIFY2(kind.streams >= 1, ending.constData());
        QVERIFY2(QString::fromLatin1(kind.filterDescription).contains("*" + kind.ending),
                 ending.constData());
        QVERIFY(kind.filterItem().endsWith("|*" + kind.ending));
        if (kind.savedInItsKind) {
            QVERIFY2(kind.writtenByCore(), ending.constData());
            QVERIFY2(kind.holdsNoRealPlayerLink, ending.constData());
            QCOMPARE(&linkfilekinds::savedAs(*kind.savedInItsKind), &kind);
        }
        readersOfOtherNames += kind.readsUnclaimedNames ? 1 : 0;
        QCOMPARE(linkfilekinds::named("a" + kind.ending), &kind);
    }
    QCOMPARE(readersOfOtherNames, 1);
}

// Which names each collection claims, and that no link file's name is taken for one.
void tst_LinkFileKinds::collectionRows_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("collection"); // -1: none
    using linkfilekinds::Collection;
    QTest::newRow("html") << "/a/bookmarks.html" << int(Collection::BookmarkFile);
    QTest::newRow("HTM in capitals") << "/a/EXPORT.HTM" << int(Collection::BookmarkFile);
    QTest::newRow("only an ending") << "/a/.html" << -1;
    QTest::newRow("places") << "/p/x.default/places.sqlite" << int(Collection::FirefoxPlaces);
    QTest::newRow("another database") << "/p/favicons.sqlite" << -1;
    QTest::newRow("Chromium") << "/c/Default/Bookmarks" << int(Collection::ChromiumBookmarks);
    QTest::newRow("Chromium's backup") << "/c/Default/Bookmarks.bak" << -1;
    QTest::newRow("a link file") << "/a/Bookmarks.url" << -1;
}

void tst_LinkFileKinds::collectionRows() {
    QFETCH(QString, path);
    QFETCH(int, collection);
    const linkfilekinds::CollectionKind* kind = linkfilekinds::collectionNamed(path);
    QCOMPARE(kind ? int(kind->collection) : -1, collection);
    if (kind)
        QVERIFY(!linkfilekinds::named(path));
}

QTEST_GUILESS_MAIN(tst_LinkFileKinds)
#include "tst_linkfilekinds.moc"

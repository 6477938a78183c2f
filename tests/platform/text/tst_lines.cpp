// Lines end at CR LF, LF or CR, whole texts and streams alike: a table of texts, each read
// whole (bytes and UTF-16) and as a stream cut at every possible place.
#include "text/Lines.h"

#include <QTest>

class tst_Lines : public QObject {
    Q_OBJECT

private slots:
    void wholeText_data();
    void wholeText();
    void streamCutAnywhere_data() { wholeText_data(); }
    void streamCutAnywhere();
    void visitCanStopEarly();
    void crAtPieceEndDoesNotWait();
};

namespace {

QByteArrayList linesOf(QByteArrayView text) {
    QByteArrayList found;
    twk::forEachLine(text, [&](const twk::LineSpan& line) {
        found << text.sliced(line.start, line.length).toByteArray();
    });
    return found;
}

} // namespace

void tst_Lines::wholeText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("empty") << QByteArray() << QByteArrayList{};
    QTest::newRow("one line, no end") << QByteArray("a") << QByteArrayList{"a"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("CR alone") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QByteArrayList{"a", "b", "c", "d"};
    QTest::newRow("empty lines") << QByteArray("\n\r\n\r") << QByteArrayList{"", "", ""};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("NUL is content")
        << QByteArray("a\0b\n", 4) << QByteArrayList{QByteArray("a\0b", 3)};
}

void tst_Lines::wholeText() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);
    QCOMPARE(linesOf(text), lines);

    // The same rule over UTF-16 text, with the ends' lengths that let a writer keep them.
    const QString wide = QString::fromLatin1(text);
    QStringList wideLines;
    qsizetype covered = 0;
    twk::forEachLine(QStringView(wide), [&](const twk::LineSpan& line) {
        QCOMPARE(line.start, covered);
        wideLines << wide.mid(line.start, line.length);
        covered = line.start + line.length + line.endLength;
    });
    QCOMPARE(covered, wide.size());
    QStringList expected;
    for (const QByteArray& line : lines)
        expected << QString::fromLatin1(line);
    QCOMPARE(wideLines, expected);
}

void tst_Lines::streamCutAnywhere() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);
    // Every cut into two pieces, and one byte a piece: a CR LF split between pieces is one end.
    QList<QByteArrayList> cuttings;
    for (qsizetype cut = 0; cut <= text.size(); ++cut)
        cuttings << QByteArrayList{text.left(cut), text.mid(cut)};
    QByteArrayList bytes;
    for (char c : text)
        bytes << QByteArray(1, c);
    cuttings << bytes;

    for (const QByteArrayList& pieces : cuttings) {
        twk::LineSplitter splitter;
        QByteArrayList found;
        QByteArray current;
        bool open = false;
        for (const QByteArray& piece : pieces) {
            qsizetype pos = 0;
            while (pos < piece.size()) {
                const qsizetype from = pos;
                const twk::LineSplitter::Step step = splitter.step(piece, pos);
                current += piece.mid(from + step.skipped, step.taken);
                open = open || step.taken > 0;
                if (step.ended) {
                    found << current;
                    current.clear();
                    open = false;
                }
            }
        }
        if (open)
            found << current;
        QCOMPARE(found, lines);
    }
}

void tst_Lines::visitCanStopEarly() {
    QByteArrayList seen;
    const QByteArray text("a\nb\nc\n");
    twk::forEachLine(QByteArrayView(text), [&](const twk::LineSpan& line) {
        seen << text.mid(line.start, line.length);
        return seen.size() < 2;
    });
    QCOMPARE(seen, (QByteArrayList{"a", "b"}));
}

void tst_Lines::crAtPieceEndDoesNotWait() {
    // An interactive reader gets the line at its CR, before the next byte exists.
    twk::LineSplitter splitter;
    const QByteArray first("abc\r");
    qsizetype pos = 0;
    const twk::LineSplitter::Step step = splitter.step(first, pos);
    QVERIFY(step.ended);
    QCOMPARE(step.taken, 3);
    QCOMPARE(pos, first.size());
    QVERIFY(splitter.waitsForLineFeed());
    // The LF that follows in the next piece is skipped, not read as an empty line.
    const QByteArray second("\nd\n");
    pos = 0;
    const twk::LineSplitter::Step next = splitter.step(second, pos);
    QCOMPARE(next.skipped, 1);
    QCOMPARE(next.taken, 1);
    QVERIFY(next.ended);
}

QTEST_GUILESS_MAIN(tst_Lines)
#include "tst_lines.moc"

// Strict UTF-8: a table of byte strings, each decoded to its text or refused, and every text
// encoding back to exactly the bytes it came from.
#include "text/Utf8.h"

#include <QTest>

class tst_Utf8 : public QObject {
    Q_OBJECT

private slots:
    void decodeStrictly_data();
    void decodeStrictly();
};

// Refused rows carry an empty text only to fill the column; the test returns before comparing it.
void tst_Utf8::decodeStrictly_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << true << QString();
    QTest::newRow("ASCII") << QByteArray("http://a/") << true << "http://a/";
    // The first pair, C3 BC, gives 3 << 6 | 3C = U+00FC.
    QTest::newRow("two, three and four bytes")
        << QByteArray("\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80") << true
        << QString::fromUtf8("\u00FC\u20AC\U0001F600");
    QTest::newRow("the last code point")
        << QByteArray("\xF4\x8F\xBF\xBF") << true << QString::fromUcs4(U"\U0010FFFF");
    // The mark has to survive as a character, or re-encoding would come back three bytes short.
    QTest::newRow("byte order mark kept")
        << QByteArray("\xEF\xBB\xBFz") << true << QString(QChar(QChar::ByteOrderMark)) + u'z';
    QTest::newRow("a byte order mark alone")
        << QByteArray("\xEF\xBB\xBF") << true << QString(QChar(QChar::ByteOrderMark));

    QTest::newRow("cut off: one of two bytes") << QByteArray("http://a/\xC3") << false << "";
    QTest::newRow("cut off: two of three bytes") << QByteArray("http://a/\xE2\x82") << false << "";
    QTest::newRow("cut off: three of four bytes")
        << QByteArray("http://a/\xF0\x9F\x98") << false << "";
    // E2 announces three bytes, but `z` stands where the third should be.
    QTest::newRow("cut off before the next character") << QByteArray("\xE2\x82z") << false << "";
    QTest::newRow("a stray continuation byte") << QByteArray("a\x80z") << false << "";
    // C0 AF carries the bits 0 << 6 | 2F, a slash; accepted, it would encode back as the single
    // byte 2F.
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF") << false << "";
    QTest::newRow("overlong in three bytes") << QByteArray("\xE0\x80\xAF") << false << "";
    // D << 12 | 20 << 6 gives D800, the first surrogate, which is no character by itself.
    QTest::newRow("a surrogate") << QByteArray("\xED\xA0\x80") << false << "";
    // 4 << 18 | 10 << 12 gives 110000, one past the last code point.
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false << "";
    QTest::newRow("a byte no UTF-8 has") << QByteArray("\xFF") << false << "";
    // E9 would open a three-byte sequence, and the text ends there.
    QTest::newRow("Latin-1") << QByteArray("caf\xE9") << false << "";
}

void tst_Utf8::decodeStrictly() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, text);
    const std::optional<QString> decoded = twk::utf8::decodeStrictly(bytes);
    QCOMPARE(decoded.has_value(), valid);
    // A refused row has no value to dereference below.
    if (!valid)
        return;
    QCOMPARE(*decoded, text);
    // Catches a decoder that drops or replaces bytes, even where the text looks right.
    QCOMPARE(decoded->toUtf8(), bytes);
}

QTEST_GUILESS_MAIN(tst_Utf8)
#include "tst_utf8.moc"

// The hive files: what each form of a ".reg" line reads as, what a damaged file still gives,
// and that what is written reads back the same, also after another program changed the file.
#include "HiveShapes.h"
#include "RegistryTestKit.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace regtest;

namespace {

// It ends in a newline, so value lines can be joined straight onto it. The tests that use it then
// ask for Software\Fixture in the machine hive.
constexpr char fixtureSection[] = "[HKEY_LOCAL_MACHINE\\Software\\Fixture]\n";
// The first byte is NUL, so a length taken as for a C string would be 0. Use sizeof less one for
// the closing NUL, as skipsMalformedLines_data() does.
constexpr char binaryGarbage[] = "\x00\xFF\xFE\x01\"Bad\x00\"=\x80\x81";

} // namespace

// Most tests put raw bytes into a hive file, go through the registry functions, and compare either
// what those hand out or the bytes the file then holds. To prove that something really reached the
// file, a test copies the hive into a second folder and points the store there, so that nothing
// kept in memory can answer.
class RegistryFileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot of this name before each test function and again before each data
    // row, so no row sees the hive files of another.
    void init();

    // Qt Test pairs a slot with the one of the same name plus _data: the latter fills the table,
    // then the test runs once per row. Renaming one without the other breaks the pair.
    void readsEveryValueForm_data();
    void readsEveryValueForm();
    void readsSectionForms_data();
    void readsSectionForms();
    void readsAndWritesUtf16Files_data();
    void readsAndWritesUtf16Files();
    void missingOrEmptyFileIsEmptyHive();
    void namesIgnoreCaseAndKeepIt();
    void namesFoldOnlyLetters_data();
    void namesFoldOnlyLetters();

    void skipsMalformedLines_data();
    void skipsMalformedLines();
    void survivesRandomDamage();
    void readsHugeValues();

    void writtenValuesReadBackFromFile();
    void writtenFileIsPlainAndStable();
    void seesChangesMadeByOthers();
    void writeKeepsOthersChanges();
    void keysAddedAndRemovedGiveBackTheFile_data();
    void keysAddedAndRemovedGiveBackTheFile();
    void untouchedLinesKeepTheirEnds_data();
    void untouchedLinesKeepTheirEnds();

private:
    // The folder the store works in during a test. Replacing or destroying the object deletes the
    // folder with the hive files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void RegistryFileTest::init() {
    // The new folder is made before the assignment destroys the old one, so the two never share a
    // path and the store is always given a path it did not have in the row before.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    useFolder(m_dir->path());
    QCOMPARE(RegSetClassesRootHive(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

// ---------------------------------------------------------------------------------------------
// Reading

void RegistryFileTest::readsEveryValueForm_data() {
    // The test itself adds the blank line after the header and the newline after the last value
    // line, so rows leave both out.
    QTest::addColumn<QByteArray>("fileHeader");
    QTest::addColumn<QByteArray>("lines"); // in section Software\Fixture of the machine hive
    QTest::addColumn<QByteArray>("name");  // a null name asks for the default value
    QTest::addColumn<LSTATUS>("status");
    QTest::addColumn<DWORD>("type");
    QTest::addColumn<QByteArray>("data"); // as RegQueryValueExA hands it out

    const QByteArray v5 = header.toByteArray();
    auto row = [&](const char* tag, const QByteArray& lines, QByteArray name, DWORD type,
                   const QByteArray& data, const QByteArray& fileHeader) {
        // The status is fixed to success here. The one row that expects a failure is therefore
        // added by hand at the end of the table.
        QTest::newRow(tag) << fileHeader << lines << name << ERROR_SUCCESS << type << data;
    };
    auto v = [&](const char* tag, const QByteArray& lines, DWORD type, const QByteArray& data) {
        row(tag, lines, "V", type, data, v5);
    };

    v("string", R"("V"="hello")", REG_SZ, sz("hello"));
    v("empty string", R"("V"="")", REG_SZ, sz(""));
    v("escaped backslash and quote", R"("V"="C:\\Program Files\\x \"q\"")", REG_SZ,
      sz(R"(C:\Program Files\x "q")"));
    // Only a backslash before a backslash or a quote is an escape in these rows. Here the
    // backslash and the n both stay, and no line break comes of them.
    v("unknown escape kept", R"("V"="C:\new")", REG_SZ, sz(R"(C:\new)"));
    // The literal is split after \x9F because a hex escape takes in as many hex digits as follow,
    // and the e of the text would become part of it.
    v("non-ASCII text",
      "\"V\"=\"gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC\"",
      REG_SZ,
      sz("gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC"));
    v("spaces and comment around", R"(  "V" = "x"   ; why not)", REG_SZ, sz("x"));
    // The digits are the number, the data its bytes in little-endian order: 0000001f is 31 and
    // comes out as 1f 00 00 00.
    v("dword", R"("V"=dword:0000001f)", REG_DWORD, QByteArray::fromHex("1f000000"));
    v("dword upper case", R"("V"=DWORD:FFFFFFFE)", REG_DWORD, QByteArray::fromHex("feffffff"));
    v("dword few digits", R"("V"=dword:1f)", REG_DWORD, QByteArray::fromHex("1f000000"));
    v("binary", R"("V"=hex:01,02,ff)", REG_BINARY, QByteArray::fromHex("0102ff"));
    v("binary upper case", R"("V"=HEX:0A,Bc)", REG_BINARY, QByteArray::fromHex("0abc"));
    v("empty binary", R"("V"=hex:)", REG_BINARY, QByteArray());
    // A backslash at the end of a line carries the list on to the next one, whose leading blanks
    // do not count.
    v("binary over lines", "\"V\"=hex:01,02,\\\n  03,04", REG_BINARY,
      QByteArray::fromHex("01020304"));
    v("binary over CRLF lines", "\"V\"=hex:01,\\\r\n  02,\\\r\n  03", REG_BINARY,
      QByteArray::fromHex("010203"));
    // The bytes are UTF-16LE units, which the A function hands out as 8-bit text:
    // 25,00,41,00,25,00,00,00 is %, A, % and NUL, so eight bytes in the file become four.
    v("expandable string", R"("V"=hex(2):25,00,41,00,25,00,00,00)", REG_EXPAND_SZ, sz("%A%"));
    v("string list", R"("V"=hex(7):61,00,00,00,62,00,00,00,00,00)", REG_MULTI_SZ,
      QByteArray("a\0b\0\0", 5));
    // The units 00FC and 20AC come back as C3 BC and E2 82 AC, so the 8-bit side is UTF-8 and the
    // size grows from two units to five bytes, not counting the NUL.
    v("wide string, non-ASCII", R"("V"=hex(1):fc,00,ac,20,00,00)", REG_SZ,
      sz("\xC3\xBC\xE2\x82\xAC"));
    // This row and the next three pin down that the terminator is data like the rest: one NUL
    // gives one byte, an empty list gives none, and a string stored without a NUL gets none on
    // reading.
    v("wide string of one NUL", R"("V"=hex(1):00,00)", REG_SZ, QByteArray(1, '\0'));
    v("wide string of nothing", R"("V"=hex(1):)", REG_SZ, QByteArray());
    v("wide string without NUL", R"("V"=hex(1):41,00,42,00)", REG_SZ, "AB");
    // Two bytes make a unit, so 41,00,42 holds one whole unit, A, and a remainder that is dropped
    // without failing the value.
    v("wide string, odd byte dropped", R"("V"=hex(1):41,00,42)", REG_SZ, "A");
    v("none", R"("V"=hex(0):de,ad)", REG_NONE, QByteArray::fromHex("dead"));
    // The type in brackets is hexadecimal, so b is type 11.
    v("qword", R"("V"=hex(b):01,00,00,00,00,00,00,00)", 11,
      QByteArray::fromHex("0100000000000000"));
    v("dword as hex", R"("V"=hex(4):01,00,00,00)", REG_DWORD, QByteArray::fromHex("01000000"));
    v("largest type", R"("V"=hex(ffffffff):01)", 0xFFFFFFFFu, QByteArray::fromHex("01"));
    // Value names match without regard to case, so the second line replaces the type and the data
    // of the first instead of adding a value.
    v("later line wins, whatever the case", "\"V\"=\"a\"\n\"v\"=dword:2", REG_DWORD,
      QByteArray::fromHex("02000000"));
    row("default value", R"(@="dflt")", QByteArray(), REG_SZ, sz("dflt"), v5);
    // An empty name that is not null reaches the function as a pointer to an empty string, while
    // the row above passes a null pointer. Both must find the @ line.
    row("default value by empty name", R"(@=dword:7)", "", REG_DWORD,
        QByteArray::fromHex("07000000"), v5);
    row("escaped name", R"("a\"b\\c"="x")", R"(a"b\c)", REG_SZ, sz("x"), v5);
    row("BOM before the header", R"("V"="x")", "V", REG_SZ, sz("x"), "\xEF\xBB\xBF" + v5);
    // Under this header the bytes of a text type are 8-bit characters, not UTF-16 units:
    // 25,41,25,00 is already the whole of %A% with its NUL.
    row("REGEDIT4: 8-bit text data", R"("V"=hex(2):25,41,25,00)", "V", REG_EXPAND_SZ, sz("%A%"),
        "REGEDIT4");
    row("no header", R"("V"="x")", "V", REG_SZ, sz("x"), "");

    // The type and data columns only fill the row, since the test returns once the failing status
    // has matched.
    QTest::newRow("deleted value") << v5 << QByteArray("\"V\"=\"a\"\n\"V\"=-") << QByteArray("V")
                                   << ERROR_FILE_NOT_FOUND << DWORD(REG_NONE) << QByteArray();
}

void RegistryFileTest::readsEveryValueForm() {
    QFETCH(QByteArray, fileHeader);
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, name);
    QFETCH(LSTATUS, status);
    QFETCH(DWORD, type);
    QFETCH(QByteArray, data);

    QVERIFY(writeBytes(machineHive(), fileHeader + "\n\n" + fixtureSection + lines + "\n"));
    // A null QByteArray has to be told apart here, because its data() is not a null pointer.
    const Read r =
        readValue(HKEY_LOCAL_MACHINE, "Software\\Fixture", name.isNull() ? nullptr : name.data());
    QCOMPARE(r.status, status);
    if (status != ERROR_SUCCESS)
        return;
    QCOMPARE(r.type, type);
    // Compared as hex text so that a failure prints readable bytes, with NULs and control
    // characters visible.
    QCOMPARE(r.data.toHex(' '), data.toHex(' '));
}

void RegistryFileTest::readsSectionForms_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("keyPath");
    QTest::addColumn<LSTATUS>("status");

    // Only the deepest key has a section line. A and A\B exist solely because A\B\C lies below
    // them.
    const QByteArray nested = "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n";
    QTest::newRow("parents exist implicitly") << nested << QByteArray("A\\B") << ERROR_SUCCESS;
    QTest::newRow("the key itself") << nested << QByteArray("A\\B\\C") << ERROR_SUCCESS;
    QTest::newRow("deleted key") << nested + "[-HKEY_LOCAL_MACHINE\\A\\B]\n"
                                 << QByteArray("A\\B") << ERROR_FILE_NOT_FOUND;
    QTest::newRow("deleted with its subkeys") << nested + "[-HKEY_LOCAL_MACHINE\\A\\B]\n"
                                              << QByteArray("A\\B\\C") << ERROR_FILE_NOT_FOUND;
    QTest::newRow("parent of a deleted key stays") << nested + "[-HKEY_LOCAL_MACHINE\\A\\B]\n"
                                                   << QByteArray("A") << ERROR_SUCCESS;
    // Lines take effect in file order: the deletion removes what stood before it, and the section
    // after it makes the key again.
    QTest::newRow("deleted, then written again")
        << nested + "[-HKEY_LOCAL_MACHINE\\A]\n[HKEY_LOCAL_MACHINE\\A\\B]\n"
        << QByteArray("A\\B") << ERROR_SUCCESS;
    QTest::newRow("another hive's section") << QByteArray("[HKEY_CURRENT_USER\\Foreign]\n")
                                            << QByteArray("Foreign") << ERROR_FILE_NOT_FOUND;
    QTest::newRow("short root name")
        << QByteArray("[HKLM\\Short]\n") << QByteArray("Short") << ERROR_SUCCESS;
    QTest::newRow("root name in any case")
        << QByteArray("[hkey_local_machine\\Lower]\n") << QByteArray("Lower") << ERROR_SUCCESS;
    // The name runs to the last bracket of the line, so the first one belongs to the key name a]b.
    QTest::newRow("bracket inside a key name")
        << QByteArray("[HKEY_LOCAL_MACHINE\\a]b]\n") << QByteArray("a]b") << ERROR_SUCCESS;
    // In the file this reads with two backslashes before X and Y and one before the bracket. The
    // empty parts between them are dropped, which leaves X\Y.
    QTest::newRow("doubled backslash in a section")
        << QByteArray("[HKEY_LOCAL_MACHINE\\\\X\\\\Y\\]\n") << QByteArray("X\\Y") << ERROR_SUCCESS;
    QTest::newRow("whole hive deleted") << nested + "[-HKEY_LOCAL_MACHINE]\n"
                                        << QByteArray("A") << ERROR_FILE_NOT_FOUND;
}

void RegistryFileTest::readsSectionForms() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, keyPath);
    QFETCH(LSTATUS, status);

    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, body));
    // Any value but null will do: the check below can then see that a failed open sets the handle
    // to null and does not just leave it alone.
    HKEY key = reinterpret_cast<HKEY>(std::uintptr_t(0xDEAD));
    QCOMPARE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.constData(), 0, lookupAccess, &key), status);
    if (status != ERROR_SUCCESS)
        QVERIFY(key == nullptr);
    else
        QCOMPARE(RegCloseKey(key), ERROR_SUCCESS);
}

// The platform's own editor saves UTF-16LE with a byte order mark; a file in either byte order,
// with its mark or without, is read, and a value set in it is written in the form the file has.
void RegistryFileTest::readsAndWritesUtf16Files_data() {
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<QByteArray>("byteOrderMark");
    QTest::newRow("little-endian with a mark") << false << QByteArray("\xFF\xFE");
    QTest::newRow("big-endian with a mark") << true << QByteArray("\xFE\xFF");
    // With no mark the text itself has to give the byte order away: in big-endian UTF-16 each
    // ASCII character of the header has its zero byte first.
    QTest::newRow("big-endian without a mark") << true << QByteArray();
}

void RegistryFileTest::readsAndWritesUtf16Files() {
    QFETCH(bool, bigEndian);
    QFETCH(QByteArray, byteOrderMark);
    const auto encoding = bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
    // U+1F600 takes two UTF-16 units, a surrogate pair, and must come out as the single four-byte
    // sequence F0 9F 98 80, not as two halves converted one by one.
    const QString text =
        QString::fromUtf8(header.toByteArray()) +
        QStringLiteral("\r\n\r\n[HKEY_LOCAL_MACHINE\\Wide]\r\n\"V\"=\"\u00FC\U0001F600\"\r\n");
    QVERIFY(writeBytes(machineHive(), byteOrderMark + QStringEncoder(encoding).encode(text)));
    const Read r = readValue(HKEY_LOCAL_MACHINE, "Wide", "V");
    QCOMPARE(r.status, ERROR_SUCCESS);
    QCOMPARE(r.data, sz("\xC3\xBC\xF0\x9F\x98\x80"));

    QCOMPARE(setValue(HKEY_LOCAL_MACHINE, "Wide", "W", REG_SZ, sz("\xC3\xA9")), ERROR_SUCCESS);
    const QByteArray written = readBytes(machineHive());
    QVERIFY(written.startsWith(byteOrderMark));
    // The whole text is compared, so the old lines must be unchanged and the new value must stand
    // at the end of the section with the CR LF the file uses.
    QCOMPARE(QStringDecoder(encoding).decode(written.sliced(byteOrderMark.size())),
             text + QStringLiteral("\"W\"=\"\u00E9\"\r\n"));
}

void RegistryFileTest::missingOrEmptyFileIsEmptyHive() {
    // The null entry stands for no file at all and has to come first: init() has just made an
    // empty folder, and the later entries leave a file behind. The empty but non-null entry writes
    // a file of zero bytes, and the last is a header without a newline.
    for (const QByteArray& content : {QByteArray(), QByteArray(""), header.toByteArray()}) {
        if (!content.isNull())
            QVERIFY(writeBytes(machineHive(), content));
        // The empty path asks for the root key, which exists even when nothing has been stored.
        QCOMPARE(keyStatus(HKEY_LOCAL_MACHINE, ""), ERROR_SUCCESS);
        QCOMPARE(keyStatus(HKEY_LOCAL_MACHINE, "Software"), ERROR_FILE_NOT_FOUND);
        QCOMPARE(readValue(HKEY_LOCAL_MACHINE, "", "V").status, ERROR_FILE_NOT_FOUND);
    }
}

void RegistryFileTest::namesIgnoreCaseAndKeepIt() {
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE,
                      "[HKEY_LOCAL_MACHINE\\Software\\MixedCase]\n\"ValueName\"=\"x\"\n"));
    const Read r = readValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\mixedcase", "VALUENAME");
    QCOMPARE(r.status, ERROR_SUCCESS);
    QCOMPARE(r.data, sz("x"));

    // Writing under other spellings changes the data, not the names already there.
    QCOMPARE(setValue(HKEY_LOCAL_MACHINE, "software\\MIXEDCASE", "valuename", REG_SZ, sz("y")),
             ERROR_SUCCESS);
    // The new key takes the spelling stored for its parents and the caller's spelling only for the
    // part that did not exist, NewSub.
    QCOMPARE(setValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\mixedcase\\NewSub", "Fresh", REG_SZ, sz("z")),
             ERROR_SUCCESS);
    const QByteArray text = readBytes(machineHive());
    QVERIFY2(text.contains("[HKEY_LOCAL_MACHINE\\Software\\MixedCase]\n\"ValueName\"=\"y\"\n"),
             text.constData());
    QVERIFY2(text.contains("[HKEY_LOCAL_MACHINE\\Software\\MixedCase\\NewSub]\n\"Fresh\"=\"z\"\n"),
             text.constData());
    QVERIFY(!text.contains("MIXEDCASE") && !text.contains("mixedcase"));
    QVERIFY(!text.contains("valuename"));
}

// ---------------------------------------------------------------------------------------------
// Damaged files

// Keys and values are found whatever the case of their letters, ASCII or not, and only the
// case of letters: the characters between the two ASCII alphabets stay what they are.
void RegistryFileTest::namesFoldOnlyLetters_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("askedKey");
    QTest::addColumn<QByteArray>("askedValue");
    QTest::addColumn<bool>("found");
    const auto row = [](const char* tag, const char* key, const char* value, const char* askedKey,
                        const char* askedValue, bool found) {
        QTest::newRow(tag) << QByteArray(key) << QByteArray(value) << QByteArray(askedKey)
                           << QByteArray(askedValue) << found;
    };
    row("ASCII, other case", "Bench.Key[1]_Z", "Val@Z", "bench.KEY[1]_z", "vAL@z", true);
    row("already lower case", "lower", "v", "LOWER", "V", true);
    // The codes of @ and ` lie 0x20 apart, as those of A and a do, and so do those of [ and {.
    // Folding by that one bit, without checking for a letter, would make the names in these two
    // rows equal.
    row("@ is not the upper case of `", "Key", "x@", "Key", "x`", false);
    row("[ is not the upper case of {", "Key[", "v", "key{", "v", false);
    row("_ is not folded", "A_B", "v", "a_b", "v", true);
    // In UTF-8 the capital Ä is C3 84 and the small one C3 A4, so folding must work on characters
    // and not on ASCII bytes alone.
    row("letters beyond ASCII", "\xC3\x84rger", "\xC3\x96l", "\xC3\xA4RGER", "\xC3\xB6L", true);
    row("ASCII beside other letters",
        "Stra\xC3\x9F"
        "E",
        "V",
        "STRA\xC3\x9F"
        "e",
        "v", true);
}

void RegistryFileTest::namesFoldOnlyLetters() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, askedKey);
    QFETCH(QByteArray, askedValue);
    QFETCH(bool, found);
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE,
                      "[HKEY_LOCAL_MACHINE\\Software\\" + key + "]\n\"" + value + "\"=\"x\"\n"));
    const Read r = readValue(HKEY_LOCAL_MACHINE, ("software\\" + askedKey).constData(),
                             askedValue.constData());
    // Any failing status counts as not found here. The row only says whether the names match.
    QCOMPARE(r.status == ERROR_SUCCESS, found);
    if (found)
        QCOMPARE(r.data, sz("x"));
}

void RegistryFileTest::skipsMalformedLines_data() {
    QTest::addColumn<QByteArray>("fragment");
    QTest::addColumn<bool>("sectionGoesOn"); // whether a value right after it is still read

    // By default a bad line costs only itself. The rows that pass false are those where the line
    // starts a section, readable or not, so that what follows must not be filed under the section
    // before it.
    auto bad = [](const char* tag, const QByteArray& fragment, bool goesOn = true) {
        QTest::newRow(tag) << fragment << goesOn;
    };
    bad("truncated section", "[HKEY_LOCAL_MACHINE\\Software\\Bro", false);
    bad("empty section", "[]", false);
    bad("section of another hive", "[HKEY_CURRENT_USER\\Software\\Before]\n\"Bad\"=\"x\"", false);
    bad("unterminated string", R"("Bad"="unterminated)");
    // The backslash turns the closing quote into a character of the string, which then has no end.
    bad("backslash ending a string", R"("Bad"="x\)");
    bad("unterminated name", R"("Bad=1)");
    bad("name without data", R"("Bad")");
    bad("no equals sign", R"("Bad" "x")");
    bad("text after a string", R"("Bad"="x" y)");
    bad("garbage hex", R"("Bad"=hex:zz,01)");
    bad("three-digit byte", R"("Bad"=hex:100)");
    bad("empty byte in a list", R"("Bad"=hex:01,,02)");
    bad("hex type not a number", R"("Bad"=hex(zz):01)");
    // 100000000 in hex is 2 to the power of 32, one more than a DWORD holds. The largest type that
    // fits, ffffffff, is read in readsEveryValueForm().
    bad("hex type too large", R"("Bad"=hex(100000000):01)");
    bad("hex type unclosed", R"("Bad"=hex(2:01)");
    bad("hex without colon", R"("Bad"=hex 01)");
    bad("dword too long", R"("Bad"=dword:123456789)");
    bad("dword empty", R"("Bad"=dword:)");
    bad("dword garbage", R"("Bad"=dword:xyz)");
    bad("unknown type", R"("Bad"=qword:1)");
    // The name is Good on purpose: a deletion with text after the minus must not be carried out,
    // and the test reads Good afterwards.
    bad("deletion with garbage", R"("Good"=-x)");
    bad("stray text", "hello world");
    bad("binary bytes", QByteArray(binaryGarbage, sizeof binaryGarbage - 1));
    // C3 opens a two-byte sequence that the quote breaks off, and FF occurs nowhere in UTF-8.
    bad("invalid UTF-8", "\"Bad\xC3\"=hex:\xFF");
    bad("huge line", QByteArray(4'000'000, 'A'));
    bad("huge garbage hex", "\"Bad\"=hex:" + QByteArray(2'000'000, 'z'));
    // Each of the 100,000 backslashes becomes a backslash and an a, which makes a path of 100,000
    // levels. The value after it must stay out of Before whether such a key is taken or refused.
    bad("deep section",
        "[HKEY_LOCAL_MACHINE" + QByteArray(100'000, '\\').replace("\\", "\\a") + "]", false);
}

void RegistryFileTest::skipsMalformedLines() {
    QFETCH(QByteArray, fragment);
    QFETCH(bool, sectionGoesOn);

    // The fragment stands between two values of one section, with another section after it, so the
    // checks show both what it spoils nearby and that reading recovers at the next section line.
    QVERIFY(writeHive(HKEY_LOCAL_MACHINE, "[HKEY_LOCAL_MACHINE\\Software\\Before]\n"
                                          "\"Good\"=\"1\"\n" +
                                              fragment +
                                              "\n\"After\"=\"2\"\n"
                                              "[HKEY_LOCAL_MACHINE\\Software\\Next]\n"
                                              "\"Good\"=\"3\"\n"));
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, "Software\\Before", "Good").data, sz("1"));
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, "Software\\Next", "Good").data, sz("3"));
    QCOMPARE(readValue(HKEY_LOCAL_MACHINE, "Software\\Before", "Bad").status, ERROR_FILE_NOT_FOUND);
    const Read after = readValue(HKEY_LOCAL_MACHINE, "Software\\Before", "After");
    QCOMPARE(after.status, sectionGoesOn ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
}

// Damage at random places of a file holding every form: reading and then writing must go on,
// and what is written must read back.
void RegistryFileTest::survivesRandomDamage() {
    const QByteArray fixture = header.toByteArray() +
                               "\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\Fixture]\r\n"
                               "@=\"default\"\r\n"
                               "\"Text\"=\"C:\\\\x \\\"y\\\"\"\r\n"
                               "\"Number\"=dword:0000001f\r\n"
                               "\"Bytes\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,\\\r\n"
                               "  10,11,12\r\n"
                               "\"Wide\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                               "\"List\"=hex(7):61,00,00,00,00,00\r\n"
                               "\"Gone\"=-\r\n"
                               "[-HKEY_LOCAL_MACHINE\\Software\\Old]\r\n"
                               "[HKEY_LOCAL_MACHINE\\Software\\Fixture\\Sub]\r\n"
                               "\"Odd\"=hex(1):41,00,42\r\n";
    const char* names[] = {"", "Text", "Number", "Bytes", "Wide", "List", "Odd", "Gone"};
    // The fixed seed gives the same damage on each run, so a round that fails can be repeated.
    QRandomGenerator random(20240611);

    for (int round = 0; round < 200; ++round) {
        QByteArray damaged = fixture;
        const int edits = 1 + int(random.bounded(4));
        // Cutting at 0 leaves nothing to edit, and bounded() needs a limit above 0.
        for (int e = 0; e < edits && !damaged.isEmpty(); ++e) {
            const auto at = qsizetype(random.bounded(int(damaged.size())));
            switch (random.bounded(4)) {
            case 0:
                damaged.truncate(at);
                break;
            case 1:
                damaged[at] = char(random.bounded(256));
                break;
            case 2:
                // Puts in one character one to eight times over, picked from the twelve that
                // matter most to the syntax. The list has a NUL in its middle, so the 12 is a
                // count by hand and must change with the list.
                damaged.insert(at, QByteArray(1 + int(random.bounded(8)),
                                              "\\\"[]@=,;\n\x00(:"[random.bounded(12)]));
                break;
            default:
                // The count may reach past the end, in which case remove() takes what is there.
                damaged.remove(at, 1 + int(random.bounded(16)));
            }
        }
        QVERIFY(writeBytes(machineHive(), damaged));
        // The results are not looked at, since the damage may have changed any of these values.
        // The point is that each read returns.
        for (const char* key : {"Software\\Fixture", "Software\\Fixture\\Sub"})
            for (const char* name : names)
                readValue(HKEY_LOCAL_MACHINE, key, name);

        // The data differs from round to round, so a value left over from an earlier one cannot
        // pass for this one.
        const QByteArray probe = QByteArray::number(round);
        QCOMPARE(setValue(HKEY_LOCAL_MACHINE, "Software\\Probe", "Round", REG_BINARY, probe),
                 ERROR_SUCCESS);
        QTemporaryDir fresh; // a second folder makes the store read the written file anew
        QVERIFY(QFile::copy(machineHive(), fresh.filePath("HKEY_LOCAL_MACHINE.reg")));
        useFolder(fresh.path());
        const Read r = readValue(HKEY_LOCAL_MACHINE, "Software\\Probe", "Round");
        // Switched back before the checks, which return on failure, and before the second folder
        // is deleted at the end of the round. The next round's machineHive() must name the first
        // folder again.
        useFolder(m_dir->path());
        QCOMPARE(r.status, ERROR_SUCCESS);
        QCOMPARE(r.data, probe);
    }
}

void RegistryFileTest::readsHugeValues() {
    const int size = 300'000;
    QByteArray hex;
    // Twenty-five bytes go on a line, which makes 12,000 lines. The last byte, number 299,999,
    // also ends a line, so the list closes with a comma and a continuation on to a blank line, and
    // the size check below shows that this adds no byte.
    for (int i = 0; i < size; ++i)
        hex += QByteArray::number(i % 256, 16).rightJustified(2, '0') +
               (i % 25 == 24 ? ",\\\n  " : ",");
    QVERIFY(
        writeHive(HKEY_LOCAL_MACHINE, fixtureSection + QByteArray("\"Big\"=hex:") + hex + "\n"));
    const Read r = readValue(HKEY_LOCAL_MACHINE, "Software\\Fixture", "Big");
    QCOMPARE(r.status, ERROR_SUCCESS);
    QCOMPARE(r.data.size(), size);
    // The last byte is 299,999 modulo 256, which is 223. Where char is signed it would compare as
    // a negative number without the cast.
    QCOMPARE(quint8(r.data[size - 1]), quint8((size - 1) % 256));
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

struct Sample {
    const char* name;
    DWORD type;
    QByteArray data; // as given to and read back from the A functions
};

// The values that both writing tests store, chosen so that each way of writing a value is needed
// at least once. An empty name is the default value.
QList<Sample> samples() {
    QByteArray blob;
    // Bytes 0 to 199 include NUL, the line end characters and bytes above 127, and are too many
    // for one line of the file.
    for (int i = 0; i < 200; ++i)
        blob.append(char(i));
    // Sizes must survive as well as contents: abc stays without a terminator, a string of no bytes
    // stays apart from an empty one with its NUL, and the three-byte REG_DWORD is not filled up to
    // four. The last names hold characters that mean something in the file's syntax.
    return {
        {"", REG_SZ, sz("default")},
        {"Text", REG_SZ, sz("plain text")},
        {"Quotes", REG_SZ, sz(R"(a "quoted" \ back\\slash)")},
        {"Lines", REG_SZ, sz("line1\r\nline2\n")},
        {"Unicode", REG_SZ,
         sz("gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC")},
        {"Empty", REG_SZ, sz("")},
        {"NoTerminator", REG_SZ, "abc"},
        {"Nothing", REG_SZ, QByteArray()},
        {"Embedded", REG_SZ, QByteArray("a\0b\0", 4)},
        {"Expand", REG_EXPAND_SZ, sz("%HOME%/x")},
        {"Multi", REG_MULTI_SZ, QByteArray("a\0b\0\0", 5)},
        {"Number", REG_DWORD, QByteArray::fromHex("1f000000")},
        {"ShortNumber", REG_DWORD, QByteArray::fromHex("010203")},
        {"Blob", REG_BINARY, blob},
        {"EmptyBlob", REG_BINARY, QByteArray()},
        {"Qword", 11, QByteArray::fromHex("0102030405060708")},
        {"LargestType", 0xFFFFFFFFu, QByteArray::fromHex("ff")},
        {R"(name with "quotes" and \)", REG_SZ, sz("v")},
        {"[not a section]", REG_SZ, sz("[x]")},
    };
}

// A failed check returns from this helper only, so a caller that should stop has to ask
// currentTestFailed(). The text in where tells in the message which pass failed.
void checkSamples(const char* where) {
    for (const Sample& s : samples()) {
        const Read r = readValue(HKEY_CURRENT_USER, "Software\\RoundTrip", s.name);
        const QByteArray what = QByteArray(where) + ": " + s.name;
        QVERIFY2(r.status == ERROR_SUCCESS, what.constData());
        QVERIFY2(r.type == s.type, what.constData());
        QVERIFY2(r.data == s.data, (what + ": " + r.data.toHex(' ')).constData());
    }
    // The caller must have created this key, which is why only writtenValuesReadBackFromFile() can
    // use the helper.
    QVERIFY(keyStatus(HKEY_CURRENT_USER, "Software\\RoundTrip\\Empty\\Leaf") == ERROR_SUCCESS);
}

} // namespace

void RegistryFileTest::writtenValuesReadBackFromFile() {
    for (const Sample& s : samples())
        QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\RoundTrip", s.name, s.type, s.data),
                 ERROR_SUCCESS);
    HKEY leaf = nullptr;
    // Neither Empty nor Leaf gets a value, so the file must record a key for its own sake. Empty
    // is also the name of a value in the same key, and the two must not get in each other's way.
    QCOMPARE(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\RoundTrip\\Empty\\Leaf", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &leaf, nullptr),
             ERROR_SUCCESS);
    RegCloseKey(leaf);
    const QByteArray atRoot = sz("on the hive's root key");
    // Set through the predefined handle itself, with no subkey opened, so the value belongs to the
    // root section.
    QCOMPARE(RegSetValueExA(HKEY_CURRENT_USER, "AtRoot", 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(atRoot.constData()),
                            DWORD(atRoot.size())),
             ERROR_SUCCESS);
    checkSamples("as written");
    if (QTest::currentTestFailed())
        return;

    QTemporaryDir fresh;
    QVERIFY(QFile::copy(userHive(), fresh.filePath("HKEY_CURRENT_USER.reg")));
    // Not switched back at the end, because init() gives the store a new folder before the next
    // test.
    useFolder(fresh.path());
    checkSamples("read from the file");
    QCOMPARE(readValue(HKEY_CURRENT_USER, "", "atroot").data, atRoot);
}

void RegistryFileTest::writtenFileIsPlainAndStable() {
    for (const Sample& s : samples())
        QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\RoundTrip", s.name, s.type, s.data),
                 ERROR_SUCCESS);
    const QByteArray text = readBytes(userHive());
    QVERIFY(text.startsWith(header.toByteArray() + "\n"));
    // A leading newline ties the text to the start of a line, and a closing one means that the
    // line is complete; those without it are the start of longer data. Strings with line breaks,
    // or without exactly one NUL at their end, cannot stand in quotes and appear as hex(1), so
    // Nothing and Empty are written differently.
    for (const char* line :
         {"[HKEY_CURRENT_USER\\Software\\RoundTrip]\n", "\n@=\"default\"\n",
          "\n\"Text\"=\"plain text\"\n",
          "\n\"Quotes\"=\"a \\\"quoted\\\" \\\\ back\\\\\\\\slash\"\n", "\n\"Empty\"=\"\"\n",
          "\n\"Number\"=dword:0000001f\n", "\n\"Expand\"=hex(2):25,00,48,00",
          "\n\"EmptyBlob\"=hex:\n", "\n\"Blob\"=hex:00,01,02,",
          "\n\"LargestType\"=hex(ffffffff):ff\n", "\n\"Nothing\"=hex(1):\n",
          "\n\"Lines\"=hex(1):6c,00,69,00", "\n\"NoTerminator\"=hex(1):61,00,62,00,63,00\n"})
        QVERIFY2(text.contains(line), line);
    // Long data has to be wrapped for this to hold: the 200 bytes of Blob alone take about 600
    // characters.
    for (const QByteArray& line : text.split('\n'))
        QVERIFY2(line.size() <= 80, line.constData());

    // Read anew and written again, the file comes out byte for byte the same.
    QTemporaryDir fresh;
    QVERIFY(QFile::copy(userHive(), fresh.filePath("HKEY_CURRENT_USER.reg")));
    useFolder(fresh.path());
    // Sets the data that is already there, so the file has to come out the same even though a
    // write was asked for.
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\RoundTrip", "Text", REG_SZ, sz("plain text")),
             ERROR_SUCCESS);
    QCOMPARE(readBytes(registry::hiveFile(HKEY_CURRENT_USER)), text);
}

// Another program (or the user with an editor) changes the file between two reads.
void RegistryFileTest::seesChangesMadeByOthers() {
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\Shared", "V", REG_SZ, sz("first")),
             ERROR_SUCCESS);
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Shared", "V").data, sz("first"));

    // Rewritten in place at once: same size, same inode, likely the same timestamp.
    QByteArray text = readBytes(userHive());
    // Both words have five letters, which is what keeps the file's size the same.
    text.replace("\"first\"", "\"other\"");
    QVERIFY(writeBytes(userHive(), text));
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Shared", "V").data, sz("other"));

    text.replace("\"other\"", "\"a longer text\"");
    QVERIFY(writeBytes(userHive(), text));
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Shared", "V").data, sz("a longer text"));

    // Replaced by rename, as careful writers do.
    const QString temp = m_dir->filePath("replacement");
    // The added line belongs to Software\Shared because that is the last section in the file. The
    // replacement lies in the same folder, as a rename cannot cross file systems.
    QVERIFY(writeBytes(temp, text + "\"W\"=dword:5\n"));
    // std::rename() is used because QFile::rename() does not replace a file that exists.
    QVERIFY(std::rename(QFile::encodeName(temp).constData(),
                        QFile::encodeName(userHive()).constData()) == 0);
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Shared", "W").type, REG_DWORD);

    // An old timestamp does not hide an edit either.
    text.replace("\"a longer text\"", "\"old timestamp\"");
    QVERIFY(writeBytes(userHive(), text));
    QFile file(userHive());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Done after the write, which would set the time to now again. The file is then an hour older
    // than the one the store last read.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Shared", "V").data, sz("old timestamp"));

    // With the file gone the keys must go too, not be answered from what was read before.
    QVERIFY(QFile::remove(userHive()));
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Software\\Shared"), ERROR_FILE_NOT_FOUND);
}

void RegistryFileTest::writeKeepsOthersChanges() {
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\Shared", "Mine", REG_SZ, sz("1")),
             ERROR_SUCCESS);
    // Adds a section behind the store's back, after its own write. The next write must start from
    // the file as it is now, or this section would be lost.
    QVERIFY(writeBytes(userHive(), readBytes(userHive()) + "\n[HKEY_CURRENT_USER\\Software\\"
                                                           "Theirs]\n\"Theirs\"=\"2\"\n"));
    // Shared is no longer the last section, so the new value has to go into the middle of the
    // file.
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\Shared", "Mine2", REG_SZ, sz("3")),
             ERROR_SUCCESS);
    const QByteArray text = readBytes(userHive());
    QVERIFY2(text.contains("\"Theirs\"=\"2\""), text.constData());
    QVERIFY2(text.contains("\"Mine\"=\"1\""), text.constData());
    QVERIFY2(text.contains("\"Mine2\"=\"3\""), text.constData());
}

// Keys added to a hive and removed again give back the very file, whatever it ends with. Each
// change is a write of its own and reads the file anew, so the removals meet the added
// sections as lines of the file.
void RegistryFileTest::keysAddedAndRemovedGiveBackTheFile_data() {
    QTest::addColumn<QByteArray>("before");
    // The bytes of a shape are the complete file, used as they are, with no header or newline
    // added.
    for (const testsupport::HiveShape& shape : testsupport::hiveShapes())
        QTest::newRow(shape.name) << shape.bytes;
}

void RegistryFileTest::keysAddedAndRemovedGiveBackTheFile() {
    QFETCH(QByteArray, before);
    QVERIFY(writeBytes(userHive(), before));
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Added", "V", REG_SZ, sz("1")), ERROR_SUCCESS);
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Added\\Below", "", REG_DWORD, QByteArray(4, '\2')),
             ERROR_SUCCESS);
    // The name begins with the whole of Added but is a key beside it, not below it. Removing Added
    // by comparing only the start of the path would take this one too.
    QCOMPARE(setValue(HKEY_CURRENT_USER, "Added Too", "W", REG_SZ, sz("2")), ERROR_SUCCESS);
    const QByteArray added = readBytes(userHive());
    // Adding may only append: whatever the file ended with, its old bytes come first and
    // unchanged.
    QVERIFY(added.startsWith(before));
    QVERIFY(added.size() > before.size());

    // The first removal leaves an added section behind it, the second takes the last one.
    QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "Added"), ERROR_SUCCESS);
    QCOMPARE(keyStatus(HKEY_CURRENT_USER, "Added Too"), ERROR_SUCCESS);
    QCOMPARE(RegDeleteTreeA(HKEY_CURRENT_USER, "Added Too"), ERROR_SUCCESS);
    // Equal to the byte, so any blank line or line end that was put in ahead of the added sections
    // has to go with them.
    QCOMPARE(readBytes(userHive()), before);
}

// A line ends at CR LF, LF or a lone CR, and each line the store does not touch is written back
// with the end it had; the line it rewrites ends as the file's first line does.
void RegistryFileTest::untouchedLinesKeepTheirEnds_data() {
    // The test replaces the line at index 4, so B must stay the fifth entry in each row.
    QTest::addColumn<QByteArrayList>("lines"); // each with its own end; the second value is B
    QTest::addColumn<QByteArray>("newline");   // the end of the first line

    const QByteArray head = header.toByteArray();
    const QByteArray section = "[HKEY_CURRENT_USER\\Software\\Ends]";
    QTest::newRow("CR only") << QByteArrayList{head + "\r",     "\r",
                                               section + "\r",  "\"A\"=\"1\"\r",
                                               "\"B\"=\"2\"\r", "; kept\r"}
                             << QByteArray("\r");
    QTest::newRow("CR LF first, then LF and CR")
        << QByteArrayList{head + "\r\n",   "\n",        section + "\r", "\"A\"=\"1\"\n",
                          "\"B\"=\"2\"\r", "; kept\r\n"}
        << QByteArray("\r\n");
    QTest::newRow("LF first, then CR LF and CR")
        << QByteArrayList{head + "\n",       "\r\n",    section + "\r\n", "\"A\"=\"1\"\r",
                          "\"B\"=\"2\"\r\n", "; kept\r"}
        << QByteArray("\n");
    // The last line has no end of its own. Once rewritten it gets the CR of the first line.
    QTest::newRow("the changed line last, without an end")
        << QByteArrayList{head + "\r", "\r\n", section + "\n", "\"A\"=\"1\"\r\n", "\"B\"=\"2\""}
        << QByteArray("\r");
}

void RegistryFileTest::untouchedLinesKeepTheirEnds() {
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, newline);
    QVERIFY(writeBytes(userHive(), lines.join()));
    // Reading A and B first shows that the lines are told apart at each kind of end before
    // anything is written.
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Ends", "A").data, sz("1"));
    QCOMPARE(readValue(HKEY_CURRENT_USER, "Software\\Ends", "B").data, sz("2"));

    QCOMPARE(setValue(HKEY_CURRENT_USER, "Software\\Ends", "B", REG_SZ, sz("3")), ERROR_SUCCESS);
    // Only this entry may differ. In the row that starts with CR LF, B ended in a lone CR and now
    // ends in CR LF, while its neighbours keep the LF and CR LF they had.
    lines[4] = "\"B\"=\"3\"" + newline;
    QCOMPARE(readBytes(userHive()), lines.join());
}

// Makes a main() with a QCoreApplication, so the tests run without a display. The moc output is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(RegistryFileTest)
#include "tst_registryfile.moc"

// Other desktops' link files without a window: desktop entries of Type=Link and .webloc property
// lists (XML and binary) read from their bytes, written and read back, and taken by the one
// reader by their name's ending.
#include "LinkFormats.h"
#include "LinkReader.h"
#include "PropertyLists.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using linkformats::Format;
using linkformats::Parsed;
using namespace testsupport::plist;

namespace {

// The trailer's fields, from the end of the file.
enum TrailerField { OffsetSize = 26, RefSize = 25, Count = 24, Top = 16, Table = 8 };

// The enum values count back from the end of the file, so Table = 8 names the last eight bytes.
// The list comes in by value and keeps its length: the caller's good copy stays good and the other
// fields stay where they were.
QByteArray withField(QByteArray bytes, TrailerField field, quint64 value) {
    // The two size fields lie side by side, 26 and 25 bytes from the end, so a write wider than
    // one byte would run into the next field. The other three are eight bytes wide.
    const int size = field == OffsetSize || field == RefSize ? 1 : 8;
    bytes.replace(bytes.size() - int(field), size, bigEndian(value, size));
    return bytes;
}

// A failed check in here returns from this helper alone: the test is marked failed, but its caller
// goes on. The file is closed when the function ends, so the bytes are on disk before a reader
// opens the path.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// Most tests here work on bytes in memory; those that go through the reader by name write to a
// temporary folder. The data tables use an empty problem, a "<fresh>" or a -1 as a marker, which
// the matching test slot interprets, so table and slot have to change together.
class tst_LinkFormats : public QObject {
    Q_OBJECT

private slots:
    void formatByEnding_data();
    void formatByEnding();
    void desktopEntries_data();
    void desktopEntries();
    void weblocs_data();
    void weblocs();
    void damagedBinaryListsNeverReadOutside();
    void writtenLinksReadBack_data();
    void writtenLinksReadBack();
    void writtenBytes();
    void linksNeitherFormatCanHold_data();
    void linksNeitherFormatCanHold();
    void writtenOverAFileOfItsKind_data();
    void writtenOverAFileOfItsKind();
    void binaryListsKeepEveryObjectForPlistlib();
    void theReaderTakesThemByName_data();
    void theReaderTakesThemByName();
    void tooLargeFilesAreNoLinks();
};

void tst_LinkFormats::formatByEnding_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: neither

    QTest::newRow("desktop") << "/d/a.desktop" << int(Format::DesktopLink);
    QTest::newRow("webloc") << "/d/a.webloc" << int(Format::Webloc);
    QTest::newRow("capitals") << "/d/a.DESKTOP" << int(Format::DesktopLink);
    QTest::newRow("webloc, mixed case") << "/d/a.Webloc" << int(Format::Webloc);
    // The last ending decides. A .desktop in the middle of the name must not make a shortcut a
    // desktop entry.
    QTest::newRow("ending elsewhere") << "/d/a.desktop.url" << -1;
    // The whole name is the ending, with no folder and nothing before the dot, and it still
    // counts.
    QTest::newRow("bare ending") << ".webloc" << int(Format::Webloc);
    QTest::newRow("url") << "/d/a.url" << -1;
}

void tst_LinkFormats::formatByEnding() {
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<Format> found = linkformats::formatOf(name);
    // The optional is flattened to a number so that "no format" can stand in the table as -1,
    // which is no value of the enum used here.
    QCOMPARE(found ? int(*found) : -1, format);
}

// Each row: the content, and either the link or a piece of the reason there is none.
void tst_LinkFormats::desktopEntries_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url");
    // An empty problem marks a row that must give a link. A filled one is a piece of the reason
    // expected, and the url column is then not looked at.
    QTest::addColumn<QString>("problem");

    // The two addresses differ by the final x, which shows that the plain URL key was read and not
    // the one with the option in brackets.
    QTest::newRow("as KDE writes it")
        << QByteArray("[Desktop Entry]\nEncoding=UTF-8\nIcon=text-html\nName=Example\n"
                      "Type=Link\nURL[$e]=https://example.org/\nURL=https://example.org/x\n")
        << "https://example.org/x"
        << "";
    QTest::newRow("CR LF, comments, blank lines, spaces round =")
        << QByteArray("# made elsewhere\r\n\r\n[Desktop Entry]\r\nType = Link\r\n  URL =  "
                      "http://a/\r\n")
        << "http://a/"
        << "";
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Desktop Entry]\nType=Link\nURL=http://a/\n") << "http://a/"
        << "";
    QTest::newRow("other groups before and after do not count")
        << QByteArray("[Other]\nURL=http://wrong/\n[Desktop Entry]\nType=Link\nURL=http://right/\n"
                      "[Desktop Action x]\nURL=http://wrong/\n")
        << "http://right/"
        << "";
    // One localised key stands before the plain one and one after, so neither taking the first
    // match nor taking the last would pass.
    QTest::newRow("localised keys are ignored")
        << QByteArray("[Desktop Entry]\nURL[de]=http://de/\nType=Link\nURL=http://all/\n"
                      "URL[fr_FR@euro]=http://fr/\n")
        << "http://all/"
        << "";
    QTest::newRow("escapes") << QByteArray(
                                    "[Desktop Entry]\nType=Link\nURL=\\shttp://a/b\\\\c\\td\\q\n")
                             << " http://a/b\\c\td\\q"
                             << "";
    // Blanks after the = are dropped, but those at the end of the line belong to the value, so
    // lines must not be trimmed at both ends.
    QTest::newRow("trailing blanks stay in the value")
        << QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/ \n") << "http://a/ "
        << "";
    // The literal is split after \xBC because the "c" of "cher" is a hex digit and would be taken
    // into the escape. The same split is needed wherever such a letter follows.
    QTest::newRow("UTF-8") << QByteArray("[Desktop Entry]\nType=Link\nURL=http://b\xC3\xBC"
                                         "cher/\n")
                           << "http://b\u00FCcher/"
                           << "";
    QTest::newRow("no final line end")
        << QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/") << "http://a/"
        << "";

    QTest::newRow("an application")
        << QByteArray("[Desktop Entry]\nType=Application\nExec=sh\n") << ""
        << "of type \"Application\", not a link";
    QTest::newRow("no type") << QByteArray("[Desktop Entry]\nURL=http://a/\n") << ""
                             << "has no Type key";
    QTest::newRow("no URL") << QByteArray("[Desktop Entry]\nType=Link\n") << ""
                            << "has no URL key";
    QTest::newRow("only a localised URL")
        << QByteArray("[Desktop Entry]\nType=Link\nURL[de]=http://de/\n") << ""
        << "has no URL key";
    QTest::newRow("URL in another group only")
        << QByteArray("[Desktop Entry]\nType=Link\n[Other]\nURL=http://a/\n") << ""
        << "has no URL key";
    QTest::newRow("no desktop entry group")
        << QByteArray("[Other]\nType=Link\nURL=http://a/\n") << ""
        << "has no [Desktop Entry] group";
    // Taken together the two groups would give a type and a URL; a repeated group is refused
    // instead of being merged.
    QTest::newRow("two desktop entry groups")
        << QByteArray("[Desktop Entry]\nType=Link\n[Desktop Entry]\nURL=http://a/\n") << ""
        << "two [Desktop Entry] groups";
    // Lines are counted from 1. This URL must not be picked up although a proper group follows.
    QTest::newRow("a key before any group")
        << QByteArray("URL=http://a/\n[Desktop Entry]\nType=Link\n") << ""
        << "Line 1 comes before the first group";
    QTest::newRow("an Internet Shortcut")
        << QByteArray("[InternetShortcut]\r\nURL=http://a/\r\n") << ""
        << "has no [Desktop Entry]";
    // The words [Desktop Entry] do occur here, but in the middle of a line, where they are no
    // group header.
    QTest::newRow("a web page") << QByteArray("<html><body>[Desktop Entry]</body></html>\n") << ""
                                << "Line 1 is neither";
    QTest::newRow("a line with no key")
        << QByteArray("[Desktop Entry]\nType=Link\n=http://a/\n") << ""
        << "Line 3 is neither";
    // Blanks round a key are dropped, blanks inside it are not: "U RL" is an error, not another
    // spelling of URL.
    QTest::newRow("a key with other characters")
        << QByteArray("[Desktop Entry]\nType=Link\nU RL=http://a/\n") << ""
        << "Line 3 is neither";
    QTest::newRow("an unclosed header")
        << QByteArray("[Desktop Entry\nType=Link\nURL=http://a/\n") << ""
        << "Line 1 is not a well-formed group header";
    // The length is given because the text holds a zero byte, at which a plain string would end.
    // It is 16 + 10 + 14 bytes for the three lines and two for the binary ones, 42 in all; change
    // the text and the number must follow.
    QTest::newRow("binary") << QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/\n\0\x01", 42)
                            << ""
                            << "binary data";
    QTest::newRow("not UTF-8") << QByteArray("[Desktop Entry]\nType=Link\nURL=http://\xFF/\n") << ""
                               << "not UTF-8";
    // E2 82 begins a character of three bytes. A decoder that waits for the third reports no error
    // by itself, so the end of the input has to be checked as well.
    QTest::newRow("a character cut off at the end")
        << QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/\xE2\x82") << ""
        << "not UTF-8";
    // C3 opens a character of two bytes. The same check has to hold on the path where a byte order
    // mark was removed first.
    QTest::newRow("byte order mark, a character cut off at the end")
        << QByteArray("\xEF\xBB\xBF[Desktop Entry]\nType=Link\nURL=http://a/\xC3") << ""
        << "not UTF-8";
    QTest::newRow("empty") << QByteArray() << ""
                           << "has no [Desktop Entry] group";
}

void tst_LinkFormats::desktopEntries() {
    QFETCH(QByteArray, content);
    QFETCH(QString, url);
    QFETCH(QString, problem);
    const Parsed parsed = linkformats::parseDesktopLink(content);
    if (problem.isEmpty()) {
        // Checked before the next line dereferences it: an empty optional has no value to compare,
        // and the parser's own reason makes the better message.
        QVERIFY2(parsed.url, qPrintable(parsed.problem));
        QCOMPARE(*parsed.url, url);
    } else {
        QVERIFY(!parsed.url);
        // A piece of the text is enough, so the wording round it may change without touching the
        // table.
        QVERIFY2(parsed.problem.contains(problem), qPrintable(parsed.problem));
    }
}

void tst_LinkFormats::weblocs_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("problem");

    // The references are decoded once: &amp; becomes & and &lt;2&gt; becomes <2>.
    QTest::newRow("XML as a Mac writes it")
        << xmlWebloc("https://example.org/?a=1&amp;b=&lt;2&gt;") << "https://example.org/?a=1&b=<2>"
        << "";
    QTest::newRow("XML, other keys and nested values first")
        << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Other</key>"
                      "<dict><key>URL</key><string>http://nested/</string></dict>"
                      "<key>List</key><array><string>x</string></array>"
                      "<key>URL</key><string>http://top/</string></dict></plist>")
        << "http://top/"
        << "";
    // The value arrives in three pieces, plain text, a character reference and CDATA, which have
    // to be joined. Inside CDATA the & is an ordinary character, so "&x" comes through unchanged.
    QTest::newRow("XML, a character reference and CDATA")
        << xmlWebloc("http://a/&#x00FC;<![CDATA[&x]]>") << "http://a/\u00FC&x"
        << "";
    QTest::newRow("binary, ASCII") << macBinaryWebloc() << "https://example.org/"
                                   << "";
    // The numbers in dict are object indexes, keys first and then values: key 1 goes with value 3
    // and key 2 with value 4, so URL leads to the last object. The 0 after the list is the index
    // of the top object, the 2 the width of an offset.
    QTest::newRow("binary, UTF-16, other keys first, two-byte offsets")
        << bplist({dict({1, 2}, {3, 4}), ascii("Title"), ascii("URL"), ascii("t"),
                   utf16(QString("http://b\u00FCcher/"))},
                  0, 2)
        << "http://b\u00FCcher/"
        << "";
    // The address is 9 + 40 = 49 characters, too many for the four length bits of the marker, so
    // the length follows as an integer object.
    QTest::newRow("binary, a long string with its length after the marker")
        << bplist({dict({1}, {2}), ascii("URL"), ascii("http://a/" + QByteArray(40, 'x'))})
        << "http://a/" + QString(40, 'x') << "";
    // The top is object 2, so the reader has to take it from the trailer and not assume the first
    // object.
    QTest::newRow("binary, the top object not first")
        << bplist({ascii("URL"), ascii("http://a/"), dict({0}, {1})}, 2) << "http://a/"
        << "";

    QTest::newRow("XML, the last URL key counts, as in a dictionary")
        << QByteArray("<plist><dict><key>URL</key><string>http://first/</string><key>URL</key>"
                      "<string>http://last/</string></dict></plist>")
        << "http://last/"
        << "";
    // Blanks at both ends go, the one between b and c stays.
    QTest::newRow("XML, blanks and line breaks around the URL")
        << xmlWebloc("\n\t  http://a/b c \r\n") << "http://a/b c"
        << "";
    // Both entries use key object 1, with values 2 and 3. The later entry wins, as it does in the
    // XML form, so both forms answer alike.
    QTest::newRow("binary, the last URL key counts")
        << bplist(
               {dict({1, 1}, {2, 3}), ascii("URL"), ascii("http://first/"), ascii("http://last/")})
        << "http://last/"
        << "";
    // The key is stored as UTF-16 here, so keys have to be compared as text and not as stored
    // bytes.
    QTest::newRow("binary, a UTF-16 key, blanks around the URL")
        << bplist({dict({1}, {2}), utf16("URL"), ascii(" \thttp://a/ ")}) << "http://a/"
        << "";
    QTest::newRow("binary, a key that begins with URL is another key")
        << bplist({dict({1, 3}, {2, 4}), ascii("URLs"), ascii("http://no/"), ascii("URL"),
                   ascii("http://yes/")})
        << "http://yes/"
        << "";

    QTest::newRow("XML, an empty URL") << xmlWebloc("") << ""
                                       << "Its URL is empty";
    QTest::newRow("XML, an empty string element")
        << QByteArray("<plist><dict><key>URL</key><string/></dict></plist>") << ""
        << "Its URL is empty";
    QTest::newRow("XML, nothing but blanks") << xmlWebloc(" \n\t ") << ""
                                             << "Its URL is empty";
    // The entity names a file outside the list. It adds no text, so the string ends up empty, and
    // an empty URL is reported as one instead of that file's content.
    QTest::newRow("XML, an external entity that is not read")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e SYSTEM "
                      "\"file:///etc/hostname\">]><plist><dict><key>URL</key><string>&e;</string>"
                      "</dict></plist>")
        << ""
        << "Its URL is empty";
    QTest::newRow("binary, an empty URL") << bplist({dict({1}, {2}), ascii("URL"), ascii("")}) << ""
                                          << "Its URL is empty";
    QTest::newRow("XML, no URL")
        << QByteArray("<plist version=\"1.0\"><dict><key>Title</key><string>x</string></dict>"
                      "</plist>")
        << ""
        << "has no URL";
    // The key is there, so the reason differs from a missing URL: what follows it is of the wrong
    // type.
    QTest::newRow("XML, URL not a string")
        << QByteArray("<plist><dict><key>URL</key><data>aHR0cDovL2EvCg==</data></dict></plist>")
        << ""
        << "not a string";
    QTest::newRow("XML, not a plist") << QByteArray("<html><body>http://a/</body></html>") << ""
                                      << "not a property list";
    QTest::newRow("XML, no dictionary")
        << QByteArray("<plist><array><string>http://a/</string></array></plist>") << ""
        << "holds no dictionary";
    // Keeping the first 150 bytes loses the closing tags.
    QTest::newRow("XML, cut short") << xmlWebloc("http://a/").left(150) << ""
                                    << "well-formed";
    // The address has already been met when the tags stop matching. The error must still win, and
    // no half-read link may come back.
    QTest::newRow("XML, broken inside the URL") << xmlWebloc("http://a/<b>") << ""
                                                << "well-formed";
    QTest::newRow("an Internet Shortcut")
        << QByteArray("[InternetShortcut]\r\nURL=http://a/\r\n") << ""
        << "well-formed";
    QTest::newRow("binary, URL an integer")
        << bplist({dict({1}, {2}), ascii("URL"), integer(7)}) << ""
        << "not a string";
    // A1 is an array of one element and 01 the index of that element, the address. A lone string
    // in an array is no link.
    QTest::newRow("binary, top object an array")
        << bplist({QByteArray("\xA1\x01", 2), ascii("http://a/")}) << ""
        << "holds no dictionary";
    QTest::newRow("binary, no URL") << bplist({dict({1}, {2}), ascii("Title"), ascii("x")}) << ""
                                    << "has no URL";
    // The eight bytes say binary, so the answer comes from the binary reader, which finds no room
    // for a trailer.
    QTest::newRow("binary, header alone") << QByteArray("bplist00") << ""
                                          << "not a valid binary";
}

void tst_LinkFormats::weblocs() {
    QFETCH(QByteArray, content);
    QFETCH(QString, url);
    QFETCH(QString, problem);
    // One entry point takes both forms: the content, not the caller, decides whether it is read as
    // XML or as a binary list.
    const Parsed parsed = linkformats::parseWebloc(content);
    if (problem.isEmpty()) {
        QVERIFY2(parsed.url, qPrintable(parsed.problem));
        QCOMPARE(*parsed.url, url);
    } else {
        QVERIFY(!parsed.url);
        QVERIFY2(parsed.problem.contains(problem), qPrintable(parsed.problem));
    }
}

// Every number in a binary list comes from the file: each trailer field, offset and length set
// to what points outside the file, every cut and every byte changed, fail as a reading fails.
// (Under the sanitizer build a read outside the bytes would stop the suite.)
void tst_LinkFormats::damagedBinaryListsNeverReadOutside() {
    const QByteArray good = macBinaryWebloc();
    // The undamaged list must read well first. Otherwise the cases below could fail for a reason
    // that has nothing to do with their damage.
    QVERIFY(linkformats::parseBinaryPlist(good).url);

    // The largest 64-bit number, from which the overflowing cases are built. For example huge / 2
    // + 2 is 2^63 + 1 UTF-16 units; doubled into bytes it wraps round to 2, which would seem to
    // fit in the file, so a length has to be checked before it is multiplied.
    const quint64 huge = ~quint64(0);
    // The good list has three objects: the dictionary, the key and the address. That is why a
    // count of 4 is one too many for the offset table and a top of 3 is the first index out of
    // range. A table position of 2 lies in the eight-byte header, and the size less 10 lies in the
    // trailer.
    const struct {
        const char* name;
        QByteArray bytes;
    } broken[] = {
        {"offset size 0", withField(good, OffsetSize, 0)},
        {"offset size 9", withField(good, OffsetSize, 9)},
        {"reference size 0", withField(good, RefSize, 0)},
        {"no objects", withField(good, Count, 0)},
        {"more objects than the table holds", withField(good, Count, 4)},
        {"a count that wraps", withField(good, Count, huge / 2 + 1)},
        {"top beyond the objects", withField(good, Top, 3)},
        {"top far beyond", withField(good, Top, huge)},
        {"table in the trailer", withField(good, Table, quint64(good.size()) - 10)},
        {"table beyond the file", withField(good, Table, huge - 3)},
        {"table in the header", withField(good, Table, 2)},
        {"an offset past the table", bplist({dict({1}, {2}), ascii("URL")}) /* ref 2 missing */},
        {"a string longer than the file",
         bplist({dict({1}, {2}), ascii("URL"),
                 QByteArray("\x5F\x13") + bigEndian(huge, 8) + "http://a/"})},
        {"a UTF-16 string whose bytes overflow",
         bplist({dict({1}, {2}), ascii("URL"),
                 QByteArray("\x6F\x13") + bigEndian(huge / 2 + 2, 8) + "http://a/"})},
        {"a dictionary longer than the file",
         bplist({QByteArray("\xDF\x13") + bigEndian(huge / 2, 8), ascii("URL")})},
        {"a length that is no integer",
         bplist({dict({1}, {2}), ascii("URL"), QByteArray("\x5F\x54http")})},
        {"a length integer of 16 bytes",
         bplist({dict({1}, {2}), ascii("URL"), QByteArray("\x5F\x14") + QByteArray(16, '\0')})},
        {"a reference to itself", bplist({dict({0}, {0})})},
    };
    for (const auto& b : broken) {
        // The binary reader is called directly, so that damage cannot be answered by the XML
        // reader instead.
        const Parsed parsed = linkformats::parseBinaryPlist(b.bytes);
        QVERIFY2(!parsed.url, b.name);
        // A failure needs a reason as well, since that text is what a user of the parser gets to
        // see.
        QVERIFY2(!parsed.problem.isEmpty(), b.name);
    }

    // A dictionary, the last object, whose length runs into the offset table: its entries would
    // begin past the objects, where the table and the trailer happen to spell a "URL" key.
    QByteArray intoTable = "bplist00" + QByteArray(8, '\0') + ascii("URL") + ascii("http://a/");
    // The marker says that a length follows, but it is the last object byte. The next bytes are
    // the table: 0x10, the offset of the first object, also reads as the marker of a one-byte
    // integer, and 0x14 as its value, 20 entries. The eight zero bytes after the header are there
    // to put the first object at 16, which is 0x10.
    intoTable += "\xDF";
    // Taken before the table is added, so it is the table's own position.
    const quint64 table = quint64(intoTable.size());
    // Offsets 16, 20 and 30 are the key, the address and the dictionary. Then comes the trailer:
    // six zero bytes, one-byte offsets and references, three objects, object 2 on top. Its zero
    // bytes, read as key references, would point to object 0, the string "URL".
    intoTable += QByteArray("\x10\x14\x1E", 3) + QByteArray(6, '\0') + char(1) + char(1) +
                 bigEndian(3, 8) + bigEndian(2, 8) + bigEndian(table, 8);
    // The arrangement depends on exact positions: 8 + 8 + 4 + 10 + 1 = 31. If a helper wrote its
    // objects differently, the bytes would lose their double meaning, and this line would say so.
    QCOMPARE(table, quint64(31));
    const Parsed runsOn = linkformats::parseBinaryPlist(intoTable);
    QVERIFY(!runsOn.url);
    QVERIFY2(runsOn.problem.contains("not a valid binary property list"),
             qPrintable(runsOn.problem));

    // From no bytes at all up to one short of the whole. parseWebloc is used because the shortest
    // cuts do not even hold the full header.
    for (qsizetype n = 0; n < good.size(); ++n)
        QVERIFY(!linkformats::parseWebloc(good.first(n)).url);
    // Starts after the eight header bytes, so the content stays a binary list and the damage
    // reaches its structure.
    for (qsizetype i = 8; i < good.size(); ++i)
        for (const char value : {'\x00', '\x0F', '\x7F', '\xFF'}) {
            // A new copy for each value, so that one byte differs from the good list at a time.
            QByteArray changed = good;
            changed[i] = value;
            const Parsed parsed = linkformats::parseBinaryPlist(changed);
            // Some changes do no harm, such as another letter within the address, so a link is
            // allowed here. What may not happen is neither a link nor a reason.
            QVERIFY(parsed.url || !parsed.problem.isEmpty());
        }
    // Noise after the header, large enough that any count read from it would be huge.
    QByteArray noise = "bplist00";
    // The bytes look random but come from the counter: an unsigned product that may wrap, of which
    // the top byte is kept. Each run gets the same 65536, so a failure can be repeated.
    for (int i = 0; i < 1 << 16; ++i)
        noise += char((i * 2654435761u) >> 24);
    QVERIFY(!linkformats::parseWebloc(noise).url);
}

void tst_LinkFormats::writtenLinksReadBack_data() {
    QTest::addColumn<QString>("url");
    // The Name expected in the desktop entry; left empty where the row does not check it.
    QTest::addColumn<QString>("name");

    QTest::newRow("web page") << "https://example.org/a?b=1&c=2#d"
                              << "example.org";
    QTest::newRow("XML's own characters") << "http://a/<b>&\"c\"'"
                                          << "a";
    // The last character lies beyond U+FFFF and is held as a pair of surrogates. A proper pair has
    // to pass, while half of one is refused further down.
    QTest::newRow("not ASCII") << QString("http://b\u00FCcher.de/\u00E4\U0001F600")
                               << QString("b\u00FCcher.de");
    // The address holds a literal backslash and "s", then two backslashes. They have to be escaped
    // on writing, or the \s would come back as a blank; the leading blank needs an escape too,
    // because blanks after the = are dropped.
    QTest::newRow("leading space and backslashes") << " http://a/\\s\\\\"
                                                   << "";
    // With no host to take as a name, the whole link serves.
    QTest::newRow("no host: the link is the name") << "mailto:someone@example.org"
                                                   << "mailto:someone@example.org";
    QTest::newRow("a file") << "file:///home/u/a b.html"
                            << "file:///home/u/a b.html";
    QTest::newRow("RealAudio marker kept as text") << "( RealAudio ) http://a/"
                                                   << "";
}

void tst_LinkFormats::writtenLinksReadBack() {
    QFETCH(QString, url);
    QFETCH(QString, name);
    for (const Format format : {Format::DesktopLink, Format::Webloc}) {
        const linkformats::Written written = linkformats::bytesFor(format, url);
        QVERIFY2(written.problem.isEmpty(), qPrintable(written.problem));
        const Parsed parsed = linkformats::parse(format, written.bytes);
        QVERIFY2(parsed.url, qPrintable(parsed.problem));
        // A web location goes without the blanks around its link, which no reader keeps.
        QCOMPARE(*parsed.url, format == Format::Webloc ? url.trimmed() : url);
    }
    // Only the desktop entry has a name, so this part is outside the loop over the formats.
    if (!name.isEmpty()) {
        const QByteArray desktop = linkformats::desktopLinkBytes(url).bytes;
        const QString text = QString::fromUtf8(desktop);
        // The line ends on both sides make it a whole line: a longer name or a key such as
        // Name[de] would not match.
        QVERIFY2(text.contains("\nName=" + name + "\n"), qPrintable(text));
    }
}

void tst_LinkFormats::writtenBytes() {
    // Compared byte by byte, which fixes the order of the keys, the icon and the final line end.
    // The blank inside the address needs no escape, unlike a leading one.
    QCOMPARE(linkformats::desktopLinkBytes("https://example.org/a b").bytes,
             QByteArray("[Desktop Entry]\nType=Link\nName=example.org\nURL=https://example.org/a "
                        "b\nIcon=text-html\n"));
    // The helper wraps its text without escaping it, so the expected side is given with &amp;
    // while the writer gets the plain &.
    QCOMPARE(linkformats::weblocBytes("http://a/?x&y").bytes, xmlWebloc("http://a/?x&amp;y"));
}

void tst_LinkFormats::linksNeitherFormatCanHold_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("problem");

    QTest::newRow("empty") << ""
                           << "the link is empty";
    QTest::newRow("line feed") << "http://a/\nURL=http://b/"
                               << "control character (U+000A) at position 10";
    QTest::newRow("carriage return") << "http://a/\r"
                                     << "U+000D";
    // The desktop format could hold a tab as \t, and its parser reads one, but the rule for
    // writing is the same for both formats.
    QTest::newRow("tab") << "http://a/\tb"
                         << "U+0009";
    QTest::newRow("delete") << "http://a/\x7F"
                            << "U+007F";
    QTest::newRow("non-character") << QString("http://a/") + QChar(0xFFFF) << "U+FFFF";
    // Half a surrogate pair is no character and has no form in UTF-8, so it could not be read back
    // as it was.
    QTest::newRow("unpaired surrogate") << QString("http://a/") + QChar(0xD800) + "x"
                                        << "U+D800";
}

void tst_LinkFormats::linksNeitherFormatCanHold() {
    QFETCH(QString, url);
    QFETCH(QString, problem);
    for (const Format format : {Format::DesktopLink, Format::Webloc}) {
        const linkformats::Written written = linkformats::bytesFor(format, url);
        // A refusal leaves no bytes at all, so a caller cannot write half a file by mistake.
        QVERIFY(written.bytes.isEmpty());
        QVERIFY2(written.problem.contains(problem), qPrintable(written.problem));
    }
}

// Each row: the format, the file there, and what is written over it with a new link: only the
// link changes where the file is of the format; anything else is written afresh.
void tst_LinkFormats::writtenOverAFileOfItsKind_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // "<fresh>": the bytes of a new file

    const int desktop = int(Format::DesktopLink);
    const int webloc = int(Format::Webloc);
    // A marker, not content: the test replaces it with what bytesFor gives for the same link
    // without an old file.
    const QByteArray fresh = "<fresh>";
    // Written as NewLink: beyond ASCII, so that a binary list takes it in UTF-16.
    const QByteArray xmlLink = "http://new.example/?a&amp;b\xC3\xA4";
    // The same link as the one above, here unescaped for the desktop entry and as the source of
    // the UTF-16 object.
    const QByteArray link = "http://new.example/?a&b\xC3\xA4";
    const QByteArray binaryLink = utf16(QString::fromUtf8(link));

    // Both URL keys of the group get the link, so a program that prefers the one with the option
    // does not open the old address. The name stays even though the host changes, and the URL in
    // the other group is not touched.
    QTest::newRow("desktop: name, icon, translations, KDE's option key, other groups")
        << desktop
        << QByteArray("[Desktop Entry]\nEncoding=UTF-8\nIcon=text-html\nName=keep\n"
                      "Name[de]=behalten\nType=Link\nURL[$e]=https://old/\nURL=https://old/\n"
                      "X-Foo=bar\n\n[X-Other]\nURL=keep\n")
        << "[Desktop Entry]\nEncoding=UTF-8\nIcon=text-html\nName=keep\nName[de]=behalten\n"
           "Type=Link\nURL[$e]=" +
               link + "\nURL=" + link + "\nX-Foo=bar\n\n[X-Other]\nURL=keep\n";
    // Only the value is exchanged: the blanks round the =, the CR LF, the mark in front and the
    // missing end of the last line stay as they were.
    QTest::newRow("desktop: byte order mark, CR LF, comment, blanks round =")
        << desktop
        << QByteArray("\xEF\xBB\xBF# mine\r\n[Desktop Entry]\r\nType=Link\r\nURL = http://old/\r\n"
                      "Name=keep")
        << "\xEF\xBB\xBF# mine\r\n[Desktop Entry]\r\nType=Link\r\nURL = " + link + "\r\nName=keep";
    // With both set, it makes no difference whether a program takes the first or the last.
    QTest::newRow("desktop: URL twice, both set")
        << desktop << QByteArray("[Desktop Entry]\nURL=http://a/\nType=Link\nURL=http://b/\n")
        << "[Desktop Entry]\nURL=" + link + "\nType=Link\nURL=" + link + "\n";
    // The new key goes after Name=keep and before the blank line, so it stays in its own group and
    // the space between the groups is kept.
    QTest::newRow("desktop: no URL, one after the group's last line")
        << desktop << QByteArray("[Desktop Entry]\nType=Link\nName=keep\n\n[X-Other]\nA=1\n")
        << "[Desktop Entry]\nType=Link\nName=keep\nURL=" + link + "\n\n[X-Other]\nA=1\n";
    // Name=keep has to be ended before a line can follow, and the CR LF comes from the file's own
    // lines. The new last line is again left without an end.
    QTest::newRow("desktop: no URL, the last line without an end")
        << desktop << QByteArray("[Desktop Entry]\r\nType=Link\r\nName=keep")
        << "[Desktop Entry]\r\nType=Link\r\nName=keep\r\nURL=" + link;
    // Reading passes over URL[$e], so without the added plain key the file just written would be
    // reported as having no URL.
    QTest::newRow("desktop: only KDE's option key, a plain one added")
        << desktop << QByteArray("[Desktop Entry]\nType=Link\nURL[$e]=http://old/\n")
        << "[Desktop Entry]\nType=Link\nURL[$e]=" + link + "\nURL=" + link + "\n";
    // Nothing is kept from an entry of another type. With Exec and Type left in place the result
    // would not read back as a link.
    QTest::newRow("desktop: an application is replaced")
        << desktop << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << fresh;
    QTest::newRow("desktop: not a desktop entry") << desktop << QByteArray("hello\n") << fresh;
    // The length, 16 + 10 + 1 = 27, is given so that the zero byte is part of the array.
    QTest::newRow("desktop: a binary file")
        << desktop << QByteArray("[Desktop Entry]\nType=Link\n\0", 27) << fresh;
    // The damage is in Name and not in the URL, yet the file as a whole cannot be decoded, so
    // there is no text to keep.
    QTest::newRow("desktop: a character cut off at the end")
        << desktop << QByteArray("[Desktop Entry]\nType=Link\nURL=http://old/\nName=caf\xC3")
        << fresh;

    QTest::newRow("XML as a Mac writes it")
        << webloc << xmlWebloc("http://old/") << xmlWebloc(xmlLink);
    // Both URL strings change and the name between them stays, its bytes beyond ASCII included.
    QTest::newRow("XML: other keys stay, every URL set")
        << webloc
        << QByteArray("<plist version=\"1.0\"><dict><key>URL</key><string>http://a/</string>"
                      "<key>Name</key><string>B\xC3\xBC"
                      "cher</string><key>URL</key>"
                      "<string>http://b/</string></dict></plist>")
        << "<plist version=\"1.0\"><dict><key>URL</key><string>" + xmlLink +
               "</string><key>Name</key><string>B\xC3\xBC"
               "cher</string><key>URL</key><string>" +
               xmlLink + "</string></dict></plist>";
    // The whole content of the old string is replaced, not just its first piece of text. The </x>
    // in the CDATA is there because a search for the next end tag would stop at it.
    QTest::newRow("XML: comments, CDATA and references in the old link")
        << webloc << xmlWebloc("http://a/<!-- c --><![CDATA[</x>]]>&amp;") << xmlWebloc(xmlLink);
    // The short form <string/> has no room for text and is opened into a start and an end tag. The
    // line break and the blank round the key stay.
    QTest::newRow("XML: an empty string element")
        << webloc << QByteArray("<plist><dict>\n<key>URL</key> <string/></dict></plist>")
        << "<plist><dict>\n<key>URL</key> <string>" + xmlLink + "</string></dict></plist>";
    // The element itself changes from data to string, since an address inside <data> would be
    // refused on reading.
    QTest::newRow("XML: a URL that is no string")
        << webloc
        << QByteArray("<plist><dict><key>URL</key><data>aHR0cDovL2EvCg==</data></dict>"
                      "</plist>")
        << "<plist><dict><key>URL</key><string>" + xmlLink + "</string></dict></plist>";
    // The new pair repeats the line break and tab that stand before the first key, so the list
    // keeps its layout.
    QTest::newRow("XML: no URL, one put first")
        << webloc
        << QByteArray("<plist version=\"1.0\">\n<dict>\n\t<key>Name</key>\n\t<string>keep"
                      "</string>\n</dict>\n</plist>\n")
        << "<plist version=\"1.0\">\n<dict>\n\t<key>URL</key>\n\t<string>" + xmlLink +
               "</string>\n\t<key>Name</key>\n\t<string>keep</string>\n</dict>\n</plist>\n";
    QTest::newRow("XML: an empty dictionary element")
        << webloc << QByteArray("<plist><dict/></plist>")
        << "<plist><dict><key>URL</key><string>" + xmlLink + "</string></dict></plist>";
    {
        // text.size() counts UTF-16 units of two bytes each, hence the doubling. The two bytes in
        // front are the mark by which a reader knows that the low byte comes first.
        const auto utf16le = [](const QByteArray& utf8) {
            const QString text = QString::fromUtf8(utf8);
            return QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        };
        // %1 stands for the link. The second key holds a character beyond ASCII, so the test also
        // shows that text outside the link survives the change of encoding.
        const QByteArray declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<plist><dict>"
                                    "<key>URL</key><string>%1</string><key>T</key><string>\xC3\xA9"
                                    "</string></dict></plist>\n";
        // The result has to be UTF-16 with its mark again: UTF-8 bytes under this declaration
        // would contradict it.
        QTest::newRow("XML in UTF-16 with its byte order mark")
            << webloc << utf16le(QByteArray(declared).replace("%1", "http://old/"))
            << utf16le(QByteArray(declared).replace("%1", xmlLink));
    }
    // The declaration is altered to name an encoding that does not exist. Text that cannot be
    // decoded cannot be edited, so the file is replaced.
    QTest::newRow("XML: an encoding the reader does not know")
        << webloc << xmlWebloc("http://old/").replace("UTF-8", "UTF-4") << fresh;
    QTest::newRow("XML: not a property list") << webloc << QByteArray("<html/>") << fresh;
    QTest::newRow("XML: not well-formed") << webloc << xmlWebloc("http://a/<b>") << fresh;
    QTest::newRow("XML: an Internet Shortcut")
        << webloc << QByteArray("[InternetShortcut]\r\nURL=http://a/\r\n") << fresh;

    // Object 2 is used by the URL key alone, so it can be exchanged where it is and no index
    // changes.
    QTest::newRow("binary as a Mac writes it: the link in the old one's place")
        << webloc << macBinaryWebloc() << bplist({dict({1}, {2}), ascii("URL"), binaryLink});
    // The top stays object 4 and the indexes stay the same. The expected list leaves the offset
    // width to the helper's default, so the old two-byte width is not asked for.
    QTest::newRow("binary: other keys, the top not first, two-byte offsets")
        << webloc
        << bplist({ascii("Name"), utf16(QString("B\u00FCcher")), ascii("URL"), ascii("http://old/"),
                   dict({0, 2}, {1, 3})},
                  4, 2)
        << bplist({ascii("Name"), utf16(QString("B\u00FCcher")), ascii("URL"), binaryLink,
                   dict({0, 2}, {1, 3})},
                  4);
    // Both entries point to the same object 2. It is shared, but by URL keys alone, so one
    // exchange serves them both.
    QTest::newRow("binary: URL twice, both set")
        << webloc << bplist({dict({1, 1}, {2, 2}), ascii("URL"), ascii("http://old/")})
        << bplist({dict({1, 1}, {2, 2}), ascii("URL"), binaryLink});
    // URL and Alt both point to object 2, and changing it would change Alt as well. The link is
    // therefore added as object 4 and the reference of URL goes from 2 to 4, while the old string
    // stays for Alt.
    QTest::newRow("binary: the old link another key's too: the link a new object")
        << webloc
        << bplist({dict({1, 3}, {2, 2}), ascii("URL"), ascii("http://old/"), ascii("Alt")})
        << bplist({dict({1, 3}, {4, 2}), ascii("URL"), ascii("http://old/"), ascii("Alt"),
                   binaryLink});
    // The second user of object 2 is the array, object 4, so looking through the dictionary's own
    // values would not be enough. The link becomes object 5 and the array still holds the old
    // address.
    QTest::newRow("binary: the old link in an array too: the link a new object")
        << webloc
        << bplist({dict({1, 3}, {2, 4}), ascii("URL"), ascii("http://old/"), ascii("List"),
                   QByteArray("\xA1\x02", 2)})
        << bplist({dict({1, 3}, {5, 4}), ascii("URL"), ascii("http://old/"), ascii("List"),
                   QByteArray("\xA1\x02", 2), binaryLink});
    // Two objects are added at the end, the link as 3 and the key as 4, and the pair goes last in
    // the dictionary. The old indexes 1 and 2 stay valid.
    QTest::newRow("binary: no URL, the key added")
        << webloc << bplist({dict({1}, {2}), ascii("Name"), ascii("keep")})
        << bplist({dict({1, 4}, {2, 3}), ascii("Name"), ascii("keep"), binaryLink, ascii("URL")});
    QTest::newRow("binary: top an array")
        << webloc << bplist({QByteArray("\xA1\x01", 2), ascii("x")}) << fresh;
    // The first entry is in order, but the second points to object 7 of three. A list with a bad
    // reference is not repaired, it is written anew.
    QTest::newRow("binary: a reference to no object")
        << webloc << bplist({dict({1, 1}, {2, 7}), ascii("URL"), ascii("http://old/")}) << fresh;
    QTest::newRow("binary: header alone") << webloc << QByteArray("bplist00") << fresh;
}

void tst_LinkFormats::writtenOverAFileOfItsKind() {
    QFETCH(int, format);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const Format kind = Format(format);
    const QString link = QString::fromUtf8("http://new.example/?a&b\xC3\xA4");
    const linkformats::Written written = linkformats::bytesFor(kind, link, before);
    QVERIFY2(written.problem.isEmpty(), qPrintable(written.problem));
    // For a "<fresh>" row the expected bytes come from the writer itself, called without the old
    // file; their exact form is checked in writtenBytes.
    const QByteArray expected =
        after == "<fresh>" ? linkformats::bytesFor(kind, link).bytes : after;
    QCOMPARE(written.bytes, expected);
    // The bytes are also read back, so a row whose expected bytes were themselves unreadable would
    // not pass.
    const Parsed parsed = linkformats::parse(kind, written.bytes);
    QVERIFY2(parsed.url, qPrintable(parsed.problem));
    QCOMPARE(*parsed.url, link);
    // What cannot be written is refused over any file, as over none.
    QCOMPARE(linkformats::bytesFor(kind, "http://a/\x1b[31m", before).problem,
             linkformats::bytesFor(kind, "http://a/\x1b[31m").problem);
}

// A binary list as Python's plistlib writes it, with an object of every kind and more objects
// than one-byte references reach: the link set, plistlib reads every other entry back as it was.
void tst_LinkFormats::binaryListsKeepEveryObjectForPlistlib() {
    // Both modes build the same dictionary from rich(), so the content is stated once. "write"
    // prints it as a binary list, with "-" for no URL; "read" compares what comes in on standard
    // input and prints nothing if it is equal. The 300 strings in Many push the object count past
    // 255, and the nested URL must keep its value.
    const char* const script = R"(
import datetime, plistlib, sys
def rich(url):
    d = {"Name": "B\u00fccher", "Count": 7, "Big": 2**40, "Negative": -3, "Ratio": 0.25,
         "Yes": True, "No": False, "When": datetime.datetime(2024, 5, 6, 7, 8, 9),
         "Data": b"\x00\x01bytes", "Nested": {"URL": "http://nested/", "List": [1, "two", 3.0]},
         "Many": ["entry %d" % i for i in range(300)]}
    if url is not None:
        d["URL"] = url
    return d
if sys.argv[1] == "write":
    sys.stdout.buffer.write(plistlib.dumps(rich(None if sys.argv[2] == "-" else sys.argv[2]),
                                           fmt=plistlib.FMT_BINARY))
else:
    got = plistlib.loads(sys.stdin.buffer.read())
    want = rich(sys.argv[2])
    if got != want:
        print("differs: %r" % {k: got.get(k) for k in set(got) | set(want) if got.get(k) != want.get(k)})
)";
    const QString python = QStandardPaths::findExecutable("python3");
    // Without the interpreter the test is skipped, not failed.
    if (python.isEmpty())
        QSKIP("needs python3");
    const auto run = [&](const QStringList& arguments, const QByteArray& input) {
        QProcess process;
        process.start(python, QStringList{"-c", script} + arguments);
        process.write(input);
        // In "read" mode the script reads its input to the end, so it would wait until the time
        // limit if the channel stayed open.
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            qWarning("python3 did not finish");
        // Error output is joined on, so a Python traceback turns up in the result and fails the
        // checks below.
        return process.readAllStandardOutput() + process.readAllStandardError();
    };
    const QString link = QStringLiteral("http://new.example/?a&b");
    // Two rounds: an old link that is replaced, and a list without a URL, to which the key and the
    // link are added.
    for (const QString& old : {QString("http://old.example/"), QString("-")}) {
        const QByteArray before = run({"write", old}, {});
        QVERIFY2(before.startsWith("bplist00"), before.constData());
        const linkformats::Written written = linkformats::bytesFor(Format::Webloc, link, before);
        // The old list must have been edited, not replaced: a fresh file would be XML and would
        // have lost the other keys.
        QVERIFY(written.bytes.startsWith("bplist00"));
        QCOMPARE(*linkformats::parse(Format::Webloc, written.bytes).url, link);
        const QByteArray said = run({"read", link}, written.bytes);
        QVERIFY2(said.isEmpty(), said.constData());
    }
}

// Each row: a name, its content, and the link read (empty: the reading fails, and whyNotRead
// says `why`).
void tst_LinkFormats::theReaderTakesThemByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("why");

    const QByteArray desktop = "[Desktop Entry]\nType=Link\nURL=http://d/\n";
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=http://s/\r\n";
    QTest::newRow("desktop") << "a.desktop" << desktop << "http://d/"
                             << "";
    QTest::newRow("XML webloc") << "a.webloc" << xmlWebloc("http://w/") << "http://w/"
                                << "";
    QTest::newRow("binary webloc") << "a.webloc" << macBinaryWebloc() << "https://example.org/"
                                   << "";
    // The content is a good shortcut, but the name decides the format and there is no second try
    // with another one.
    QTest::newRow("a shortcut named .desktop fails") << "s.desktop" << shortcut << ""
                                                     << "It has no [Desktop Entry] group.";
    QTest::newRow("a shortcut named .webloc fails") << "s.webloc" << shortcut << ""
                                                    << "well-formed XML property list";
    QTest::newRow("an application entry fails")
        << "app.desktop" << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << ""
        << "of type \"Application\"";
    QTest::newRow("capital ending: a desktop entry all the same")
        << "a.DESKTOP" << desktop << "http://d/"
        << "";
    QTest::newRow("capital ending: a web location all the same")
        << "A.WEBLOC" << macBinaryWebloc() << "https://example.org/"
        << "";
    QTest::newRow(".url keeps its rule") << "a.url" << shortcut << "http://s/"
                                         << "";
    QTest::newRow("a desktop entry named .url: line 2 by position") << "d.url" << desktop << "=Link"
                                                                    << "";
}

void tst_LinkFormats::theReaderTakesThemByName() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, link);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeFile(path, content);

    const linkfile::Reading reading = linkfile::readLinkFile(path, name);
    // An empty link in the table stands for a reading that must fail.
    QCOMPARE(reading.completed, !link.isEmpty());
    // The formats have no kind of their own: desktop entries and web locations count as Internet
    // Shortcuts, in failed readings too.
    QCOMPARE(reading.kind, linkfile::Kind::InternetShortcut);
    if (reading.completed) {
        QCOMPARE(reading.linkText, std::optional<QString>(link));
        QCOMPARE(reading.caption, std::optional<QString>("Tarnwick - " + name));
        QCOMPARE(reading.fileName, path);
        QVERIFY(!reading.opensPlayList);
    } else {
        // A failed reading leaves its fields empty, so nothing half-read can be shown as a link.
        QVERIFY(!reading.linkText && !reading.caption && reading.fileName.isEmpty());
        // The reason is fetched by a second call that gets only the path, so the file has to be
        // still there.
        const QString said = linkfile::whyNotRead(path);
        QVERIFY2(said.contains(why), qPrintable(said));
    }
}

void tst_LinkFormats::tooLargeFilesAreNoLinks() {
    QTemporaryDir dir;
    // A good link file padded with a comment to `size` bytes.
    const auto padded = [](const QString& name, qint64 size) {
        const bool desktop = name.endsWith(".desktop");
        // The padding sits in a comment, # for the desktop entry and <!-- after the closing tag
        // for XML, so it changes the size but not the link.
        QByteArray content = desktop ? QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/\n#")
                                     : xmlWebloc("http://a/") + "<!--";
        const QByteArray end = desktop ? "\n" : "-->";
        // The fill makes up what the content and the closing piece leave open, so the total is
        // exactly size.
        content.append(size - content.size() - end.size(), 'x');
        return content + end;
    };
    for (const QString name : {"big.desktop", "big.webloc"}) {
        const QString path = dir.filePath(name);
        // One byte over the limit is refused and, below, exactly the limit is read: the limit
        // itself still belongs to the permitted sizes.
        writeFile(path, padded(name, linkformats::MaxFileBytes + 1));
        QVERIFY(!linkfile::readLinkFile(path, name).completed);
        QCOMPARE(linkfile::whyNotRead(path), QString("It is too large to be a link file."));
        // The same path again: opening it for writing empties it first, so nothing of the larger
        // file remains.
        writeFile(path, padded(name, linkformats::MaxFileBytes));
        QVERIFY2(linkfile::readLinkFile(path, name).completed, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(tst_LinkFormats)
#include "tst_linkformats.moc"

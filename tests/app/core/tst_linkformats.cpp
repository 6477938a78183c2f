// Other desktops' link files without a window: desktop entries of Type=Link and .webloc property
// lists (XML and binary) read from their bytes, written and read back, and taken by the one
// reader by their name's ending.
#include "LinkFormats.h"
#include "LinkReader.h"
#include "PropertyLists.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using linkformats::Format;
using linkformats::Parsed;
using namespace testsupport::plist;

namespace {

// The trailer's fields, from the end of the file.
enum TrailerField { OffsetSize = 26, RefSize = 25, Count = 24, Top = 16, Table = 8 };

QByteArray withField(QByteArray bytes, TrailerField field, quint64 value) {
    const int size = field == OffsetSize || field == RefSize ? 1 : 8;
    bytes.replace(bytes.size() - int(field), size, bigEndian(value, size));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class tst_LinkFormats : public QObject {
    Q_OBJECT

private slots:
    void formatByExactEnding_data();
    void formatByExactEnding();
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
    void theReaderTakesThemByName_data();
    void theReaderTakesThemByName();
    void tooLargeFilesAreNoLinks();
};

void tst_LinkFormats::formatByExactEnding_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format"); // -1: neither

    QTest::newRow("desktop") << "/d/a.desktop" << int(Format::DesktopLink);
    QTest::newRow("webloc") << "/d/a.webloc" << int(Format::Webloc);
    QTest::newRow("capitals are another name") << "/d/a.DESKTOP" << -1;
    QTest::newRow("webloc capitals") << "/d/a.Webloc" << -1;
    QTest::newRow("ending elsewhere") << "/d/a.desktop.url" << -1;
    QTest::newRow("bare ending") << ".webloc" << int(Format::Webloc);
    QTest::newRow("url") << "/d/a.url" << -1;
}

void tst_LinkFormats::formatByExactEnding() {
    QFETCH(QString, name);
    QFETCH(int, format);
    const std::optional<Format> found = linkformats::formatOf(name);
    QCOMPARE(found ? int(*found) : -1, format);
}

// Each row: the content, and either the link or a piece of the reason there is none.
void tst_LinkFormats::desktopEntries_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("problem");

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
    QTest::newRow("localised keys are ignored")
        << QByteArray("[Desktop Entry]\nURL[de]=http://de/\nType=Link\nURL=http://all/\n"
                      "URL[fr_FR@euro]=http://fr/\n")
        << "http://all/"
        << "";
    QTest::newRow("escapes") << QByteArray(
                                    "[Desktop Entry]\nType=Link\nURL=\\shttp://a/b\\\\c\\td\\q\n")
                             << " http://a/b\\c\td\\q"
                             << "";
    QTest::newRow("trailing blanks stay in the value")
        << QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/ \n") << "http://a/ "
        << "";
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
    QTest::newRow("two desktop entry groups")
        << QByteArray("[Desktop Entry]\nType=Link\n[Desktop Entry]\nURL=http://a/\n") << ""
        << "two [Desktop Entry] groups";
    QTest::newRow("a key before any group")
        << QByteArray("URL=http://a/\n[Desktop Entry]\nType=Link\n") << ""
        << "Line 1 comes before the first group";
    QTest::newRow("an Internet Shortcut")
        << QByteArray("[InternetShortcut]\r\nURL=http://a/\r\n") << ""
        << "has no [Desktop Entry]";
    QTest::newRow("a web page") << QByteArray("<html><body>[Desktop Entry]</body></html>\n") << ""
                                << "Line 1 is neither";
    QTest::newRow("a line with no key")
        << QByteArray("[Desktop Entry]\nType=Link\n=http://a/\n") << ""
        << "Line 3 is neither";
    QTest::newRow("a key with other characters")
        << QByteArray("[Desktop Entry]\nType=Link\nU RL=http://a/\n") << ""
        << "Line 3 is neither";
    QTest::newRow("an unclosed header")
        << QByteArray("[Desktop Entry\nType=Link\nURL=http://a/\n") << ""
        << "Line 1 is not a well-formed group header";
    QTest::newRow("binary") << QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/\n\0\x01", 42)
                            << ""
                            << "binary data";
    QTest::newRow("not UTF-8") << QByteArray("[Desktop Entry]\nType=Link\nURL=http://\xFF/\n") << ""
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
        QVERIFY2(parsed.url, qPrintable(parsed.problem));
        QCOMPARE(*parsed.url, url);
    } else {
        QVERIFY(!parsed.url);
        QVERIFY2(parsed.problem.contains(problem), qPrintable(parsed.problem));
    }
}

void tst_LinkFormats::weblocs_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("problem");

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
    QTest::newRow("XML, a character reference and CDATA")
        << xmlWebloc("http://a/&#x00FC;<![CDATA[&x]]>") << "http://a/\u00FC&x"
        << "";
    QTest::newRow("binary, ASCII") << macBinaryWebloc() << "https://example.org/"
                                   << "";
    QTest::newRow("binary, UTF-16, other keys first, two-byte offsets")
        << bplist({dict({1, 2}, {3, 4}), ascii("Title"), ascii("URL"), ascii("t"),
                   utf16(QString("http://b\u00FCcher/"))},
                  0, 2)
        << "http://b\u00FCcher/"
        << "";
    QTest::newRow("binary, a long string with its length after the marker")
        << bplist({dict({1}, {2}), ascii("URL"), ascii("http://a/" + QByteArray(40, 'x'))})
        << "http://a/" + QString(40, 'x') << "";
    QTest::newRow("binary, the top object not first")
        << bplist({ascii("URL"), ascii("http://a/"), dict({0}, {1})}, 2) << "http://a/"
        << "";

    QTest::newRow("XML, no URL")
        << QByteArray("<plist version=\"1.0\"><dict><key>Title</key><string>x</string></dict>"
                      "</plist>")
        << ""
        << "has no URL";
    QTest::newRow("XML, URL not a string")
        << QByteArray("<plist><dict><key>URL</key><data>aHR0cDovL2EvCg==</data></dict></plist>")
        << ""
        << "not a string";
    QTest::newRow("XML, not a plist") << QByteArray("<html><body>http://a/</body></html>") << ""
                                      << "not a property list";
    QTest::newRow("XML, no dictionary")
        << QByteArray("<plist><array><string>http://a/</string></array></plist>") << ""
        << "holds no dictionary";
    QTest::newRow("XML, cut short") << xmlWebloc("http://a/").left(150) << ""
                                    << "well-formed";
    QTest::newRow("XML, broken inside the URL") << xmlWebloc("http://a/<b>") << ""
                                                << "well-formed";
    QTest::newRow("an Internet Shortcut")
        << QByteArray("[InternetShortcut]\r\nURL=http://a/\r\n") << ""
        << "well-formed";
    QTest::newRow("binary, URL an integer")
        << bplist({dict({1}, {2}), ascii("URL"), integer(7)}) << ""
        << "not a string";
    QTest::newRow("binary, top object an array")
        << bplist({QByteArray("\xA1\x01", 2), ascii("http://a/")}) << ""
        << "holds no dictionary";
    QTest::newRow("binary, no URL") << bplist({dict({1}, {2}), ascii("Title"), ascii("x")}) << ""
                                    << "has no URL";
    QTest::newRow("binary, header alone") << QByteArray("bplist00") << ""
                                          << "not a valid binary";
}

void tst_LinkFormats::weblocs() {
    QFETCH(QByteArray, content);
    QFETCH(QString, url);
    QFETCH(QString, problem);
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
    QVERIFY(linkformats::parseBinaryPlist(good).url);

    const quint64 huge = ~quint64(0);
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
        const Parsed parsed = linkformats::parseBinaryPlist(b.bytes);
        QVERIFY2(!parsed.url, b.name);
        QVERIFY2(!parsed.problem.isEmpty(), b.name);
    }

    // A dictionary, the last object, whose length runs into the offset table: its entries would
    // begin past the objects, where the table and the trailer happen to spell a "URL" key.
    QByteArray intoTable = "bplist00" + QByteArray(8, '\0') + ascii("URL") + ascii("http://a/");
    intoTable += "\xDF";
    const quint64 table = quint64(intoTable.size());
    intoTable += QByteArray("\x10\x14\x1E", 3) + QByteArray(6, '\0') + char(1) + char(1) +
                 bigEndian(3, 8) + bigEndian(2, 8) + bigEndian(table, 8);
    QCOMPARE(table, quint64(31));
    const Parsed runsOn = linkformats::parseBinaryPlist(intoTable);
    QVERIFY(!runsOn.url);
    QVERIFY2(runsOn.problem.contains("not a valid binary property list"),
             qPrintable(runsOn.problem));

    for (qsizetype n = 0; n < good.size(); ++n)
        QVERIFY(!linkformats::parseWebloc(good.first(n)).url);
    for (qsizetype i = 8; i < good.size(); ++i)
        for (const char value : {'\x00', '\x0F', '\x7F', '\xFF'}) {
            QByteArray changed = good;
            changed[i] = value;
            const Parsed parsed = linkformats::parseBinaryPlist(changed);
            QVERIFY(parsed.url || !parsed.problem.isEmpty());
        }
    // Noise after the header, large enough that any count read from it would be huge.
    QByteArray noise = "bplist00";
    for (int i = 0; i < 1 << 16; ++i)
        noise += char((i * 2654435761u) >> 24);
    QVERIFY(!linkformats::parseWebloc(noise).url);
}

void tst_LinkFormats::writtenLinksReadBack_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");

    QTest::newRow("web page") << "https://example.org/a?b=1&c=2#d"
                              << "example.org";
    QTest::newRow("XML's own characters") << "http://a/<b>&\"c\"'"
                                          << "a";
    QTest::newRow("not ASCII") << QString("http://b\u00FCcher.de/\u00E4\U0001F600")
                               << QString("b\u00FCcher.de");
    QTest::newRow("leading space and backslashes") << " http://a/\\s\\\\"
                                                   << "";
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
        QCOMPARE(*parsed.url, url);
    }
    if (!name.isEmpty()) {
        const QByteArray desktop = linkformats::desktopLinkBytes(url).bytes;
        const QString text = QString::fromUtf8(desktop);
        QVERIFY2(text.contains("\nName=" + name + "\n"), qPrintable(text));
    }
}

void tst_LinkFormats::writtenBytes() {
    QCOMPARE(linkformats::desktopLinkBytes("https://example.org/a b").bytes,
             QByteArray("[Desktop Entry]\nType=Link\nName=example.org\nURL=https://example.org/a "
                        "b\nIcon=text-html\n"));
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
    QTest::newRow("tab") << "http://a/\tb"
                         << "U+0009";
    QTest::newRow("delete") << "http://a/\x7F"
                            << "U+007F";
    QTest::newRow("non-character") << QString("http://a/") + QChar(0xFFFF) << "U+FFFF";
    QTest::newRow("unpaired surrogate") << QString("http://a/") + QChar(0xD800) + "x"
                                        << "U+D800";
}

void tst_LinkFormats::linksNeitherFormatCanHold() {
    QFETCH(QString, url);
    QFETCH(QString, problem);
    for (const Format format : {Format::DesktopLink, Format::Webloc}) {
        const linkformats::Written written = linkformats::bytesFor(format, url);
        QVERIFY(written.bytes.isEmpty());
        QVERIFY2(written.problem.contains(problem), qPrintable(written.problem));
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
    QTest::newRow("a shortcut named .desktop fails") << "s.desktop" << shortcut << ""
                                                     << "It has no [Desktop Entry] group.";
    QTest::newRow("a shortcut named .webloc fails") << "s.webloc" << shortcut << ""
                                                    << "well-formed XML property list";
    QTest::newRow("an application entry fails")
        << "app.desktop" << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << ""
        << "of type \"Application\"";
    QTest::newRow("capital ending: read as a shortcut, by position")
        << "a.DESKTOP" << QByteArray("[Desktop Entry]\nURL=http://d/\n") << "http://d/"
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
    QCOMPARE(reading.completed, !link.isEmpty());
    QCOMPARE(reading.kind, linkfile::Kind::InternetShortcut);
    if (reading.completed) {
        QCOMPARE(reading.linkText, std::optional<QString>(link));
        QCOMPARE(reading.caption, std::optional<QString>("Tarnwick - " + name));
        QCOMPARE(reading.fileName, path);
        QVERIFY(!reading.opensPlayList);
    } else {
        QVERIFY(!reading.linkText && !reading.caption && reading.fileName.isEmpty());
        const QString said = linkfile::whyNotRead(path);
        QVERIFY2(said.contains(why), qPrintable(said));
    }
}

void tst_LinkFormats::tooLargeFilesAreNoLinks() {
    QTemporaryDir dir;
    // A good link file padded with a comment to `size` bytes.
    const auto padded = [](const QString& name, qint64 size) {
        const bool desktop = name.endsWith(".desktop");
        QByteArray content = desktop ? QByteArray("[Desktop Entry]\nType=Link\nURL=http://a/\n#")
                                     : xmlWebloc("http://a/") + "<!--";
        const QByteArray end = desktop ? "\n" : "-->";
        content.append(size - content.size() - end.size(), 'x');
        return content + end;
    };
    for (const QString name : {"big.desktop", "big.webloc"}) {
        const QString path = dir.filePath(name);
        writeFile(path, padded(name, linkformats::MaxFileBytes + 1));
        QVERIFY(!linkfile::readLinkFile(path, name).completed);
        QCOMPARE(linkfile::whyNotRead(path), QString("It is too large to be a link file."));
        writeFile(path, padded(name, linkformats::MaxFileBytes));
        QVERIFY2(linkfile::readLinkFile(path, name).completed, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(tst_LinkFormats)
#include "tst_linkformats.moc"

// The names a bookmark's file gets: safe on every desktop the folder may travel to, and never
// one that is taken.
#include "FileNames.h"

#include <QSet>
#include <QTest>

using filenames::Rules;

// Checks the two steps that turn a bookmark into a file name. safeStem cleans the title, or takes
// what fallbackFor makes of the address when nothing usable is left; unusedName then adds the
// ending, keeps the whole within MaxNameBytes and numbers the name while the caller's predicate
// says it is taken. The predicates here are lambdas over sets or fixed names, so no folder is
// touched.
class tst_FileNames : public QObject {
    Q_OBJECT

private slots:
    void stems_data();
    void stems();
    void cutsAtACharacterBoundary_data();
    void cutsAtACharacterBoundary();
    void takenNamesGetANumber();
};

void tst_FileNames::stems_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("rules");
    QTest::addColumn<QString>("stem");

    const int everywhere = int(Rules::Everywhere);
    const int windows = int(Rules::AlsoWindowsDevices);
    // Each character no desktop takes in a name.
    for (const char c : {'/', '\\', '<', '>', ':', '"', '|', '?', '*'})
        QTest::addRow("'%c'", c) << QString("a%1b").arg(QChar(c)) << "http://h/" << everywhere
                                 << "a b";
    // The title is joined from a QChar because a string literal would end at U+0000; this way the
    // text keeps its three characters. U+0085 is a control character beyond ASCII.
    for (const char16_t c : {u'\0', u'\x01', u'\t', u'\n', u'\r', u'\x1F', u'\x7F', u'\x85'})
        QTest::addRow("control U+%04X", unsigned(c)) << QString("a") + QChar(c) + "b"
                                                     << "http://h/" << everywhere << "a b";
    // The three characters ": <" become one space and so do the four in "> | ", blanks included.
    QTest::newRow("runs of them become one space")
        << "News: <World> | Today"
        << "http://h/" << everywhere << "News World Today";
    QTest::newRow("leading dots") << "..hidden"
                                  << "http://h/" << everywhere << "hidden";
    // Dots and blanks have to go together: trimming the blanks once and then the dots would turn
    // "Etc. . " into "Etc. ", which still ends badly.
    QTest::newRow("trailing dots and blanks") << "Etc. . "
                                              << "http://h/" << everywhere << "Etc";
    QTest::newRow("text beyond ASCII stays")
        << QString::fromUtf8("Gr\u00FC\u00DFe \u65E5\u672C \U0001F600") << "http://h/" << everywhere
        << QString::fromUtf8("Gr\u00FC\u00DFe \u65E5\u672C \U0001F600");
    // Empty titles.
    QTest::newRow("empty: the host")
        << ""
        << "https://www.example.com:8080/x" << everywhere << "www.example.com";
    QTest::newRow("only forbidden: the host") << "???"
                                              << "http://h.example/" << everywhere << "h.example";
    QTest::newRow("empty, no host") << " "
                                    << "mailto:a@b.example" << everywhere << "Link";
    // Windows' device names, for Internet Shortcuts only, in any case, with a dot after them.
    for (const char* name : {"CON", "prn", "Aux", "NUL", "COM1", "com9", "LPT1", "lpt9"})
        QTest::addRow("device %s", name) << name << "http://h/" << windows << QString(name) + "_";
    // Windows takes "nul.txt" for the device too, so the underscore goes before the dot;
    // "nul.txt_" would still name it.
    QTest::newRow("device with an ending") << "nul.txt"
                                           << "http://h/" << windows << "nul_.txt";
    QTest::newRow("device elsewhere") << "CON"
                                      << "http://h/" << everywhere << "CON";
    // Near misses stay unchanged under the same rules: COM0 is outside 1 to 9, COM10 has a digit
    // too many, LPT has none, and "a CON" does not begin with the device.
    for (const char* name : {"CONSOLE", "COM0", "COM10", "LPT", "NULL", "a CON"})
        QTest::addRow("not a device: %s", name) << name << "http://h/" << windows << name;
}

void tst_FileNames::stems() {
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(int, rules);
    QFETCH(QString, stem);
    QCOMPARE(filenames::safeStem(title, filenames::fallbackFor(url), Rules(rules)), stem);
}

void tst_FileNames::cutsAtACharacterBoundary_data() {
    QTest::addColumn<QString>("unit"); // repeated past the limit
    QTest::addColumn<QString>("ending");
    QTest::newRow("ASCII") << "a"
                           << ".url";
    QTest::newRow("two bytes") << QString::fromUtf8("\u00E9") << ".url";
    QTest::newRow("three bytes") << QString::fromUtf8("\u65E5") << ".desktop";
    QTest::newRow("four bytes, a surrogate pair") << QString::fromUtf8("\U0001F600") << ".webloc";
    // One unit is 1 + 2 + 3 + 4 = 10 bytes, so the cut can fall among characters of different
    // lengths.
    QTest::newRow("mixed") << QString::fromUtf8("a\u00E9\u65E5\U0001F600") << ".url";
}

// Asks for a name twice with the same overlong title: first with nothing taken, then with the
// first answer taken.
void tst_FileNames::cutsAtACharacterBoundary() {
    QFETCH(QString, unit);
    QFETCH(QString, ending);
    const QString title = unit.repeated(300);
    const auto never = [](const QString&) { return false; };
    const QString name = filenames::unusedName(title, ending, never);
    const QByteArray bytes = name.toUtf8();
    // The limit counts the UTF-8 bytes of the whole name, ending included. With the next check, at
    // most three bytes may stay unused, which is what a four-byte character that just fails to fit
    // leaves.
    QVERIFY2(bytes.size() <= filenames::MaxNameBytes, bytes.constData());
    // As full as a whole character allows.
    QVERIFY(bytes.size() > filenames::MaxNameBytes - 4);
    QVERIFY(name.endsWith(ending));
    QVERIFY(title.startsWith(name.chopped(ending.size())));
    // Whole characters only: it round-trips through UTF-8 unchanged.
    QCOMPARE(QString::fromUtf8(bytes), name);
    // A high surrogate at the end means a pair was cut in half. The cut lies before the ending, so
    // the stem is looked at without it.
    QVERIFY(!name.back().isHighSurrogate() &&
            !name.chopped(ending.size()).back().isHighSurrogate());
    // The number a taken name gets fits as well.
    QSet<QString> taken{name};
    // The first name is already about as long as allowed, so the four bytes of " (2)" must come
    // out of the stem and cannot simply be added.
    const QString second = filenames::unusedName(
        title, ending, [&](const QString& candidate) { return taken.contains(candidate); });
    QVERIFY(second.endsWith(" (2)" + ending));
    QVERIFY(second.toUtf8().size() <= filenames::MaxNameBytes);
}

void tst_FileNames::takenNamesGetANumber() {
    QSet<QString> taken;
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        const QString name = filenames::unusedName(
            "News", ".url", [&](const QString& candidate) { return taken.contains(candidate); });
        // Each name is marked as taken before the next round; without this all four rounds would
        // give "News.url". The numbers start at 2, since the plain name counts as the first.
        taken.insert(name);
        names << name;
    }
    QCOMPARE(names, (QStringList{"News.url", "News (2).url", "News (3).url", "News (4).url"}));
    // A folder: no ending.
    QCOMPARE(filenames::unusedName("F", "", [](const QString& c) { return c == "F"; }), "F (2)");
    // A gap is filled.
    QCOMPARE(filenames::unusedName(
                 "A", ".url", [](const QString& c) { return c == "A.url" || c == "A (3).url"; }),
             "A (2).url");
}

QTEST_GUILESS_MAIN(tst_FileNames)
#include "tst_filenames.moc"

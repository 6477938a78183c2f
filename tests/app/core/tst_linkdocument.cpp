// The link document without its window: the caption follows the file through the document's
// transitions, and whether it has a file goes by the caption alone.
#include "LinkDocument.h"
#include "LinkReader.h"
#include "UnsavedWork.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using linkdoc::LinkDocument;
using Caption = LinkDocument::Caption;

class tst_LinkDocument : public QObject {
    Q_OBJECT

private slots:
    void startsBare();
    void changes_data();
    void changes();
    void readingsShowWhatTheReaderFound();
    void theKindGoesWithTheFile();
    void noDisplayNeeded();
};

void tst_LinkDocument::startsBare() {
    const LinkDocument document;
    QCOMPARE(document.caption(), QString("Tarnwick"));
    QVERIFY(!document.hasFile());
    QVERIFY(document.OURL().isEmpty() && document.FN().isEmpty() && document.FT().isEmpty());
}

// Each row is a few steps from a fresh document; the last columns are what it then holds.
// Steps: "read PATH TITLE [TEXT]" (caption shows the title), "keep PATH TITLE [TEXT]" (read,
// caption kept), TEXT being the link the reading gave; "saved TEXT" (over its own file),
// "savedAs PATH TITLE TEXT", "new" (caption back in step with the file).
void tst_LinkDocument::changes_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("ourl");
    QTest::addColumn<QString>("fn");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hasFile");

    QTest::newRow("save as") << QStringList{"savedAs /d/a.url a.url http://a/"} << "http://a/"
                             << "/d/a.url"
                             << "Tarnwick - a.url" << true;
    QTest::newRow("save to the same file keeps the caption")
        << QStringList{"read /d/a.url a.url", "saved http://b/"} << "http://b/"
        << "/d/a.url"
        << "Tarnwick - a.url" << true;
    QTest::newRow("RealPlayer file read into a fresh document")
        << QStringList{"keep /d/s.ram s.ram ( RealAudio ) http://s/"} << "( RealAudio ) http://s/"
        << "/d/s.ram"
        << "Tarnwick" << false;
    QTest::newRow("RealPlayer file read over a shortcut keeps its caption")
        << QStringList{"read /d/a.url a.url", "keep /d/s.ram s.ram"} << ""
        << "/d/s.ram"
        << "Tarnwick - a.url" << true;
    QTest::newRow("New after a RealPlayer file shows that file")
        << QStringList{"keep /d/s.ram s.ram", "new"} << ""
        << "/d/s.ram"
        << "Tarnwick - s.ram" << true;
    QTest::newRow("New without a file") << QStringList{"new"} << ""
                                        << ""
                                        << "Tarnwick" << false;
    QTest::newRow("an empty title still counts as a file") << QStringList{"read /d/ \"\""} << ""
                                                           << "/d/"
                                                           << "Tarnwick - " << true;
}

void tst_LinkDocument::changes() {
    QFETCH(QStringList, steps);
    LinkDocument document;
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        const QString what = words.at(0);
        const auto word = [&](int i) {
            const QString w = words.value(i);
            return w == QString("\"\"") ? QString() : w;
        };
        // The text from word `i` to the end of the step.
        const auto rest = [&](int i) { return step.section(u' ', i); };
        if (what == "read" || what == "keep")
            document.wasRead(word(1), word(2), what == "read" ? Caption::ShowTitle : Caption::Keep,
                             words.size() > 3 ? std::optional(rest(3)) : std::nullopt,
                             std::nullopt);
        else if (what == "saved")
            document.wasSaved(rest(1));
        else if (what == "savedAs")
            document.wasSavedAs(word(1), word(2), rest(3));
        else if (what == "new")
            document.newWasChosen();
        else
            QFAIL(qPrintable("unknown step " + step));
    }
    QTEST(document.OURL(), "ourl");
    QTEST(document.FN(), "fn");
    QTEST(document.caption(), "caption");
    QTEST(document.hasFile(), "hasFile");
}

// What a reading reports is what the document then shows: the caption a reading gives is the
// one the document's own rule makes from the title.
void tst_LinkDocument::readingsShowWhatTheReaderFound() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& name : {QString("a.url"), QString("s.ram")}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.endsWith(".ram") ? "http://s/\r\n"
                                         : "[InternetShortcut]\r\nURL=http://a/\r\n");
        file.close();
        const linkfile::Reading reading = linkfile::readLinkFile(file.fileName(), name);
        QVERIFY(reading.completed);
        LinkDocument document;
        document.wasRead(reading.fileName, reading.fileTitle,
                         reading.caption ? Caption::ShowTitle : Caption::Keep, reading.linkText,
                         reading.format);
        QCOMPARE(document.caption(), reading.caption.value_or(linkdoc::BareTitle));
    }
}

// The kind a document was read in stays with its file until a save through the dialog moves it
// to a file of the component's own kinds; a save over it or New does not change it.
void tst_LinkDocument::theKindGoesWithTheFile() {
    LinkDocument document;
    QCOMPARE(document.format(), std::nullopt);
    document.wasRead("/d/a.webloc", "a.webloc", Caption::ShowTitle, std::nullopt,
                     linkformats::Format::Webloc);
    QCOMPARE(document.format(), std::optional(linkformats::Format::Webloc));
    QCOMPARE(document.caption(), QString("Tarnwick - a.webloc"));
    document.wasSaved("http://a/");
    document.newWasChosen();
    QCOMPARE(document.format(), std::optional(linkformats::Format::Webloc));
    document.wasRead("/d/b.desktop", "b.desktop", Caption::ShowTitle, std::nullopt,
                     linkformats::Format::DesktopLink);
    QCOMPARE(document.format(), std::optional(linkformats::Format::DesktopLink));
    document.wasSavedAs("/d/c.url", "c.url", "http://a/");
    QCOMPARE(document.format(), std::nullopt);
    QCOMPARE(document.FN(), QString("/d/c.url"));
    document.wasRead("/d/s.ram", "s.ram", Caption::Keep, std::nullopt, std::nullopt);
    QCOMPARE(document.format(), std::nullopt);
    QCOMPARE(document.caption(), QString("Tarnwick - c.url"));

    // What a reading reports is the kind the document takes.
    QTemporaryDir folder;
    QFile file(folder.filePath("l.desktop"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Link\nURL=http://d/\n");
    file.close();
    const linkfile::Reading reading = linkfile::readLinkFile(file.fileName(), "l.desktop");
    QVERIFY(reading.completed);
    QCOMPARE(reading.format, std::optional(linkformats::Format::DesktopLink));
}

void tst_LinkDocument::noDisplayNeeded() {
    // The suite runs with no platform and no display named: the core needs neither.
    QVERIFY(qEnvironmentVariableIsEmpty("DISPLAY"));
    QVERIFY(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    QVERIFY(qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"));
}

QTEST_GUILESS_MAIN(tst_LinkDocument)
#include "tst_linkdocument.moc"

// Reading link files back: a table of files (bytes in, link text, OURL, caption, FN, FT, play
// list and outcome out), the bounds that keep huge and odd files cheap, files that cannot be
// read, and the reading applied to the real main window, through to the next save.
#include "HeldOpen.h"
#include "LinkDocument.h"
#include "LinkReader.h"
#include "MainForm.h"
#include "Nobody.h"
#include "ScriptedModalSeam.h"
#include "TWK_DLL.h"
#include "TestFiles.h"
#include "component/ComRuntime.h"
#include "forms/FormInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using linkfile::Reading;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

const QString LibraryPath = QStringLiteral(TWK_BIN_DIR "/libTWK_DLL.so");
const QString ProbePath = QStringLiteral(TWK_LINKREADER_PROBE);
// Stands for "this field is left as it was" in the table.
const QString Unchanged = QStringLiteral("<unchanged>");

QString fieldOf(const std::optional<QString>& value) {
    return value ? *value : Unchanged;
}

QByteArray repeated(char c, qsizetype n) {
    return QByteArray(n, c);
}

} // namespace

class LinkReaderTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_config;
    QTemporaryDir m_registry;
    std::unique_ptr<QTemporaryDir> m_files;

    QString path(const QString& name) const { return m_files->filePath(name); }
    QString fixture(const QString& name, const QByteArray& bytes) {
        const QString p = path(name);
        if (!writeBytes(p, bytes))
            qWarning("cannot write %s", qPrintable(p));
        return p;
    }
    // A sparse file: `head` followed by zero bytes up to `size`.
    [[nodiscard]] bool sparseFile(const QString& p, const QByteArray& head, qint64 size);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void kindByLastFourCharacters_data();
    void kindByLastFourCharacters();
    void readsFiles_data();
    void readsFiles();
    void filesThisSystemWritesReadBack_data();
    void filesThisSystemWritesReadBack();
    void binaryFilesReadWithoutHarm();
    void hugeFilesCostOnlyTheLinesNeeded();
    void folderMissingAndSpecialFilesFail();
    void fileSwappedJustBeforeTheOpen_data();
    void fileSwappedJustBeforeTheOpen();
    void unreadableFileFails();

    void appliedToTheMainWindow_data();
    void appliedToTheMainWindow();
    void failedReadingChangesNothing();
    void longLinkThroughOpenAndSave();
    void sameFileTwiceSameResult();
};

void LinkReaderTest::initTestCase() {
    QVERIFY(m_config.isValid());
    QVERIFY(m_registry.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    if (qEnvironmentVariableIsEmpty("TWK_REGISTRY_DIR"))
        qputenv("TWK_REGISTRY_DIR", QFile::encodeName(m_registry.path()));
    com::addManifestEntry(CLSID_TWK_Class, LibraryPath);
}

void LinkReaderTest::init() {
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

void LinkReaderTest::cleanup() {
    if (MainForm* main = MainForm::loaded())
        delete main;
    m_files.reset();
}

bool LinkReaderTest::sparseFile(const QString& p, const QByteArray& head, qint64 size) {
    QFile f(p);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() &&
           f.resize(size);
}

// ---------------------------------------------------------------------------------------------
// The reading itself

void LinkReaderTest::kindByLastFourCharacters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("realPlayer");
    QTest::newRow(".ram") << "/x/song.ram" << true;
    QTest::newRow("just .ram") << ".ram" << true;
    QTest::newRow(".url") << "/x/home.url" << false;
    QTest::newRow("upper-case .RAM") << "/x/LIST.RAM" << false;
    QTest::newRow("mixed .Ram") << "/x/a.Ram" << false;
    QTest::newRow(".rams") << "/x/a.rams" << false;
    QTest::newRow("no extension") << "/x/ram" << false;
    QTest::newRow("short name") << "am" << false;
    QTest::newRow("empty") << "" << false;
}

void LinkReaderTest::kindByLastFourCharacters() {
    QFETCH(QString, name);
    QFETCH(bool, realPlayer);
    QCOMPARE(linkfile::kindOf(name) == linkfile::Kind::RealPlayer, realPlayer);
}

void LinkReaderTest::readsFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("link");         // URLtxt and OURL
    QTest::addColumn<QString>("caption");      // the main window's
    QTest::addColumn<QStringList>("playList"); // empty: the editor is not touched

    const QString ra = linkdoc::RealAudioMarker;
    const QStringList none;

    // Internet Shortcuts, by position.
    QTest::newRow("shortcut as written")
        << "home.url" << QByteArray("[InternetShortcut]\r\nURL=http://a.b/c\r\n") << true
        << "http://a.b/c"
        << "Tarnwick - home.url" << none;
    QTest::newRow("line 2 exactly URL=")
        << "e.url" << QByteArray("[InternetShortcut]\r\nURL=\r\n") << true << ""
        << "Tarnwick - e.url" << none;
    QTest::newRow("other first line, other key")
        << "o.url" << QByteArray("hello\r\nABC=xyz\r\n") << true << "xyz"
        << "Tarnwick - o.url" << none;
    QTest::newRow("blanks kept, later lines unread")
        << "b.url" << QByteArray("[InternetShortcut]\r\nURL= http://x \r\nURL=http://later\r\n")
        << true << " http://x "
        << "Tarnwick - b.url" << none;
    QTest::newRow("no end on line 2")
        << "n.url" << QByteArray("[InternetShortcut]\r\nURL=http://x") << true << "http://x"
        << "Tarnwick - n.url" << none;
    QTest::newRow("any other name")
        << "notes.txt" << QByteArray("[InternetShortcut]\r\nURL=ftp://f/\r\n") << true << "ftp://f/"
        << "Tarnwick - notes.txt" << none;
    QTest::newRow("upper-case LIST.RAM is a shortcut")
        << "LIST.RAM" << QByteArray("[InternetShortcut]\r\nURL=http://s/\r\n") << true
        << "http://s/"
        << "Tarnwick - LIST.RAM" << none;
    QTest::newRow("LIST.RAM holding one stream line")
        << "LIST.RAM" << QByteArray("http://stream/a.rm\r\n") << false << Unchanged << Unchanged
        << none;
    QTest::newRow("one line") << "one.url" << QByteArray("[InternetShortcut]\r\n") << false
                              << Unchanged << Unchanged << none;
    QTest::newRow("one line without end")
        << "one.url" << QByteArray("URL=http://x") << false << Unchanged << Unchanged << none;
    QTest::newRow("line 2 of three characters")
        << "s.url" << QByteArray("[InternetShortcut]\r\nURL\r\n") << false << Unchanged << Unchanged
        << none;
    QTest::newRow("line 2 empty") << "s.url" << QByteArray("[InternetShortcut]\r\n\r\n") << false
                                  << Unchanged << Unchanged << none;
    QTest::newRow("empty .url") << "empty.url" << QByteArray() << false << Unchanged << Unchanged
                                << none;
    QTest::newRow("lone LF") << "lf.url" << QByteArray("[InternetShortcut]\nURL=http://lf/\n")
                             << true << "http://lf/"
                             << "Tarnwick - lf.url" << none;
    QTest::newRow("lone CR") << "cr.url" << QByteArray("[InternetShortcut]\rURL=http://cr/\r")
                             << true << "http://cr/"
                             << "Tarnwick - cr.url" << none;
    QTest::newRow("CR CR LF is two ends") << "crcr.url" << QByteArray("Junk\r\r\nURL=http://x/\r\n")
                                          << false << Unchanged << Unchanged << none;
    QTest::newRow("LF CR is two ends") << "lfcr.url" << QByteArray("x\n\rURL=http://x/\r\n")
                                       << false << Unchanged << Unchanged << none;
    QTest::newRow("line end split by the 64 KiB chunk")
        << "chunk.url" << repeated('x', 64 * 1024 - 1) + "\r\nURL=http://chunk/\r\n"
        << true << "http://chunk/"
        << "Tarnwick - chunk.url" << none;
    QTest::newRow("long link") << "long.url"
                               << "[InternetShortcut]\r\nURL=http://" + repeated('a', 100000) +
                                      "\r\n"
                               << true << "http://" + QString(100000, 'a') << "Tarnwick - long.url"
                               << none;
    QTest::newRow("first line over the line bound")
        << "huge.url" << repeated('x', linkfile::MaxLineBytes + 1) + "\r\nURL=http://x/\r\n"
        << false << Unchanged << Unchanged << none;
    QTest::newRow("line 2 exactly at the line bound")
        << "bound.url"
        << "[InternetShortcut]\r\nURL=" + repeated('y', linkfile::MaxLineBytes - 4) << true
        << QString(linkfile::MaxLineBytes - 4, 'y') << "Tarnwick - bound.url" << none;

    // Shortcuts written by other programs: the "[InternetShortcut]" section's URL= line.
    QTest::newRow("property section first")
        << "prop.url"
        << QByteArray("[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n"
                      "[InternetShortcut]\r\nIDList=\r\nURL=https://example.org/page\r\n")
        << true << "https://example.org/page"
        << "Tarnwick - prop.url" << none;
    QTest::newRow("browser's two lines")
        << "browser.url" << QByteArray("[InternetShortcut]\nURL=https://www.example.com/\n") << true
        << "https://www.example.com/"
        << "Tarnwick - browser.url" << none;
    QTest::newRow("IconFile and IconIndex after URL")
        << "icon.url"
        << QByteArray("[InternetShortcut]\r\nURL=http://x.org/\r\nIconFile=http://x.org/f.ico\r\n"
                      "IconIndex=1\r\n")
        << true << "http://x.org/"
        << "Tarnwick - icon.url" << none;
    QTest::newRow("IconIndex and IconFile before URL")
        << "icon2.url"
        << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\nIconFile=C:\\f.ico\r\n"
                      "URL=http://y.org/\r\n")
        << true << "http://y.org/"
        << "Tarnwick - icon2.url" << none;
    QTest::newRow("DEFAULT section with BASEURL first")
        << "ie.url"
        << QByteArray("[DEFAULT]\r\nBASEURL=http://z/\r\n[InternetShortcut]\r\nURL=http://z/\r\n")
        << true << "http://z/"
        << "Tarnwick - ie.url" << none;
    QTest::newRow("byte order mark before the section")
        << "bom.url"
        << QByteArray("\xEF\xBB\xBF[InternetShortcut]\r\nIconIndex=0\r\nURL=http://b/\r\n") << true
        << "http://b/"
        << "Tarnwick - bom.url" << none;
    QTest::newRow("empty line 2, URL= in the section")
        << "gap.url" << QByteArray("[InternetShortcut]\r\n\r\nURL=http://gap/\r\n") << true
        << "http://gap/"
        << "Tarnwick - gap.url" << none;
    QTest::newRow("URL= outside the section is not taken")
        << "other.url" << QByteArray("[Other]\r\nX=1\r\nURL=http://no/\r\n") << false << Unchanged
        << Unchanged << none;
    QTest::newRow("URL= of a later section is not taken")
        << "later.url"
        << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n[Other]\r\nURL=http://no/\r\n") << true
        << "Index=0"
        << "Tarnwick - later.url" << none;
    QTest::newRow("section beyond 64 KiB: still the section's link")
        << "far.url"
        << "[X]\r\nYYY=abcd\r\n" + repeated('z', 70 * 1024) +
               "\r\n[InternetShortcut]\r\nURL=http://far/\r\n"
        << true << "http://far/"
        << "Tarnwick - far.url" << none;
    QTest::newRow("section beyond the bound the writer looks at: by position")
        << "farther.url"
        << "[X]\r\nYYY=abcd\r\n" + repeated('z', 3 * 1024 * 1024) + "\r\n" +
               repeated('z', 3 * 1024 * 1024) + "\r\n" + repeated('z', 3 * 1024 * 1024) +
               "\r\n[InternetShortcut]\r\nURL=http://far/\r\n"
        << true << "abcd"
        << "Tarnwick - farther.url" << none;
    QTest::newRow("line 2 a URL= of another section: the section's link")
        << "elsewhere.url"
        << QByteArray("[Other]\r\nURL=http://line2/\r\n[InternetShortcut]\r\nURL=http://real/\r\n")
        << true << "http://real/"
        << "Tarnwick - elsewhere.url" << none;
    QTest::newRow("section and key in lower case")
        << "lower.url" << QByteArray("[internetshortcut]\r\nIconIndex=1\r\nurl=http://lc/\r\n")
        << true << "http://lc/"
        << "Tarnwick - lower.url" << none;
    QTest::newRow("blanks round = are no part of the link")
        << "spaced.url" << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\nURL = http://sp/\r\n")
        << true << "http://sp/"
        << "Tarnwick - spaced.url" << none;
    QTest::newRow("section twice: the first one's link")
        << "twice.url"
        << QByteArray("[InternetShortcut]\r\nURL=http://one/\r\n[InternetShortcut]\r\n"
                      "URL=http://two/\r\n")
        << true << "http://one/"
        << "Tarnwick - twice.url" << none;

    // RealPlayer metafiles.
    QTest::newRow("one-line .ram") << "song.ram" << QByteArray("http://s/a.rm\r\n") << true
                                   << ra + "http://s/a.rm" << Unchanged << none;
    QTest::newRow("one line without end") << "song.ram" << QByteArray("pnm://s/a.rm") << true
                                          << ra + "pnm://s/a.rm" << Unchanged << none;
    QTest::newRow("one empty line")
        << "blank.ram" << QByteArray("\r\n") << true << ra << Unchanged << none;
    QTest::newRow("empty .ram") << "empty.ram" << QByteArray() << false << Unchanged << Unchanged
                                << none;
    QTest::newRow("line 2 empty: a single link")
        << "gap.ram" << QByteArray("http://a\r\n\r\nhttp://c\r\n") << true << ra + "http://a"
        << Unchanged << none;
    QTest::newRow("two lines") << "two.ram" << QByteArray("http://a\r\nhttp://b\r\n") << true
                               << ra + "http://a" << Unchanged
                               << QStringList{"http://a", "http://b", "", "", "", ""};
    QTest::newRow("three lines") << "three.ram" << QByteArray("a\r\nb\r\nc\r\n") << true << ra + "a"
                                 << Unchanged << QStringList{"a", "b", "c", "", "", ""};
    QTest::newRow("empty line 3 kept")
        << "e3.ram" << QByteArray("a\r\nb\r\n\r\nd\r\n") << true << ra + "a" << Unchanged
        << QStringList{"a", "b", "", "d", "", ""};
    QTest::newRow("eight lines") << "eight.ram"
                                 << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n") << true
                                 << ra + "1" << Unchanged
                                 << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("lone LF play list") << "lf.ram" << QByteArray("a\nb\nc") << true << ra + "a"
                                       << Unchanged << QStringList{"a", "b", "c", "", "", ""};
    QTest::newRow("lone CR play list") << "cr.ram" << QByteArray("a\rb\r") << true << ra + "a"
                                       << Unchanged << QStringList{"a", "b", "", "", "", ""};
    QTest::newRow("comment lines skipped")
        << "c.ram"
        << QByteArray("# made by hand\r\nhttp://a\r\n#second\r\n#\r\nhttp://b\r\n# end\r\n") << true
        << ra + "http://a" << Unchanged << QStringList{"http://a", "http://b", "", "", "", ""};
    QTest::newRow("a comment is not an empty line 2")
        << "c2.ram" << QByteArray("a\r\n#c\r\n\r\nb\r\n") << true << ra + "a" << Unchanged << none;
    QTest::newRow("only comments")
        << "c3.ram" << QByteArray("# one\r\n# two\r\n") << false << Unchanged << Unchanged << none;
    QTest::newRow("'#' further in is no comment")
        << "c4.ram" << QByteArray(" #a\r\nb#\r\n") << true << ra + " #a" << Unchanged
        << QStringList{" #a", "b#", "", "", "", ""};
    QTest::newRow("line 3 over the line bound")
        << "big.ram"
        << "a\r\nb\r\n" + repeated('c', linkfile::MaxLineBytes + 1) << false << Unchanged
        << Unchanged << none;
    QTest::newRow("line 8 over the bound is never read")
        << "big8.ram"
        << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n" + repeated('8', linkfile::MaxLineBytes + 1) << true
        << ra + "1" << Unchanged << QStringList{"1", "2", "3", "4", "5", "6"};
}

void LinkReaderTest::readsFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, completed);
    QFETCH(QString, link);
    QFETCH(QString, caption);
    QFETCH(QStringList, playList);

    const QString p = fixture(name, bytes);
    const Reading r = linkfile::readLinkFile(p, name);
    QCOMPARE(r.completed, completed);
    // FN and FT change only with a completed reading.
    QCOMPARE(r.fileName, completed ? p : QString());
    QCOMPARE(r.fileTitle, completed ? name : QString());
    QCOMPARE(fieldOf(r.linkText), link);
    QCOMPARE(fieldOf(r.caption), caption);
    QCOMPARE(r.opensPlayList, !playList.isEmpty());
    if (playList.isEmpty()) {
        for (const QString& row : r.playList)
            QVERIFY(row.isEmpty());
        QVERIFY(r.playListCaption.isEmpty());
    } else {
        QCOMPARE(QStringList(r.playList.begin(), r.playList.end()), playList);
        QCOMPARE(r.playListCaption,
                 "Tarnwick - RealAudio Link ( with Playing List ) Editor - " + name);
    }
}

void LinkReaderTest::filesThisSystemWritesReadBack_data() {
    QTest::addColumn<QString>("linkText");
    QTest::newRow("http") << "http://www.example.com/a?b=c&d";
    QTest::newRow("ftp") << "ftp://ftp.example.org/pub/";
    QTest::newRow("bare prefix") << "http://";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks around") << "  telnet://host  ";
    QTest::newRow("beyond ASCII") << QString::fromUtf8("http://bücher.example/straße");
    QTest::newRow("single RealPlayer link") << linkdoc::RealAudioMarker + "http://s/a.rm";
}

// What the component library writes reads back as the same text, through the same bytes.
void LinkReaderTest::filesThisSystemWritesReadBack() {
    QFETCH(QString, linkText);
    const bool realPlayer = linkText.startsWith(linkdoc::RealAudioMarker + "http://");
    const QString name = realPlayer ? "w.ram" : "w.url";
    const QByteArray bytes = realPlayer
                                 ? linkText.mid(14).toLocal8Bit() + "\r\n"
                                 : "[InternetShortcut]\r\nURL=" + linkText.toLocal8Bit() + "\r\n";
    const Reading r = linkfile::readLinkFile(fixture(name, bytes), name);
    QVERIFY(r.completed);
    QCOMPARE(fieldOf(r.linkText), linkText);
    QCOMPARE(fieldOf(r.caption), realPlayer ? Unchanged : "Tarnwick - " + name);
}

void LinkReaderTest::binaryFilesReadWithoutHarm() {
    // A picture's header: line 2 is one byte long, and no section follows.
    static const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
    const QByteArray png(header, sizeof header - 1);
    QVERIFY(!linkfile::readLinkFile(fixture("pic.url", png), "pic.url").completed);

    // Zero bytes and bytes no encoding knows come through as characters, not as a crash.
    QByteArray noise;
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 73 + 11) & 0xff);
    const Reading url = linkfile::readLinkFile(fixture("noise.url", noise), "noise.url");
    const Reading ram = linkfile::readLinkFile(fixture("noise.ram", noise), "noise.ram");
    QVERIFY(ram.completed);
    QVERIFY(ram.linkText->startsWith(linkdoc::RealAudioMarker));
    QCOMPARE(url.completed, url.linkText.has_value());

    const QByteArray zeros("\0\0\0\r\n\0\0\0\0\0\r\n", 12);
    const Reading z = linkfile::readLinkFile(fixture("zeros.url", zeros), "zeros.url");
    QVERIFY(z.completed);
    QCOMPARE(*z.linkText, QString(1, QChar(0)));
}

// Only the lines needed are read: a file of a gigabyte (sparse, so the test writes little)
// costs what a small one costs, and one endless first line stops at the line bound.
void LinkReaderTest::hugeFilesCostOnlyTheLinesNeeded() {
    const qint64 gigabyte = qint64(1) << 30;
    const QString url = path("huge.url");
    const QString ram = path("huge.ram");
    const QString endless = path("endless.url");
    if (!sparseFile(url, "[InternetShortcut]\r\nURL=http://big/\r\n", gigabyte) ||
        !sparseFile(ram, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", gigabyte) ||
        !sparseFile(endless, {}, gigabyte))
        QSKIP("no room for sparse files here");

    QElapsedTimer clock;
    clock.start();
    const Reading u = linkfile::readLinkFile(url, "huge.url");
    QVERIFY(u.completed);
    QCOMPARE(*u.linkText, QString("http://big/"));
    const Reading r = linkfile::readLinkFile(ram, "huge.ram");
    QVERIFY(r.completed);
    QCOMPARE(QStringList(r.playList.begin(), r.playList.end()),
             QStringList({"a", "b", "c", "d", "e", "f"}));
    const Reading e = linkfile::readLinkFile(endless, "endless.url");
    QVERIFY(!e.completed);
    qInfo("three gigabyte files read in %lld ms", static_cast<long long>(clock.elapsed()));
}

void LinkReaderTest::folderMissingAndSpecialFilesFail() {
    QVERIFY(QDir(m_files->path()).mkdir("folder.url"));
    QVERIFY(QDir(m_files->path()).mkdir("folder.ram"));
    QVERIFY(!linkfile::readLinkFile(path("folder.url"), "folder.url").completed);
    QVERIFY(!linkfile::readLinkFile(path("folder.ram"), "folder.ram").completed);
    QVERIFY(!linkfile::readLinkFile(path("missing.url"), "missing.url").completed);
    QVERIFY(!linkfile::readLinkFile({}, {}).completed);
    // A device never ends; a pipe without a writer would block: neither is read.
    QVERIFY(!linkfile::readLinkFile("/dev/zero", "zero").completed);
    const QString fifo = path("pipe.url");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(!linkfile::readLinkFile(fifo, "pipe.url").completed);
}

// Whatever the reader looks at before it opens the file, the file can change in between. Here
// strace holds the probe's open of the file back while the test puts something else in its
// place: a pipe without a writer, on which a plain open would wait for ever, a folder or a
// device. The reading fails at once instead.
void LinkReaderTest::fileSwappedJustBeforeTheOpen_data() {
    QTest::addColumn<QString>("swappedIn");
    QTest::newRow("a pipe without a writer") << "pipe";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link to /dev/zero") << "device";
}

void LinkReaderTest::fileSwappedJustBeforeTheOpen() {
    QFETCH(QString, swappedIn);
    const QString file = fixture("swapped.url", "[InternetShortcut]\r\nURL=http://swapped/\r\n");
    const QString other = path("other");
    if (swappedIn == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(other).constData(), 0600), 0);
    else if (swappedIn == "folder")
        QVERIFY(QDir().mkdir(other));
    else
        QVERIFY(QFile::link("/dev/zero", other));

    const testsupport::HeldOpenRun run = testsupport::runWithOpenHeld(ProbePath, {file}, file, [&] {
        return ::unlink(QFile::encodeName(file).constData()) == 0 &&
               ::rename(QFile::encodeName(other).constData(),
                        QFile::encodeName(file).constData()) == 0;
    });
    using Outcome = testsupport::HeldOpenRun::Outcome;
    if (run.outcome == Outcome::NotTraced)
        QSKIP(qPrintable(run.reason));
    QVERIFY(run.outcome != Outcome::NotSwapped);
    QVERIFY2(run.outcome != Outcome::Hung, "the reader waited on what was swapped in");
    QCOMPARE(QString::fromLocal8Bit(run.out).trimmed(), QString("failed"));
    qInfo("the reading ended %lld ms after the swap, the open held back for %d ms of them",
          static_cast<long long>(run.msAfterSwap), testsupport::HeldOpenMs);
}

// Root reads every file, so the case runs as nobody through a small probe program; a readable
// file read the same way shows that the probe itself works.
void LinkReaderTest::unreadableFileFails() {
    const QString readable = fixture("open.url", "[InternetShortcut]\r\nURL=http://open/\r\n");
    const QString locked = fixture("locked.url", "[InternetShortcut]\r\nURL=http://locked/\r\n");
    QVERIFY(QFile::setPermissions(locked, {}));
    QVERIFY(QFile::setPermissions(m_files->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));

    if (::geteuid() != 0) {
        QVERIFY(!linkfile::readLinkFile(locked, "locked.url").completed);
        QVERIFY(linkfile::readLinkFile(readable, "open.url").completed);
        return;
    }
    const auto asNobody = [](const QString& file) {
        return testsupport::outputAsNobody(ProbePath, {file});
    };
    const QString control = asNobody(readable);
    if (control.startsWith("<probe did not run"))
        QSKIP(qPrintable("cannot run as nobody here: " + control));
    if (control != "completed http://open/")
        QSKIP(qPrintable("nobody cannot reach the build or the fixtures here: " + control));
    QCOMPARE(asNobody(locked), QString("failed"));
}

// ---------------------------------------------------------------------------------------------
// Applied to the main window

void LinkReaderTest::appliedToTheMainWindow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("playListCaption"); // empty: the editor is not shown

    QTest::newRow("shortcut") << "home.url" << QByteArray("[InternetShortcut]\r\nURL=http://h/\r\n")
                              << "http://h/"
                              << "Tarnwick - home.url"
                              << "";
    QTest::newRow("single RealPlayer link")
        << "song.ram" << QByteArray("http://s/\r\n") << "( RealAudio ) http://s/"
        << "Tarnwick - old.url"
        << "";
    QTest::newRow("play list") << "list.ram" << QByteArray("http://1/\r\nhttp://2/\r\n")
                               << "( RealAudio ) http://1/"
                               << "Tarnwick - old.url"
                               << "Tarnwick - RealAudio Link ( with Playing List ) Editor - "
                                  "list.ram";
}

void LinkReaderTest::appliedToTheMainWindow() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, link);
    QFETCH(QString, caption);
    QFETCH(QString, playListCaption);

    MainForm* main = forms::FormInstance<MainForm>::load();
    main->setCurrentFile("/somewhere/old.url", "old.url",
                         linkdoc::LinkDocument::Caption::ShowTitle);

    const QString p = fixture(name, bytes);
    QString shownCaption;
    std::array<QString, 6> shownRows;
    const bool completed =
        main->applyReading(linkfile::readLinkFile(p, name),
                           [&](const std::array<QString, 6>& rows, const QString& editorCaption) {
                               shownRows = rows;
                               shownCaption = editorCaption;
                           });
    QVERIFY(completed);
    QCOMPARE(main->URLtxt->text(), link);
    QCOMPARE(main->OURL(), link);
    QCOMPARE(main->windowTitle(), caption);
    QCOMPARE(main->FN(), p);
    QCOMPARE(main->FT(), name);
    QCOMPARE(shownCaption, playListCaption);
    if (!playListCaption.isEmpty())
        QCOMPARE(shownRows[1], QString("http://2/"));
}

void LinkReaderTest::failedReadingChangesNothing() {
    MainForm* main = forms::FormInstance<MainForm>::load();
    main->URLtxt->setText("http://typed/");
    main->setSavedText("http://saved/");
    main->setCurrentFile("/somewhere/old.url", "old.url",
                         linkdoc::LinkDocument::Caption::ShowTitle);
    bool editorShown = false;
    for (const QString name : {"one.url", "empty.ram", "big.ram"}) {
        QByteArray bytes = name == QString("one.url") ? "[InternetShortcut]\r\n" : "";
        if (name == QString("big.ram"))
            bytes = "a\r\nb\r\n" + repeated('c', linkfile::MaxLineBytes + 1);
        const QString p = fixture(name, bytes);
        QVERIFY(!main->applyReading(linkfile::readLinkFile(p, name),
                                    [&](const auto&, const auto&) { editorShown = true; }));
        QCOMPARE(main->URLtxt->text(), QString("http://typed/"));
        QCOMPARE(main->OURL(), QString("http://saved/"));
        QCOMPARE(main->FN(), QString("/somewhere/old.url"));
        QCOMPARE(main->FT(), QString("old.url"));
        QCOMPARE(main->windowTitle(), QString("Tarnwick - old.url"));
        QVERIFY(!editorShown);
    }
}

// The text box holds a link of any length: 100,000 characters read from a file stay whole, and
// the next save writes them all back.
void LinkReaderTest::longLinkThroughOpenAndSave() {
    forms::ScriptedModalSeam seam;
    const QByteArray link = "data:text/plain," + repeated('q', 100000);
    const QByteArray bytes = "[InternetShortcut]\r\nURL=" + link + "\r\n";
    const QString p = fixture("long.url", bytes);
    MainForm* main = forms::FormInstance<MainForm>::show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QVERIFY(main->applyReading(linkfile::readLinkFile(p, "long.url"), {}));
    QCOMPARE(main->URLtxt->text().size(), link.size());
    QCOMPARE(main->URLtxt->text().toLatin1(), link);

    // Typing at the end goes past the old cap too.
    main->URLtxt->setFocus();
    main->URLtxt->end(false);
    QTest::keyClicks(main->URLtxt, "zz");
    QCOMPARE(main->URLtxt->text().size(), link.size() + 2);

    QCOMPARE(main->saveStep(), MainForm::SaveResult::Written);
    QVERIFY(seam.asked().isEmpty());
    QCOMPARE(readBytes(p), "[InternetShortcut]\r\nURL=" + link + "zz\r\n");
}

void LinkReaderTest::sameFileTwiceSameResult() {
    for (const QString name : {"twice.url", "twice.ram"}) {
        const QString p = fixture(name, "a=b\r\nURL=http://1/\r\nhttp://2/\r\n");
        const Reading first = linkfile::readLinkFile(p, name);
        const Reading second = linkfile::readLinkFile(p, name);
        QVERIFY(first.completed);
        QCOMPARE(second.completed, first.completed);
        QCOMPARE(second.linkText, first.linkText);
        QCOMPARE(second.caption, first.caption);
        QCOMPARE(second.playList, first.playList);
        // Closed after each reading: the file can be removed and replaced at once.
        QVERIFY(QFile::remove(p));
    }
}

QTEST_MAIN(LinkReaderTest)
#include "tst_linkreader.moc"

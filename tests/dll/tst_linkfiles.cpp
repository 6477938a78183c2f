// The link files TWK_Class writes, byte for byte, and how its writes fail.

#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace testsupport;

// Drives one _TWK_Class object through Create_File and Create_RAList and compares the files left
// on disk with the expected bytes. The private helpers turn Qt strings into the BSTR addresses
// these calls take; the slots feed them rows of data and read the result back. The component made
// in initTestCase serves the whole run, so calls made after a failed one show that it still works.
// The tests share the folder m_dir and keep apart by file name, except the two that make a fresh
// folder for each row.
class LinkFilesTest : public QObject {
    Q_OBJECT

private:
    com::Ptr<_TWK_Class> m_twk;
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Not a slot, so Qt Test does not run it, although the slot createFile() shares its name. The
    // local Bstr objects outlive the call, which keeps the addresses handed over valid.
    HRESULT createFile(const QString& file, const QString& text) {
        com::Bstr name(file);
        com::Bstr url(text);
        return m_twk->Create_File(name.address(), url.address());
    }

    HRESULT createRAList(const QString& file, const QStringList& entries) {
        com::Bstr name(file);
        com::Bstr e[6]{com::Bstr(entries.value(0)), com::Bstr(entries.value(1)),
                       com::Bstr(entries.value(2)), com::Bstr(entries.value(3)),
                       com::Bstr(entries.value(4)), com::Bstr(entries.value(5))};
        return m_twk->Create_RAList(name.address(), e[0].address(), e[1].address(), e[2].address(),
                                    e[3].address(), e[4].address(), e[5].address());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        useBuiltLibrary();
        m_twk = createComponent();
        QVERIFY(m_twk);
    }

    void createFile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray shortcut = "[InternetShortcut]\r\nURL=";
        QTest::newRow("ordinary link")
            << "http://www.example.com/" << shortcut + "http://www.example.com/\r\n";
        QTest::newRow("empty text") << "" << shortcut + "\r\n";
        QTest::newRow("blanks kept") << "  ftp://host  " << shortcut + "  ftp://host  \r\n";
        QTest::newRow("stream") << "( RealAudio ) http://media.example/a.rm"
                                << QByteArray("http://media.example/a.rm\r\n");
        QTest::newRow("marker and scheme alone")
            << "( RealAudio ) http://" << QByteArray("http://\r\n");
        QTest::newRow("marker, other case")
            << "( realaudio ) http://x" << shortcut + "( realaudio ) http://x\r\n";
        QTest::newRow("scheme, other case")
            << "( RealAudio ) HTTP://x" << shortcut + "( RealAudio ) HTTP://x\r\n";
        QTest::newRow("no blank after marker")
            << "( RealAudio )http://x" << shortcut + "( RealAudio )http://x\r\n";
        QTest::newRow("spaced marker")
            << "( Real Audio ) http://x" << shortcut + "( Real Audio ) http://x\r\n";
        QTest::newRow("other scheme after marker")
            << "( RealAudio ) rtsp://x" << shortcut + "( RealAudio ) rtsp://x\r\n";
        QTest::newRow("shorter than the prefix")
            << "( RealAudio ) http:/" << shortcut + "( RealAudio ) http:/\r\n";
        QTest::newRow("marker inside")
            << "x( RealAudio ) http://y" << shortcut + "x( RealAudio ) http://y\r\n";
        // The expected bytes come from toLocal8Bit(), so they follow the locale of the run: under
        // UTF-8 the accented letter is the two bytes C3 A9.
        QTest::newRow("accented, in the locale's encoding")
            << QStringLiteral("http://caf\u00e9.example/")
            << shortcut + QStringLiteral("http://caf\u00e9.example/").toLocal8Bit() + "\r\n";
    }

    void createFile() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The rows share link.url, so from the second row on the previous row's file is being
        // replaced, stream over shortcut and shortcut over stream, and nothing of it may show.
        const QString file = path(QStringLiteral("link.url"));
        QCOMPARE(createFile(file, text), S_OK);
        QCOMPARE(readBytes(file), bytes);
        // Writing the same text again gives the same file.
        QCOMPARE(createFile(file, text), S_OK);
        QCOMPARE(readBytes(file), bytes);
    }

    // The text alone picks the form: a plain link gets the section even in a .ram file, and the
    // marker gives the bare line even without an extension.
    void createFileIgnoresTheExtension() {
        QCOMPARE(createFile(path(QStringLiteral("a.ram")), QStringLiteral("http://x")), S_OK);
        QCOMPARE(readBytes(path(QStringLiteral("a.ram"))),
                 QByteArray("[InternetShortcut]\r\nURL=http://x\r\n"));
        QCOMPARE(
            createFile(path(QStringLiteral("noext")), QStringLiteral("( RealAudio ) http://s")),
            S_OK);
        QCOMPARE(readBytes(path(QStringLiteral("noext"))), QByteArray("http://s\r\n"));
    }

    // Empty entries are left out with no blank line in their place; the others keep their order
    // and each ends in CR LF. An entry of three blanks is not empty and is written as it stands.
    // Six empty entries still succeed and leave a file of zero bytes.
    void createRAList_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("six") << QStringList{"a", "b", "c", "d", "e", "f"}
                             << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
        QTest::newRow("1, 3 and 6") << QStringList{"http://1", "", "http://3", "", "", "file:/6"}
                                    << QByteArray("http://1\r\nhttp://3\r\nfile:/6\r\n");
        QTest::newRow("only the last")
            << QStringList{"", "", "", "", "", "z"} << QByteArray("z\r\n");
        QTest::newRow("prefix and blanks kept")
            << QStringList{"http://", "   ", "", "", "", ""} << QByteArray("http://\r\n   \r\n");
        QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""} << QByteArray();
    }

    void createRAList() {
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("list.ram"));
        // A longer file stood there before: nothing of it may remain.
        QVERIFY(writeBytes(file, QByteArray(4096, 'x')));
        QCOMPARE(createRAList(file, entries), S_OK);
        QCOMPARE(readBytes(file), bytes);
        QCOMPARE(QFileInfo(file).size(), bytes.size());
    }

    void singleLinkAndOneEntryListAreTheSame() {
        QCOMPARE(createFile(path(QStringLiteral("one.ram")),
                            QStringLiteral("( RealAudio ) http://s/a.rm")),
                 S_OK);
        QCOMPARE(createRAList(path(QStringLiteral("list1.ram")), {"http://s/a.rm"}), S_OK);
        QCOMPARE(readBytes(path(QStringLiteral("one.ram"))),
                 readBytes(path(QStringLiteral("list1.ram"))));
    }

    // Renaming a new file over the given path would turn the symbolic link into a regular file and
    // leave the target with its old text. The write has to reach the target through the link and
    // leave its permissions alone.
    void replacingKeepsModeAndFollowsLinks() {
        const QString target = path(QStringLiteral("target.url"));
        QVERIFY(writeBytes(target, "old"));
        // 0640 differs both from the 0600 common for temporary files and from the 0644 a umask of
        // 022 gives, so a kept mode cannot be mistaken for a default.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        const QString link = path(QStringLiteral("link-to-target.url"));
        QVERIFY(QFile::link(target, link));

        QCOMPARE(createFile(link, QStringLiteral("http://new")), S_OK);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("[InternetShortcut]\r\nURL=http://new\r\n"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        // No temporary file is left behind.
        QCOMPARE(QDir(m_dir.path()).entryList(QStringList{".twk-*"}, QDir::Hidden | QDir::Files),
                 QStringList());
    }

    void newFileTakesTheUsualMode() {
        // The mask belongs to the whole process, so the old one is remembered and put back after
        // the write. With 022 the usual 0666 becomes 0644, whatever mask the run started with; a
        // temporary file's 0600 would fail the check.
        const mode_t mask = ::umask(022);
        const QString file = path(QStringLiteral("new-file.url"));
        QCOMPARE(createFile(file, QStringLiteral("http://new")), S_OK);
        ::umask(mask);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
    }

    // The names refer to the tree writeFailures() builds: "missing" is not made there, "folder" is
    // a directory, and "plain" is a regular file, so a path below it gives ENOTDIR.
    void writeFailures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expectedErrno");
        QTest::newRow("empty name") << QString() << ENOENT;
        QTest::newRow("missing folder") << QStringLiteral("missing/a.url") << ENOENT;
        QTest::newRow("folder as target") << QStringLiteral("folder") << EISDIR;
        QTest::newRow("read-only file") << QStringLiteral("readonly.url") << EACCES;
        QTest::newRow("read-only folder") << QStringLiteral("rofolder/a.url") << EACCES;
        QTest::newRow("below a file") << QStringLiteral("plain/a.url") << ENOTDIR;
        QTest::newRow("full device") << QStringLiteral("full") << ENOSPC;
    }

    void writeFailures() {
        QFETCH(QString, name);
        QFETCH(int, expectedErrno);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("rofolder")));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("rofolder/kept.url")), "kept"));
        // kept.url has to be written before the folder loses its write permission. The mode goes
        // back to 0755 at the end, since an entry cannot be removed from a read-only folder when
        // the temporary folder is cleaned up.
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("rofolder"))).constData(),
                        0555) == 0);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("readonly.url")), "kept"));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("readonly.url"))).constData(),
                        0444) == 0);
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("plain")), "file"));
        // The device is made for its own row alone. Where that is not permitted, QSKIP passes over
        // this row and the others still run.
        if (name == QLatin1String("full")) {
            // A private device that answers every write with "no space left", made only where
            // we may (as root); never the system's own /dev/full.
            if (::mknod(QFile::encodeName(dir.filePath(name)).constData(), S_IFCHR | 0666,
                        makedev(1, 7)) != 0)
                QSKIP("making a device node needs root");
        }

        // An empty name has to reach the component empty; joined to the folder's path it would
        // name the folder instead.
        const QString file = name.isEmpty() ? name : dir.filePath(name);
        // A device reads without end: only a regular file's bytes are compared.
        auto contents = [&file] {
            return QFileInfo(file).isFile() ? readBytes(file) : QByteArray("<not a file>");
        };
        // For readonly.url this is "kept". For the other targets it is "<not a file>", so the
        // comparisons after the calls also show that no regular file has appeared there.
        const QByteArray before = contents();
        const HRESULT hr = createFile(file, QStringLiteral("http://x"));
        QVERIFY(FAILED(hr));
        QCOMPARE(ERRNO_FROM_HRESULT(hr), expectedErrno);
        QCOMPARE(contents(), before);
        const HRESULT listHr = createRAList(file, {"http://x"});
        QCOMPARE(ERRNO_FROM_HRESULT(listHr), expectedErrno);
        QCOMPARE(contents(), before);

        // The failure hinders nothing that follows.
        const QString good = dir.filePath(QStringLiteral("folder/good.url"));
        QCOMPARE(createFile(good, QStringLiteral("http://y")), S_OK);
        QCOMPARE(readBytes(good), QByteArray("[InternetShortcut]\r\nURL=http://y\r\n"));
        ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("rofolder"))).constData(), 0755);
    }

    // Shortcuts other programs made: written over with a new link, every byte but the link's
    // value stays, each line with its own end.
    void keepsWhatOtherProgramsStored_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after"); // with the link http://new.example/
        const QByteArray browserTail = "Modified=20F06BA06D07BD014D\r\n"
                                       "HotKey=0\r\n"
                                       "IconFile=https://old.example/favicon.ico\r\n"
                                       "IconIndex=1\r\n";
        // BASEURL= contains the text URL= but is another key in another section, so it stays. In
        // the shortcut section just the value behind URL= changes, and the four lines after it
        // follow unaltered.
        QTest::newRow("browser-made, CR LF")
            << "[DEFAULT]\r\nBASEURL=https://old.example/\r\n[InternetShortcut]\r\n"
               "URL=https://old.example/\r\n" +
                   browserTail
            << "[DEFAULT]\r\nBASEURL=https://old.example/\r\n[InternetShortcut]\r\n"
               "URL=http://new.example/\r\n" +
                   browserTail;
        const QByteArray store = "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n";
        QTest::newRow("property store first")
            << store + "[InternetShortcut]\r\nIDList=\r\nURL=https://old.example/a\r\n"
            << store + "[InternetShortcut]\r\nIDList=\r\nURL=http://new.example/\r\n";
        QTest::newRow("LF, key after the link")
            << QByteArray("[InternetShortcut]\nURL=http://old/\nIconIndex=0\n")
            << QByteArray("[InternetShortcut]\nURL=http://new.example/\nIconIndex=0\n");
        QTest::newRow("byte order mark kept")
            << QByteArray("\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://old/\r\nIconIndex=2\r\n")
            << QByteArray(
                   "\xEF\xBB\xBF[InternetShortcut]\r\nURL=http://new.example/\r\nIconIndex=2\r\n");
        // CR LF, LF and a lone CR each end a line here. If the lone CR did not, URL=old would
        // belong to the WorkingDirectory value and a link line would have to be added. The last
        // line had no end and gets none.
        QTest::newRow("mixed ends, last line without one")
            << QByteArray("[InternetShortcut]\r\nIconIndex=1\nWorkingDirectory=C:\\\rURL=old")
            << QByteArray("[InternetShortcut]\r\nIconIndex=1\nWorkingDirectory=C:\\\rURL=http://"
                          "new.example/");
        // Every copy of the link gets the new one, so that readers that take the last copy
        // (GLib, configparser) read what this program reads, the first.
        QTest::newRow("URL= of another section left alone, the section's second URL= set")
            << QByteArray("[Other]\r\nURL=keep\r\n[InternetShortcut]\r\nURL=old\r\nURL=second\r\n")
            << QByteArray("[Other]\r\nURL=keep\r\n[InternetShortcut]\r\nURL=http://new.example/\r\n"
                          "URL=http://new.example/\r\n");
        QTest::newRow("the section twice: both set")
            << QByteArray("[InternetShortcut]\nURL=a\n[Other]\nURL=keep\n[InternetShortcut]\n"
                          "IconIndex=1\nURL=b\n")
            << QByteArray("[InternetShortcut]\nURL=http://new.example/\n[Other]\nURL=keep\n"
                          "[InternetShortcut]\nIconIndex=1\nURL=http://new.example/\n");
        QTest::newRow("section and key in lower case, spelt as they were")
            << QByteArray("[internetshortcut]\r\nurl=old\r\nIconIndex=1\r\n")
            << QByteArray("[internetshortcut]\r\nurl=http://new.example/\r\nIconIndex=1\r\n");
        // The tab before = and the two blanks after it stay, because the value starts behind them.
        // The blank after old belongs to the old value and goes with it.
        QTest::newRow("blanks round =, kept")
            << QByteArray("[InternetShortcut]\r\nIconIndex=1\r\nURL\t=  old \r\n")
            << QByteArray("[InternetShortcut]\r\nIconIndex=1\r\nURL\t=  http://new.example/\r\n");
        QTest::newRow("URLs= is another key: one added")
            << QByteArray("[InternetShortcut]\r\nURLs=keep\r\n")
            << QByteArray("[InternetShortcut]\r\nURLs=keep\r\nURL=http://new.example/\r\n");
        // Blanks after the closing bracket do not spoil a header, but a blank before a key does: "
        // URL=x" is left alone and the unindented line takes the link.
        QTest::newRow("header with blanks around, indented key is no link")
            << QByteArray("[InternetShortcut]  \r\n URL=x\r\nURL=old\r\n")
            << QByteArray("[InternetShortcut]  \r\n URL=x\r\nURL=http://new.example/\r\n");
        // The new line goes after the section's last line that is not blank, IconIndex=1, and ends
        // in LF like its neighbours.
        QTest::newRow("no link line: added before the blank line and the next section")
            << QByteArray("[InternetShortcut]\nIconIndex=1\n\n[{000214A0-0000}]\nProp3=19,2\n")
            << QByteArray("[InternetShortcut]\nIconIndex=1\nURL=http://new.example/\n\n"
                          "[{000214A0-0000}]\nProp3=19,2\n");
        // IconIndex=1 first needs an end of its own, so CR LF goes in between. The new last line
        // then lacks one, as the old last line did.
        QTest::newRow("no link line, file ends without an end")
            << QByteArray("[X]\r\na=1\r\n[InternetShortcut]\r\nIconIndex=1")
            << QByteArray(
                   "[X]\r\na=1\r\n[InternetShortcut]\r\nIconIndex=1\r\nURL=http://new.example/");
        QTest::newRow("header alone")
            << QByteArray("[InternetShortcut]")
            << QByteArray("[InternetShortcut]\r\nURL=http://new.example/");
        // The trailing blank line counts as something to keep, so it survives, unlike the line
        // ends of the bare two-line files in writtenInItsOwnFormOver_data().
        QTest::newRow("header and link, then a blank line")
            << QByteArray("[InternetShortcut]\r\nURL=old\r\n\r\n")
            << QByteArray("[InternetShortcut]\r\nURL=http://new.example/\r\n\r\n");
    }

    void keepsWhatOtherProgramsStored() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString file = path(QStringLiteral("foreign.url"));
        QVERIFY(writeBytes(file, before));
        QCOMPARE(createFile(file, QStringLiteral("http://new.example/")), S_OK);
        QCOMPARE(readBytes(file), after);
    }

    // Files with nothing to keep get the library's own two lines (or, for a stream, its one).
    void writtenInItsOwnFormOver_data() {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("after");
        const QByteArray own = "[InternetShortcut]\r\nURL=http://new/\r\n";
        // IconIndex=1 is a line that a new link would keep. A stream has no section to hold it, so
        // the last row expects the whole shortcut to go.
        const QByteArray foreign = "[InternetShortcut]\r\nURL=http://old/\r\nIconIndex=1\r\n";
        QTest::newRow("no file") << QByteArray("<none>") << "http://new/" << own;
        QTest::newRow("its own two lines")
            << QByteArray("[InternetShortcut]\r\nURL=http://old/\r\n") << "http://new/" << own;
        // With nothing else in the file, its LF ends are not kept either. In the LF row of
        // keepsWhatOtherProgramsStored_data() a third line makes the difference.
        QTest::newRow("the two lines with LF ends")
            << QByteArray("[InternetShortcut]\nURL=http://old/\n") << "http://new/" << own;
        QTest::newRow("the two lines, the last without an end")
            << QByteArray("[InternetShortcut]\r\nURL=http://old/") << "http://new/" << own;
        QTest::newRow("empty file") << QByteArray("") << "http://new/" << own;
        QTest::newRow("not a shortcut") << QByteArray("hello\r\nURL=x\r\n") << "http://new/" << own;
        // The third line gives the row its meaning: if the indented header counted, IconIndex=1
        // would be kept and the result would have three lines.
        QTest::newRow("indented header is no header")
            << QByteArray(" [InternetShortcut]\r\nURL=x\r\nIconIndex=1\r\n") << "http://new/"
            << own;
        // Only the first line may carry a byte order mark; on a later line it is a character,
        // and the header behind it no header, for the reader as for the writer.
        QTest::newRow("later header behind a byte order mark is no header")
            << QByteArray(
                   "[Other]\r\nURL=keep\r\n\xEF\xBB\xBF[InternetShortcut]\r\nIconIndex=1\r\n")
            << "http://new/" << own;
        // The length is passed because the array would otherwise end at the NUL, right after
        // Icon=, and hold nothing binary.
        QTest::newRow("binary: a NUL byte")
            << QByteArray("[InternetShortcut]\r\nURL=x\r\nIcon=\0\r\n", 34) << "http://new/" << own;
        QTest::newRow("too large")
            << "[InternetShortcut]\r\nURL=x\r\n" + QByteArray(8 * 1024 * 1024, 'k') << "http://new/"
            << own;
        QTest::newRow("a stream over a foreign shortcut")
            << foreign << "( RealAudio ) http://s/a.rm" << QByteArray("http://s/a.rm\r\n");
    }

    void writtenInItsOwnFormOver() {
        QFETCH(QByteArray, before);
        QFETCH(QString, text);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("link.url"));
        // No file needs a marker of its own, since an empty array already stands for the "empty
        // file" row. The fresh folder ensures that nothing is there.
        if (before != "<none>")
            QVERIFY(writeBytes(file, before));
        QCOMPARE(createFile(file, text), S_OK);
        QCOMPARE(readBytes(file), after);
    }

    void nullArgumentsAreRefused() {
        // The same valid string fills whichever argument is not null, so the refusal can come only
        // from the null one. The last check shows that the refused calls created no file.
        com::Bstr name(path(QStringLiteral("n.url")));
        QCOMPARE(m_twk->Create_File(name.address(), nullptr), E_POINTER);
        QCOMPARE(m_twk->Create_File(nullptr, name.address()), E_POINTER);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("n.url"))));
    }
};

// Builds a main() around QCoreApplication, so the test needs no display. The moc output is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(LinkFilesTest)
#include "tst_linkfiles.moc"

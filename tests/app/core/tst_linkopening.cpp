// Which links go to the desktop's default handler and which are kept back with a reason, what a
// link file given to --open-link hands on, and what a drop means. Plain code, no display.
#include "LinkDrop.h"
#include "LinkOpening.h"
#include "LinkReader.h"
#include "Nobody.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::writeBytes;
using DropKind = linkdrop::Drop::Kind;

Q_DECLARE_METATYPE(DropKind)

class LinkOpeningTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString fileUrl(const QString& name) const {
        return QUrl::fromLocalFile(path(name)).toString();
    }

private slots:
    void initTestCase();

    void schemes_data();
    void schemes();
    void fileLinks_data();
    void fileLinks();
    void unreadableFileAsNobody();
    void linkFiles_data();
    void linkFiles();
    void drops_data();
    void drops();
};

void LinkOpeningTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Another user must reach the fixtures.
    QVERIFY(QFile::setPermissions(
        m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(writeBytes(path("page.html"), "<p>hello</p>\n"));
    QVERIFY(writeBytes(path("song.mp3"), "ID3"));
    QVERIFY(writeBytes(path("with blank.txt"), "text\n"));
    QVERIFY(writeBytes(path("run.sh"), "#!/bin/sh\necho run\n"));
    QVERIFY(QFile::setPermissions(path("run.sh"), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther));
    QVERIFY(writeBytes(path("other.sh"), "echo run\n"));
    QVERIFY(QFile::setPermissions(path("other.sh"), QFile::ReadOwner | QFile::ExeOther));
    QVERIFY(writeBytes(path("home.url"), "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    QVERIFY(writeBytes(path("HOME.URL"), "[InternetShortcut]\r\nURL=http://example.org/\r\n"));
    QVERIFY(writeBytes(path("song.ram"), "http://example.org/a.ra\r\n"));
    QVERIFY(writeBytes(path("launcher.desktop"), "[Desktop Entry]\nType=Application\nExec=sh\n"));
    QVERIFY(writeBytes(path("mac.webloc"), "bplist00"));
    QVERIFY(writeBytes(path("entry.txt"),
                       "# made elsewhere\n\n[Desktop Entry]\nType=Application\nExec=sh\n"));
    QVERIFY(writeBytes(path("shortcut.txt"), "[InternetShortcut]\nURL=http://example.org/\n"));
    QVERIFY(writeBytes(path("mentions.txt"), "Some text\n[Desktop Entry]\n"));
    QVERIFY(QFile::link(path("page.html"), path("to-page.txt")));
    QVERIFY(QFile::link(path("launcher.desktop"), path("to-launcher.txt")));
    QVERIFY(QFile::link(path("entry.txt"), path("to-entry.html")));
    QVERIFY(QFile::link(path("run.sh"), path("to-run.txt")));
    QVERIFY(QFile::link(path("nowhere"), path("dangling.txt")));
    QVERIFY(QFile::link(m_dir.path(), path("to-folder")));
    QVERIFY(QDir().mkpath(path("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0644), 0);
}

// ---------------------------------------------------------------------------------------------
// A link text: handed on as it stands (the marker and surrounding blanks gone), or kept back

void LinkOpeningTest::schemes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("handed"); // empty: nothing handed on
    QTest::addColumn<QString>("reason"); // a part of the reason given

    QTest::newRow("http") << "http://example.org/a?b=c#d"
                          << "http://example.org/a?b=c#d"
                          << "";
    QTest::newRow("https") << "https://example.org/"
                           << "https://example.org/"
                           << "";
    QTest::newRow("ftp") << "ftp://ftp.example.org/pub/"
                         << "ftp://ftp.example.org/pub/"
                         << "";
    QTest::newRow("rtsp") << "rtsp://media.example.org/a.rm"
                          << "rtsp://media.example.org/a.rm"
                          << "";
    QTest::newRow("pnm") << "pnm://media.example.org/a.ra"
                         << "pnm://media.example.org/a.ra"
                         << "";
    QTest::newRow("mms") << "mms://media.example.org/a"
                         << "mms://media.example.org/a"
                         << "";
    QTest::newRow("telnet") << "telnet://bbs.example.org:23"
                            << "telnet://bbs.example.org:23"
                            << "";
    QTest::newRow("gopher") << "gopher://gopher.example.org/"
                            << "gopher://gopher.example.org/"
                            << "";
    QTest::newRow("scheme in capitals") << "HTTP://Example.org/"
                                        << "http://example.org/"
                                        << "";
    QTest::newRow("RealAudio marker dropped") << "( RealAudio ) http://example.org/a.ra"
                                              << "http://example.org/a.ra"
                                              << "";
    QTest::newRow("blanks around") << "  https://example.org/  "
                                   << "https://example.org/"
                                   << "";

    const QString onlyThese = "Tarnwick opens only http, https, ftp, rtsp, pnm, mms, telnet, "
                              "gopher and file links, and ";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "" << onlyThese + "\"javascript:\" is none of them.";
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>"
                          << "" << onlyThese + "\"data:\" is none of them.";
    QTest::newRow("gother") << "gother://example.org/"
                            << ""
                            << "\"gother:\" is none of them.";
    QTest::newRow("mailto") << "mailto:a@example.org"
                            << ""
                            << "\"mailto:\" is none of them.";
    QTest::newRow("a drive letter") << "C:\\links\\a.url"
                                    << ""
                                    << "\"c:\" is none of them.";
    QTest::newRow("empty") << ""
                           << ""
                           << "There is no link to open.";
    QTest::newRow("blanks only") << "   "
                                 << ""
                                 << "There is no link to open.";
    QTest::newRow("marker alone") << "( RealAudio ) "
                                  << ""
                                  << "There is no link to open.";
    QTest::newRow("relative") << "www.example.org/page"
                              << ""
                              << "\"www.example.org/page\" is not a whole link";
    QTest::newRow("relative path") << "../page.html"
                                   << ""
                                   << "names no scheme";
    QTest::newRow("untouched http://") << "http://"
                                       << ""
                                       << "\"http://\" names no host.";
    QTest::newRow("rtsp without host") << "rtsp:/a.rm"
                                       << ""
                                       << "names no host.";
    QTest::newRow("invalid") << "http://exa mple.org/"
                             << ""
                             << "is not a valid link";
    // The marker is only taken off in front, exactly.
    QTest::newRow("marker in lower case") << "( realaudio ) http://example.org/"
                                          << ""
                                          << "is not a valid link";
}

void LinkOpeningTest::schemes() {
    QFETCH(QString, text);
    QFETCH(QString, handed);
    QFETCH(QString, reason);
    const linkopen::Judgement judgement = linkopen::judge(text);
    QCOMPARE(judgement.handsOn(), !handed.isEmpty());
    QCOMPARE(judgement.url, handed.isEmpty() ? QUrl() : QUrl(handed));
    if (handed.isEmpty())
        QVERIFY2(judgement.reason.contains(reason), qPrintable(judgement.reason));
    else
        QCOMPARE(judgement.reason, QString());
}

// ---------------------------------------------------------------------------------------------
// A file link: only an existing ordinary file that cannot be run and is no link file

void LinkOpeningTest::fileLinks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handed");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a page") << fileUrl("page.html") << true << "";
    QTest::newRow("a name with a blank") << fileUrl("with blank.txt") << true << "";
    QTest::newRow("localhost") << "file://localhost" + path("song.mp3") << true << "";
    QTest::newRow("a link to a page") << fileUrl("to-page.txt") << true << "";
    QTest::newRow("text naming a group later") << fileUrl("mentions.txt") << true << "";

    QTest::newRow("missing") << fileUrl("nowhere.html") << false << "does not exist";
    QTest::newRow("a dangling link") << fileUrl("dangling.txt") << false << "link to nothing";
    QTest::newRow("a folder") << fileUrl("folder") << false << "is not an ordinary file";
    QTest::newRow("a link to a folder")
        << fileUrl("to-folder") << false << "is not an ordinary file";
    QTest::newRow("a pipe") << fileUrl("pipe") << false << "is not an ordinary file";
    QTest::newRow("a device") << "file:///dev/null" << false << "is not an ordinary file";
    QTest::newRow("a program") << fileUrl("run.sh") << false << "may be run as a program";
    QTest::newRow("runnable by others only")
        << fileUrl("other.sh") << false << "may be run as a program";
    QTest::newRow("a link to a program")
        << fileUrl("to-run.txt") << false << "may be run as a program";
    QTest::newRow(".url") << fileUrl("home.url") << false << "is a link file itself";
    QTest::newRow(".URL") << fileUrl("HOME.URL") << false << "is a link file itself";
    QTest::newRow(".ram") << fileUrl("song.ram") << false << "is a link file itself";
    QTest::newRow(".desktop") << fileUrl("launcher.desktop") << false << "is a link file itself";
    QTest::newRow(".webloc") << fileUrl("mac.webloc") << false << "is a link file itself";
    QTest::newRow("a desktop entry by content")
        << fileUrl("entry.txt") << false << "is a link file itself";
    QTest::newRow("a shortcut by content")
        << fileUrl("shortcut.txt") << false << "is a link file itself";
    QTest::newRow("a link to a .desktop")
        << fileUrl("to-launcher.txt") << false << "is a link file itself";
    QTest::newRow("a link to an entry by content")
        << fileUrl("to-entry.html") << false << "is a link file itself";
    QTest::newRow("another host") << "file://server.example.org" + path("page.html") << false
                                  << "names no file on this computer";
    QTest::newRow("a relative file link")
        << "file:page.html" << false << "names no file on this computer";
}

void LinkOpeningTest::fileLinks() {
    QFETCH(QString, text);
    QFETCH(bool, handed);
    QFETCH(QString, reason);
    const linkopen::Judgement judgement = linkopen::judge(text);
    QVERIFY2(judgement.handsOn() == handed, qPrintable(judgement.reason));
    if (handed)
        QCOMPARE(judgement.url, QUrl(text));
    else
        QVERIFY2(judgement.reason.contains(reason), qPrintable(judgement.reason));
}

void LinkOpeningTest::unreadableFileAsNobody() {
    const testsupport::Nobody nobody = testsupport::findNobody();
    if (!nobody.usable)
        QSKIP("needs root, the user nobody and runuser");
    const QString secret = path("secret.txt");
    QVERIFY(writeBytes(secret, "for root's eyes\n"));
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    // Root reads it; nobody cannot, and is told so rather than handing on what it cannot check.
    QCOMPARE(linkopen::whyNotOpenFile(secret), QString());
    QCOMPARE(testsupport::outputAsNobody(QStringLiteral(TWK_LINKOPENING_PROBE), {secret}),
             QString("The file \"%1\" cannot be read.").arg(secret));
    QCOMPARE(
        testsupport::outputAsNobody(QStringLiteral(TWK_LINKOPENING_PROBE), {path("page.html")}),
        QString());
}

// ---------------------------------------------------------------------------------------------
// --open-link: what a link file hands on

void LinkOpeningTest::linkFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written unless empty
    QTest::addColumn<QString>("handed");     // "SELF": the file itself
    QTest::addColumn<QString>("reason");

    QTest::newRow("a shortcut") << "a.url"
                                << QByteArray("[InternetShortcut]\r\nURL=https://example.org/x\r\n")
                                << "https://example.org/x"
                                << "";
    QTest::newRow("a shortcut to a RealPlayer link")
        << "b.url" << QByteArray("[InternetShortcut]\r\nURL=( RealAudio ) pnm://example.org/a\r\n")
        << "pnm://example.org/a"
        << "";
    QTest::newRow("a metafile goes whole") << "c.ram"
                                           << QByteArray("http://example.org/1.ra\r\n"
                                                         "http://example.org/2.ra\r\n")
                                           << "SELF"
                                           << "";
    QTest::newRow("a single stream goes whole too")
        << "d.ram" << QByteArray("( RealAudio ) http://example.org/1.ra\r\n") << "SELF"
        << "";
    QTest::newRow("a shortcut to script")
        << "e.url" << QByteArray("[InternetShortcut]\r\nURL=javascript:x\r\n") << ""
        << "\"javascript:\" is none of them";
    QTest::newRow("a shortcut to gother")
        << "f.url" << QByteArray("[InternetShortcut]\r\nURL=gother://x/\r\n") << ""
        << "\"gother:\" is none of them";
    QTest::newRow("a shortcut to itself") << "g.url" << QByteArray() << ""
                                          << "is a link file itself";
    QTest::newRow("missing") << "missing.url" << QByteArray() << ""
                             << "";
}

void LinkOpeningTest::linkFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, handed);
    QFETCH(QString, reason);
    const QString file = path(name);
    if (!content.isEmpty())
        QVERIFY(writeBytes(file, content));
    else if (name == "g.url")
        QVERIFY(writeBytes(
            file, "[InternetShortcut]\r\nURL=" + QUrl::fromLocalFile(file).toEncoded() + "\r\n"));

    const linkopen::Judgement judgement = linkopen::judgeLinkFile(file);
    if (handed == "SELF")
        QCOMPARE(judgement.url, QUrl::fromLocalFile(file));
    else if (!handed.isEmpty())
        QCOMPARE(judgement.url, QUrl(handed));
    else if (!reason.isEmpty())
        QVERIFY2(judgement.reason.contains(reason), qPrintable(judgement.reason));
    else // a reading that fails says what the reader says
        QCOMPARE(judgement.reason, linkfile::whyNotRead(file));
    QCOMPARE(judgement.handsOn(), !handed.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Drops

void LinkOpeningTest::drops_data() {
    QTest::addColumn<QList<QUrl>>("urls"); // set as text/uri-list unless empty
    QTest::addColumn<QString>("text");     // set as plain text unless null
    QTest::addColumn<DropKind>("kind");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("file");

    const auto local = [this](const QString& name) { return QUrl::fromLocalFile(path(name)); };
    QTest::newRow("one web link") << QList<QUrl>{QUrl("https://example.org/a")} << QString()
                                  << DropKind::Link << "https://example.org/a"
                                  << "";
    QTest::newRow("uri-list wins over text")
        << QList<QUrl>{QUrl("https://example.org/a")} << "https://example.org/b" << DropKind::Link
        << "https://example.org/a"
        << "";
    QTest::newRow("a shortcut file")
        << QList<QUrl>{local("home.url")} << QString() << DropKind::LinkFile
        << local("home.url").toString() << path("home.url");
    QTest::newRow("a metafile") << QList<QUrl>{local("song.ram")} << QString() << DropKind::LinkFile
                                << local("song.ram").toString() << path("song.ram");
    QTest::newRow("a .desktop") << QList<QUrl>{local("launcher.desktop")} << QString()
                                << DropKind::LinkFile << local("launcher.desktop").toString()
                                << path("launcher.desktop");
    QTest::newRow("a .webloc") << QList<QUrl>{local("mac.webloc")} << QString()
                               << DropKind::LinkFile << local("mac.webloc").toString()
                               << path("mac.webloc");
    QTest::newRow("any other file is a link to it")
        << QList<QUrl>{local("song.mp3")} << QString() << DropKind::Link
        << local("song.mp3").toString() << "";
    QTest::newRow("two files") << QList<QUrl>{local("home.url"), local("song.ram")} << QString()
                               << DropKind::Nothing << ""
                               << "";
    QTest::newRow("two links") << QList<QUrl>{QUrl("http://a.example/"), QUrl("http://b.example/")}
                               << QString() << DropKind::Nothing << ""
                               << "";
    QTest::newRow("a folder") << QList<QUrl>{local("folder")} << QString() << DropKind::Nothing
                              << ""
                              << "";
    QTest::newRow("one line of text") << QList<QUrl>{} << "  ftp://example.org/pub\n"
                                      << DropKind::Link << "ftp://example.org/pub"
                                      << "";
    QTest::newRow("any one line") << QList<QUrl>{} << "not a link" << DropKind::Link << "not a link"
                                  << "";
    QTest::newRow("two lines") << QList<QUrl>{} << "http://a.example/\nhttp://b.example/"
                               << DropKind::Nothing << ""
                               << "";
    QTest::newRow("lines split by CR")
        << QList<QUrl>{} << "http://a.example/\rmore" << DropKind::Nothing << ""
        << "";
    QTest::newRow("empty text") << QList<QUrl>{} << "" << DropKind::Nothing << ""
                                << "";
    QTest::newRow("neither") << QList<QUrl>{} << QString() << DropKind::Nothing << ""
                             << "";
}

void LinkOpeningTest::drops() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(DropKind, kind);
    QFETCH(QString, link);
    QFETCH(QString, file);
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isNull())
        data.setText(text);
    const linkdrop::Drop drop = linkdrop::classify(&data);
    QCOMPARE(drop.kind, kind);
    QCOMPARE(drop.link, link);
    QCOMPARE(drop.path, file);
}

QTEST_GUILESS_MAIN(LinkOpeningTest)
#include "tst_linkopening.moc"

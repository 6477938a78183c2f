// The bookmark file: read from the shapes Firefox, Chromium, Safari and old Internet Explorer
// export (small fixtures in their dialects), and written so that Python's html.parser, a reader
// that knows nothing of ours, finds the same tree, titles, links and dates in it.
#include "BookmarkFile.h"
#include "BookmarkTreeText.h"
#include "TestFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using bookmarks::Node;
using testsupport::describe;

namespace {

const QByteArray Firefox = R"html(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>

<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000100" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks Toolbar</H3>
    <DD>Add bookmarks to this folder to see them displayed on the Bookmarks Toolbar
    <DL><p>
        <DT><A HREF="https://www.mozilla.org/en-US/?a=1&amp;b=2" ADD_DATE="1700000001" LAST_MODIFIED="1700000002" ICON_URI="https://www.mozilla.org/favicon.ico" ICON="data:image/png;base64,iVBORw0KGgo=" TAGS="moz,web" SHORTCUTURL="moz">Mozilla &amp; &quot;friends&quot;</A>
        <DD>The &lt;home&gt; of Firefox&#33;
    </DL><p>
    <HR>    <DT><A HREF="place:sort=8&amp;maxResults=10" ADD_DATE="1700000003">Recent Tags</A>
    <DT><H3 ADD_DATE="1700000004">Empty</H3>
    <DL><p>
    </DL><p>
</DL>
)html";

const QByteArray Chromium = R"html(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
     It will be read and overwritten.
     DO NOT EDIT! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="0" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks bar</H3>
    <DL><p>
        <DT><A HREF="https://example.com/" ADD_DATE="1700000005" ICON="data:image/png;base64,AAAA">It&#39;s &#x201C;quoted&#x201D; &euro;5</A>
        <DT><H3 ADD_DATE="1700000006" LAST_MODIFIED="1700000007">Deeper</H3>
        <DL><p>
            <DT><A HREF="javascript:alert(1)" ADD_DATE="1700000008">Bookmarklet</A>
        </DL><p>
    </DL><p>
    <DT><A HREF="https://other.example/path" ADD_DATE="1700000009">Other</A>
</DL><p>
)html";

// Safari writes no list around the top level and its titles in mixed case.
const QByteArray Safari =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
    "\t<HTML>\n"
    "\t<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
    "\t<Title>Bookmarks</Title>\n"
    "\t<H1>Bookmarks</H1>\n"
    "\t<DT><H3 FOLDED>Favourites</H3>\n"
    "\t<DL><p>\n"
    "\t\t<DT><A HREF=\"https://www.apple.com/\">Apple</A>\n"
    "\t</DL><p>\n"
    "\t<DT><H3 FOLDED id=\"com.apple.ReadingList\">Reading List</H3>\n"
    "\t<DL><p>\n"
    "\t\t<DT><A HREF=\"https://news.example/\">News</A>\n"
    "\t</DL><p>\n"
    "</HTML>\n";

// Old Internet Explorer: the system's code page (here Windows-1252: 0xE9 is e acute, 0x80 the
// euro), lower-case tags, unquoted values, nothing closed.
const QByteArray InternetExplorer = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n"
                                    "<!-- This is an automatically generated file.\r\n"
                                    "It will be read and overwritten.\r\n"
                                    "Do Not Edit! -->\r\n"
                                    "<TITLE>Bookmarks</TITLE>\r\n"
                                    "<H1>Bookmarks</H1>\r\n"
                                    "<DL><p>\r\n"
                                    "<dt><h3 folded add_date=1100000000>Links\r\n"
                                    "<dl><p>\r\n"
                                    "<dt><a href=\"http://www.msn.com/\" add_date=1100000001 "
                                    "last_visit=1100000002>Free Hotmail\r\n"
                                    "</dl><p>\r\n"
                                    "<dt><a href='http://cafe.example/'>Caf\xE9 \x80 Menu\r\n"
                                    "</dl><p>\r\n";

QString attribute(const Node& node, const QString& name) {
    for (const auto& [key, value] : node.attributes)
        if (key == name)
            return value;
    return QStringLiteral("<none>");
}

} // namespace

class tst_BookmarkFile : public QObject {
    Q_OBJECT

private slots:
    void readsWhatBrowsersExport_data();
    void readsWhatBrowsersExport();
    void keepsAttributesDatesAndDescriptions();
    void toleratesWhatIsNoBookmarkFile_data();
    void toleratesWhatIsNoBookmarkFile();
    void largeFilesStayUtf8AcrossPieces();
    void keepsWhatIsNestedTooDeep();
    void knowsTheDoctype_data();
    void knowsTheDoctype();
    void writesWhatBrowsersImport();
    void peerReadsTheSameTree();
    void readsBackWhatItWrites();
};

void tst_BookmarkFile::readsWhatBrowsersExport_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("tree");

    QTest::newRow("Firefox") << Firefox << "Bookmarks Menu"
                             << QStringList{
                                    "F Bookmarks Toolbar",
                                    "  L Mozilla & \"friends\" | "
                                    "https://www.mozilla.org/en-US/?a=1&b=2 | 1700000001",
                                    "S",
                                    "L Recent Tags | place:sort=8&maxResults=10 | 1700000003",
                                    "F Empty",
                                };
    QTest::newRow("Chromium")
        << Chromium << "Bookmarks"
        << QStringList{
               "F Bookmarks bar",
               QString::fromUtf8("  L It's \u201Cquoted\u201D \u20AC5 | https://example.com/ | "
                                 "1700000005"),
               "  F Deeper",
               "    L Bookmarklet | javascript:alert(1) | 1700000008",
               "L Other | https://other.example/path | 1700000009",
           };
    QTest::newRow("Safari") << Safari << "Bookmarks"
                            << QStringList{
                                   "F Favourites",
                                   "  L Apple | https://www.apple.com/ | 0",
                                   "F Reading List",
                                   "  L News | https://news.example/ | 0",
                               };
    QTest::newRow("Internet Explorer")
        << InternetExplorer << "Bookmarks"
        << QStringList{
               "F Links",
               "  L Free Hotmail | http://www.msn.com/ | 1100000001",
               QString::fromUtf8("L Caf\u00E9 \u20AC Menu | http://cafe.example/ | 0"),
           };
}

void tst_BookmarkFile::readsWhatBrowsersExport() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QStringList, tree);
    const Node root = bookmarkfile::read(bytes);
    QCOMPARE(root.title, title);
    QCOMPARE(describe(root, true), tree);
}

void tst_BookmarkFile::keepsAttributesDatesAndDescriptions() {
    const Node root = bookmarkfile::read(Firefox);
    const Node& toolbar = root.children.at(0);
    QCOMPARE(toolbar.added, 1700000000);
    QCOMPARE(toolbar.modified, 1700000100);
    QCOMPARE(toolbar.description,
             "Add bookmarks to this folder to see them displayed on the Bookmarks Toolbar");
    QCOMPARE(attribute(toolbar, "PERSONAL_TOOLBAR_FOLDER"), "true");
    const Node& link = toolbar.children.at(0);
    QCOMPARE(link.modified, 1700000002);
    QCOMPARE(link.description, "The <home> of Firefox!");
    QCOMPARE(attribute(link, "ICON_URI"), "https://www.mozilla.org/favicon.ico");
    QCOMPARE(attribute(link, "ICON"), "data:image/png;base64,iVBORw0KGgo=");
    QCOMPARE(attribute(link, "TAGS"), "moz,web");
    QCOMPARE(attribute(link, "SHORTCUTURL"), "moz");
    // Only what is not the link and its dates.
    QCOMPARE(attribute(link, "HREF"), "<none>");
    QCOMPARE(attribute(link, "ADD_DATE"), "<none>");
    // Internet Explorer's names in lower case are kept in capitals, as browsers write them.
    const Node ie = bookmarkfile::read(InternetExplorer);
    QCOMPARE(attribute(ie.children.at(0).children.at(0), "LAST_VISIT"), "1100000002");
}

void tst_BookmarkFile::toleratesWhatIsNoBookmarkFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("binary") << QByteArray("\x00\xFF<\x01>\x00<<a", 10) << QStringList{};
    QTest::newRow("cut in a tag") << QByteArray("<DL><p><DT><A HREF=\"http://a/") << QStringList{};
    QTest::newRow("cut in a title")
        << QByteArray("<DL><DT><A HREF=\"http://a/\">Half") << QStringList{"L Half | http://a/"};
    // No UTF-8 with its last character cut off, so the code page's.
    QTest::newRow("cut in a title's last character")
        << QByteArray("<DL><DT><A HREF=\"http://a/\">Caf\xC3")
        << QStringList{QString::fromUtf8("L Caf\u00C3 | http://a/")};
    QTest::newRow("more closed than opened")
        << QByteArray("</DL></DL><DL><DT><H3>F</H3><DL></DL></DL></DL><DT><A HREF=x>y</A>")
        << QStringList{"F F", "L y | x"};
    QTest::newRow("a list with no folder before it")
        << QByteArray("<DL><DT><H3>F</H3><DL><DT><A HREF=a>1</A><DL><DT><A HREF=b>2</A></DL>"
                      "<DT><A HREF=c>3</A></DL><DT><A HREF=d>4</A></DL>")
        << QStringList{"F F", "  L 1 | a", "  L 2 | b", "  L 3 | c", "L 4 | d"};
    QTest::newRow("a comment holding tags")
        << QByteArray("<DL><!-- <DT><A HREF=no>no</A> --><DT><A HREF=yes>a < b</A>")
        << QStringList{"L a < b | yes"};
    QTest::newRow("references that are not")
        << QByteArray("<DL><DT><A HREF=\"?a=1&b=2&#0;&#xD800;\">&bogus; &amp &#1114112;</A>")
        << QStringList{QString::fromUtf8("L &bogus; &amp \uFFFD | ?a=1&b=2\uFFFD\uFFFD")};
}

void tst_BookmarkFile::toleratesWhatIsNoBookmarkFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, tree);
    QCOMPARE(describe(bookmarkfile::read(bytes)), tree);
}

// A large file is told UTF-8 in pieces: a character that crosses from one piece into the next
// leaves it UTF-8. Behind 0 to 3 bytes of ASCII, a run of four-byte characters crosses the end
// of any piece in three of the four files.
void tst_BookmarkFile::largeFilesStayUtf8AcrossPieces() {
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(400000);
    for (const QString ascii : {"", "a", "ab", "abc"}) {
        const QStringList tree =
            describe(bookmarkfile::read("<DL><DT><A HREF=x>" + (ascii + faces).toUtf8() + "</A>"));
        QCOMPARE(tree.size(), 1);
        QVERIFY2(tree[0] == "L " + ascii + faces + " | x", qPrintable(ascii));
    }
}

// A damaged or hostile file nests lists far deeper than any browser does: it is read, its tree
// counted and let go, and nothing in it is dropped.
void tst_BookmarkFile::keepsWhatIsNestedTooDeep() {
    constexpr int Levels = 200000;
    QByteArray bytes = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL>";
    for (int level = 0; level < Levels; ++level)
        bytes += "<DT><H3>f</H3><DL>";
    bytes += "<DT><A HREF=\"http://deep.example/\">Deep</A>";
    const Node tree = bookmarkfile::read(bytes);
    QCOMPARE(bookmarks::countOf(tree).folders, Levels);
    QCOMPARE(bookmarks::countOf(tree).links, 1);
    // No deeper than browsers nest, so that what walks it (the writers, a count) has the stack
    // it needs; the link is in the deepest folder, after the folders that could not nest.
    const Node* deepest = &tree;
    int depth = 0;
    while (!deepest->children.front().children.empty()) {
        deepest = &deepest->children.front();
        ++depth;
    }
    QVERIFY2(depth <= 200, qPrintable(QString::number(depth)));
    QCOMPARE(deepest->children.back().url, "http://deep.example/");
}

void tst_BookmarkFile::knowsTheDoctype_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("known");
    QTest::newRow("as written") << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n") << true;
    QTest::newRow("byte-order mark, blanks, lower case")
        << QByteArray("\xEF\xBB\xBF \r\n<!doctype netscape-bookmark-file-1>") << true;
    QTest::newRow("HTML") << QByteArray("<!DOCTYPE html><html>") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_BookmarkFile::knowsTheDoctype() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, known);
    QCOMPARE(bookmarkfile::looksLikeBookmarkFile(bytes), known);
}

namespace {

// A tree with what needs escaping everywhere, multi-byte titles, dates and an empty folder.
Node awkwardTree() {
    Node root;
    root.title = "My <Bookmarks> & more";
    Node folder;
    folder.title = QString::fromUtf8("Caf\u00E9 \"&\" <b>ol\u00E9</b> \U0001F600");
    folder.added = 1600000000;
    folder.description = "A folder's text";
    Node link;
    link.type = Node::Type::Link;
    link.title = "Tom's <script>alert('x')</script>";
    link.url = "https://example.com/?q=\"a\"&b=<c>&d='e'";
    link.added = 1600000001;
    link.modified = 1600000002;
    link.attributes = {{"TAGS", "a,\"b\""}, {"SHORTCUTURL", "k"}, {"BAD NAME", "dropped"}};
    link.description = "Line & <more>";
    folder.children.push_back(link);
    Node empty;
    empty.title = "Empty";
    folder.children.push_back(empty);
    root.children.push_back(folder);
    Node separator;
    separator.type = Node::Type::Separator;
    root.children.push_back(separator);
    Node top;
    top.type = Node::Type::Link;
    top.title = QString();
    top.url = "ftp://ftp.example.org/pub/";
    root.children.push_back(top);
    return root;
}

} // namespace

void tst_BookmarkFile::writesWhatBrowsersImport() {
    const QByteArray bytes = bookmarkfile::write(awkwardTree());
    QVERIFY(bytes.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
    QVERIFY(bookmarkfile::looksLikeBookmarkFile(bytes));
    QVERIFY(bytes.contains(
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"));
    QVERIFY(bytes.contains("<TITLE>My &lt;Bookmarks&gt; &amp; more</TITLE>"));
    QVERIFY(bytes.contains("<H1>My &lt;Bookmarks&gt; &amp; more</H1>"));
    QVERIFY(bytes.contains("<DT><H3 ADD_DATE=\"1600000000\">"));
    QVERIFY(bytes.contains("<DT><A HREF=\"https://example.com/?q=&quot;a&quot;&amp;b=&lt;c&gt;"
                           "&amp;d=&#39;e&#39;\" ADD_DATE=\"1600000001\" "
                           "LAST_MODIFIED=\"1600000002\" TAGS=\"a,&quot;b&quot;\" "
                           "SHORTCUTURL=\"k\">"));
    QVERIFY(!bytes.contains("dropped"));
    QVERIFY(bytes.contains("<HR>"));
    QVERIFY(!bytes.contains("<script>"));
    // UTF-8, as the META says.
    QVERIFY(bytes.contains(QString::fromUtf8("Caf\u00E9").toUtf8()));
    // An unnamed root is "Bookmarks".
    QVERIFY(bookmarkfile::write(Node()).contains("<TITLE>Bookmarks</TITLE>"));
}

// Python's html.parser, an HTML reader of its own, builds the tree from the tags: a <DL> opens
// the folder the <H3> before it names.
void tst_BookmarkFile::peerReadsTheSameTree() {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    static const char* script = R"(
import sys
from html.parser import HTMLParser

class Tree(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.depth = 0
        self.pending = None
        self.capture = None
        self.text = ''
        self.attrs = {}
        self.lines = []
        self.title = None
        self.opened = []
        self.link = {}
    def handle_starttag(self, tag, attrs):
        if tag == 'a':
            self.link = dict(attrs)
        if tag in ('h3', 'a', 'h1', 'dd'):
            self.capture, self.text = tag, ''
        elif tag == 'dl':
            self.depth += 1 if self.pending else 0
            self.opened.append(bool(self.pending))
            self.pending = None
        elif tag == 'hr':
            self.lines.append('  ' * self.depth + 'S')
    def handle_endtag(self, tag):
        pad = '  ' * self.depth
        if tag == 'h3':
            self.lines.append(pad + 'F ' + ' '.join(self.text.split()))
            self.pending = True
        elif tag == 'a':
            self.lines.append(pad + 'L ' + ' '.join(self.text.split()) + ' | ' +
                              self.link['href'] + ' | ' + self.link.get('add_date', '0'))
        elif tag == 'h1':
            self.title = self.text
        elif tag == 'dl':
            if self.opened.pop():
                self.depth -= 1
        self.capture = None
    def handle_data(self, data):
        if self.capture:
            self.text += data
p = Tree()
p.feed(open(sys.argv[1], encoding='utf-8').read())
p.close()
print(p.title)
print('\n'.join(p.lines))
)";
    QTemporaryDir dir;
    const QString path = dir.filePath("bookmarks.html");
    const Node tree = awkwardTree();
    QVERIFY(testsupport::writeBytes(path, bookmarkfile::write(tree)));
    QProcess peer;
    peer.start(python, {"-c", script, path});
    QVERIFY(peer.waitForFinished(20000));
    QVERIFY2(peer.exitCode() == 0, peer.readAllStandardError().constData());
    QStringList lines = QString::fromUtf8(peer.readAllStandardOutput()).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(lines.takeFirst(), tree.title);
    QCOMPARE(lines, describe(tree, true));
}

void tst_BookmarkFile::readsBackWhatItWrites() {
    const Node tree = awkwardTree();
    const Node back = bookmarkfile::read(bookmarkfile::write(tree));
    QCOMPARE(back.title, tree.title);
    QCOMPARE(describe(back, true), describe(tree, true));
    const Node& link = back.children.at(0).children.at(0);
    QCOMPARE(link.modified, 1600000002);
    QCOMPARE(link.description, "Line & <more>");
    QCOMPARE(back.children.at(0).description, "A folder's text");
    QCOMPARE(link.attributes,
             (QList<std::pair<QString, QString>>{{"TAGS", "a,\"b\""}, {"SHORTCUTURL", "k"}}));
    // A file the browsers wrote, read, written and read again, keeps its tree and attributes.
    const Node firefox = bookmarkfile::read(Firefox);
    const Node again = bookmarkfile::read(bookmarkfile::write(firefox));
    QCOMPARE(describe(again, true), describe(firefox, true));
    QCOMPARE(again.children.at(0).children.at(0).attributes,
             firefox.children.at(0).children.at(0).attributes);
}

QTEST_GUILESS_MAIN(tst_BookmarkFile)
#include "tst_bookmarkfile.moc"

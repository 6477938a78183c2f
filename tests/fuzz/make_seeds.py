#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, one folder per target under corpus/:

  invoke    calls for fuzz_invoke (the input layout is described in fuzz_invoke.cpp): each
            seed is one well-formed or one typically hostile call
  linkfile  Internet Shortcuts and RealPlayer metafiles shaped as people and programs write
            them (fuzz_linkfile reads every seed both ways)
  linkformats  desktop entries of Type=Link and .webloc property lists, XML and binary, as
            desktops write them (fuzz_linkformats reads every seed every way)
  tips      tips files: line ends of every kind, encodings, empty and odd lines
  hive      .reg hive files written by hand in every encoding a hive file comes in (UTF-8
            with and without a byte order mark, UTF-16LE and BE with and without one,
            Latin-1), with every value form, deletions, comments and lines of no meaning;
            fuzz_hive takes the last byte of each for its choice of edits
  bookmarkfile  bookmark files in the dialects Firefox, Chromium, Safari and old Internet
            Explorer export, and ones cut off in a tag, a value and a reference
  chromium  Chromium Bookmarks files: the three roots, nesting, dates as strings and numbers,
            a root of another browser of the family, and a file that is JSON but no bookmarks

The fuzzer grows from them. Run from anywhere: python3 tests/fuzz/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPORA = os.path.join(HERE, "corpus")

MAIN, SHOW_HELP, CREATE_FILE, CREATE_RALIST, START_SYSINFO, GET_KEY_VALUE = range(1, 7)


def text(s):
    units = s.encode("utf-16-le")
    return bytes([len(units) // 2]) + units


def by_value(s):
    return bytes([0]) + text(s)


def by_ref(s):
    return bytes([1]) + text(s)


def ref_to(i):
    return bytes([3, i])


def i4(n):
    return bytes([5]) + struct.pack("<I", n & 0xFFFFFFFF)


def i4_ref(n):
    return bytes([6]) + struct.pack("<I", n & 0xFFFFFFFF)


def call(member, args, flags=1, options=0, count=None):
    """`args` left to right, as a caller writes them; they are stored last first."""
    pool = b"".join(reversed(args))
    n = len(args) if count is None else count
    return bytes([member, flags, n, options]) + pool


INVOKE_SEEDS = {
    "main": call(MAIN, []),
    "sysinfo": call(START_SYSINFO, []),
    "help": call(SHOW_HELP, []),
    "create_file": call(CREATE_FILE, [by_ref("a.url"), by_ref("http://www.example.com/")]),
    "create_file_realaudio": call(
        CREATE_FILE, [by_value("b.ram"), by_value("( RealAudio ) http://s/x")]),
    "create_ralist": call(
        CREATE_RALIST, [by_ref("c.ram"), by_ref("1"), by_ref(""), by_ref("3"), by_ref(""),
                        by_ref(""), by_ref("6")]),
    "get_key_value": call(
        GET_KEY_VALUE, [i4_ref(0x80000002), by_ref("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                        by_ref("PATH"), by_ref("")]),
    "get_key_value_by_value": call(
        GET_KEY_VALUE, [i4(0x80000001), by_value("k"), by_value("v"), by_value("old")]),
    # The text refers to itself (slot 0 of the array).
    "cycle": call(CREATE_FILE, [by_ref("d.url"), ref_to(0)]),
    # Slot 0 -> slot 2 -> slot 3 -> slot 4 -> slot 5, a string at last.
    "chain": call(CREATE_FILE, [by_ref("e.url"), ref_to(2)]) + ref_to(3) + ref_to(4) + ref_to(5)
    + by_ref("http://deep"),
    "null_refs": call(CREATE_FILE, [bytes([2]), bytes([4])]),
    "wrong_count": call(CREATE_FILE, [by_ref("f.url")], count=0xFF),
    "named": call(CREATE_FILE, [by_ref("g.url"), by_ref("x")], options=2),
}


# Internet Shortcuts: our own writer's form, the forms other programs save (a property section
# or other keys first, a byte order mark, LF or CR line ends), and broken ones.
PROPERTY_SECTION = b"[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n"
LINKFILE_SEEDS = {
    "url_written": b"[InternetShortcut]\r\nURL=http://www.example.com/\r\n",
    "url_property_section_first": PROPERTY_SECTION
    + b"[InternetShortcut]\r\nIDList=\r\nURL=https://www.example.org/page?x=1&y=2#top\r\n"
    b"IconFile=C:\\Windows\\System32\\url.dll\r\nIconIndex=0\r\nHotKey=0\r\n",
    "url_default_section_first": b"[DEFAULT]\r\nBASEURL=http://example.net/\r\n"
    b"[InternetShortcut]\r\nURL=http://example.net/docs/index.html\r\nModified=C0E3A1B2C3D4E501FF\r\n",
    "url_bom_lf": b"\xef\xbb\xbf[InternetShortcut]\nURL=ftp://ftp.example.com/pub/file.tar.gz\n",
    "url_cr_only": b"[InternetShortcut]\rURL=mailto:someone@example.com\r",
    "url_no_final_end": b"[InternetShortcut]\r\nURL=file:///home/me/notes.txt",
    "url_lowercase_key": b"[InternetShortcut]\r\nurl=http://lower.example.com/\r\n",
    "url_spaces": b"[ InternetShortcut ]\r\nURL = http://spaced.example.com/\r\n",
    "url_latin1": b"[InternetShortcut]\r\nURL=http://example.de/Gr\xfc\xdfe.html\r\n",
    "url_utf8": "[InternetShortcut]\r\nURL=http://example.jp/\u65e5\u672c\u8a9e/\r\n".encode(),
    "url_utf16le": "\ufeff[InternetShortcut]\r\nURL=http://wide.example.com/\r\n".encode(
        "utf-16-le"),
    "url_section_late": b"[InternetShortcut]\r\nWorkingDirectory=C:\\\r\n"
    + b"; a comment\r\n" * 40 + b"[InternetShortcut]\r\nURL=http://late.example.com/\r\n",
    "url_two_sections": b"[Other]\r\nURL=http://wrong.example.com/\r\n"
    b"[InternetShortcut]\r\nURL=http://right.example.com/\r\n",
    "url_short_line2": b"[InternetShortcut]\r\nURL\r\n",
    "url_one_line": b"[InternetShortcut]",
    "empty": b"",
    "only_ends": b"\r\n\r\n\n\r",
    "url_telnet": b"[InternetShortcut]\r\nURL=telnet://bbs.example.org:23\r\n",
    "url_long": b"[InternetShortcut]\r\nURL=http://example.com/?q=" + b"a" * 3000 + b"\r\n",
    # RealPlayer metafiles: one stream, a play list, comments, an empty line 2, more than six
    # streams, a stop line, streams with time and title options.
    "ram_single": b"rtsp://media.example.com/live/stream.rm\n",
    "ram_single_crlf": b"pnm://audio.example.net/show.ra\r\n",
    "ram_marker": b"( RealAudio ) http://audio.example.net/x.ra\r\n",
    "ram_list": b"".join(b"http://audio.example.com/track%d.ra\r\n" % n for n in range(1, 7)),
    "ram_list_short": b"rtsp://a.example.com/one.rm\nrtsp://a.example.com/two.rm\n",
    "ram_comments": b"# Saturday show\n#\nhttp://radio.example.org/sat.ra\n# part two\n"
    b"http://radio.example.org/sat2.ra\n",
    "ram_empty_second": b"http://a.example.com/x.rm\n\nhttp://b.example.com/y.rm\n",
    "ram_eight": b"".join(b"rtsp://s.example.com/%d.rm\n" % n for n in range(8)),
    "ram_stop": b"rtsp://s.example.com/a.rm\n--stop--\nrtsp://s.example.com/b.rm\n",
    "ram_options": b"rtsp://v.example.com/clip.rm?start=00:01:30&end=00:02:00"
    b"&title=A%20Clip&author=Someone\r\npnm://v.example.com/more.rm?mode=normal\r\n",
    "ram_comments_only": b"# nothing here\n# at all\n",
    "ram_mixed_ends": b"http://m.example.com/1.ra\rhttp://m.example.com/2.ra\n"
    b"http://m.example.com/3.ra\r\nhttp://m.example.com/4.ra",
}

TIPS_SEEDS = {
    "tod_crlf": b"Type a link into the box and press Ctrl+S to save it.\r\n"
    b"Right-click the \"URL :\" label to change the kind of link.\r\n"
    b"A link that begins with \"( RealAudio ) \" is saved as a RealPlayer metafile.\r\n",
    "tod_lf_no_final_end": b"One tip.\nTwo tips.\nThree tips, and no line end",
    "tod_cr": b"Old style line ends.\rSecond tip.\r",
    "tod_mixed": b"a\r\nb\nc\rd\n\r\r\ne",
    "tod_blank_lines": b"\n\n   \n\tTabbed tip\n\n",
    "tod_utf8": "Caf\u00e9 tips \u2014 \u65e5\u672c\u8a9e\r\nZweiter Tipp: \u00dcbung\r\n".encode(),
    "tod_latin1": b"Caf\xe9 au lait\r\nZweiter Tipp: \xdcbung\r\n",
    "tod_bom": b"\xef\xbb\xbfTip with a byte order mark\r\n",
    "tod_nul": b"Tip\x00with a NUL\r\nnext\r\n",
    "tod_long_line": b"x" * 4000 + b"\r\nshort\r\n",
    "empty": b"",
}

HIVE = """Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Tarnwick]
@="default"
"Last File"="C:\\\\Links\\\\news.url"
"Count"=dword:0000002a

[HKEY_CURRENT_USER\\Software\\Tarnwick\\Options]
"Show Tips at Startup"="1"
"Gr\u00f6\u00dfe"="Wert \u00e9"
"Window"=hex:2c,00,00,00,02,00,00,00,03,00,00,00,\\
  ff,ff,ff,ff
"Path"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,00,45,\\
  00,25,00,00,00
"List"=hex(7):61,00,00,00,62,00,00,00,00,00

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]
"PATH"="C:\\\\Program Files\\\\Common Files\\\\msinfo32.exe"
"""

HIVE_WIDE = HIVE + '"\u65e5\u672c"="\u8a9e \U0001f600"\n'


def crlf(text):
    return text.replace("\n", "\r\n")


HIVE_SEEDS = {
    "utf8_crlf": crlf(HIVE_WIDE).encode(),
    "utf8_bom_lf": b"\xef\xbb\xbf" + HIVE_WIDE.encode(),
    "utf16le_bom_crlf": b"\xff\xfe" + crlf(HIVE_WIDE).encode("utf-16-le"),
    "utf16le_no_bom": crlf(HIVE_WIDE).encode("utf-16-le"),
    "utf16be_bom": b"\xfe\xff" + HIVE_WIDE.encode("utf-16-be"),
    "utf16be_no_bom": crlf(HIVE_WIDE).encode("utf-16-be"),
    "latin1_crlf": crlf(HIVE).encode("latin-1"),
    "utf8_cr_only": HIVE.replace("\n", "\r").encode(),
    "regedit4": b"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Old Program]\r\n"
    b"\"Folder\"=hex(2):25,55,53,45,52,50,52,4f,46,49,4c,45,25,5c,\xe9,00\r\n"
    b"\"Name\"=\"caf\xe9\"\r\n\"Flags\"=dword:ffffffff\r\n",
    "deletions": b"Windows Registry Editor Version 5.00\n\n"
    b"[HKEY_CURRENT_USER\\Software\\A\\B]\n\"x\"=\"1\"\n\"y\"=\"2\"\n\n"
    b"[HKEY_CURRENT_USER\\Software\\A]\n\"x\"=-\n\"z\"=dword:1\n\n"
    b"[-HKEY_CURRENT_USER\\Software\\A\\B]\n\n"
    b"[HKEY_CURRENT_USER\\Software\\A\\B\\C]\n@=\"again\"\n\n"
    b"[-HKEY_CURRENT_USER\\Software\\Gone]\n",
    "odd_names": b"Windows Registry Editor Version 5.00\r\n\r\n"
    b"; a comment before the first section\r\n"
    b"[HKCU\\Software\\Odd]\r\n"
    b"\"a \\\"quoted\\\" name\"=\"x\"\r\n"
    b"\"back\\\\slash\"=\"C:\\new\"\r\n"
    b"\"Same\"=\"first\"\r\n\"SAME\"=\"second\"\r\n"
    b"  \"spaced\" = dword:10 ; trailing comment\r\n"
    b"this line means nothing\r\n"
    b"\"unterminated=\"x\r\n"
    b"\"Bad\"=dword:123456789\r\n"
    b"\"Empty\"=\"\"\r\n\"NoData\"=hex:\r\n\"None\"=hex(0):\r\n"
    b"\"Big type\"=hex(ffffffff):01,02\r\n\r\n"
    b"[hkey_current_user\\Software\\Odd\\with ] bracket]\r\n@=\"b\"\r\n\r\n"
    b"[HKEY_CURRENT_USER\\Software\\\\Doubled\\\\Backslashes\\]\r\n\r\n"
    b"[HKEY_CURRENT_USER\\Software\\Odd]\r\n\"again\"=\"later section\"\r\n"
    b"[HKEY_CLASSES_ROOT\\.url]\r\n@=\"InternetShortcut\"\r\n"
    b"[HKEY_CURRENT_USER\r\n\"orphan\"=\"no section\"\r\n",
    "continuation_cut": b"Windows Registry Editor Version 5.00\n\n"
    b"[HKEY_CURRENT_USER\\Software\\Cut]\n\"Bytes\"=hex:01,02,\\\n"
    b"[HKEY_CURRENT_USER\\Software\\Next]\n\"After\"=\"kept\"\n"
    b"\"Commented\"=hex:0a,0b,\\ ; note\n  0c\n",
    "root_values": b"Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER]\n"
    b"@=\"root default\"\n\"Top\"=dword:00000001\n[-HKEY_CURRENT_USER]\n"
    b"[HKEY_CURRENT_USER\\After]\n",
    "no_header": b"[HKEY_CURRENT_USER\\Software\\NoHeader]\n\"v\"=\"1\"",
    "header_only": b"Windows Registry Editor Version 5.00\r\n",
    "empty": b"",
}


def bplist(objects, top=0):
    """A binary property list of encoded `objects` (one-byte offsets and references)."""
    out = b"bplist00"
    offsets = []
    for obj in objects:
        offsets.append(len(out))
        out += obj
    table = len(out)
    out += bytes(offsets)
    return out + bytes(6) + bytes([1, 1]) + struct.pack(">QQQ", len(objects), top, table)


def ascii_object(b):
    return bytes([0x50 | len(b)]) + b if len(b) < 15 else bytes([0x5F, 0x10, len(b)]) + b


LINKFORMATS_SEEDS = {
    "desktop_kde": b"[Desktop Entry]\nEncoding=UTF-8\nIcon=text-html\nName=Example\nType=Link\n"
    b"URL[$e]=https://example.org/\nURL=https://example.org/x\n",
    "desktop_escapes_crlf": b"# c\r\n[Desktop Entry]\r\nType = Link\r\nURL[de]=http://de/\r\n"
    b"URL=\\shttp://a/b\\\\c\\t\r\n[Other]\r\nURL=x\r\n",
    "webloc_xml": b"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
    b"\"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    b"<plist version=\"1.0\">\n<dict>\n\t<key>URL</key>\n\t<string>http://a/?b&amp;c</string>\n"
    b"</dict>\n</plist>\n",
    "webloc_binary": bplist([bytes([0xD1, 1, 2]), ascii_object(b"URL"),
                             ascii_object(b"https://example.org/long/path")]),
    "webloc_binary_utf16": bplist([bytes([0xD2, 1, 2, 3, 4]), ascii_object(b"Title"),
                                   ascii_object(b"URL"), ascii_object(b"t"),
                                   bytes([0x64]) + "b\u00fcch".encode("utf-16-be")]),
}

BOOKMARK_HEAD = (b"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- This is an automatically generated "
                 b"file. -->\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                 b"charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n")

BOOKMARKFILE_SEEDS = {
    "firefox": BOOKMARK_HEAD + b"<DL><p>\n"
    b"    <DT><H3 ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000100\" "
    b"PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks Toolbar</H3>\n"
    b"    <DD>Add bookmarks to this folder\n    <DL><p>\n"
    b"        <DT><A HREF=\"https://www.mozilla.org/?a=1&amp;b=2\" ADD_DATE=\"1700000001\" "
    b"ICON_URI=\"https://www.mozilla.org/favicon.ico\" TAGS=\"moz,web\" SHORTCUTURL=\"moz\">"
    b"Mozilla &amp; &quot;friends&quot;</A>\n        <DD>The &lt;home&gt;<br>of Firefox&#33;\n"
    b"    </DL><p>\n    <HR>    <DT><A HREF=\"place:sort=8\">Recent Tags</A>\n"
    b"    <DT><H3>Empty</H3>\n    <DL><p>\n    </DL><p>\n</DL>\n",
    "chromium": BOOKMARK_HEAD + b"<DL><p>\n    <DT><H3 ADD_DATE=\"1700000000\" LAST_MODIFIED=\"0\" "
    b"PERSONAL_TOOLBAR_FOLDER=\"true\">Bookmarks bar</H3>\n    <DL><p>\n"
    b"        <DT><A HREF=\"https://example.com/\" ICON=\"data:image/png;base64,AAAA\">It&#39;s "
    b"&#x201C;quoted&#x201D; &euro;5</A>\n        <DT><H3>Deeper</H3>\n        <DL><p>\n"
    b"            <DT><A HREF=\"javascript:alert(1)\">Bookmarklet</A>\n        </DL><p>\n"
    b"    </DL><p>\n</DL><p>\n",
    "safari": b"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n\t<HTML>\n\t<Title>Bookmarks</Title>\n"
    b"\t<H1>Bookmarks</H1>\n\t<DT><H3 FOLDED>Favourites</H3>\n\t<DL><p>\n"
    b"\t\t<DT><A HREF=\"https://www.apple.com/\">Apple</A>\n\t</DL><p>\n"
    b"\t<DT><H3 FOLDED id=\"com.apple.ReadingList\">Reading List</H3>\n\t<DL><p>\n"
    b"\t\t<DT><A HREF=\"https://news.example/\">News</A>\n\t</DL><p>\n</HTML>\n",
    "internet_explorer": b"<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<TITLE>Bookmarks</TITLE>\r\n"
    b"<DL><p>\r\n<dt><h3 folded add_date=1100000000>Links\r\n<dl><p>\r\n"
    b"<dt><a href=\"http://www.msn.com/\" add_date=1100000001 last_visit=1100000002>Free Hotmail"
    b"\r\n</dl><p>\r\n<dt><a href='http://cafe.example/'>Caf\xe9 \x80 Menu\r\n</dl><p>\r\n",
    "cut_in_value": b"<DL><p><DT><A HREF=\"http://a/\" TAGS='x",
    "cut_in_reference": b"<DL><DT><A HREF=\"?a=1&b=2&#0;&#xD800;\">&bogus; &amp &#11141",
    "comment_and_stray": b"<DL><!-- <DT><A HREF=no>no</A> --><DT><A HREF=yes>a < b</A></DL></DL>"
    b"<DL><DT><H3>F</H3><DD>text<DL><HR></DL>",
}

CHROMIUM_SEEDS = {
    "three_roots": b'{"checksum": "0", "roots": {"bookmark_bar": {"children": [{"date_added": '
    b'"13340000000000000", "name": "Example", "type": "url", "url": "https://example.com/"}, '
    b'{"children": [{"name": "Deep", "type": "url", "url": "http://d/", "date_added": '
    b'13340000000000001}], "date_added": "13340000000000002", "date_modified": "0", "name": '
    b'"Folder", "type": "folder"}], "name": "Bookmarks bar", "type": "folder"}, "other": '
    b'{"children": [{"name": "  spaced  title ", "type": "url", "url": " http://o/ "}], "name": '
    b'"Other bookmarks", "type": "folder"}, "synced": {"children": [], "name": "Mobile", '
    b'"type": "folder"}}, "version": 1}',
    "other_root": b'{"roots": {"workspaces": {"children": [{"type": "url", "name": "\\u00e9", '
    b'"url": "http://w/"}], "type": "folder"}}}',
    "not_bookmarks": b'{"roots": 1, "version": [1, 2]}',
}

SETS = {"invoke": INVOKE_SEEDS, "linkfile": LINKFILE_SEEDS, "linkformats": LINKFORMATS_SEEDS,
        "tips": TIPS_SEEDS, "hive": HIVE_SEEDS, "bookmarkfile": BOOKMARKFILE_SEEDS,
        "chromium": CHROMIUM_SEEDS}

for folder, seeds in SETS.items():
    target = os.path.join(CORPORA, folder)
    os.makedirs(target, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)
    print(f"{len(seeds)} seeds in {target}")

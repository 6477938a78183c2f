#!/usr/bin/env python3
"""The yardstick for a folder of Internet Shortcuts turned into a bookmark file: what a script
found in a gist does, with configparser reading each shortcut and html.escape writing each line.

    collections.py FOLDER OUT.html
"""
import configparser
import html
import os
import sys


def folder(out, path, depth):
    indent = '    ' * depth
    out.write(indent + '<DL><p>\n')
    entries = sorted(os.scandir(path), key=lambda e: (not e.is_dir(follow_symlinks=False),
                                                      e.name.lower()))
    for entry in entries:
        if entry.is_dir(follow_symlinks=False):
            added = int(entry.stat().st_mtime)
            out.write(f'{indent}    <DT><H3 ADD_DATE="{added}">{html.escape(entry.name)}</H3>\n')
            folder(out, entry.path, depth + 1)
        elif entry.name.endswith('.url'):
            parser = configparser.ConfigParser(interpolation=None, strict=False)
            try:
                parser.read(entry.path, encoding='utf-8')
                url = parser.get('InternetShortcut', 'URL')
            except (configparser.Error, UnicodeDecodeError) as error:
                print(f'{entry.path}: {error}', file=sys.stderr)
                continue
            added = int(entry.stat().st_mtime)
            out.write(f'{indent}    <DT><A HREF="{html.escape(url)}" ADD_DATE="{added}">'
                      f'{html.escape(entry.name[:-4])}</A>\n')
    out.write(indent + '</DL><p>\n')


with open(sys.argv[2], 'w', encoding='utf-8') as out:
    out.write('<!DOCTYPE NETSCAPE-Bookmark-file-1>\n'
              '<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">\n'
              '<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n')
    folder(out, sys.argv[1], 0)

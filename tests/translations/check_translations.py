#!/usr/bin/python3
"""Fails when a text the user sees has no finished translation.

Each .ts file is brought up to date with the code in a temporary copy (lupdate, as the
translations_update target does), so a text added to the code and not yet translated counts as
missing even before anyone ran lupdate. Every message of the copy must then carry a finished,
non-empty translation that keeps what the program fills in or relies on: the same %1..%9
arguments, a mnemonic (&) where the source has one, and the same leading and trailing blanks
and line breaks.
"""
import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

ARGUMENT = re.compile(r"%(\d)")
MNEMONIC = re.compile(r"&(?!&)\S")


def text_of(element):
    # lupdate writes a carriage return as <byte value="xd"/>: counted as one.
    if element is None:
        return ""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def edges(text):
    start = len(text) - len(text.lstrip())
    end = len(text) - len(text.rstrip())
    return text[:start], text[len(text) - end:]


def problems_in(ts_path):
    found = []
    root = ET.parse(ts_path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = text_of(message.find("source"))
            translation_element = message.find("translation")
            translation = text_of(translation_element)
            kind = translation_element.get("type") if translation_element is not None else "new"
            where = f"{name}: {source!r}"
            if kind in ("unfinished", "new"):
                found.append(f"{where} is not translated")
                continue
            if kind in ("vanished", "obsolete"):
                continue
            if not translation.strip():
                found.append(f"{where} has an empty translation")
                continue
            if sorted(ARGUMENT.findall(source)) != sorted(ARGUMENT.findall(translation)):
                found.append(f"{where}: the translation {translation!r} does not keep its %n arguments")
            if bool(MNEMONIC.search(source)) != bool(MNEMONIC.search(translation)):
                found.append(f"{where}: the translation {translation!r} does not keep a mnemonic (&)")
            if edges(source) != edges(translation):
                found.append(f"{where}: the translation {translation!r} does not keep its blanks "
                             "at the ends")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--root", required=True, help="where the source folders lie")
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--ts", nargs="+", required=True)
    options = parser.parse_args()

    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for ts in map(Path, options.ts):
            copy = Path(scratch) / ts.name
            shutil.copyfile(ts, copy)
            run = subprocess.run([options.lupdate, "-locations", "none", "-no-obsolete",
                                  *options.sources, "-ts", str(copy)],
                                 cwd=options.root, capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"{ts.name}: lupdate failed:\n{run.stdout}{run.stderr}")
                continue
            # lupdate warns about texts it cannot extract (tr() without a class, a text built
            # at run time): such a text would never be translated.
            warnings = [line for line in (run.stdout + run.stderr).splitlines()
                        if "warning" in line.lower()]
            failures += [f"{ts.name}: lupdate: {line}" for line in warnings]
            failures += [f"{ts.name}: {problem}" for problem in problems_in(copy)]
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} problem(s) with the translations; translate the texts in "
              "translations/*.ts (run the translations_update target first)")
        return 1
    print("every text has a finished translation")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Every window of tarnwick and of its component library, as the window table lists them
(tests/app/windows.json, which the C++ suites read too): its name (the object name, also the
screenshot's), its caption in each language and what a screen reader is told about it.
"""

import json
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "app",
                     "windows.json")

with open(TABLE, encoding="utf-8") as table:
    WINDOWS = json.load(table)["windows"]

NAMES = [window["name"] for window in WINDOWS]
_BY_NAME = {window["name"]: window for window in WINDOWS}

# Characters a title search would take for its own; the rest of ASCII stands for itself.
_SPECIAL = set("\\.^$*+?()[]{}|")


def window(name):
    return _BY_NAME[name]


def caption(name, language="en"):
    return window(name)["caption"][language]


def title(name, language="en"):
    """The window's caption as a regular expression for the desktop's title search. A letter
    outside ASCII stands as ".*": xdotool's search, which runs first, does not take such a letter
    (two bytes of UTF-8) as one character."""
    out = []
    for c in caption(name, language):
        if ord(c) > 127:
            out.append(".*")
        elif c in _SPECIAL:
            out.append("\\" + c)
        else:
            out.append(c)
    return "".join(out)


def atspi_tree(name):
    """The window's tree as AT-SPI reports it: "role 'name'" with " (description)" where there is
    one, depth first. The table's lines begin with the control's object name, which AT-SPI does
    not carry; a menu is a "popup menu" there; a control whose text varies (the tip shown is drawn
    at random) stands as '*', any text that is not empty."""
    row = window(name)
    varies = set(row.get("tree_varies", ()))
    lines = []
    for entry in row["tree"]:
        control, described = entry.split(": ", 1)
        if described.startswith("menu '"):
            described = "popup " + described
        if control in varies:
            described = described[:described.index("'")] + "'*'"
        lines.append(described)
    return lines

#!/usr/bin/python3
"""Opens every window of tarnwick and of its component library (the window table's,
windowtable.py) on a real X server and saves one PNG per window, the way a person reaches each of
them.

    screenshots.py --bin build/bin --out DIR [--wm openbox] [--scale PERCENT] [--dark]
                   [--lang de|fr]

--scale takes the pictures at a desktop's display scaling (125, 150, 200): the X resources'
Xft.dpi, as a desktop sets it before the programs start. --dark takes them under a dark colour
scheme as a KDE desktop hands it to Qt programs: its kdeglobals colours. With --lang the
program runs in that language (its locale set as a user's would be).
"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xdesk import App, Desktop  # noqa: E402
from languages import LANGUAGES, environment  # noqa: E402
from windowtable import NAMES, title, window  # noqa: E402
from checklinks import LinkFolder, open_results  # noqa: E402

TWIPS_PER_PIXEL = 15  # 96 dpi, as Xvfb reports it
SCALE = 1.0  # the desktop's display scaling: screen pixels per layout pixel

# A dark colour scheme in a KDE desktop's own words (the colours of its common dark theme).
DARK_KDEGLOBALS = """[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=35,38,41
BackgroundAlternate=49,54,59
ForegroundNormal=252,252,252
ForegroundLink=29,153,243
ForegroundVisited=155,89,182

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
"""
DARK_SESSION = {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"}


def px(twips):
    """Screen pixels of a layout length in twips."""
    return round(twips / TWIPS_PER_PIXEL * SCALE)


class Shooter:
    def __init__(self, desk, out):
        self.desk = desk
        self.out = out
        self.seen = set()
        self.taken = {}  # name: (PNG file, (width, height))
        os.makedirs(out, exist_ok=True)

    def new_window(self, title_regex, timeout=15):
        """The newest visible window with this title that was not seen before."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            fresh = [w for w in self.desk.windows(title_regex) if w not in self.seen]
            if fresh:
                self.seen.add(fresh[-1])
                time.sleep(0.4)  # let it paint
                return fresh[-1]
            time.sleep(0.1)
        raise AssertionError(f"no new window /{title_regex}/; visible: "
                             f"{self.desk.visible_titles()}")

    def shot(self, name, window):
        path = os.path.join(self.out, name + ".png")
        self.desk.screenshot(path, window)
        self.taken[name] = (path, self.desk.geometry(window)[2:])
        print("saved", path)

    def shot_pid(self, name, pid):
        out = self.desk.xdotool("search", "--onlyvisible", "--pid", pid, check=False)
        ids = [int(w) for w in out.split()] if out else []
        if not ids:
            raise AssertionError(f"no window of {name}")
        self.shot(name, ids[-1])


def click_row(desk, window, left, top):
    """Clicks the middle of a 255 x 255 twips row button."""
    desk.click_at(window, px(left) + px(255) // 2, px(top) + px(255) // 2)


def bookmark_file(path, links):
    """A bookmark file of `links` links in folders of a thousand, and one bookmarklet, which
    the import skips and names in its summary."""
    with open(path, "w") as f:
        f.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n"
                "<H1>Bookmarks</H1>\n<DL><p>\n"
                '<DT><A HREF="javascript:void(0)">Bookmarklet</A>\n')
        for i in range(links):
            if i % 1000 == 0:
                f.write(("</DL><p>\n" if i else "") + f"<DT><H3>Folder {i // 1000}</H3>\n<DL><p>\n")
            f.write(f'<DT><A HREF="http://example.com/{i}">Link {i}</A>\n')
        f.write("</DL><p>\n</DL><p>\n")


def answer_file_dialog(desk, dialog, path):
    """Types a full path into Qt's file dialog and presses Enter."""
    desk.focus(dialog)
    desk.key("ctrl+a")
    desk.type(path)
    desk.key("Return")


def show_details(desk, summary):
    """Opens a summary box's details: Tab goes from OK, which has the focus, to Qt's own Show
    Details... button, and Space presses it."""
    desk.focus(summary)
    desk.key("Tab", "space")
    time.sleep(0.5)


def close_summary(desk, summary):
    """Closes a summary box whose details are shown. Return would press the focused Hide
    Details... button; Escape answers a box with a lone OK as OK does."""
    desk.focus(summary)
    desk.key("Escape")


# How long a conversion of the walk's 40,000 links may take on a machine shared with other work.
RUN_SECONDS = 300


def collections_dialogs(desk, s, main_window, words):
    """File, Import Bookmarks... on a bookmark file big enough to show its progress, then
    File, Export Folder as Bookmarks... of what it wrote: each dialog, the progress and both
    summaries."""
    work = tempfile.mkdtemp(prefix="twk-e2e-bookmarks-")
    source = os.path.join(work, "bookmarks.html")
    bookmark_file(source, 40000)
    target = os.path.join(work, "Favorites")
    os.makedirs(target)

    desk.focus(main_window)
    desk.key(words["file_menu"], words["import_item"])
    opened = s.new_window(words["import_bookmarks"])
    s.shot("MainForm-import-dialog", opened)
    answer_file_dialog(desk, opened, source)
    folder = s.new_window(words["choose_folder"])
    s.shot("MainForm-import-folder-dialog", folder)
    answer_file_dialog(desk, folder, target)
    kind = s.new_window(words["import_bookmarks"])
    s.shot("MainForm-import-kind", kind)
    desk.focus(kind)
    desk.key("Return")
    progress = s.new_window(words["import_bookmarks"])
    s.shot("MainForm-import-progress", progress)
    summary = s.new_window(words["import_bookmarks"], timeout=RUN_SECONDS)
    show_details(desk, summary)
    s.shot("MainForm-import-summary", summary)
    close_summary(desk, summary)
    desk.wait_gone(words["import_bookmarks"])

    # A file that is no link file, for the export to skip and name.
    with open(os.path.join(target, "notes.txt"), "w") as f:
        f.write("not a link\n")

    desk.focus(main_window)
    desk.key(words["file_menu"], words["export_bookmarks_item"])
    folder = s.new_window(words["choose_folder"])
    answer_file_dialog(desk, folder, target)
    saved = s.new_window(words["export_bookmarks"])
    s.shot("MainForm-export-bookmarks-dialog", saved)
    answer_file_dialog(desk, saved, os.path.join(work, "exported.html"))
    summary = s.new_window(words["export_bookmarks"], timeout=RUN_SECONDS)
    show_details(desk, summary)
    s.shot("MainForm-export-bookmarks-summary", summary)
    close_summary(desk, summary)
    desk.wait_gone(words["export_bookmarks"])


def home_with_tips(tips):
    """A fresh home folder whose user has a tips file of their own with these tips (None: the
    program's own tips, one at random)."""
    if tips is None:
        return None
    home = tempfile.mkdtemp(prefix="twk-e2e-")
    folder = os.path.join(home, ".local", "share", "tarnwick")
    os.makedirs(folder)
    with open(os.path.join(folder, "tod.dat"), "w") as f:
        f.write("\r\n".join(tips) + "\r\n")
    return home


def shoot(desk, binary, out, scale=100, dark=False, tips=None, qt_dialogs=True, lang="en"):
    """Starts the program on `desk` at the display scaling `scale` (percent), in a dark colour
    scheme or not, in the language `lang`, with the user's own `tips` if given, opens every
    window and saves one PNG of each into `out`; returns {name: (PNG file, (width, height))}.
    Without `qt_dialogs` the windows that Qt draws (the open Link menu, the Export As file
    dialog, the bookmark commands' dialogs, progress and summaries) are left out."""
    words = LANGUAGES[lang]
    global SCALE
    SCALE = scale / 100
    desk.set_xft_dpi(round(96 * SCALE))
    home = home_with_tips(tips)
    env = environment(lang)
    if dark:
        env.update(DARK_SESSION)
    if home:
        env["XDG_DATA_HOME"] = os.path.join(home, ".local", "share")
    app = App(desk, binary, config_files={"kdeglobals": DARK_KDEGLOBALS} if dark else None,
              env=env, home=home)
    s = Shooter(desk, os.path.abspath(out))
    started = time.monotonic()
    try:
        time.sleep(1.0)
        s.shot_pid("frmStart", app.proc.pid)

        tip = s.new_window(title("frmTip", lang))
        s.seen.update(desk.windows(r"Tarnwick"))  # the main window behind it
        s.shot("frmTip", tip)
        desk.focus(tip)
        desk.key("Return")

        opening = s.new_window(title("frmOpening", lang))
        s.shot("frmOpening", opening)
        desk.focus(opening)
        desk.key("Return")

        wizard = s.new_window(title("frmNew", lang))
        desk.move_to(wizard, px(3720 + 300), px(960 + 120))  # hover over the FTP label
        s.shot("frmNew", wizard)
        click_row(desk, wizard, 3240, 1440)  # RealPlayer
        choice = s.new_window(title("frmRA", lang))
        s.shot("frmRA", choice)
        click_row(desk, choice, 3000, 1200)  # with a play list

        editor = s.new_window(title("frmRAList", lang))
        s.shot("frmRAList", editor)
        desk.close_box(editor)
        desk.close_box(choice)

        desk.wait_gone(title("frmRAList", lang))
        main_window = desk.wait_window(r"Tarnwick")
        desk.focus(main_window)
        s.shot("MainForm", main_window)
        if qt_dialogs:
            # The Link menu drops down in a window of its own: cut the screen around both.
            desk.key("alt+l")
            menu = desk.wait_popup_menu(app.proc.pid)
            time.sleep(0.3)
            mx, my, mw, mh = desk.geometry(main_window)
            lx, ly, lw, lh = desk.geometry(menu)
            left, top = min(mx, lx) - 8, min(my, ly) - 8
            right, bottom = max(mx + mw, lx + lw) + 8, max(my + mh, ly + lh) + 8
            path = os.path.join(s.out, "MainForm-link-menu.png")
            desk.screenshot(path, crop=(left, top, right - left, bottom - top))
            print("saved", path)
            desk.key("Escape")
            desk.key("Escape")

            # File, Export As...: its own save dialog, with the desktop link and web location
            # filters.
            desk.focus(main_window)
            desk.key(words["file_menu"], "x")
            export = s.new_window(words["export"])
            s.shot("MainForm-export-dialog", export)
            desk.focus(export)
            desk.key("Escape")
            desk.wait_gone(words["export"])

            collections_dialogs(desk, s, main_window, words)

        # File, Check Links... on a folder whose links find each result, once they are found.
        links = LinkFolder()
        try:
            s.seen.add(open_results(desk, main_window, links.path, words, lang))
            results = s.new_window(title("CheckLinksForm", lang))
            time.sleep(2.0)
            s.shot("CheckLinksForm", results)
            desk.close_box(results)
            desk.wait_gone(title("CheckLinksForm", lang))
        finally:
            links.close()

        desk.focus(main_window)
        desk.key(words["help_menu"], words["about_item"])
        about = s.new_window(title("AboutForm", lang))
        s.shot("AboutForm", about)
        desk.focus(about)
        desk.key("Escape")

        desk.focus(main_window)
        desk.key(words["help_menu"], "i")
        index = s.new_window(title("frmHelp", lang))
        s.shot("frmHelp", index)
        # The help index's rows, in order: each opens its page.
        pages = sorted((w for w in map(window, NAMES) if w.get("help_row", -1) >= 0),
                       key=lambda w: w["help_row"])
        desk.focus(index)
        desk.key("Tab")
        for page_row in pages:
            desk.focus(index)
            desk.key("Down" if page_row["help_row"] else "Home")
            page = s.new_window(title(page_row["name"], lang))
            s.shot(page_row["name"], page)
    finally:
        app.stop()
    unseen = [f"{name} ({window(name)['reached']})" for name in NAMES if name not in s.taken]
    if unseen:
        raise AssertionError("windows of the window table not shot: " + ", ".join(unseen))
    print(f"{len(s.taken)} windows at {scale} %{' (dark)' if dark else ''} in "
          f"{time.monotonic() - started:.1f} s")
    return s.taken


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--wm", default=None)
    parser.add_argument("--scale", type=int, default=100, help="display scaling in percent")
    parser.add_argument("--dark", action="store_true", help="a dark colour scheme")
    parser.add_argument("--lang", default="en", choices=sorted(LANGUAGES))
    options = parser.parse_args()
    # The screen grows with the scaling, as a screen for 200 % has twice the pixels: the
    # windows placed at a fixed point stay on it.
    desk = Desktop(window_manager=options.wm, width=round(1024 * options.scale / 100),
                   height=round(768 * options.scale / 100))
    try:
        shoot(desk, os.path.join(os.path.abspath(options.bin), "tarnwick"), options.out,
              options.scale, options.dark, lang=options.lang)
    finally:
        desk.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

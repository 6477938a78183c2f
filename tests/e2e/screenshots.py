#!/usr/bin/python3
"""Opens every window of tarnwick and of its component library on a real X server and saves one
PNG per window, the way a person reaches each of them.

    screenshots.py --bin build/bin --out DIR [--wm openbox] [--lang de|fr]

With --lang the program runs in that language (its locale set as a user's would be).
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from languages import LANGUAGES, environment  # noqa: E402
from xdesk import App, Desktop  # noqa: E402

TWIPS_PER_PIXEL = 15  # 96 dpi, as Xvfb reports it


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


class Shooter:
    def __init__(self, desk, out):
        self.desk = desk
        self.out = out
        self.seen = set()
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--wm", default=None)
    parser.add_argument("--lang", default="en", choices=sorted(LANGUAGES))
    options = parser.parse_args()
    words = LANGUAGES[options.lang]
    desk = Desktop(window_manager=options.wm)
    app = App(desk, os.path.join(os.path.abspath(options.bin), "tarnwick"),
              env=environment(options.lang))
    s = Shooter(desk, os.path.abspath(options.out))
    try:
        time.sleep(1.0)
        s.shot_pid("frmStart", app.proc.pid)

        tip = s.new_window(words["tip"])
        s.seen.update(desk.windows(r"Tarnwick"))  # the main window behind it
        s.shot("frmTip", tip)
        desk.focus(tip)
        desk.key("Return")

        opening = s.new_window(words["opening"])
        s.shot("frmOpening", opening)
        desk.focus(opening)
        desk.key("Return")

        wizard = s.new_window(words["wizard"])
        desk.move_to(wizard, px(3720) + 20, px(960) + 8)  # hover over the FTP label
        s.shot("frmNew", wizard)
        click_row(desk, wizard, 3240, 1440)  # RealPlayer

        choice = s.new_window(r"Tarnwick")
        s.shot("frmRA", choice)
        click_row(desk, choice, 3000, 1200)  # with a play list

        editor = s.new_window(words["editor"])
        s.shot("frmRAList", editor)
        desk.close_box(editor)
        desk.close_box(choice)

        desk.wait_gone(words["editor"])
        main_window = desk.wait_window(r"Tarnwick")
        desk.focus(main_window)
        s.shot("MainForm", main_window)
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

        desk.focus(main_window)
        desk.key(words["help_menu"], words["about_item"])
        about = s.new_window(words["about"])
        s.shot("AboutForm", about)
        desk.focus(about)
        desk.key("Escape")

        desk.focus(main_window)
        desk.key(words["help_menu"], "i")
        index = s.new_window(words["help"])
        s.shot("frmHelp", index)
        names = ["frmHelpHowTo", "frmHelpKind", "frmHelpCreate", "frmHelpNew"]
        desk.focus(index)
        desk.key("Tab")
        for position, name in enumerate(names):
            desk.focus(index)
            desk.key("Down" if position else "Home")
            page = s.new_window(words["help"])
            s.shot(name, page)
    finally:
        app.stop()
        desk.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""File, Check Links... for the end-to-end scripts: a folder of link files to check, its links on
the checker suites' web server (on 127.0.0.1 only, started here), and the way a person opens the
results window from the keyboard: the menu item, the choice of a folder, the folder's path typed
into Qt's folder dialog.
"""

import json
import os
import subprocess
import tempfile

from windowtable import title

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "app", "checking",
                      "checkserver.py")


class LinkFolder:
    """A folder of Internet Shortcuts, one a kind of finding, and the server they point at; with
    `empty`, a folder without links and no server."""

    def __init__(self, empty=False):
        self.path = tempfile.mkdtemp(prefix="twk-e2e-check-")
        self.server = None
        if empty:
            return
        self.server = subprocess.Popen(["python3", SERVER, self.path, "127.0.0.1"],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ports = json.loads(self.server.stdout.readline())
        base = f"http://127.0.0.1:{ports['http']['127.0.0.1']}/"
        links = {
            "Home page": base + "ok",
            "Old shop": base + "moved301",
            "Blog": base + "found302",
            "Gone page": base + "gone404",
            "Broken server": base + "error500",
            "Nowhere": "http://nowhere.invalid/",
            "Archive": "ftp://ftp.example.com/pub/",
        }
        for name, link in links.items():
            with open(os.path.join(self.path, name + ".url"), "wb") as f:
                f.write(b"[InternetShortcut]\r\nURL=" + link.encode() + b"\r\n")

    def close(self):
        if self.server:
            self.server.stdin.close()
            self.server.wait(10)
        for name in os.listdir(self.path):
            os.remove(os.path.join(self.path, name))
        os.rmdir(self.path)


def open_results(desk, main_window, folder, words, lang="en"):
    """File, Check Links...: a folder, the one given; returns the choice's window, which shares
    the results window's title (so that a caller looking for new windows can pass it over)."""
    desk.focus(main_window)
    desk.key(words["file_menu"], words["check_links_item"])
    choice = desk.wait_window(title("CheckLinksForm", lang))
    desk.focus(choice)
    desk.key("Return")  # a folder of link files, the first item
    desk.wait_gone(title("CheckLinksForm", lang))
    dialog = desk.wait_window(words["check_folder"])
    desk.focus(dialog)
    desk.key("ctrl+a")
    desk.type(folder)
    desk.key("Return")
    desk.wait_gone(words["check_folder"])
    return choice

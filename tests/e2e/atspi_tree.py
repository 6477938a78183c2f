#!/usr/bin/python3
"""What a screen reader meets on the desktop: the real tarnwick on Xvfb with a session bus and
the accessibility bus (AT-SPI), every window opened from the keyboard alone and its tree read
through pyatspi, as Orca reads it: each window's role and name, and each control's role, name
and description against the window table's (windowtable.py). A help page's back label is pressed
through its AT-SPI action, as a screen reader's default action does.

    atspi_tree.py --bin build/bin [--dump]

Exit status: 0 passed, 1 failed, 77 the desktop or the accessibility bus cannot be had here.
"""

import argparse
import os
import subprocess
import sys
import time
import traceback

SKIP = 77
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from xdesk import App, Desktop, Unavailable  # noqa: E402
    from windowtable import NAMES, atspi_tree, title, window as table_row  # noqa: E402
    from checklinks import LinkFolder, open_results  # noqa: E402
    from languages import LANGUAGES  # noqa: E402
except ImportError as missing:
    print(f"SKIP: {missing}")
    sys.exit(SKIP)

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Each window's tree, depth first: "role 'name'" with " (description)" where there is one, as
# the window table gives it. "*" as a name stands for any text that is not empty.
TREES = {name: atspi_tree(name) for name in NAMES}


def line(acc):
    text = f"{acc.getRoleName()} '{acc.name}'"
    if acc.description:
        text += f" ({acc.description})"
    return text.replace("\r\n", "|").replace("\n", "|")


def tree(acc):
    lines = [line(acc)]
    for child in acc:
        if child is not None:
            lines += tree(child)
    return lines


def matches(expected, seen):
    if len(expected) != len(seen):
        return False
    for want, got in zip(expected, seen):
        if want.endswith("'*'"):
            if not got.startswith(want[:-2]) or got == want[:-2] + "''":
                return False
        elif want != got:
            return False
    return True


class Reader:
    """The screen reader's side: the program's application object on the accessibility bus."""

    def __init__(self, desk):
        os.environ["DISPLAY"] = desk.env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desk.env.get("DBUS_SESSION_BUS_ADDRESS", "")
        if not os.environ["DBUS_SESSION_BUS_ADDRESS"]:
            raise Unavailable("no session bus")
        import pyatspi  # noqa: E402 (it reads the bus addresses when loaded)
        self.pyatspi = pyatspi

    def application(self, timeout=15):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "Tarnwick" and app.childCount:
                    return app
            time.sleep(0.1)
        raise AssertionError("tarnwick never appeared on the accessibility bus")

    def windows(self):
        app = self.application()
        return [w for w in app if w is not None and
                w.getState().contains(self.pyatspi.STATE_SHOWING)]

    def wait_tree(self, key, timeout=15):
        """The open window whose tree is TREES[key]; fails with every window seen."""
        deadline = time.monotonic() + timeout
        seen = []
        while time.monotonic() < deadline:
            seen = []
            for window in self.windows():
                try:
                    lines = tree(window)
                except Exception:  # a window closing while read
                    continue
                if matches(TREES[key], lines):
                    return window
                seen.append(lines)
            time.sleep(0.2)
        raise AssertionError(f"{key}: no window with the expected tree; open windows:\n" +
                             "\n\n".join("\n".join(lines) for lines in seen))

    def gone(self, key, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not any(matches(TREES[key], tree(w)) for w in self.windows()):
                return
            time.sleep(0.1)
        raise AssertionError(f"{key} is still open")


def find(acc, role, name):
    if acc.getRoleName() == role and acc.name == name:
        return acc
    for child in acc:
        found = child is not None and find(child, role, name)
        if found:
            return found
    return None


def walk_every_window(desk, reader, bin_dir, checked):
    def check(key):
        window = reader.wait_tree(key)
        checked.append(key)
        return window

    app = App(desk, os.path.join(os.path.abspath(bin_dir), "tarnwick"))  # the tip and the startup wizard follow
    try:
        check("frmStart")
        tip = desk.wait_window(title("frmTip"))
        check("frmTip")
        desk.focus(tip)
        desk.key("Return")  # OK
        opening = desk.wait_window(title("frmOpening"))
        check("frmOpening")
        desk.focus(opening)
        desk.key("alt+c")  # Cancel
        desk.wait_gone(title("frmOpening"))
        main = desk.wait_window(title("MainForm"))
        check("MainForm")

        desk.focus(main)
        desk.key("ctrl+n")
        wizard = desk.wait_window(title("frmNew"))
        check("frmNew")
        desk.focus(wizard)
        desk.key("Tab", "Tab", "Return")  # the RealPlayer row's button
        check("frmRA")
        desk.wait_gone(title("frmNew"))
        choice = desk.windows(title("frmRA"))[-1]
        desk.focus(choice)
        desk.key("Tab", "Return")  # the play list row's button
        editor = desk.wait_window(title("frmRAList"))
        check("frmRAList")
        desk.focus(editor)
        desk.key("alt+o")  # Close: the first row is untouched, so it just closes
        desk.wait_gone(r"Tarnwick - RealAudio Link.*")
        desk.focus(choice)
        desk.key("shift+Tab", "Return")  # the single link: the choice closes
        reader.gone("frmRA")

        # File, Check Links... on a folder without links: the window without rows.
        links = LinkFolder(empty=True)
        try:
            open_results(desk, main, links.path, LANGUAGES["en"])
            check("CheckLinksForm")
            desk.close_box(desk.wait_window(title("CheckLinksForm")))
            reader.gone("CheckLinksForm")
        finally:
            links.close()

        desk.focus(main)
        desk.key("alt+h", "a")
        about = desk.wait_window(title("AboutForm"))
        check("AboutForm")
        desk.focus(about)
        desk.key("Return")
        desk.wait_gone(title("AboutForm"))

        # Help, Index; the arrow keys open every page the selection passes.
        desk.focus(main)
        desk.key("alt+h", "i")
        index = desk.wait_window(title("frmHelp"))
        check("frmHelp")
        pages = sorted((w for w in map(table_row, NAMES) if w.get("help_row", -1) >= 0),
                       key=lambda w: w["help_row"])
        for page in pages:
            desk.focus(index)
            desk.key("Down")
            check(page["name"])
        # The screen reader's default action on a back label: the page goes, the index stays.
        kind = reader.wait_tree("frmHelpKind")
        back = find(kind, "link", "Back to the Content")
        action = back.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if [name.lower() for name in names] != ["press"]:
            raise AssertionError(f"the back label's actions: {names}")
        action.doAction(0)
        reader.gone("frmHelpKind")
        check("frmHelp")
    finally:
        output = app.stop()
    return output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--dump", action="store_true", help="print every window's tree")
    options = parser.parse_args()
    if not os.access(LAUNCHER, os.X_OK):
        print(f"SKIP: {LAUNCHER} is not installed (at-spi2-core)")
        return SKIP
    try:
        desk = Desktop()
    except Unavailable as why:
        print(f"SKIP: no X desktop here: {why}")
        return SKIP
    launcher = None
    try:
        desk.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=desk.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            reader = Reader(desk)
        except (Unavailable, ImportError) as why:
            print(f"SKIP: no accessibility bus here: {why}")
            return SKIP
        if options.dump:
            app = App(desk, os.path.join(os.path.abspath(options.bin), "tarnwick"))
            time.sleep(1)
            for window in reader.windows():
                print("\n".join(tree(window)), end="\n\n")
            app.stop()
            return 0
        checked = []
        started = time.monotonic()
        try:
            walk_every_window(desk, reader, options.bin, checked)
        except Exception:
            traceback.print_exc()
            print("checked before the failure:", ", ".join(checked))
            return 1
        unread = [f"{name} ({table_row(name)['reached']})" for name in NAMES
                  if name not in checked]
        if unread:
            print("FAIL: windows of the window table not read:", ", ".join(unread))
            return 1
        print(f"PASS {len(checked)} window trees read over AT-SPI: {', '.join(checked)} "
              f"({time.monotonic() - started:.1f} s)")
        return 0
    finally:
        if launcher:
            launcher.terminate()
            launcher.wait()
        desk.close()


if __name__ == "__main__":
    sys.exit(main())

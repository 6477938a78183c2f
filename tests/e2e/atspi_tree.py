#!/usr/bin/python3
"""What a screen reader meets on the desktop: the real tarnwick on Xvfb with a session bus and
the accessibility bus (AT-SPI), every window opened from the keyboard alone and its tree read
through pyatspi, as Orca reads it: each window's role and name, and each control's role, name
and description against the table below. A help page's back label is pressed through its
AT-SPI action, as a screen reader's default action does.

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
except ImportError as missing:
    print(f"SKIP: {missing}")
    sys.exit(SKIP)

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Each window's tree, depth first: "role 'name'" with " (description)" where there is one.
# "*" as a name stands for any text that is not empty (the tip shown is drawn at random).
TREES = {
    "MainForm": [
        "frame 'Tarnwick'",
        "menu bar ''",
        "menu item 'File'",
        "popup menu ''",
        "menu item 'New'",
        "menu item 'Open...'",
        "separator ''",
        "menu item 'Save'",
        "menu item 'Save As...'",
        "menu item 'Export As...'",
        "separator ''",
        "menu item 'Exit'",
        "menu item 'Link'",
        "popup menu ''",
        "menu item 'Create'",
        "separator ''",
        "menu item 'HTTP Link'",
        "menu item 'FTP Link'",
        "menu item 'RealPlayer Link'",
        "menu item 'RealPlayer Link ( with Playing List )'",
        "menu item 'Telnet Link'",
        "menu item 'Gother Link'",
        "menu item 'SSL HTTP Link'",
        "separator ''",
        "menu item 'Open Link'",
        "menu item 'Option'",
        "popup menu ''",
        "menu item 'Show Tips at Startup'",
        "menu item 'Show Startup Wizard'",
        "menu item 'Help'",
        "popup menu ''",
        "menu item 'Index'",
        "separator ''",
        "menu item 'About Tarnwick'",
        "filler ''",
        "label 'URL :' (Right click here to change the kind of the Link)",
        "text 'URL :' (Your Link goes here)",
    ],
    "frmNew": [
        "dialog 'Create New Link Wizard'",
        "label 'New A ...'",
        "image 'Tarnwick logo'",
        "push button 'Click to Create HTTP Link' (Click to Create HTTP Link)",
        "link 'HTTP Link' (Click to Create HTTP Link)",
        "push button 'Click to Create FTP Link' (Click to Create FTP Link)",
        "link 'FTP Link' (Click to Create FTP Link)",
        "push button 'Click to Create RealPlayer Link' (Click to Create RealPlayer Link)",
        "link 'RealPlayer Link' (Click to Create RealPlayer Link)",
        "push button 'Click to Create Telnet Link' (Click to Create Telnet Link)",
        "link 'Telnet Link' (Click to Create Telnet Link)",
        "push button 'Click to Create Gother Link' (Click to Create Gother Link)",
        "link 'Gother Link' (Click to Create Gother Link)",
        "push button 'Click to Create SSL HTTP Link' (Click to Create SSL HTTP Link)",
        "link 'SSL HTTP Link' (Click to Create SSL HTTP Link)",
    ],
    "frmRA": [
        "dialog 'Tarnwick'",
        "image 'Tarnwick logo'",
        "push button 'Click to Create RealPlayer Link' (Click to Create RealPlayer Link)",
        "link 'RealPlayer Link ( Normal )' (Click to Create RealPlayer Link)",
        "push button 'Click to Create RealPlayer Link ( with Play List )' (Click to Create RealPlayer Link ( with Play List ))",
        "link 'RealPlayer Link ( with Playing List )' (Click to Create RealPlayer Link ( with Play List ))",
    ],
    "frmRAList": [
        "frame 'Tarnwick - RealAudio Link ( with Playing List ) Editor'",
        "label 'RealAudio Link : '",
        "text 'RealAudio Link : ' (Row 1)",
        "push button 'Browse...' (Row 1)",
        "label 'RealAudio Link : '",
        "text 'RealAudio Link : ' (Row 2)",
        "push button 'Browse...' (Row 2)",
        "label 'RealAudio Link : '",
        "text 'RealAudio Link : ' (Row 3)",
        "push button 'Browse...' (Row 3)",
        "label 'RealAudio Link : '",
        "text 'RealAudio Link : ' (Row 4)",
        "push button 'Browse...' (Row 4)",
        "label 'RealAudio Link : '",
        "text 'RealAudio Link : ' (Row 5)",
        "push button 'Browse...' (Row 5)",
        "label 'RealAudio Link : '",
        "text 'RealAudio Link : ' (Row 6)",
        "push button 'Browse...' (Row 6)",
        "push button 'Create'",
        "push button 'Close'",
    ],
    "frmOpening": [
        "dialog 'Starting Tarnwick...'",
        "image 'Tarnwick logo'",
        "radio button 'To Start a New Link'",
        "radio button 'To Open an Exist Link'",
        "push button 'OK'",
        "push button 'Cancel'",
        "check box 'Show on Startup'",
    ],
    "frmTip": [
        "dialog 'Tip of the Day'",
        "panel ''",
        "label 'Did you know...'",
        "label '*'",
        "push button 'OK'",
        "push button 'Next Tip'",
        "check box 'Show Tips at Startup'",
    ],
    "AboutForm": [
        "dialog 'About Tarnwick ...'",
        "image 'Tarnwick logo'",
        "label 'Tarnwick'",
        "label 'Version 4.0.0'",
        "label 'Written by the Tarnwick developers|for everyone who keeps links by hand.|Thank you for using Tarnwick!'",
        "label '© 2026 The Tarnwick developers'",
        "separator ''",
        "push button 'OK'",
        "push button 'System Info...'",
    ],
    "frmStart": [
        "frame 'Tarnwick'",
        "filler ''",
        "panel ''",
        "image 'Tarnwick logo'",
        "label 'KESTO home'",
        "label 'Tarnwick'",
        "label 'For Windows 95/NT'",
        "label 'Version 4.0.0'",
        "label 'Copyright © 2026'",
        "label 'The Tarnwick developers'",
    ],
    "frmHelp": [
        "dialog 'Tarnwick Help'",
        "menu bar ''",
        "menu item 'File'",
        "popup menu ''",
        "menu item 'Ext'",
        "filler ''",
        "label 'Welcome to the help of the Tarnwick....'",
        "list 'Help topics'",
        "list item 'How to...'",
        "list item '    Change the Kind of the Link'",
        "list item '    Create the Link'",
        "list item '    Open a New Link and Save a Link'",
    ],
    "frmHelpHowTo": [
        "frame 'Tarnwick Help'",
        "list 'How to...'",
        "list item '    Change the Kind of the Link'",
        "list item '    Create the Link'",
        "list item '    Open a New Link and Save a Link'",
    ],
    "frmHelpKind": [
        "dialog 'Tarnwick Help'",
        "label 'Q : How to Change the Web Link Kind ?'",
        "label 'Ans : You can change the mode by :'",
        'push button \'Right Click the "URL : " Label on the left hand-side of the Tarnwick\'s Window\'',
        'label \'Right Click the "URL : " Label on the left hand-side of the Tarnwick\'s Window\'',
        "push button 'Right Click the space in the Tarnwick's Window'",
        "label 'Right Click the space in the Tarnwick's Window'",
        'push button \'Click the "Link" Menu on the Menu Bar\'',
        'label \'Click the "Link" Menu on the Menu Bar\'',
        "link 'Back to the Content'",
    ],
    "frmHelpCreate": [
        "frame 'Tarnwick Help'",
        "label 'Q : How to Create the Link ?'",
        "label 'Ans : You can Create the Link by :'",
        'push button \'Click "Link" on the Menu Bar, then Select "Create" on the Menu....\'',
        'label \'Click "Link" on the Menu Bar, then Select "Create" on the Menu....\'',
        "push button 'Press CTRL-C to Create the Link...'",
        "label 'Press CTRL-C to Create the Link...'",
        'push button \'Click "File" on the Menu Bar, then Select "Save" or "Save As" in the Menu...\'',
        'label \'Click "File" on the Menu Bar, then Select "Save" or "Save As" in the Menu...\'',
        "link 'Back to Content'",
    ],
    "frmHelpNew": [
        "frame 'Tarnwick Help'",
        "label 'Q : How to Open a New Link and Save a Link ?'",
        "label 'Ans : 1. You can open a New Link by :'",
        "push button 'Press CTRL-N to Open a New Link'",
        "label 'Press CTRL-N to Open a New Link'",
        'push button \'Click "File" on the Menu Bar, then Select "New" on the Menu\'',
        'label \'Click "File" on the Menu Bar, then Select "New" on the Menu\'',
        "label '2. You can Save a Link by :'",
        "push button 'Press CTRL-S to Save the Link'",
        "label 'Press CTRL-S to Save the Link'",
        'push button \'Click "File" On the Menu Bar, the Select "Save" and "Save As"\'',
        'label \'Click "File" On the Menu Bar, the Select "Save" and "Save As"\'',
        "link 'Back to Content'",
    ],
}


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
        tip = desk.wait_window(r"Tip of the Day")
        check("frmTip")
        desk.focus(tip)
        desk.key("Return")  # OK
        opening = desk.wait_window(r"Starting Tarnwick\.\.\.")
        check("frmOpening")
        desk.focus(opening)
        desk.key("alt+c")  # Cancel
        desk.wait_gone(r"Starting Tarnwick\.\.\.")
        main = desk.wait_window(r"Tarnwick")
        check("MainForm")

        desk.focus(main)
        desk.key("ctrl+n")
        wizard = desk.wait_window(r"Create New Link Wizard")
        check("frmNew")
        desk.focus(wizard)
        desk.key("Tab", "Tab", "Return")  # the RealPlayer row's button
        check("frmRA")
        desk.wait_gone(r"Create New Link Wizard")
        choice = desk.windows(r"Tarnwick")[-1]
        desk.focus(choice)
        desk.key("Tab", "Return")  # the play list row's button
        editor = desk.wait_window(r"Tarnwick - RealAudio Link \( with Playing List \) Editor")
        check("frmRAList")
        desk.focus(editor)
        desk.key("alt+o")  # Close: the first row is untouched, so it just closes
        desk.wait_gone(r"Tarnwick - RealAudio Link.*")
        desk.focus(choice)
        desk.key("shift+Tab", "Return")  # the single link: the choice closes
        reader.gone("frmRA")

        desk.focus(main)
        desk.key("alt+h", "a")
        about = desk.wait_window(r"About Tarnwick \.\.\.")
        check("AboutForm")
        desk.focus(about)
        desk.key("Return")
        desk.wait_gone(r"About Tarnwick \.\.\.")

        # Help, Index; the arrow keys open every page the selection passes.
        desk.focus(main)
        desk.key("alt+h", "i")
        index = desk.wait_window(r"Tarnwick Help")
        check("frmHelp")
        for page in ("frmHelpHowTo", "frmHelpKind", "frmHelpCreate", "frmHelpNew"):
            desk.focus(index)
            desk.key("Down")
            check(page)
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

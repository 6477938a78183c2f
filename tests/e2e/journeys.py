#!/usr/bin/python3
"""End-to-end journeys through the real tarnwick on a real X display, driven only by X input.

    journeys.py --bin build/bin [--wm openbox] [--shots DIR] [journey ...]

Exit status: 0 all passed, 1 a journey failed, 77 the desktop cannot be set up here (skipped).
"""

import argparse
import os
import shutil
import sys
import tempfile
import time
import traceback

SKIP = 77

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from xdesk import App, Desktop, Unavailable  # noqa: E402
except ImportError as missing:
    print(f"SKIP: {missing} (python3-xlib is needed to press close boxes)")
    sys.exit(SKIP)
MAIN = r"Tarnwick( - .*)?"
QUIET = {"Show Tips at Startup": "False", "Show Opening at Startup": "False"}

JOURNEYS = []


def journey(fn):
    JOURNEYS.append(fn)
    return fn


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def save_through_dialog(desk, path):
    """Answers the program's save dialog (Qt's own) by typing the full path."""
    dialog = desk.wait_window(r"Save As|Save File|Save")
    desk.focus(dialog)
    desk.key("ctrl+a")
    desk.type(path)
    desk.key("Return")
    desk.wait_gone(r"Save As|Save File|Save")


@journey
def typed_link_saved_with_ctrl_s(ctx):
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("ftp://files.example.org/pub")
    ctx.desk.key("ctrl+s")
    target = app.path("pub.url")
    save_through_dialog(ctx.desk, target)
    ctx.desk.wait_window(r"Tarnwick - pub\.url")
    expect(read(target) == b"[InternetShortcut]\r\nURL=ftp://files.example.org/pub\r\n",
           f"unexpected bytes: {read(target)!r}")
    ctx.shot("main-saved", main)


@journey
def fresh_start_splash_tip_wizard(ctx):
    """A first run: the splash, the main window with the tip of the day, the startup wizard
    after the tip's OK, and the new-link wizard after the wizard's OK."""
    app = ctx.start(past_splash=False)
    deadline = time.monotonic() + 5
    while not ctx.desk.splashes() and time.monotonic() < deadline:
        time.sleep(0.05)
    splash = ctx.desk.splashes()
    expect(splash, "no splash at start")
    ctx.shot("splash")
    expect(not ctx.desk.windows(r"Tip of the Day|Starting Tarnwick\.\.\."),
           "windows before the splash's time")
    ctx.desk.wait_splash_over()
    tip = ctx.desk.wait_window(r"Tip of the Day")
    expect(ctx.desk.windows(MAIN), "no main window behind the tip")
    ctx.shot("tip")
    ctx.desk.focus(tip)
    ctx.desk.key("Return")
    ctx.desk.wait_gone(r"Tip of the Day")
    wizard = ctx.desk.wait_window(r"Starting Tarnwick\.\.\.")
    ctx.shot("wizard")
    expect(app.settings() == {"Show Tips at Startup": "1", "Show Opening at Startup": "1"},
           f"settings: {app.settings()}")
    # Esc does nothing; Enter is OK, with "To Start a New Link" chosen at opening.
    ctx.desk.focus(wizard)
    ctx.desk.key("Escape")
    time.sleep(0.3)
    expect(ctx.desk.windows(r"Starting Tarnwick\.\.\."), "Esc closed the wizard")
    ctx.desk.key("Return")
    ctx.desk.wait_gone(r"Starting Tarnwick\.\.\.")
    ctx.desk.wait_window(r"Create New Link Wizard")
    ctx.shot("new-link")


@journey
def play_list_named_on_the_command_line(ctx):
    """tarnwick FILE: the play list editor opens after the splash; no tip, no wizard."""
    work = tempfile.mkdtemp(prefix="twk-e2e-file-")
    path = os.path.join(work, "three.ram")
    with open(path, "wb") as f:
        f.write(b"http://a.example/1.rm\r\nhttp://a.example/2.rm\r\nhttp://a.example/3.rm\r\n")
    try:
        app = ctx.start(args=[path])
        editor = ctx.desk.wait_window(
            r"Tarnwick - RealAudio Link \( with Playing List \) Editor - three\.ram")
        expect(ctx.desk.windows(MAIN), "no main window")
        time.sleep(0.5)
        expect(not ctx.desk.windows(r"Tip of the Day|Starting Tarnwick\.\.\."),
               "the tip or the wizard opened for a named file")
        expect(app.settings() == {}, f"settings written: {app.settings()}")
        ctx.shot("editor", editor)
    finally:
        shutil.rmtree(work, ignore_errors=True)


class Context:
    def __init__(self, desk, bin_dir, shots):
        self.desk = desk
        self.bin_dir = bin_dir
        self.shots = shots
        self.apps = []
        self.name = ""

    def start(self, args=(), settings=None, past_splash=True):
        app = App(self.desk, os.path.join(self.bin_dir, "tarnwick"), args, settings)
        self.apps.append(app)
        # The splash is titled like the main window: wait until its timer has opened the rest.
        if past_splash:
            self.desk.wait_splash_over()
        return app

    def shot(self, label, window=None):
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            self.desk.screenshot(os.path.join(self.shots, f"{self.name}-{label}.png"), window)

    def finish(self):
        output = ""
        for app in self.apps:
            output += app.stop()
        self.apps = []
        return output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--wm", default=None)
    parser.add_argument("--shots", default=None)
    parser.add_argument("only", nargs="*")
    options = parser.parse_args()

    try:
        desk = Desktop(window_manager=options.wm)
    except Unavailable as why:
        print(f"SKIP: no X desktop here: {why}")
        return SKIP
    failed = 0
    try:
        for fn in JOURNEYS:
            if options.only and fn.__name__ not in options.only:
                continue
            ctx = Context(desk, os.path.abspath(options.bin), options.shots)
            ctx.name = fn.__name__
            started = time.monotonic()
            try:
                fn(ctx)
                print(f"PASS {fn.__name__} ({time.monotonic() - started:.1f} s)")
            except Exception:
                failed += 1
                print(f"FAIL {fn.__name__}")
                traceback.print_exc()
                ctx.shot("failure")
                print("visible windows:", desk.visible_titles())
            finally:
                output = ctx.finish()
                if output.strip():
                    print("  program output:", output.strip().replace("\n", "\n  "))
    finally:
        desk.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

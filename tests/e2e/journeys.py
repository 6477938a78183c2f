#!/usr/bin/python3
"""End-to-end journeys through the real tarnwick on a real X display, driven only by X input.

    journeys.py --bin build/bin [--wm openbox] [--shots DIR] [journey ...]

Exit status: 0 all passed, 1 a journey failed, 77 the desktop cannot be set up here (skipped).
"""

import argparse
import os
import sys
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


class Context:
    def __init__(self, desk, bin_dir, shots):
        self.desk = desk
        self.bin_dir = bin_dir
        self.shots = shots
        self.apps = []
        self.name = ""

    def start(self, args=(), settings=None):
        app = App(self.desk, os.path.join(self.bin_dir, "tarnwick"), args, settings)
        self.apps.append(app)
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

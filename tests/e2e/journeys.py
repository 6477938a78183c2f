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


def open_through_dialog(desk, path):
    """Answers the program's open dialog (Qt's own) by typing the full path."""
    dialog = desk.wait_window(r"Open|Open File")
    desk.focus(dialog)
    desk.key("ctrl+a")
    desk.type(path)
    desk.key("Return")
    desk.wait_gone(r"Open|Open File")


def wait_prompt(desk, main):
    """The unsaved-work question: a second window titled "Tarnwick" beside the main window."""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        others = [w for w in desk.windows(r"Tarnwick") if w != main]
        if others:
            return others[-1]
        time.sleep(0.1)
    raise AssertionError(f"no question appeared; visible: {desk.visible_titles()}")


def answer_prompt(desk, main, keys):
    prompt = wait_prompt(desk, main)
    desk.focus(prompt)
    desk.key(*keys)
    return prompt


@journey
def exit_asks_and_no_ends(ctx):
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("x")
    ctx.desk.key("alt+f", "e")  # File, Exit by its access keys
    prompt = wait_prompt(ctx.desk, main)
    ctx.shot("prompt")
    ctx.desk.focus(prompt)
    ctx.desk.key("n")
    expect(app.wait_exit() == 0, "the program did not end cleanly")
    expect(os.listdir(app.files) == [], f"something was written: {os.listdir(app.files)}")


@journey
def close_box_cancel_then_yes_rewrites(ctx):
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("http://old.example/")
    ctx.desk.key("ctrl+s")
    target = app.path("home.url")
    save_through_dialog(ctx.desk, target)
    main = ctx.desk.wait_window(r"Tarnwick - home\.url")
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("http://new.example/")
    ctx.desk.close_box(main)
    answer_prompt(ctx.desk, main, ["Escape"])
    time.sleep(0.5)
    expect(app.running(), "Cancel ended the program")
    expect(ctx.desk.windows(r"Tarnwick - home\.url") == [main], "the main window went")
    ctx.desk.close_box(main)
    answer_prompt(ctx.desk, main, ["Return"])  # Yes is the default
    expect(app.wait_exit() == 0, "the program did not end cleanly")
    expect(read(target) == b"[InternetShortcut]\r\nURL=http://new.example/\r\n",
           f"unexpected bytes: {read(target)!r}")


@journey
def failed_save_keeps_the_program(ctx):
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    os.makedirs(app.path("sub"))
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("http://old.example/")
    ctx.desk.key("ctrl+s")
    save_through_dialog(ctx.desk, app.path("sub/home.url"))
    main = ctx.desk.wait_window(r"Tarnwick - home\.url")
    os.remove(app.path("sub/home.url"))
    os.rmdir(app.path("sub"))
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("http://typed.example/")
    ctx.desk.close_box(main)
    answer_prompt(ctx.desk, main, ["Return"])  # Yes: the write fails
    failure = wait_prompt(ctx.desk, main)
    ctx.shot("failed-write")
    ctx.desk.focus(failure)
    ctx.desk.key("Return")
    time.sleep(0.5)
    expect(app.running(), "the program ended although nothing was saved")
    expect(not os.path.exists(app.path("sub")), "the missing folder was created")
    # No: now it ends.
    ctx.desk.close_box(main)
    answer_prompt(ctx.desk, main, ["n"])
    expect(app.wait_exit() == 0, "the program did not end cleanly")


@journey
def new_opens_the_wizard(ctx):
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+n")
    wizard = ctx.desk.wait_window(r"Create New Link Wizard")
    ctx.shot("wizard")
    expect(ctx.desk.title(main) == "Tarnwick", f"caption {ctx.desk.title(main)!r}")
    ctx.desk.close_box(wizard)
    ctx.desk.wait_gone(r"Create New Link Wizard")
    ctx.desk.close_box(main)  # "http://" is no work: no question
    expect(app.wait_exit() == 0, "the program did not end cleanly")


@journey
def play_list_opened_holds_the_main_window(ctx):
    """File, Open of a play list opens the editor, which holds the main window disabled: its
    close box does nothing until the editor is closed; then it ends the program."""
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    with open(app.path("list.ram"), "wb") as f:
        f.write(b"http://a.example/1.rm\r\nhttp://a.example/2.rm\r\nhttp://a.example/3.rm\r\n")
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+o")
    open_through_dialog(ctx.desk, app.path("list.ram"))
    editor = ctx.desk.wait_window(
        r"Tarnwick - RealAudio Link \( with Playing List \) Editor - list\.ram")
    ctx.shot("play-list")
    expect(ctx.desk.title(main) == "Tarnwick", f"caption {ctx.desk.title(main)!r}")
    ctx.desk.close_box(main)
    time.sleep(0.5)
    expect(app.running(), "the disabled main window's close box ended the program")
    ctx.desk.close_box(editor)
    ctx.desk.wait_gone(r"Tarnwick - RealAudio Link.*")
    # The main window's text is the saved one behind the marker: ending asks nothing.
    ctx.desk.close_box(main)
    expect(app.wait_exit() == 0, "the program did not end cleanly")


@journey
def play_list_from_the_startup_wizard_then_close_box_ends_all(ctx):
    """The startup wizard opens a play list and leaves the main window enabled behind the
    editor; the main window's close box then ends everything, the editor with its rows too,
    without a question."""
    app = ctx.start(settings={"Show Tips at Startup": "0"})
    with open(app.path("list.ram"), "wb") as f:
        f.write(b"http://a.example/1.rm\r\nhttp://a.example/2.rm\r\n")
    wizard = ctx.desk.wait_window(r"Starting Tarnwick\.\.\.")
    ctx.desk.focus(wizard)
    ctx.desk.key("Down")  # "To Open an Exist Link"
    ctx.desk.key("Return")
    open_through_dialog(ctx.desk, app.path("list.ram"))
    ctx.desk.wait_window(r"Tarnwick - RealAudio Link \( with Playing List \) Editor - list\.ram")
    ctx.desk.wait_gone(r"Starting Tarnwick\.\.\.")
    main = ctx.desk.wait_window(r"Tarnwick")
    ctx.desk.close_box(main)
    expect(app.wait_exit() == 0, "the program did not end cleanly")
    expect(not ctx.desk.windows(r"Tarnwick.*"), f"windows left: {ctx.desk.visible_titles()}")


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

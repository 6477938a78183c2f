#!/usr/bin/python3
"""End-to-end journeys through the real tarnwick on a real X display, driven only by X input.

    journeys.py --bin build/bin [--wm openbox] [--shots DIR] [--session-manager PATH] [journey ...]

Exit status: 0 all passed, 1 a journey failed, 77 the desktop cannot be set up here (skipped).
"""

import argparse
import os
import plistlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from languages import LANGUAGES, environment  # noqa: E402
    from windowtable import title  # noqa: E402
    from xdesk import App, Desktop, SessionManager, Unavailable  # noqa: E402
except ImportError as missing:
    print(f"SKIP: {missing} (python3-xlib is needed to press close boxes)")
    sys.exit(SKIP)
MAIN = r"Tarnwick( - .*)?"
QUIET = {"Show Tips at Startup": "False", "Show Opening at Startup": "False"}

JOURNEYS = []


TWIPS_PER_PIXEL = 15  # Xvfb reports 96 dpi


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


def click_twips(desk, window, left, top, button=1, below_menu=0):
    """Clicks a point given in twips of a window's client area; `below_menu` is the height of
    the client area in twips when a menu bar sits above it (the point is then measured from
    the top of that area)."""
    _, _, _, height = desk.geometry(window)
    offset = height - px(below_menu) if below_menu else 0
    desk.click_at(window, px(left), offset + px(top), button)


MAIN_CLIENT_HEIGHT = 585  # twips, under the menu bar


# The kind pop-up: the seven kinds, then a thin separator and Open Link; the separator is a few
# pixels high, so the menu divides into eight rows of one height near enough.
KIND_POPUP_ROWS = 8


def choose_from_popup(desk, pid, index, count, button=1):
    """Clicks item `index` of the `count` items of the program's open pop-up menu."""
    menu = desk.wait_popup_menu(pid)
    _, _, width, height = desk.geometry(menu)
    frame = 3  # the menu's own border and margin, a few pixels at most
    step = (height - 2 * frame) / count
    desk.click_at(menu, width // 2, round(frame + step * (index + 0.5)), button)
    deadline = time.monotonic() + 5
    while desk.popup_menus(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    expect(not desk.popup_menus(pid), "the pop-up menu stayed open")


def journey(fn):
    JOURNEYS.append(fn)
    return fn


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def start_quiet(ctx, text=None):
    """The program started with both start-up windows off; its main window focused and, given
    `text`, its link text replaced by typing it."""
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    if text is None:
        ctx.desk.focus(main)
    else:
        retype(ctx, main, text)
    return app, main


def retype(ctx, main, text):
    """Selects the main window's link text and types `text` over it."""
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type(text)


def save_through_dialog(desk, path):
    """Answers the program's save dialog (Qt's own) by typing the full path."""
    dialog = desk.wait_window(r"Save As|Save File|Save")
    desk.focus(dialog)
    desk.key("ctrl+a")
    desk.type(path)
    desk.key("Return")
    desk.wait_gone(r"Save As|Save File|Save")


def save_new_file(ctx, app, name):
    """Ctrl+S on a document without a file: the save dialog, the name typed, the caption that
    then names the file. The main window and the file's path."""
    ctx.desk.key("ctrl+s")
    target = app.path(name)
    save_through_dialog(ctx.desk, target)
    return ctx.desk.wait_window("Tarnwick - " + re.escape(name)), target


@journey
def typed_link_saved_with_ctrl_s(ctx):
    app, main = start_quiet(ctx, "ftp://files.example.org/pub")
    _, target = save_new_file(ctx, app, "pub.url")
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
    wizard = ctx.desk.wait_window(r"Create New Link Wizard")
    ctx.shot("new-link")
    # The FTP row's button, clicked with the mouse: "ftp://" and the wizard closes.
    click_twips(ctx.desk, wizard, 3240 + 127, 960 + 127)
    ctx.desk.wait_gone(r"Create New Link Wizard")
    main = ctx.desk.wait_window(MAIN)
    ctx.desk.focus(main)
    ctx.desk.key("End")
    ctx.desk.type("files.example.org")
    _, target = save_new_file(ctx, app, "files.url")
    expect(read(target) == b"[InternetShortcut]\r\nURL=ftp://files.example.org\r\n",
           f"unexpected bytes: {read(target)!r}")


@journey
def in_german_from_splash_to_saved_file(ctx):
    """Under LANG=de_DE.UTF-8 every window speaks German, Qt's save dialog too, and the menus'
    German keys work; the file written is byte for byte the English run's."""
    german = LANGUAGES["de"]
    app = ctx.start(past_splash=False, env=environment("de"))
    deadline = time.monotonic() + 5
    while not ctx.desk.splashes() and time.monotonic() < deadline:
        time.sleep(0.05)
    expect(ctx.desk.splashes(), "no splash at start")
    ctx.shot("splash")
    ctx.desk.wait_splash_over()
    tip = ctx.desk.wait_window(title("frmTip", "de"))
    ctx.shot("tip", tip)
    ctx.desk.focus(tip)
    ctx.desk.key("Return")
    ctx.desk.wait_gone(title("frmTip", "de"))
    opening = ctx.desk.wait_window(title("frmOpening", "de"))
    ctx.shot("wizard", opening)
    ctx.desk.focus(opening)
    ctx.desk.key("Return")
    ctx.desk.wait_gone(title("frmOpening", "de"))
    wizard = ctx.desk.wait_window(title("frmNew", "de"))
    ctx.shot("new-link", wizard)
    click_twips(ctx.desk, wizard, 3240 + 127, 960 + 127)  # the FTP row
    ctx.desk.wait_gone(title("frmNew", "de"))
    main = ctx.desk.wait_window(MAIN)
    ctx.desk.focus(main)
    ctx.desk.key("End")
    ctx.desk.type("files.example.org")
    ctx.desk.key("ctrl+s")
    # Qt's own dialog, in German from Qt's translations.
    dialog = ctx.desk.wait_window(r"Speichern unter|Datei speichern")
    ctx.shot("save-dialog", dialog)
    ctx.desk.focus(dialog)
    ctx.desk.key("ctrl+a")
    target = app.path("dateien.url")
    ctx.desk.type(target)
    ctx.desk.key("Return")
    ctx.desk.wait_gone(r"Speichern unter|Datei speichern")
    main = ctx.desk.wait_window(r"Tarnwick - dateien\.url")
    expect(read(target) == b"[InternetShortcut]\r\nURL=ftp://files.example.org\r\n",
           f"unexpected bytes: {read(target)!r}")
    # Datei, Beenden: the German menu keys; the link is saved, so nothing is asked.
    ctx.desk.focus(main)
    ctx.desk.key(german["file_menu"], "b")
    expect(app.wait_exit() == 0, "Datei, Beenden did not end the program")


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
    app, main = start_quiet(ctx, "x")
    ctx.desk.key("alt+f", "e")  # File, Exit by its access keys
    prompt = wait_prompt(ctx.desk, main)
    ctx.shot("prompt")
    ctx.desk.focus(prompt)
    ctx.desk.key("n")
    expect(app.wait_exit() == 0, "the program did not end cleanly")
    expect(os.listdir(app.files) == [], f"something was written: {os.listdir(app.files)}")


@journey
def close_box_cancel_then_yes_rewrites(ctx):
    app, main = start_quiet(ctx, "http://old.example/")
    main, target = save_new_file(ctx, app, "home.url")
    retype(ctx, main, "http://new.example/")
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
def logout_asks_about_the_link(ctx):
    """A logout through a real session manager (XSMP, as on an X desktop): nothing asked
    without unsaved work, nor where the session manager gives no leave to ask; else the
    question, whose Cancel calls the logout off and whose No lets it go on; the session
    manager's end then ends the program without asking again."""
    try:
        manager = SessionManager(ctx.session_manager)
    except Unavailable as why:
        print(f"note: {why}; the logout is not tried")
        return
    try:
        app = ctx.start(settings=QUIET, env={"SESSION_MANAGER": manager.address})
        manager.expect("registered")
        main = ctx.desk.wait_window(MAIN)
        manager.send("logout")
        manager.expect("save-yourself-done success=1")
        manager.send("cancelled")

        retype(ctx, main, "http://typed.example/")
        manager.send("logout-without-asking")
        manager.expect("save-yourself-done success=1")
        expect(ctx.desk.windows(r"Tarnwick") == [main], "something was asked")
        manager.send("cancelled")

        manager.send("logout")
        manager.expect("interact-request")
        answer_prompt(ctx.desk, main, ["Escape"])
        manager.expect("interact-done cancel=1")
        manager.expect("save-yourself-done success=0")
        manager.send("cancelled")
        time.sleep(0.5)
        expect(app.running(), "the called-off logout ended the program")

        manager.send("logout")
        manager.expect("interact-request")
        ctx.shot("logout-question")
        answer_prompt(ctx.desk, main, ["n"])
        manager.expect("interact-done cancel=0")
        manager.expect("save-yourself-done success=1")
        manager.send("die")
        expect(app.wait_exit() == 0, "the program did not end cleanly at the session's end")
        manager.expect("closed")
        expect(os.listdir(app.files) == [], f"something was written: {os.listdir(app.files)}")
    finally:
        manager.close()


@journey
def export_starts_in_the_documents_folder(ctx):
    """Export As... of a document without a file starts in the user's documents folder, not in
    the program's own: a bare name typed into the real dialog lands there."""
    app, main = start_quiet(ctx, "http://export.example/")
    documents = os.path.join(app.home, "Documents")
    os.makedirs(documents)
    ctx.desk.key("alt+f", "x")  # File, "E&xport As..."
    dialog = ctx.desk.wait_window(r"Export As")
    ctx.desk.focus(dialog)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("bare.desktop")
    ctx.desk.key("Return")
    ctx.desk.wait_gone(r"Export As")
    target = os.path.join(documents, "bare.desktop")
    deadline = time.monotonic() + 5
    while not os.path.exists(target) and time.monotonic() < deadline:
        time.sleep(0.05)
    expect(os.path.exists(target), f"not in {documents}: {os.listdir(documents)}")
    expect(not os.path.exists(os.path.join(ctx.bin_dir, "bare.desktop")),
           "written beside the program")


@journey
def failed_save_keeps_the_program(ctx):
    app = ctx.start(settings=QUIET)
    main = ctx.desk.wait_window(MAIN)
    os.makedirs(app.path("sub"))
    retype(ctx, main, "http://old.example/")
    ctx.desk.key("ctrl+s")
    save_through_dialog(ctx.desk, app.path("sub/home.url"))
    main = ctx.desk.wait_window(r"Tarnwick - home\.url")
    os.remove(app.path("sub/home.url"))
    os.rmdir(app.path("sub"))
    retype(ctx, main, "http://typed.example/")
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
    app, main = start_quiet(ctx)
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


@journey
def preferences_off_only_the_main_window(ctx):
    """Both preferences turned off with the Option menu: the next start shows only the main
    window, and it takes typing at once."""
    app = ctx.start()
    tip = ctx.desk.wait_window(r"Tip of the Day")
    ctx.desk.focus(tip)
    ctx.desk.key("Return")
    wizard = ctx.desk.wait_window(r"Starting Tarnwick\.\.\.")
    ctx.desk.close_box(wizard)
    ctx.desk.wait_gone(r"Starting Tarnwick\.\.\.")
    main = ctx.desk.wait_window(MAIN)
    ctx.desk.focus(main)
    ctx.desk.key("alt+o", "t")
    ctx.desk.key("alt+o", "s")
    expect(app.settings() == {"Show Tips at Startup": "False",
                              "Show Opening at Startup": "False"},
           f"settings: {app.settings()}")
    ctx.desk.key("alt+f", "e")  # "http://" is no work: it ends without asking
    expect(app.wait_exit() == 0, "the program did not end cleanly")

    app = ctx.restart(app)
    main = ctx.desk.wait_window(MAIN)
    time.sleep(1.0)
    expect(not ctx.desk.windows(r"Tip of the Day|Starting Tarnwick\.\.\."),
           f"more than the main window: {ctx.desk.visible_titles()}")
    retype(ctx, main, "http://typed.example/")
    _, target = save_new_file(ctx, app, "typed.url")
    expect(read(target) == b"[InternetShortcut]\r\nURL=http://typed.example/\r\n",
           f"unexpected bytes: {read(target)!r}")


@journey
def right_click_pop_up_chooses_a_kind(ctx):
    """A right-button release over the label "URL :" or the window's background opens the
    kind pop-up; an item chosen with the left or the right button replaces the text."""
    app, main = start_quiet(ctx, "http://typed.example/")
    # A left click on the label opens nothing.
    click_twips(ctx.desk, main, 120 + 240, 120 + 127, 1, MAIN_CLIENT_HEIGHT)
    time.sleep(0.4)
    expect(not ctx.desk.popup_menus(app.proc.pid), "a left click opened the pop-up")
    click_twips(ctx.desk, main, 120 + 240, 120 + 127, 3, MAIN_CLIENT_HEIGHT)
    ctx.shot("pop-up")
    choose_from_popup(ctx.desk, app.proc.pid, 1, KIND_POPUP_ROWS)  # "FTP Link", left button
    ctx.desk.focus(main)
    ctx.desk.key("End")
    ctx.desk.type("host.example")
    main, target = save_new_file(ctx, app, "kind.url")
    expect(read(target) == b"[InternetShortcut]\r\nURL=ftp://host.example\r\n",
           f"unexpected bytes: {read(target)!r}")
    # The strip below the text box, then "Telnet Link" with the right button; the document
    # keeps its file, so Ctrl+S writes straight to it.
    click_twips(ctx.desk, main, 3000, 500, 3, MAIN_CLIENT_HEIGHT)
    choose_from_popup(ctx.desk, app.proc.pid, 4, KIND_POPUP_ROWS, button=3)
    ctx.desk.focus(main)
    ctx.desk.key("End")
    ctx.desk.type("bbs.example")
    ctx.desk.key("ctrl+s")
    time.sleep(0.5)
    expect(not ctx.desk.windows(r"Save As|Save File|Save"), "Save asked for a file again")
    expect(read(target) == b"[InternetShortcut]\r\nURL=telnet://bbs.example\r\n",
           f"unexpected bytes: {read(target)!r}")


@journey
def play_list_editor_writes_a_file(ctx):
    """The pop-up's play list item opens the editor; typed rows, Create, the save dialog and
    No to "another" write the file and close the editor."""
    app, main = start_quiet(ctx)
    click_twips(ctx.desk, main, 3000, 500, 3, MAIN_CLIENT_HEIGHT)
    choose_from_popup(ctx.desk, app.proc.pid, 3, KIND_POPUP_ROWS)
    editor = ctx.desk.wait_window(r"Tarnwick - RealAudio Link \( with Playing List \) Editor")
    ctx.desk.focus(editor)
    # Row 1 and 2 typed, row 3 emptied (left out of the file), rows 4 to 6 untouched.
    ctx.desk.key("ctrl+a")
    ctx.desk.type("http://a.example/1.rm")
    ctx.desk.key("Tab", "ctrl+a")
    ctx.desk.type("file:/music/2.ra")
    ctx.desk.key("Tab", "ctrl+a", "BackSpace")
    ctx.desk.key("alt+c")  # "&Create"
    target = app.path("list.ram")
    save_through_dialog(ctx.desk, target)
    question = wait_prompt(ctx.desk, main)
    ctx.shot("another")
    ctx.desk.focus(question)
    ctx.desk.key("n")
    ctx.desk.wait_gone(r"Tarnwick - RealAudio Link.*")
    expect(read(target) == b"http://a.example/1.rm\r\nfile:/music/2.ra\r\n"
           b"http://\r\nhttp://\r\nhttp://\r\n", f"unexpected bytes: {read(target)!r}")
    # The main window is enabled again and its text untouched: its close box ends quietly.
    ctx.desk.close_box(main)
    expect(app.wait_exit() == 0, "the program did not end cleanly")


HELP = r"Tarnwick Help"
# Client areas in pixels (twips / 15) that tell the help windows apart: they share a caption.
HELP_INDEX_WIDTH = px(4695)
HELP_KIND_SIZE = (px(4680), px(3195))


def help_windows(desk):
    return {w: desk.geometry(w)[2:] for w in desk.windows(HELP)}


def wait_help(desk, wanted, timeout=10):
    """The help window whose client size satisfies `wanted((width, height))`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = [w for w, size in help_windows(desk).items() if wanted(size)]
        if found:
            time.sleep(0.3)
            return found[-1]
        time.sleep(0.1)
    raise AssertionError(f"help window not found; open: {help_windows(desk)}")


@journey
def help_index_topic_and_back(ctx):
    """Help, Index; the arrow keys open the pages the selection passes; a page's back label
    brings back the index, created afresh after its close box."""
    app, main = start_quiet(ctx)
    ctx.desk.key("alt+h", "i")
    index = wait_help(ctx.desk, lambda size: size[0] == HELP_INDEX_WIDTH)
    ctx.shot("index", index)
    ctx.desk.focus(index)
    ctx.desk.key("Down")  # "How to..."
    ctx.desk.focus(index)
    ctx.desk.key("Down")  # "    Change the Kind of the Link"
    kind = wait_help(ctx.desk, lambda size: size == HELP_KIND_SIZE)
    expect(len(help_windows(ctx.desk)) == 3, f"help windows: {help_windows(ctx.desk)}")
    ctx.desk.close_box(index)
    deadline = time.monotonic() + 5
    while index in help_windows(ctx.desk) and time.monotonic() < deadline:
        time.sleep(0.1)
    expect(index not in help_windows(ctx.desk), "the index did not close")
    ctx.shot("kind", kind)
    click_twips(ctx.desk, kind, 2880 + 400, 2880 + 127)  # "Back to the Content"
    index = wait_help(ctx.desk, lambda size: size[0] == HELP_INDEX_WIDTH)
    time.sleep(0.3)
    expect(kind not in help_windows(ctx.desk), "the page stayed open after its back label")
    expect(app.running(), "the program ended")
    # The help windows are the library's own: the main window still ends the program.
    ctx.desk.close_box(main)
    expect(app.wait_exit() == 0, "the program did not end cleanly")


@journey
def keyboard_alone(ctx):
    """No mouse at all: the new-link wizard's FTP row by Tab and Enter, the link saved with
    Ctrl+S; the Link menu's play list item by the arrow keys, the editor's rows typed and its
    Create pressed with Enter, No to "another"; Help, Index, a page by the arrow keys and back
    to the index with Escape."""
    app, main = start_quiet(ctx)
    desk = ctx.desk
    desk.key("ctrl+n")
    wizard = desk.wait_window(r"Create New Link Wizard")
    desk.focus(wizard)
    desk.key("Tab", "Return")  # from the HTTP row's button to the FTP row's
    desk.wait_gone(r"Create New Link Wizard")
    desk.focus(main)
    desk.key("End")
    desk.type("files.example.org")
    main, target = save_new_file(ctx, app, "keys.url")
    expect(read(target) == b"[InternetShortcut]\r\nURL=ftp://files.example.org\r\n",
           f"unexpected bytes: {read(target)!r}")

    # Link: Create, HTTP, FTP, RealPlayer, then the play list item.
    desk.focus(main)
    desk.key("alt+l", "Down", "Down", "Down", "Down", "Return")
    editor = desk.wait_window(r"Tarnwick - RealAudio Link \( with Playing List \) Editor")
    desk.focus(editor)
    desk.key("ctrl+a")
    desk.type("http://a.example/1.rm")
    # The focus runs through the six rows, then Close, then Create.
    desk.key(*["Tab"] * 7, "Return")
    playlist = app.path("keys.ram")
    save_through_dialog(desk, playlist)
    question = wait_prompt(desk, main)
    desk.focus(question)
    desk.key("n")
    desk.wait_gone(r"Tarnwick - RealAudio Link.*")
    expect(read(playlist) == b"http://a.example/1.rm\r\n" + b"http://\r\n" * 5,
           f"unexpected bytes: {read(playlist)!r}")

    desk.focus(main)
    desk.key("alt+h", "i")
    index = wait_help(desk, lambda size: size[0] == HELP_INDEX_WIDTH)
    desk.focus(index)
    desk.key("Down")  # "How to..."
    desk.focus(index)
    desk.key("Down")  # "    Change the Kind of the Link"
    kind = wait_help(desk, lambda size: size == HELP_KIND_SIZE)
    index_count = len(help_windows(desk))
    desk.focus(kind)
    desk.key("Escape")  # what "Back to the Content" does
    deadline = time.monotonic() + 5
    while kind in help_windows(desk) and time.monotonic() < deadline:
        time.sleep(0.1)
    expect(kind not in help_windows(desk), "Escape left the page open")
    expect(len(help_windows(desk)) == index_count - 1, f"help windows: {help_windows(desk)}")
    expect(app.running(), "the program ended")
    desk.focus(main)
    desk.key("alt+f", "e")  # the document is saved: no question
    expect(app.wait_exit() == 0, "the program did not end cleanly")


def stand_in_tool(folder, marker):
    """A system information tool that only notes each start in `marker`."""
    os.makedirs(folder, exist_ok=True)
    tool = os.path.join(folder, "msinfo tool")
    with open(tool, "w") as f:
        f.write(f"#!/bin/sh\necho started >> '{marker}'\n")
    os.chmod(tool, 0o755)
    return tool


@journey
def about_and_system_info(ctx):
    work = tempfile.mkdtemp(prefix="twk-e2e-tool-")
    try:
        marker = os.path.join(work, "started")
        tool = stand_in_tool(os.path.join(work, "shared tools"), marker)
        hive = (b"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
                b'"PATH"="' + tool.encode() + b'"\r\n')
        app = ctx.start(settings=QUIET, hives={"HKEY_LOCAL_MACHINE": hive})
        main = ctx.desk.wait_window(MAIN)
        ctx.desk.focus(main)
        ctx.desk.key("alt+h", "a")
        about = ctx.desk.wait_window(r"About Tarnwick \.\.\.")
        ctx.shot("about", about)
        for clicks in (1, 2):
            click_twips(ctx.desk, about, 3720 + 620, 2520 + 187)  # "&System Info..."
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                if os.path.exists(marker) and len(read(marker).splitlines()) >= clicks:
                    break
                time.sleep(0.1)
            started = len(read(marker).splitlines()) if os.path.exists(marker) else 0
            expect(started == clicks, f"after {clicks} clicks the tool started {started} times")
        expect(ctx.desk.windows(r"About Tarnwick \.\.\.") == [about], "the About box went")
        ctx.desk.focus(about)
        ctx.desk.key("Escape")
        ctx.desk.wait_gone(r"About Tarnwick \.\.\.")
        # Enabled again: typing reaches the text box, and Exit asks about it.
        ctx.desk.focus(main)
        ctx.desk.key("ctrl+a")
        ctx.desk.type("x")
        ctx.desk.key("alt+f", "e")
        answer_prompt(ctx.desk, main, ["n"])
        expect(app.wait_exit() == 0, "the program did not end cleanly")
    finally:
        shutil.rmtree(work, ignore_errors=True)


@journey
def exit_cancel_then_yes_saves_through_the_dialog(ctx):
    app, main = start_quiet(ctx, "http://unsaved.example/")
    ctx.desk.key("alt+f", "e")
    answer_prompt(ctx.desk, main, ["Escape"])  # Cancel
    time.sleep(0.5)
    expect(app.running(), "Cancel ended the program")
    expect(os.listdir(app.files) == [], f"something was written: {os.listdir(app.files)}")
    ctx.desk.focus(main)
    ctx.desk.key("alt+f", "e")
    answer_prompt(ctx.desk, main, ["y"])  # Yes: no file yet, so the save dialog asks
    target = app.path("unsaved.url")
    save_through_dialog(ctx.desk, target)
    expect(app.wait_exit() == 0, "the program did not end cleanly")
    expect(read(target) == b"[InternetShortcut]\r\nURL=http://unsaved.example/\r\n",
           f"unexpected bytes: {read(target)!r}")


@journey
def close_box_no_ends_without_writing(ctx):
    app, main = start_quiet(ctx, "http://saved.example/")
    main, target = save_new_file(ctx, app, "kept.url")
    ctx.desk.focus(main)
    ctx.desk.key("End")
    ctx.desk.type("lost")
    ctx.desk.close_box(main)
    answer_prompt(ctx.desk, main, ["n"])
    expect(app.wait_exit() == 0, "the program did not end cleanly")
    expect(read(target) == b"[InternetShortcut]\r\nURL=http://saved.example/\r\n",
           f"the file changed: {read(target)!r}")


@journey
def exports_then_converts(ctx):
    """File, Export As... writes the link as a desktop link and leaves the document as it was;
    tarnwick --convert, with no display at all, turns that file into a web location and the web
    location into an Internet Shortcut; File, Open reads the web location back, and Save writes
    it again as a web location."""
    link = "https://www.example.org/docs?a=1&b=2"
    app, main = start_quiet(ctx, link)
    ctx.desk.key("alt+f", "x")  # File, "E&xport As..."
    dialog = ctx.desk.wait_window(r"Export As")
    ctx.shot("export-dialog", dialog)
    desktop = app.path("docs.desktop")
    ctx.desk.focus(dialog)
    ctx.desk.key("ctrl+a")
    ctx.desk.type(desktop)
    ctx.desk.key("Return")
    ctx.desk.wait_gone(r"Export As")
    deadline = time.monotonic() + 5
    while not os.path.exists(desktop) and time.monotonic() < deadline:
        time.sleep(0.05)
    expected = (b"[Desktop Entry]\nType=Link\nName=www.example.org\nURL=" + link.encode() +
                b"\nIcon=text-html\n")
    expect(read(desktop) == expected, f"unexpected bytes: {read(desktop)!r}")
    expect(ctx.desk.windows(r"Tarnwick$"), "the export changed the caption: "
           f"{ctx.desk.visible_titles()}")

    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                        "QT_QPA_PLATFORM")}
    program = os.path.join(ctx.bin_dir, "tarnwick")
    webloc, shortcut = app.path("docs.webloc"), app.path("docs.url")
    for source, target in ((desktop, webloc), (webloc, shortcut)):
        done = subprocess.run([program, "--convert", source, target], env=env,
                              capture_output=True, timeout=30)
        expect(done.returncode == 0 and not done.stderr,
               f"--convert {source} {target}: {done.returncode} {done.stderr!r}")
    expect(b"<string>https://www.example.org/docs?a=1&amp;b=2</string>" in read(webloc),
           f"unexpected web location: {read(webloc)!r}")
    expect(read(shortcut) == b"[InternetShortcut]\r\nURL=" + link.encode() + b"\r\n",
           f"unexpected bytes: {read(shortcut)!r}")

    ctx.desk.focus(main)
    ctx.desk.key("ctrl+o")
    open_through_dialog(ctx.desk, webloc)
    main = ctx.desk.wait_window(r"Tarnwick - docs\.webloc")
    ctx.shot("webloc-opened", main)
    # Save writes the web location again, only its link changed: plistlib reads it.
    before = read(webloc)
    ctx.desk.focus(main)
    ctx.desk.key("ctrl+a")
    ctx.desk.type("https://www.example.org/edited")
    ctx.desk.key("ctrl+s")
    deadline = time.monotonic() + 5
    while read(webloc) == before and time.monotonic() < deadline:
        time.sleep(0.05)
    expect(read(webloc) == before.replace(b"docs?a=1&amp;b=2", b"edited"),
           f"unexpected web location after Save: {read(webloc)!r}")
    expect(plistlib.loads(read(webloc)) == {"URL": "https://www.example.org/edited"},
           f"plistlib reads {read(webloc)!r} otherwise")
    # What was read or saved counts as saved: Exit ends without asking.
    ctx.desk.focus(main)
    ctx.desk.key("alt+f", "e")
    expect(app.wait_exit() == 0, "the program did not end cleanly")


class Context:
    def __init__(self, desk, bin_dir, shots, session_manager=None):
        self.desk = desk
        self.bin_dir = bin_dir
        self.shots = shots
        self.session_manager = session_manager
        self.apps = []
        self.name = ""

    def start(self, args=(), settings=None, past_splash=True, home=None, hives=None, env=None):
        app = App(self.desk, os.path.join(self.bin_dir, "tarnwick"), args, settings,
                  home=home, hives=hives, env=env)
        self.apps.append(app)
        # The splash is titled like the main window: wait until its timer has opened the rest.
        if past_splash:
            self.desk.wait_splash_over()
        return app

    def restart(self, app):
        """Starts the program again on the folders of `app`, which has ended."""
        self.finish_output = getattr(self, "finish_output", "") + app.stop(keep_home=True)
        self.apps.remove(app)
        started = self.start(home=app.home)
        return started

    def shot(self, label, window=None):
        if self.shots:
            os.makedirs(self.shots, exist_ok=True)
            self.desk.screenshot(os.path.join(self.shots, f"{self.name}-{label}.png"), window)

    def finish(self):
        output = getattr(self, "finish_output", "")
        for app in self.apps:
            output += app.stop()
        self.apps = []
        return output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--wm", default=None)
    parser.add_argument("--shots", default=None)
    parser.add_argument("--session-manager", default=None,
                        help="the test session manager (xsmp_manager) the logout journey uses")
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
            ctx = Context(desk, os.path.abspath(options.bin), options.shots,
                          options.session_manager)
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

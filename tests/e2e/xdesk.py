"""A real X desktop for end-to-end tests: Xvfb, an optional window manager, and the few things a
person does with windows (find one, focus it, type, click, press its close box, look at it).

Everything goes through real X input (xdotool) or real client messages (python3-xlib), never
through the program's own code.
"""

import os
import queue
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from Xlib import X, display as xdisplay, protocol


class Unavailable(Exception):
    """The desktop cannot be set up here (no Xvfb, no xdotool, ...): skip, don't fail."""


def need(program):
    path = shutil.which(program)
    if not path:
        raise Unavailable(f"{program} is not installed")
    return path


def _displays_to_try():
    """The displays Xvfb may take: those of TWK_XVFB_DISPLAYS ("60-69", a range of numbers, for
    a machine where others run X servers of their own), else the first free one."""
    wanted = os.environ.get("TWK_XVFB_DISPLAYS", "").strip()
    if not wanted:
        return [None]
    first, _, last = wanted.partition("-")
    return [f":{n}" for n in range(int(first), int(last or first) + 1)]


class Desktop:
    def __init__(self, window_manager=None, width=1024, height=768):
        need("Xvfb")
        need("xdotool")
        self.window_manager = window_manager
        self._procs = []
        for display in _displays_to_try():
            number = self._start_xvfb(display, width, height)
            if number:
                break
        else:
            raise Unavailable("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        self._start_session_bus()
        self.x = xdisplay.Display(self.name)
        if window_manager:
            need(window_manager)
            self._procs.append(subprocess.Popen(
                [window_manager], env=self.env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL))
            self._wait_for_wm()

    def _start_xvfb(self, display, width, height):
        """Starts Xvfb on `display` (None: the first free one); its display number, or None
        where it did not come up."""
        read_fd, write_fd = os.pipe()
        self._xvfb = subprocess.Popen(
            ["Xvfb"] + ([display] if display else []) +
            ["-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 15
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self._xvfb.kill()
            self._xvfb.wait()
            return None
        return number.decode().strip()

    def _start_session_bus(self):
        """A session bus of the desktop's own, as every desktop session has one: the program
        then meets the bus a user's session gives it, never a bus of whoever runs the tests,
        nor none at all (the library's attempt to start one on the X display)."""
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if not shutil.which("dbus-daemon"):
            print("note: dbus-daemon not found; the program runs without a session bus")
            return
        read_fd, write_fd = os.pipe()
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_fd}"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        address = b""
        with os.fdopen(read_fd, "rb", buffering=0) as pipe:
            while not address.endswith(b"\n"):
                chunk = pipe.read(256)
                if not chunk:
                    break
                address += chunk
        self._procs.append(bus)
        if address.strip():
            self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()

    def _wait_for_wm(self):
        root = self.x.screen().root
        check = self.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if root.get_full_property(check, X.AnyPropertyType):
                return
            time.sleep(0.05)
        raise Unavailable(f"{self.window_manager} did not start")

    def set_xft_dpi(self, dpi):
        """What `xrdb -merge` of an `Xft.dpi` line does: the X resources on the root window
        (RESOURCE_MANAGER) with that resolution, read by each program as it starts. A desktop's
        display scaling (125 %, 150 %, 200 %) reaches the programs this way."""
        root = self.x.screen().root
        atom = self.x.intern_atom("RESOURCE_MANAGER")
        prop = root.get_full_property(atom, X.AnyPropertyType)
        text = prop.value.decode() if prop else ""
        lines = [line for line in text.splitlines() if line and not line.startswith("Xft.dpi:")]
        lines.append(f"Xft.dpi:\t{dpi}")
        root.change_property(atom, self.x.intern_atom("STRING"), 8,
                             ("\n".join(lines) + "\n").encode())
        self.x.sync()

    def close(self):
        for proc in self._procs + [self._xvfb]:
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        try:
            self.x.close()
        except Exception:
            pass

    # -- xdotool -------------------------------------------------------------------------------

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, text=True,
                                capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
        return result.stdout.strip()

    def windows(self, title_regex, visible=True):
        """Window ids whose title matches (anchored); newest last."""
        args = ["search"]
        if visible:
            args.append("--onlyvisible")
        args += ["--name", title_regex]
        out = self.xdotool(*args, check=False)
        found = [int(line) for line in out.split()] if out else []
        # xdotool's --name is a regex search; anchor it ourselves against the exact title.
        return [w for w in found if re.fullmatch(title_regex, self.title(w) or "")]

    def wait_window(self, title_regex, timeout=15):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows(title_regex)
            if found:
                return found[-1]
            time.sleep(0.1)
        raise AssertionError(f"no window titled /{title_regex}/ appeared; "
                             f"visible: {self.visible_titles()}")

    def wait_gone(self, title_regex, timeout=15):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.windows(title_regex):
                return
            time.sleep(0.1)
        raise AssertionError(f"window /{title_regex}/ is still there")

    def title(self, window):
        return self.xdotool("getwindowname", window, check=False)

    def visible_titles(self):
        out = self.xdotool("search", "--onlyvisible", "--name", ".*", check=False)
        titles = []
        for line in out.split():
            t = self.title(int(line))
            if t:
                titles.append(t)
        return titles

    def window_types(self, window):
        """The names of the window's _NET_WM_WINDOW_TYPE atoms."""
        try:
            win = self.x.create_resource_object("window", window)
            prop = win.get_full_property(self.x.intern_atom("_NET_WM_WINDOW_TYPE"),
                                         X.AnyPropertyType)
        except Exception:
            return []
        return [self.x.get_atom_name(atom) for atom in prop.value] if prop else []

    def splashes(self):
        """Visible splash windows (they have no title of their own)."""
        out = self.xdotool("search", "--onlyvisible", "--name", ".*", check=False)
        return [int(w) for w in out.split()
                if "_NET_WM_WINDOW_TYPE_SPLASH" in self.window_types(int(w))]

    def wait_splash_over(self, timeout=15):
        """Waits for a program's splash to show and then to go."""
        deadline = time.monotonic() + timeout
        seen = False
        while time.monotonic() < deadline:
            if self.splashes():
                seen = True
            elif seen:
                return
            time.sleep(0.1)
        raise AssertionError("the splash did not come and go" if seen else "no splash appeared")

    def focus(self, window):
        if self.window_manager:
            self.xdotool("windowactivate", "--sync", window, check=False)
        self.xdotool("windowfocus", "--sync", window, check=False)
        time.sleep(0.15)

    def key(self, *keys, delay=40):
        self.xdotool("key", "--delay", delay, *keys)
        time.sleep(0.15)

    def type(self, text):
        self.xdotool("type", "--delay", 20, text)
        time.sleep(0.15)

    def geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen. Asked of the
        server directly: xdotool's getwindowgeometry is off by the frame under a window
        manager that reparents."""
        win = self.x.create_resource_object("window", window)
        size = win.get_geometry()
        origin = self.x.screen().root.translate_coords(win, 0, 0)
        return (origin.x, origin.y, size.width, size.height)

    def click_at(self, window, x, y, button=1):
        """Clicks at a point of the window's client area (pixels from its top left)."""
        wx, wy, _, _ = self.geometry(window)
        # No --sync: it waits for pointer motion, which never comes (for seconds) when the
        # pointer already stands there, as on a second click of the same button.
        self.xdotool("mousemove", wx + x, wy + y)
        time.sleep(0.1)
        self.xdotool("click", button)
        time.sleep(0.2)

    def move_to(self, window, x, y):
        wx, wy, _, _ = self.geometry(window)
        self.xdotool("mousemove", wx + x, wy + y)
        time.sleep(0.1)

    def popup_menus(self, pid):
        """The visible pop-up menus of a program: its override-redirect windows (Qt marks
        them as normal windows with the program's title), newest last."""
        out = self.xdotool("search", "--onlyvisible", "--pid", pid, check=False)
        menus = []
        for w in out.split():
            try:
                attributes = self.x.create_resource_object("window", int(w)).get_attributes()
            except Exception:
                continue
            if attributes.override_redirect:
                menus.append(int(w))
        return menus

    def wait_popup_menu(self, pid, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            menus = self.popup_menus(pid)
            if menus:
                time.sleep(0.2)
                return menus[-1]
            time.sleep(0.05)
        raise AssertionError("no pop-up menu appeared")

    def close_box(self, window):
        """What the title bar's close box sends: WM_DELETE_WINDOW, as a client message."""
        win = self.x.create_resource_object("window", window)
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=win, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        win.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()
        time.sleep(0.3)

    def screenshot(self, path, window=None, crop=None):
        """Saves the window (or the whole screen) as PNG; `crop` (x, y, width, height) cuts a
        part of the screen, for what spans several windows such as an open menu."""
        target = "root" if window is None else str(window)
        extra = ["-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage"] \
            if crop else []
        subprocess.run(["import", "-window", target, *extra, path], env=self.env, check=False,
                       capture_output=True, timeout=30)


class App:
    """One run of a program on the desktop, with its own settings and registry folders."""

    def __init__(self, desktop, program, args=(), settings=None, work=None, home=None,
                 hives=None, config_files=None, env=None):
        """`home` runs the program again on an earlier run's folders (settings kept); `hives`
        maps a registry hive's name to the text of its .reg file, written before the start;
        `config_files` maps a file name of the user's configuration folder to its text (a
        desktop's own settings, e.g. kdeglobals); `env` changes the program's environment (a
        value of None removes the variable)."""
        self.desktop = desktop
        self.home = home or tempfile.mkdtemp(prefix="twk-e2e-")
        self.config = os.path.join(self.home, "config")
        self.registry = os.path.join(self.home, "registry")
        self.files = work or os.path.join(self.home, "files")
        self.runtime = os.path.join(self.home, "runtime")
        for folder in (self.config, self.registry, self.files, self.runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        if settings is not None:
            self.write_settings(settings)
        for hive, text in (hives or {}).items():
            with open(os.path.join(self.registry, hive + ".reg"), "wb") as f:
                f.write(b"Windows Registry Editor Version 5.00\r\n\r\n" + text)
        for name, text in (config_files or {}).items():
            with open(os.path.join(self.config, name), "w") as f:
                f.write(text)
        environment = dict(desktop.env, HOME=self.home, XDG_CONFIG_HOME=self.config,
                           TWK_REGISTRY_DIR=self.registry, XDG_RUNTIME_DIR=self.runtime,
                           QT_QPA_PLATFORM="xcb")
        # English, the language the journeys expect, unless `env` asks for another: the
        # program follows the locale it is started in.
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            environment.pop(name, None)
        environment["LANG"] = "C.UTF-8"
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.proc = subprocess.Popen([program, *args], env=environment, cwd=self.files,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def write_settings(self, values):
        folder = os.path.join(self.config, "Tarnwick")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Tarnwick.conf"), "w") as f:
            f.write("[Options]\n")
            for key, value in values.items():
                f.write(f"{key.replace(' ', '%20')}={value}\n")

    def settings(self):
        path = os.path.join(self.config, "Tarnwick", "Tarnwick.conf")
        values = {}
        if os.path.exists(path):
            for line in open(path):
                if "=" in line:
                    key, value = line.rstrip("\n").split("=", 1)
                    values[key.replace("%20", " ")] = value
        return values

    def path(self, name):
        return os.path.join(self.files, name)

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end")

    def stop(self, keep_home=False):
        if self.running():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        output = self.proc.stdout.read().decode(errors="replace") if self.proc.stdout else ""
        if not keep_home:
            shutil.rmtree(self.home, ignore_errors=True)
        return output


class SessionManager:
    """A session manager of the X Session Management Protocol (tests/e2e/xsmp_manager.cpp), for
    a program started with `env={"SESSION_MANAGER": manager.address}`: it logs the program out
    as a desktop's session manager does, and reports each message the program sends back."""

    def __init__(self, program):
        if not program or not os.access(program, os.X_OK):
            raise Unavailable("no session manager was built (libSM's headers are missing)")
        self._proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      text=True, bufsize=1)
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        first = self.next_line()
        if not first.startswith("listening "):
            self.close()
            raise Unavailable(f"the session manager did not start: {first!r}")
        self.address = first.split(" ", 1)[1]

    def _read(self):
        for line in self._proc.stdout:
            self._lines.put(line.strip())
        self._lines.put(None)

    def next_line(self, timeout=15):
        """The next message of the program (registered, interact-request, interact-done
        cancel=N, save-yourself-done success=N, closed)."""
        try:
            line = self._lines.get(timeout=timeout)
        except queue.Empty:
            raise AssertionError("the session manager heard nothing")
        if line is None:
            raise AssertionError("the session manager ended")
        return line

    def expect(self, line, timeout=15):
        got = self.next_line(timeout)
        if got != line:
            raise AssertionError(f"the session manager heard {got!r}, not {line!r}")

    def send(self, command):
        """logout, logout-without-asking, cancelled or die."""
        self._proc.stdin.write(command + "\n")
        self._proc.stdin.flush()

    def close(self):
        if self._proc.poll() is None:
            self._proc.stdin.close()
            try:
                self._proc.wait(5)
            except subprocess.TimeoutExpired:
                self._proc.kill()

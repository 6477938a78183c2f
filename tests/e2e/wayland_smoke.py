#!/usr/bin/python3
"""Smoke test on Wayland: tarnwick starts under Weston's headless compositor with Qt's wayland
platform plugin and draws its window (seen in a screenshot of the compositor).

    wayland_smoke.py --bin build/bin [--shots DIR]

Exit status: 0 passed, 1 failed, 77 no Wayland compositor here (skipped).
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


def shoot(env, folder):
    before = set(glob.glob(os.path.join(folder, "wayland-screenshot-*.png")))
    subprocess.run(["weston-screenshooter"], env=env, cwd=folder, timeout=20,
                   capture_output=True)
    after = set(glob.glob(os.path.join(folder, "wayland-screenshot-*.png"))) - before
    return after.pop() if after else None


def differing_pixels(a, b):
    # Below the shell's panel, whose clock may tick between the two shots.
    result = subprocess.run(
        ["compare", "-metric", "AE", "-extract", "1024x700+0+60", a, b, "null:"],
        capture_output=True, text=True, timeout=30)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--shots", default=None)
    options = parser.parse_args()
    for tool in ("weston", "weston-screenshooter", "compare"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed")
            return SKIP
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        print("SKIP: Qt's wayland platform plugin (qt6-wayland) is not installed")
        return SKIP

    home = tempfile.mkdtemp(prefix="twk-wayland-")
    os.chmod(home, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=home, WAYLAND_DISPLAY="wayland-twk",
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               TWK_REGISTRY_DIR=os.path.join(home, "registry"), QT_QPA_PLATFORM="wayland")
    env.pop("DISPLAY", None)
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=wayland-twk",
         "--debug", "--width=1024", "--height=768", "--idle-time=0"],
        env=env, cwd=home, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app = None
    try:
        deadline = time.monotonic() + 15
        while not os.path.exists(os.path.join(home, "wayland-twk")):
            if weston.poll() is not None or time.monotonic() > deadline:
                print("SKIP: weston did not start")
                return SKIP
            time.sleep(0.1)
        time.sleep(1.5)  # the shell draws its background
        empty = shoot(env, home)
        if not empty:
            print("SKIP: the compositor takes no screenshots")
            return SKIP
        app = subprocess.Popen([os.path.join(os.path.abspath(options.bin), "tarnwick")],
                               env=env, cwd=home, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT)
        shown = None
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and app.poll() is None:
            time.sleep(1)
            shot = shoot(env, home)
            if shot and differing_pixels(empty, shot) > 5000:
                shown = shot
                break
        if options.shots and (shown or empty):
            os.makedirs(options.shots, exist_ok=True)
            shutil.copy(shown or empty, os.path.join(options.shots, "wayland.png"))
        if app.poll() is not None:
            print("FAIL: tarnwick ended on Wayland:", app.stdout.read().decode(errors="replace"))
            return 1
        if not shown:
            print("FAIL: no window of tarnwick appeared on the Wayland screen")
            return 1
        print("PASS tarnwick shows its window on Wayland")
        return 0
    finally:
        for proc in (app, weston):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

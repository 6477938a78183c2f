#!/usr/bin/python3
"""Cold start to the first window shown, and the memory then: tarnwick against a minimal Qt
Widgets program, alternated run by run on one X display (DISPLAY).

Each run starts the program and waits for the X server's MapNotify of a top-level window whose
_NET_WM_PID is the program's; at that moment it reads VmRSS from /proc/PID/status and whether
libTWK_DLL.so is in /proc/PID/maps, then ends the program. Prints one line per run and a summary
with medians and ratios.

usage: startup.py RUNS TARNWICK MINIMAL
"""
import os
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def watch(d, cmd, env):
    """One run. `d` stays open across runs: the server resets when its last client leaves."""
    pid_atom = d.intern_atom("_NET_WM_PID")
    d.sync()
    while d.pending_events():  # what the last run left behind
        d.next_event()
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            if proc.poll() is not None:
                raise RuntimeError(f"{cmd[0]} ended before showing a window")
            if not d.pending_events():
                time.sleep(0.0005)
                continue
            ev = d.next_event()
            if ev.type != X.MapNotify:
                continue
            prop = ev.window.get_full_property(pid_atom, X.AnyPropertyType)
            if prop is None or not prop.value or prop.value[0] != proc.pid:
                continue
            shown = time.monotonic()
            with open(f"/proc/{proc.pid}/status") as f:
                rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
            with open(f"/proc/{proc.pid}/maps") as f:
                dll = any("libTWK_DLL" in l for l in f)
            return (shown - start) * 1000.0, rss, dll
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    runs, tarnwick, minimal = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    env = dict(os.environ)
    d = display.Display()
    d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    results = {"tarnwick": [], "minimal": []}
    programs = [("tarnwick", tarnwick), ("minimal", minimal)]
    for name, path in programs:  # one unmeasured run each: the cold disk is not what is measured
        watch(d, [path], env)
    for i in range(runs):
        order = programs if i % 2 == 0 else list(reversed(programs))
        for name, path in order:
            ms, rss, dll = watch(d, [path], env)
            results[name].append((ms, rss, dll))
            print(f"run {i + 1:2d} {name:8s} {ms:7.1f} ms  RSS {rss:6d} KiB"
                  + ("  libTWK_DLL.so mapped" if dll else ""), flush=True)
    t = [r[0] for r in results["tarnwick"]]
    m = [r[0] for r in results["minimal"]]
    tr = [r[1] for r in results["tarnwick"]]
    mr = [r[1] for r in results["minimal"]]
    print(f"start to first window, median of {runs}: tarnwick {statistics.median(t):.1f} ms, "
          f"minimal {statistics.median(m):.1f} ms, ratio {statistics.median(t) / statistics.median(m):.2f} (goal <= 1.2)")
    print(f"RSS at first window, median: tarnwick {statistics.median(tr):.0f} KiB, "
          f"minimal {statistics.median(mr):.0f} KiB, ratio {statistics.median(tr) / statistics.median(mr):.2f} (goal <= 1.1)")
    mapped = sum(r[2] for r in results["tarnwick"])
    print(f"libTWK_DLL.so mapped at first window: {mapped} of {runs} runs (goal: 0)")


if __name__ == "__main__":
    main()

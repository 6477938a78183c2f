#!/usr/bin/env python3
"""tarnwick --check against a local server that answers every request after a delay.

Usage: bench/check.py BUILD [--links N] [--hosts H] [--delay MS] [--linkchecker]

The server (asyncio, in this process) listens on H loopback addresses 127.0.1.1 ... and keeps
the most requests it saw at once per host and in all. The links go into one bookmark file; the
program's wall time is set against the ideal (N / 8 requests at once x the delay), and its peak
memory (max RSS) against a check of one link. With --linkchecker, Debian's linkchecker checks the
same links from an HTML page of them, run side by side (one after the other, same server).
"""
import argparse
import asyncio
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

active = {}
most = {}
state = {"active": 0, "most": 0, "requests": 0}
lock = threading.Lock()


async def handle(reader, writer, host, delay):
    try:
        while True:
            head = await reader.readuntil(b"\r\n\r\n")
            if not head:
                break
            with lock:
                active[host] = active.get(host, 0) + 1
                most[host] = max(most.get(host, 0), active[host])
                state["active"] += 1
                state["most"] = max(state["most"], state["active"])
                state["requests"] += 1
            await asyncio.sleep(delay)
            with lock:
                active[host] -= 1
                state["active"] -= 1
            writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")
            await writer.drain()
    except (asyncio.IncompleteReadError, ConnectionError):
        pass
    finally:
        writer.close()


def serve(hosts, delay, ready):
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    servers = []
    port = None
    for host in hosts:
        server = loop.run_until_complete(asyncio.start_server(
            lambda r, w, h=host: handle(r, w, h, delay), host, port or 0, backlog=512))
        port = port or server.sockets[0].getsockname()[1]
        servers.append(server)
    ready.append(port)
    loop.run_forever()


def reset():
    with lock:
        most.clear()
        state.update(most=0, requests=0)


def run(command):
    """Wall time and the command's peak memory (KiB)."""
    start = time.monotonic()
    shown = os.environ.get("LINKCHECKER_OUTPUT") and command[0] == "linkchecker"
    process = subprocess.Popen(command, stdout=None if shown else subprocess.DEVNULL,
                               stderr=None if shown else subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    took = time.monotonic() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode not in (0, 1, 2):
        sys.exit("%s failed (%d)" % (command[0], process.returncode))
    return took, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--links", type=int, default=1000)
    parser.add_argument("--hosts", type=int, default=100)
    parser.add_argument("--delay", type=int, default=200)
    parser.add_argument("--linkchecker", action="store_true")
    args = parser.parse_args()
    for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"):
        os.environ.pop(name, None)

    hosts = ["127.0.1.%d" % (i + 1) for i in range(args.hosts)]
    ready = []
    threading.Thread(target=serve, args=(hosts, args.delay / 1000.0, ready), daemon=True).start()
    while not ready:
        time.sleep(0.05)
    port = ready[0]
    links = ["http://%s:%d/page/%d" % (hosts[i % len(hosts)], port, i) for i in range(args.links)]

    work = tempfile.mkdtemp()
    try:
        bookmarks = os.path.join(work, "bookmarks.html")
        with open(bookmarks, "w") as f:
            f.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n"
                    "<H1>Bookmarks</H1>\n<DL><p>\n")
            for i, link in enumerate(links):
                f.write('    <DT><A HREF="%s">Page %d</A>\n' % (link, i))
            f.write("</DL><p>\n")
        one = os.path.join(work, "one.html")
        with open(one, "w") as f:
            f.write('<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF="%s">x</A>\n'
                    "</DL><p>\n" % links[0])
        tarnwick = os.path.join(args.build, "bin", "tarnwick")

        _, start_kib = run([tarnwick, "--check", one])
        reset()
        took, peak_kib = run([tarnwick, "--check", bookmarks])
        ideal = args.links / 8 * args.delay / 1000.0
        print("tarnwick --check: %d links on %d hosts, %d ms a request" %
              (args.links, args.hosts, args.delay))
        if ideal > 0:
            print("  wall %.2f s, ideal %.2f s, ratio %.2f (goal <= 1.5)" %
                  (took, ideal, took / ideal))
        else:
            print("  wall %.2f s" % took)
        print("  requests %d, most at once %d (limit 8), most on one host %d (limit 2)" %
              (state["requests"], state["most"], max(most.values() or [0])))
        print("  peak memory %.1f MiB, one link %.1f MiB, above it %.1f MiB (goal < 64)" %
              (peak_kib / 1024, start_kib / 1024, (peak_kib - start_kib) / 1024))

        if args.linkchecker:
            if not shutil.which("linkchecker"):
                sys.exit("linkchecker is not installed")
            # As root, linkchecker goes on as nobody: the page must be readable to it.
            os.chmod(work, 0o755)
            page = os.path.join(work, "links.html")
            with open(page, "w") as f:
                f.write("<html><body>\n")
                for link in links:
                    f.write('<a href="%s">x</a>\n' % link)
                f.write("</body></html>\n")
            os.chmod(page, 0o644)
            reset()
            lc_took, _ = run(["linkchecker", "--no-status", "--check-extern", "-r1",
                              "--no-robots", "-o", os.environ.get("LINKCHECKER_OUTPUT", "none"), page])
            print("linkchecker: wall %.2f s, most at once %d, most on one host %d" %
                  (lc_took, state["most"], max(most.values() or [0])))
            print("  tarnwick / linkchecker %.2f (goal <= 0.8)" % (took / lc_took))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()

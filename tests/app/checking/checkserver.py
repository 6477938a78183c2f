#!/usr/bin/env python3
"""A web server for the link checker's suites, on loopback addresses only.

It serves plain HTTP on each address given (127.0.0.1 and a few more, each a host of its own
for the per-host limit) and HTTPS on 127.0.0.1 with a certificate it makes with openssl in the
folder given, which nothing trusts. Its first line on stdout is JSON:
  {"http": {"127.0.0.1": PORT, ...}, "https": PORT, "closed": PORT}
("closed" is a port nothing listens on). GET /stats on any address gives the requests seen per
path and method and, of the requests to /delay/MS/..., the most each address had at once and the
most in all.
"""
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()
active = {}
most = {}
active_total = 0
most_total = 0
seen = {}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, headers=(), body=b""):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.dispatch()

    def do_GET(self):
        self.dispatch()

    def dispatch(self):
        global most_total
        path = self.path.split("?")[0]
        if path == "/stats":
            with lock:
                body = json.dumps({"seen": seen, "most": most, "most_total": most_total}).encode()
            return self.answer(200, [("Content-Type", "application/json")], body)
        if path == "/reset":
            with lock:
                seen.clear()
                most.clear()
                most_total = 0
            return self.answer(200)
        with lock:
            key = self.command + " " + self.path
            seen[key] = seen.get(key, 0) + 1
        self.route(path)

    def waiting(self, seconds):
        """Sleeps before the answer, counted as a request at once while it sleeps: within the
        time the client waits for the answer, so that a count is never too high."""
        global active_total, most_total
        host = self.server.server_address[0]
        with lock:
            active[host] = active.get(host, 0) + 1
            most[host] = max(most.get(host, 0), active[host])
            active_total += 1
            most_total = max(most_total, active_total)
        time.sleep(seconds)
        with lock:
            active[host] -= 1
            active_total -= 1

    def route(self, path):
        parts = path.strip("/").split("/")
        head = parts[0]
        if head == "ok":
            return self.answer(200, body=b"ok")
        if head in ("moved301", "moved308", "found302", "see303", "temp307"):
            code = int(head[-3:])
            return self.answer(code, [("Location", "/ok")])
        if head == "absolute301":  # to another host, by its full address
            return self.answer(301, [("Location", "http://127.0.0.2:%d/ok" % ports["127.0.0.2"])])
        if head == "movedthentemp":
            return self.answer(301, [("Location", "/found302")])
        if head == "tempthenmoved":
            return self.answer(302, [("Location", "/moved301")])
        if head == "movedtodead":
            return self.answer(301, [("Location", "/gone404")])
        if head == "gone404":
            return self.answer(404)
        if head == "gone410":
            return self.answer(410)
        if head == "error500":
            return self.answer(500)
        if head == "nohead":
            return self.answer(405 if self.command == "HEAD" else 200)
        if head == "notimpl":
            return self.answer(501 if self.command == "HEAD" else 200)
        if head == "headclose":
            if self.command == "HEAD":
                self.close_connection = True
                return
            return self.answer(200)
        if head == "close":
            self.close_connection = True
            return
        if head == "loop":
            return self.answer(302, [("Location", "/loop/b" if parts[-1] == "a" else "/loop/a")])
        if head == "far":  # /far/N: N redirects before an answer
            n = int(parts[1])
            if n == 0:
                return self.answer(200)
            return self.answer(301, [("Location", "/far/%d" % (n - 1))])
        if head == "slow":
            time.sleep(3)
            return self.answer(200)
        if head == "delay":  # /delay/MS/...
            self.waiting(int(parts[1]) / 1000.0)
            return self.answer(200)
        if head == "auth":
            if self.headers.get("Authorization"):
                return self.answer(200)
            return self.answer(401, [("WWW-Authenticate", 'Basic realm="r"')])
        if head == "setcookie":
            return self.answer(302, [("Set-Cookie", "id=1; Path=/"), ("Location", "/nocookie")])
        if head == "nocookie":
            return self.answer(400 if self.headers.get("Cookie") else 200)
        if head == "agent":
            return self.answer(200, [("X-Agent", self.headers.get("User-Agent", ""))],
                               self.headers.get("User-Agent", "").encode())
        if head == "agentis":  # 200 only for the User-Agent named in the query
            wanted = self.path.split("?", 1)[1] if "?" in self.path else ""
            return self.answer(200 if self.headers.get("User-Agent") == wanted else 400)
        return self.answer(404)


def serve(address, context=None):
    server = ThreadingHTTPServer((address, 0), Handler)
    server.daemon_threads = True
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def certificate(folder):
    key = os.path.join(folder, "key.pem")
    cert = os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def closed_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


if __name__ == "__main__":
    folder = sys.argv[1]
    addresses = sys.argv[2:] or ["127.0.0.1"]
    assert all(a.startswith("127.") for a in addresses)
    ports = {a: serve(a) for a in addresses}
    secure = serve("127.0.0.1", certificate(folder))
    print(json.dumps({"http": ports, "https": secure, "closed": closed_port()}), flush=True)
    sys.stdin.read()  # ends when the suite closes its end

#!/usr/bin/env python3
"""Serves the built page (build/web, or the folder given) as a real web server would: make serve.

HOST (default 127.0.0.1) and PORT (default 8080) come from the environment;
`HOST=0.0.0.0 make serve` serves the machine's network too and prints the
addresses a phone on it can open. The precompressed copies web/stage_page.py
writes (file.br, file.gz) are sent by the request's Accept-Encoding, hashed
names are cached for ever and everything else is revalidated, as
web/tests/static_server.js (the browser tests' server) and
web/nginx/quillon.conf do.
"""
import http.server
import os
import re
import shutil
import socket
import sys
import urllib.parse
from pathlib import Path

FOLDER = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build" / "web").resolve()
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".woff2": "font/woff2",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.[^./]+$")
# Preferred first when the request takes both equally.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def weight(accept, coding):
    """The weight Accept-Encoding gives `coding` (0: refused)."""
    star = 0.0
    for part in (accept or "").split(","):
        token, *params = [p.strip() for p in part.strip().lower().split(";")]
        value = 1.0
        for param in params:
            if param.startswith("q="):
                try:
                    value = float(param[2:])
                except ValueError:
                    value = 0.0
        if token == coding:
            return value
        if token == "*":
            star = value
    return star


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "quillon-serve"
    # Every answer has its length: connections are kept for the next file.
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        name = urllib.parse.unquote(self.path.split("?", 1)[0].split("#", 1)[0]).lstrip("/")
        if name == "" or name.endswith("/"):
            name += "index.html"
        file = (FOLDER / name).resolve()
        if FOLDER not in file.parents or not file.is_file():
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if send_body:
                self.wfile.write(body)
            return
        sent, coding, best = file, None, 0.0
        for candidate, suffix in ENCODINGS:
            q = weight(self.headers.get("Accept-Encoding"), candidate)
            compressed = file.with_name(file.name + suffix)
            if q > best and compressed.is_file():
                sent, coding, best = compressed, candidate, q
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header(
            "Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache"
        )
        self.send_header("Vary", "Accept-Encoding")
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(sent.stat().st_size))
        self.end_headers()
        if send_body:
            with open(sent, "rb") as source:
                shutil.copyfileobj(source, self.wfile)


def network_addresses():
    """This machine's IPv4 addresses other than loopback, for the phone."""
    found = set()
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.add(info[4][0])
    except OSError:
        pass
    # The address of the interface that would reach the outside (no packet is sent).
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            probe.connect(("192.0.2.1", 9))
            found.add(probe.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    if not (FOLDER / "index.html").exists():
        sys.exit(f"no page in {FOLDER}: run `make web` first")
    host = os.environ.get("HOST") or "127.0.0.1"
    port = int(os.environ.get("PORT") or 8080)
    server = http.server.ThreadingHTTPServer((host, port), Handler)
    port = server.server_port
    print(f"serving {FOLDER} at http://{'127.0.0.1' if host == '0.0.0.0' else host}:{port}/ (Ctrl-C stops)")
    if host == "0.0.0.0":
        for address in network_addresses():
            print(f"  from a phone on this network: http://{address}:{port}/")
        print("  (offline play needs a secure context: localhost or https; see docs/web.md)")
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

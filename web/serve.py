#!/usr/bin/env python3
"""Serves the built page (build/web) on localhost: make serve."""
import functools
import http.server
import sys
from pathlib import Path

folder = Path(__file__).resolve().parent.parent / "build" / "web"
port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
if not (folder / "index.html").exists():
    sys.exit(f"no page in {folder}: run `make web` first")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def end_headers(self):
        # A rebuilt page is always fetched afresh.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=str(folder)))
print(f"serving {folder} at http://127.0.0.1:{server.server_port}/ (Ctrl-C stops)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass

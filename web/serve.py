#!/usr/bin/python3
"""Serves the built page (build/web) on 127.0.0.1 only, on a free port, with the headers a host
of the page should send: the content security policy, the right types (application/wasm for
the module), the precompressed files where the browser takes them, and caching that always
asks again (the service worker keeps the files for offline use). Prints the address.

    serve.py [--open] [--port <port>] [--port-file <file>] [<folder>]

--open opens the address in the desktop's browser (xdg-open), where there is a display.
--port serves on that port rather than a free one (the tests, to serve the page again where
they stopped serving it).
--port-file writes the port to <file> once the server listens (for the tests)."""

import argparse
import http.server
import os
import shutil
import subprocess
import sys

POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none';"
          " base-uri 'none'; frame-ancestors 'none'")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".woff2": "font/woff2",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def handle_one_request(self):
        # A browser that goes away in the middle of a response is no error of the server's.
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def end_headers(self):
        self.send_header("Content-Security-Policy", POLICY)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Referrer-Policy", "no-referrer")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        extension = os.path.splitext(path)[1]
        if not os.path.isfile(path) or extension not in TYPES:
            self.send_error(404)
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(path + suffix):
                encoding, path = name, path + suffix
                break
        file = open(path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES[extension])
        self.send_header("Content-Length", str(os.fstat(file.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return file


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--open", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("folder", nargs="?", default="build/web")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"serve.py: no page in {folder} (make web)")
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    address = f"http://127.0.0.1:{server.server_port}/"
    print(f"P_tarvimo: {address} (Ctrl-C ends)", flush=True)
    if args.port_file:
        with open(args.port_file + ".part", "w", encoding="ascii") as file:
            file.write(str(server.server_port))
        os.replace(args.port_file + ".part", args.port_file)
    if args.open and (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")) \
            and shutil.which("xdg-open"):
        subprocess.Popen(["xdg-open", address], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

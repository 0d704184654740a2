#!/usr/bin/python3
"""Serves the built page (build/web) on 127.0.0.1 only, on a free port, with the headers a host
of the page should send: the content security policy, the right types (application/wasm for
the module), the precompressed files where the browser takes them, and caching that always
asks again (the service worker keeps the files for offline use) and answers that question
cheaply (ETag and Last-Modified, 304 when nothing changed). Prints the address.

It answers only requests addressed to itself (a Host of 127.0.0.1, localhost or [::1] with its
port: another name that resolves here is a page of another site trying to reach it), serves
only files within its folder (no symbolic link leads out of it), and closes a connection that
stays idle. It takes nothing: a POST (a photo shared with the installed page while no service
worker of it was there to take it in) is answered 405 without its body being read, and the
connection closed.

    serve.py [--open] [--port <port>] [--port-file <file>] [--idle <seconds>] [<folder>]

--open opens the address in the desktop's browser (xdg-open), where there is a display.
--port serves on that port rather than a free one (the tests, to serve the page again where
they stopped serving it).
--port-file writes the port to <file> once the server listens (for the tests).
--idle closes a connection idle for that long (default 30 s)."""

import argparse
import email.utils
import hashlib
import http.server
import os
import shutil
import subprocess
import sys

from release import HEADER_POLICY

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
# The codings of the precompressed copies, in the order preferred where a browser takes both
# equally.
CODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_codings(header):
    """The content codings an Accept-Encoding header takes, each with its weight: {"gzip": 1.0,
    "*": 0.5}. A weight of 0 refuses a coding; an unreadable weight counts as 0."""
    weights = {}
    for item in header.split(","):
        name, *parameters = [part.strip() for part in item.split(";")]
        if not name:
            continue
        weight = 1.0
        for parameter in parameters:
            key, _, value = parameter.partition("=")
            if key.strip().lower() == "q":
                try:
                    weight = min(max(float(value), 0.0), 1.0)
                except ValueError:
                    weight = 0.0
        weights[name.lower()] = weight
    return weights


def choose_coding(header, available):
    """The coding to send, of the precompressed ones `available`: the one the header weighs
    highest, br before gzip where they weigh the same; None for the file as it is."""
    weights = accepted_codings(header or "")
    best, best_weight = None, 0.0
    for name in available:
        weight = weights.get(name, weights.get("*", 0.0))
        if weight > best_weight:
            best, best_weight = name, weight
    return best


def entity_tag(path):
    """A strong tag of the file's content."""
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 16), b""):
            digest.update(block)
    return f'"{digest.hexdigest()[:32]}"'


def not_modified(headers, tag, modified):
    """Whether the browser's copy is current: If-None-Match where it asks so, else
    If-Modified-Since."""
    if_none_match = headers.get("If-None-Match")
    if if_none_match is not None:
        tags = [t.strip().removeprefix("W/") for t in if_none_match.split(",")]
        return "*" in tags or tag in tags
    if_modified_since = headers.get("If-Modified-Since")
    if if_modified_since:
        try:
            since = email.utils.parsedate_to_datetime(if_modified_since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(modified) <= since
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 30  # seconds until an idle connection is closed
    # A response goes out as soon as it is written. With Nagle's algorithm, the body of every
    # response after the first on a kept-alive connection waited for the browser's delayed
    # acknowledgement of its headers: about 40 ms on Linux.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        # A browser that goes away in the middle of a response is no error of the server's.
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def handle_expect_100(self):
        # A POST is refused before its body is sent.
        if self.command == "POST":
            self.do_POST()
            return False
        return super().handle_expect_100()

    def do_POST(self):
        self.close_connection = True
        self.send_response(405)
        self.send_header("Allow", "GET, HEAD")
        self.send_header("Content-Length", "0")
        self.send_header("Connection", "close")
        self.end_headers()

    def end_headers(self):
        self.send_header("Content-Security-Policy", HEADER_POLICY)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Referrer-Policy", "no-referrer")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def addressed_here(self):
        port = self.server.server_port
        host = self.headers.get("Host", "")
        return host in (f"127.0.0.1:{port}", f"localhost:{port}", f"[::1]:{port}")

    def within_folder(self, path):
        folder = os.path.realpath(self.directory)
        return os.path.commonpath([folder, os.path.realpath(path)]) == folder

    def send_head(self):
        if not self.addressed_here():
            self.send_error(421, "Misdirected Request")
            return None
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                # The page's own addresses are relative to its folder.
                self.send_response(301)
                self.send_header("Location", self.path.split("?", 1)[0] + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        extension = os.path.splitext(path)[1]
        if not os.path.isfile(path) or extension not in TYPES or not self.within_folder(path):
            self.send_error(404)
            return None
        available = [name for name, suffix in CODINGS
                     if os.path.isfile(path + suffix) and self.within_folder(path + suffix)]
        coding = choose_coding(self.headers.get("Accept-Encoding"), available)
        if coding:
            path += dict(CODINGS)[coding]
        file = open(path, "rb")
        status = os.fstat(file.fileno())
        tag = entity_tag(path)
        unchanged = not_modified(self.headers, tag, status.st_mtime)
        self.send_response(304 if unchanged else 200)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(status.st_mtime, usegmt=True))
        if coding:
            self.send_header("Content-Encoding", coding)
        if unchanged:
            file.close()
            self.end_headers()
            return None
        self.send_header("Content-Type", TYPES[extension])
        self.send_header("Content-Length", str(status.st_size))
        self.end_headers()
        return file


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--open", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--idle", type=float, default=Handler.timeout)
    parser.add_argument("folder", nargs="?", default="build/web")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isdir(folder):
        sys.exit(f"serve.py: no page in {folder} (make web)")
    Handler.timeout = args.idle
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

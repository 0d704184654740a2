#!/usr/bin/python3
"""The page's local server (web/serve.py) as a browser and a hostile page meet it: which
requests it answers, which copy it sends for an Accept-Encoding, how it answers a browser that
asks whether a file changed, what it does with an idle connection and with a symbolic link out
of its folder, and that it takes no photo posted to it."""

import http.client
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")
IDLE = 1.5


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        site = os.path.join(cls.folder.name, "site")
        os.makedirs(os.path.join(site, "a"))
        for name, content in (("index.html", b"<p>page"), ("index.html.br", b"br"),
                              ("index.html.gz", b"gz"), ("app.js", b"1;"),
                              ("a/index.html", b"<p>a")):
            with open(os.path.join(site, name), "wb") as file:
                file.write(content)
        with open(os.path.join(cls.folder.name, "secret.txt"), "wb") as file:
            file.write(b"secret")
        os.symlink(os.path.join(cls.folder.name, "secret.txt"), os.path.join(site, "out.txt"))
        os.symlink(os.path.join(site, "app.js"), os.path.join(site, "in.js"))
        port_file = os.path.join(cls.folder.name, "port")
        cls.server = subprocess.Popen([sys.executable, SERVER, "--port-file", port_file,
                                       "--idle", str(IDLE), site])
        for _ in range(100):
            if os.path.exists(port_file):
                break
            time.sleep(0.05)
        with open(port_file, encoding="ascii") as file:
            cls.port = int(file.read())

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.folder.cleanup()

    def get(self, path, host="", **headers):
        """The response and its body; `host` None sends no Host header."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.putrequest("GET", path, skip_host=True, skip_accept_encoding=True)
        if host is not None:
            connection.putheader("Host", host or f"127.0.0.1:{self.port}")
        for name, value in headers.items():
            connection.putheader(name.replace("_", "-"), value)
        connection.endheaders()
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_answers_only_requests_addressed_to_itself(self):
        for host, status in ((f"127.0.0.1:{self.port}", 200), (f"localhost:{self.port}", 200),
                             (f"[::1]:{self.port}", 200), ("127.0.0.1", 421),
                             (f"evil.example:{self.port}", 421), ("evil.example", 421),
                             (f"localhost:{self.port + 1}", 421), (None, 421)):
            with self.subTest(host=host):
                self.assertEqual(self.get("/", host=host)[0].status, status)

    def test_sends_the_copy_the_browser_weighs_highest(self):
        for accepted, body in (("gzip, deflate, br", b"br"), ("br;q=0, gzip", b"gz"),
                               ("br;q=0.5, gzip", b"gz"), ("gzip;q=0.5, br;q=0.5", b"br"),
                               ("gzip", b"gz"), ("*", b"br"), ("*;q=0", b"<p>page"),
                               ("br;q=0, *", b"gz"), ("identity", b"<p>page"),
                               ("br;q=x, gzip;q=0", b"<p>page"), ("", b"<p>page")):
            with self.subTest(accepted=accepted):
                response, sent = self.get("/", Accept_Encoding=accepted)
                self.assertEqual(sent, body)
                coding = {b"br": "br", b"gz": "gzip"}.get(sent)
                self.assertEqual(response.getheader("Content-Encoding"), coding)
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_tells_a_browser_that_its_copy_is_current(self):
        response, _ = self.get("/app.js")
        tag, modified = response.getheader("ETag"), response.getheader("Last-Modified")
        self.assertRegex(tag, r'^"[0-9a-f]{32}"$')
        self.assertIsNotNone(modified)
        for headers, status in (({"If-None-Match": tag}, 304),
                                ({"If-None-Match": f'"other", W/{tag}'}, 304),
                                ({"If-None-Match": '"other"'}, 200),
                                ({"If-None-Match": "*"}, 304),
                                ({"If-Modified-Since": modified}, 304),
                                ({"If-Modified-Since": "Thu, 01 Jan 1998 00:00:00 GMT"}, 200),
                                ({"If-Modified-Since": "not a date"}, 200),
                                # The tag decides where both are asked.
                                ({"If-None-Match": '"other"', "If-Modified-Since": modified},
                                 200)):
            with self.subTest(headers=headers):
                response, body = self.get("/app.js", **headers)
                self.assertEqual(response.status, status)
                self.assertEqual(body, b"" if status == 304 else b"1;")
                self.assertEqual(response.getheader("ETag"), tag)
        # Each copy has a tag of its own.
        compressed, _ = self.get("/", Accept_Encoding="br")
        plain, _ = self.get("/")
        self.assertNotEqual(compressed.getheader("ETag"), plain.getheader("ETag"))

    def test_serves_nothing_outside_its_folder(self):
        self.assertEqual(self.get("/out.txt")[0].status, 404)
        self.assertEqual(self.get("/../secret.txt")[0].status, 404)
        self.assertEqual(self.get("/in.js")[1], b"1;")

    def test_leads_a_folder_to_its_page(self):
        response, _ = self.get("/a")
        self.assertEqual((response.status, response.getheader("Location")), (301, "/a/"))
        self.assertEqual(self.get("/a/")[1], b"<p>a")

    def test_takes_no_shared_photo(self):
        # A photo shared while no service worker takes it in: refused before its body is read,
        # and nothing of it kept in the folder; a client that waits to be told to send it
        # (Expect: 100-continue) is told no instead.
        before = sorted(os.listdir(os.path.join(self.folder.name, "site")))
        for expect, body in (("", b"x" * 4096), ("Expect: 100-continue\r\n", b"")):
            with self.subTest(expect=expect), \
                    socket.create_connection(("127.0.0.1", self.port), timeout=10) as connection:
                connection.sendall(f"POST /teilen HTTP/1.1\r\nHost: 127.0.0.1:{self.port}\r\n"
                                   "Content-Type: multipart/form-data; boundary=x\r\n"
                                   f"{expect}Content-Length: 100000000\r\n\r\n".encode() + body)
                answer = b""
                while chunk := connection.recv(4096):
                    answer += chunk
                head = answer.decode("latin-1").split("\r\n")
                self.assertEqual(head[0], "HTTP/1.1 405 Method Not Allowed")
                self.assertIn("Allow: GET, HEAD", head)
                self.assertNotIn("100 Continue", answer.decode("latin-1"))
        self.assertEqual(sorted(os.listdir(os.path.join(self.folder.name, "site"))), before)

    def test_closes_an_idle_connection(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=10 * IDLE) as idle:
            started = time.monotonic()
            self.assertEqual(idle.recv(1), b"")  # closed by the server
            self.assertLess(time.monotonic() - started, 5 * IDLE)


if __name__ == "__main__":
    unittest.main()

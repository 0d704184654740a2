#!/usr/bin/python3
"""Writes the service worker of a built page (<site>/sw.js) from its template (web/sw.js): the
files it keeps for offline use, each with the SHA-384 of its content in the form the browser
checks it ("sha384-<base64>"), and the release's version, the start of a SHA-256 of all of
them, so that a changed file makes a new cache.

    offline_files.py <site folder> <template>"""

import base64
import hashlib
import json
import os
import sys

# The files of a release that the page keeps, all that it asks for itself: "./" being its
# index.html as the browser asks for it (and kept once for both addresses), and the photo
# reader, which it loads only for the first photo. The font's licence and the large icons,
# which only a reader or an installing browser asks for, stay on the host.
FILES = ["./", "app.js", "calculations.js", "style.css", "calc.mjs", "calc.wasm", "tahoma.woff2",
         "manifest.webmanifest", "icon-192.png", "photos.js", "photo.mjs", "photo.wasm"]


def integrity(path):
    with open(path, "rb") as file:
        return "sha384-" + base64.b64encode(hashlib.sha384(file.read()).digest()).decode("ascii")


def main():
    site, template = sys.argv[1:]
    kept = {name: integrity(os.path.join(site, "index.html" if name == "./" else name))
            for name in FILES}
    version = hashlib.sha256(json.dumps(kept, sort_keys=True).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as file:
        worker = file.read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(kept, indent=2))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as file:
        file.write(worker)


if __name__ == "__main__":
    main()

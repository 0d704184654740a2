#!/usr/bin/python3
"""Writes the service worker of a built page (<site>/sw.js) from its template (web/sw.js): the
files it keeps for offline use (web/release.py), each with the SHA-384 of its content in the
form the browser checks it ("sha384-<base64>"), and the release's version, the start of a
SHA-256 of all of them, so that a changed file makes a new cache.

    offline_files.py <site folder> <template>"""

import base64
import hashlib
import json
import os
import sys

import release


def integrity(path):
    with open(path, "rb") as file:
        return "sha384-" + base64.b64encode(hashlib.sha384(file.read()).digest()).decode("ascii")


def main():
    site, template = sys.argv[1:]
    kept = {name: integrity(os.path.join(site, "index.html" if name == "./" else name))
            for name in release.kept()}
    version = hashlib.sha256(json.dumps(kept, sort_keys=True).encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as file:
        worker = file.read()
    for placeholder, value in (('"@VERSION@"', json.dumps(version)),
                               ("/* @FILES@ */ {}", json.dumps(kept, indent=2))):
        if worker.count(placeholder) != 1:
            sys.exit(f"{template}: {placeholder} must stand there once")
        worker = worker.replace(placeholder, value)
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as file:
        file.write(worker)


if __name__ == "__main__":
    main()

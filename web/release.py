#!/usr/bin/python3
"""What a release of the page is, written once for every tool that builds, keeps or serves
it: its files, which of them the service worker keeps for offline use and which are packed
for hosts that serve packed copies, and the page's content security policy.

    release.py kept | packed | scripts    the names, one a line (scripts: those shortened)"""

import os
import re
import sys

FOLDER = os.path.dirname(os.path.abspath(__file__))

# The built files, in the order the service worker lists them: (name, kept offline, packed).
# "./" is index.html as the browser asks for it, kept once for both addresses. The photo
# reader is loaded only for the first photo. The font's licence and the large icons, which
# only a reader or an installing browser asks for, stay on the host; pictures and the font
# are packed already.
FILES = [
    ("./", True, True),
    ("app.js", True, True),
    ("loading.js", True, True),
    ("calculations.js", True, True),
    ("wasm.js", True, True),
    ("style.css", True, True),
    ("calc.mjs", True, True),
    ("calc.wasm", True, True),
    ("tahoma.woff2", True, False),
    ("manifest.webmanifest", True, True),
    ("icon-192.png", True, False),
    ("photos.js", True, True),
    ("photo.mjs", True, True),
    ("photo.wasm", True, True),
    ("sw.js", False, True),
    ("tahoma-LICENSE.txt", False, True),
    ("icon-512.png", False, False),
    ("icon-maskable-512.png", False, False),
]

# The page's own scripts, each shortened as it is built. app.js is built with the modules it
# imports that are none of them (start_modules).
SCRIPTS = [name for name, _, _ in FILES if name.endswith(".js") and name != "sw.js"]

# The policy of the page, which its markup states for any host: its own files only, its
# modules compiled, no plug-ins, forms or foreign base address, and script addresses only from
# its one trusted-types policy.
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none';"
          " base-uri 'none'; form-action 'none'; require-trusted-types-for 'script';"
          " trusted-types tarvimo")
# The same as a header, which can also say what markup cannot: that no page may frame it.
HEADER_POLICY = POLICY + "; frame-ancestors 'none'"


# A module's static imports of the page's own modules, over as many lines as they take.
IMPORT = re.compile(r'^import [^;]*? from "\./([\w-]+\.js)";', re.MULTILINE)
# A module that the page's markup starts itself.
STARTED = re.compile(r'<script type="module"[^>]* src="([\w-]+\.js)">')


def start_modules(entry="app.js"):
    """The modules that `entry` imports, and theirs, each once, in the order they are met."""
    found = []

    def visit(name):
        with open(os.path.join(FOLDER, name), encoding="utf-8") as file:
            source = file.read()
        for imported in IMPORT.findall(source):
            if imported not in found:
                found.append(imported)
                visit(imported)

    visit(entry)
    return found


def preloaded(markup):
    """The built modules that app.js imports, other than those that `markup` starts itself: the
    page names them to the browser at once, which would otherwise find them only once app.js
    has arrived."""
    started = STARTED.findall(markup)
    return [name for name in start_modules() if name in SCRIPTS and name not in started]


def scripts():
    """SCRIPTS, where every script of the page's folder is one of them or built into app.js: a
    module that is neither would be missing from the built page."""
    present = {name for name in os.listdir(FOLDER) if name.endswith(".js") and name != "sw.js"}
    missing = present - set(SCRIPTS) - set(start_modules())
    if missing:
        sys.exit(f"web/release.py: FILES must name {', '.join(sorted(missing))},"
                 " or app.js import it")
    return SCRIPTS


def kept():
    return [name for name, offline, _ in FILES if offline]


def packed():
    return ["index.html" if name == "./" else name for name, _, pack in FILES if pack]


if __name__ == "__main__":
    lists = {"kept": kept, "packed": packed, "scripts": scripts}
    if len(sys.argv) != 2 or sys.argv[1] not in lists:
        sys.exit(__doc__)
    print("\n".join(lists[sys.argv[1]]()))

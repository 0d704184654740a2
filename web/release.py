#!/usr/bin/python3
"""What a release of the page is, written once for every tool that builds, keeps or serves
it: its files, which of them the service worker keeps for offline use and which are packed
for hosts that serve packed copies, and the page's content security policy.

    release.py kept | packed | scripts    the names, one a line (scripts: those shortened)"""

import sys

# The built files, in the order the service worker lists them: (name, kept offline, packed).
# "./" is index.html as the browser asks for it, kept once for both addresses. The photo
# reader is loaded only for the first photo. The font's licence and the large icons, which
# only a reader or an installing browser asks for, stay on the host; pictures and the font
# are packed already.
FILES = [
    ("./", True, True),
    ("app.js", True, True),
    ("calculations.js", True, True),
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

# The page's own scripts, each shortened as it is built.
SCRIPTS = [name for name, _, _ in FILES if name.endswith(".js") and name != "sw.js"]

# The policy of the page, which its markup states for any host: its own files only, its
# modules compiled, no plug-ins, forms or foreign base address, and script addresses only from
# its one trusted-types policy.
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none';"
          " base-uri 'none'; form-action 'none'; require-trusted-types-for 'script';"
          " trusted-types tarvimo")
# The same as a header, which can also say what markup cannot: that no page may frame it.
HEADER_POLICY = POLICY + "; frame-ancestors 'none'"


def kept():
    return [name for name, offline, _ in FILES if offline]


def packed():
    return ["index.html" if name == "./" else name for name, _, pack in FILES if pack]


if __name__ == "__main__":
    lists = {"kept": kept, "packed": packed, "scripts": lambda: SCRIPTS}
    if len(sys.argv) != 2 or sys.argv[1] not in lists:
        sys.exit(__doc__)
    print("\n".join(lists[sys.argv[1]]()))

#!/usr/bin/python3
"""The kinds of file that the photo reader reads (photo/file_types.json, the one list that the
desktop's file dialog takes too), as the page hands them to the browser:

    file_types.py manifest <template>    the manifest (web/manifest.webmanifest) with the list
                                         in its share target and its file handlers

The picker's `accept` (describe.py writes it into the markup) and the share target's name
image/*, then the types that are named beside it (where a phone would otherwise hand over a
JPEG made from a HEIC), then the extensions of the types that a system may not know by their
extensions (camera raw, JPEG XL). The file handlers name every type with its extensions, in
lower case (the browser looks up a launched file's extension in lower case), and neither
application/octet-stream nor */*, which would make the page the default for every file."""

import json
import os
import sys

LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "photo", "file_types.json")


def types():
    with open(LIST, encoding="utf-8") as file:
        return json.load(file)["types"]


def accepted():
    """What the picker and the share target accept, in order."""
    kinds = types()
    return (["image/*"] + [kind["type"] for kind in kinds if kind.get("named")]
            + [extension for kind in kinds if kind.get("byExtension")
               for extension in kind["extensions"]])


def file_handlers():
    return [{"action": "./", "accept": {kind["type"]: kind["extensions"] for kind in types()}}]


def manifest(template):
    with open(template, encoding="utf-8") as file:
        out = json.load(file)
    out["share_target"]["params"]["files"][0]["accept"] = accepted()
    out["file_handlers"] = file_handlers()
    return json.dumps(out, ensure_ascii=False, separators=(",", ":")) + "\n"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "manifest":
        sys.stdout.write(manifest(sys.argv[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

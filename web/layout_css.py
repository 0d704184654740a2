#!/usr/bin/python3
"""Writes the wide layout's rectangle rules from layout.json to standard output: each control
at its design place and size, in design units (--u, 1/16 of the user's text size, so 1 CSS
pixel at the default size). A radio button's rule is relative to its frame, which is where
the page keeps it, so its design place (relative to the panel) less the frame's.

    layout_css.py <layout.json>"""

import json
import sys


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        controls = json.load(file)["controls"]
    print("@media (min-width: 42rem) {")
    for name, (_, (left, top, width, height), *frame) in controls.items():
        if frame:
            frame_left, frame_top = controls[frame[0]][1][:2]
            left, top = left - frame_left, top - frame_top
        rule = f"  #{name} {{ left: calc({left} * var(--u)); top: calc({top} * var(--u));"
        if width is not None:
            rule += f" width: calc({width} * var(--u));"
        print(rule + f" height: calc({height} * var(--u)); }}")
    print("}")


if __name__ == "__main__":
    main()

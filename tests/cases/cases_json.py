#!/usr/bin/python3
"""Writes every set of the shared cases as JSON, with the table of controls and the program's
facts, for the page's tests:

    python3 tests/cases/cases_json.py"""

import json
import sys

import cases
import controls
from tarvimo import facts


def as_json():
    return json.dumps({
        "facts": {"title": facts.TITLE, "caption": facts.CAPTION},
        "controls": controls.CONTROLS,
        "info": controls.INFO,
        "control_rows": [row._asdict() for row in cases.controls()],
        "divisor_lists": cases.divisor_lists(),
        "fixed_choices": [row._asdict() for row in cases.fixed_choices()],
        "print_sizes": [row._asdict() for row in cases.print_sizes()],
        "print_size_failures": [row._asdict() for row in cases.print_size_failures()],
        "hostile_texts": [row._asdict() for row in cases.hostile_texts()],
    })


if __name__ == "__main__":
    sys.stdout.write(as_json())

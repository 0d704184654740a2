"""The cases that more than one layer of the tests runs, read from the files beside this one,
where each set is written once for the C++ tests and for the end-to-end drivers alike: one row
a line, as a C++ initialiser of strings and integers, which reads as a tuple here. The drivers
put this folder on their path and `import cases`; cases_json.py writes every set as JSON for
the page's tests."""

import ast
import collections
import functools
import os
import re

FOLDER = os.path.dirname(os.path.abspath(__file__))

PrintSize = collections.namedtuple("PrintSize", "dpi pixels format width height shows")
PrintSizeFailure = collections.namedtuple("PrintSizeFailure",
                                          "name dpi pixels kind message shown")
DivisorList = collections.namedtuple("DivisorList", "name resolution lines")
FixedChoice = collections.namedtuple("FixedChoice", "resolution count first last")
Control = collections.namedtuple("Control", "window control kind name at_start")
HostileText = collections.namedtuple("HostileText", "name typed times received")


@functools.cache
def rows(name):
    """The rows of tests/cases/<name>.inc as tuples; a ValueError names a line that is no
    row."""
    path = os.path.join(FOLDER, f"{name}.inc")
    found = []
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            line = line.strip()
            if not line or line.startswith("//"):
                continue
            if not (line.startswith("{") and line.endswith("},")):
                raise ValueError(f"{path}:{number}: no row: {line}")
            row = ast.literal_eval(f"({line[1:-2]},)")
            if not all(isinstance(value, (str, int)) for value in row):
                raise ValueError(f"{path}:{number}: a row holds strings and integers only")
            found.append(row)
    return found


def print_sizes():
    return [PrintSize(*row) for row in rows("print_sizes")]


def print_size(dpi, pixels, aspect, separator=","):
    """(width, height) shown for these texts, with `separator` as the decimal symbol."""
    for row in print_sizes():
        if (row.dpi, row.pixels, row.format) == (dpi, pixels, aspect):
            return row.width.replace(",", separator), row.height.replace(",", separator)
    raise KeyError(f"no print size of {dpi} dpi, {pixels} px, {aspect}")


def print_size_failures():
    return [PrintSizeFailure(*row) for row in rows("print_size_failures")]


def print_size_failure(dpi, pixels):
    """The text of the error box for these texts."""
    for row in print_size_failures():
        if (row.dpi, row.pixels) == (dpi, pixels):
            return row.shown
    raise KeyError(f"no failure of {dpi!r} dpi, {pixels!r} px")


def divisor_lists():
    """The lines of each divisor list, by its resolution."""
    return {found.resolution: found.lines.split()
            for found in (DivisorList(*row) for row in rows("divisor_lists"))}


def divisor_list(resolution):
    """The lines of the divisor list of `resolution`."""
    lists = divisor_lists()
    if resolution not in lists:
        raise KeyError(f"no divisor list of {resolution}")
    return lists[resolution]


def fixed_choices():
    return [FixedChoice(*row) for row in rows("fixed_choices")]


def controls():
    return [Control(*row) for row in rows("controls")]


def unescape(text):
    """A text of the cases as a field holds it: \\uXXXX is one UTF-16 code unit (a lone
    surrogate stays one), \\\\ a backslash."""
    units = re.sub(r"\\u([0-9A-Fa-f]{4})|\\\\",
                   lambda m: chr(int(m.group(1), 16)) if m.group(1) else "\\", text)
    # Pairs of surrogates written as two escapes are one character, as in a field.
    return units.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "surrogatepass")


def hostile_texts():
    """The texts no calculation can read: as typed and as received, each still to be taken
    `times` over."""
    return [HostileText(name, unescape(typed), times, unescape(received))
            for name, typed, times, received in rows("hostile_texts")]

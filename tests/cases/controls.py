"""The controls that a screen reader finds in the program's two windows, as the program
shows them when it starts and when its info window is opened: one table for every system.
The end-to-end tests compare it with what the accessibility bus gives on Linux (AT-SPI) and
what UI Automation gives on Windows, each kind in that system's own terms; the window tests
read the same table (tests/cases/controls.inc) to check the names inside the program.

Each row: (window title, kind, name). A control's parent is its window. Only shown controls
are listed (the free-value field itself shows once "freier Wert" is chosen), and only those with a
name: the panes that merely hold others, and scroll bars, are no controls of their own."""

import cases
from tarvimo.facts import TITLE

WINDOW, GROUP, RADIO, BUTTON, LABEL, TEXT = ("window", "group", "radio button", "push button",
                                             "label", "text field")

# The kinds as the names of AT-SPI's role constants (pyatspi.ROLE_*; the roles' own names
# differ between its releases and languages) and as UI Automation's control type ids
# (UIA_*ControlTypeId).
ATSPI_ROLES = {WINDOW: "ROLE_FRAME", GROUP: "ROLE_PANEL", RADIO: "ROLE_RADIO_BUTTON",
               BUTTON: "ROLE_PUSH_BUTTON", LABEL: "ROLE_LABEL", TEXT: "ROLE_TEXT"}
UIA_CONTROL_TYPES = {WINDOW: 50032, GROUP: 50026, RADIO: 50013, BUTTON: 50000, LABEL: 50020,
                     TEXT: 50004}

INFO = "Form1"
# The windows' titles, by the names of their objects in the table.
TITLES = {"Form2": TITLE, "Form1": INFO}

CONTROLS = [
    *((title, WINDOW, title) for title in TITLES.values()),
    *((TITLES[row.window], row.kind, row.name) for row in cases.controls()
      if row.at_start == "shown"),
]


def expected(window, roles):
    """The rows of `window` as sorted (role, name) pairs, each kind in the terms of `roles`
    (ATSPI_ROLES or UIA_CONTROL_TYPES)."""
    return sorted((roles[kind], name) for title, kind, name in CONTROLS if title == window)


def difference(window, found, roles):
    """What differs between the table and `found`, (role, name) pairs read from `window`,
    as lines; none where they agree. Pairs of other roles are no controls of the table's
    kinds and are left out."""
    known = set(roles.values())
    found = sorted(pair for pair in found if pair[0] in known)
    wanted = expected(window, roles)
    lines = []
    for pair in wanted:
        if wanted.count(pair) > found.count(pair) and f"missing {pair}" not in lines:
            lines.append(f"missing {pair}")
    for pair in found:
        if found.count(pair) > wanted.count(pair) and f"unexpected {pair}" not in lines:
            lines.append(f"unexpected {pair}")
    return lines

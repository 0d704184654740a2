"""The controls that a screen reader finds in the program's two windows, as the program
shows them when it starts and when its info window is opened: one table for every system.
The end-to-end tests compare it with what the accessibility bus gives on Linux (AT-SPI) and
what UI Automation gives on Windows, each kind in that system's own terms.

Each row: (window title, kind, name). A control's parent is its window. Only shown controls
are listed (the free-value field itself shows once "freier Wert" is chosen), and only those with a
name: the panes that merely hold others, and scroll bars, are no controls of their own."""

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
NOT_YET = "noch nicht berechnet"

CONTROLS = [
    (TITLE, WINDOW, TITLE),
    (TITLE, GROUP, "Druckerauflösung in DPI"),
    *((TITLE, RADIO, dpi) for dpi in ("9600", "7200", "4800", "3600", "2400", "1800", "1200",
                                      "600", "300", "freier Wert")),
    (TITLE, LABEL, "Freier Wert in DPI:"),  # greyed until "freier Wert" is chosen
    (TITLE, BUTTON, "Werte berechnen"),
    (TITLE, LABEL, "Mögliche Drucker-DPI-Werte:"),
    (TITLE, TEXT, "Mögliche Drucker-DPI-Werte:"),
    (TITLE, LABEL, "DPI-Wert eingeben:"),
    (TITLE, TEXT, "DPI-Wert eingeben:"),
    (TITLE, LABEL, "Pixelzahl der längeren Bildseite:"),
    (TITLE, TEXT, "Pixelzahl der längeren Bildseite:"),
    (TITLE, GROUP, "Format / Ratio"),
    (TITLE, RADIO, "4 : 3 (Kompakt oder 4/3)"),
    (TITLE, RADIO, "3 : 2 (DSLR)"),
    (TITLE, BUTTON, "Ausdruckgröße berechnen:"),
    (TITLE, LABEL, "Breite (in cm):"),
    (TITLE, LABEL, NOT_YET),
    (TITLE, LABEL, "Höhe (in cm):"),
    (TITLE, LABEL, NOT_YET),
    (TITLE, BUTTON, "Ende"),
    (TITLE, BUTTON, "Info"),
    (INFO, WINDOW, INFO),
    (INFO, LABEL, "Tarvimo 1.0"),
    (INFO, LABEL, "Berechnet, welche Bildauflösungen ohne Rest in die Druckerauflösung"),
    (INFO, LABEL, "passen, und wie groß ein Foto bei gegebener Auflösung gedruckt wird."),
    (INFO, BUTTON, "OK"),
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

"""The facts about the program that the machinery needs, read from scripts/lib/facts."""

import functools
import os

FACTS_FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "facts")


@functools.cache
def _facts():
    facts = {}
    with open(FACTS_FILE, encoding="utf-8") as file:
        for line in file:
            name, separator, value = line.rstrip("\n").partition("=")
            if separator and not name.startswith("#"):
                facts[name] = value
    return facts


def fact(name):
    """The value of `name`; a KeyError names what is missing."""
    try:
        return _facts()[name]
    except KeyError:
        raise KeyError(f"{FACTS_FILE} has no {name!r}") from None


TITLE = fact("title")  # the main window's title
CAPTION = fact("caption")  # the application title, the error box's caption

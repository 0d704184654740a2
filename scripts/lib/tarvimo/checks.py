"""Checks that fail with a message saying what was expected, and bounded waits."""

import time

TIMEOUT = 30.0  # seconds for any one thing to happen


class CheckFailed(Exception):
    pass


def check_equal(what, actual, expected):
    if actual != expected:
        raise CheckFailed(f"{what}: expected {expected!r}, got {actual!r}")


def wait_for(what, probe, timeout=TIMEOUT, interval=0.1, passing=()):
    """Polls probe() until it returns something true, and returns that; fails after
    `timeout` seconds. An exception of the kinds in `passing` counts as a false answer (a
    tree of windows that changes while it is read, say); a CheckFailed always goes on."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = probe()
        except CheckFailed:
            raise
        except passing:
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)

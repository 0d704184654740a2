"""What the Python entry points share: the project's folder, messages, failing, and the
check that a group's packages are installed."""

import os
import subprocess
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))))
PROGRAM = os.path.basename(sys.argv[0])


def say(*words):
    print(f"{PROGRAM}:", *words, file=sys.stderr, flush=True)


def fail(*words):
    say(*words)
    sys.exit(1)


def need_packages(*groups):
    """Fails, naming what is missing and how to install it, unless the packages of those
    groups of scripts/setup/install-deps are installed."""
    done = subprocess.run([os.path.join(REPO, "scripts", "setup", "install-deps"), "--check",
                           *groups], check=False)
    if done.returncode != 0:
        sys.exit(1)


class Stopwatch:
    """Seconds since it was made, to a tenth, for what a tool prints of its parts."""

    def __init__(self):
        self.started = time.monotonic()

    def __str__(self):
        return f"{time.monotonic() - self.started:.1f} s"

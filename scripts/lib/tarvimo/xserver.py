"""A virtual X server of its own."""

import os
import select
import subprocess

from tarvimo import processes
from tarvimo.checks import TIMEOUT, CheckFailed


class VirtualX:
    """Xvfb on a display number that it finds free itself (-displayfd), as a context:

        with VirtualX("1280x1024") as x:
            environment = dict(os.environ, DISPLAY=x.display)

    Clients reach it through its socket in /tmp and through the abstract socket of the same
    name, so also from inside a Debian root of scripts/setup/debian-root."""

    def __init__(self, screen="1280x1024", log=subprocess.DEVNULL):
        self.screen = screen
        self.log = log
        self.server = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            self.server = processes.start(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.screen}x24",
                 "-nolisten", "tcp"], pass_fds=[write_end], stdout=self.log,
                stderr=subprocess.STDOUT)
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as pipe:
            ready, _, _ = select.select([pipe], [], [], TIMEOUT)
            number = pipe.readline().strip() if ready else ""
        if not number:
            self.__exit__()
            raise CheckFailed("the virtual X server (Xvfb) did not start")
        self.display = f":{number}"
        return self

    def __exit__(self, *exception):
        if self.server is not None:
            processes.stop(self.server)

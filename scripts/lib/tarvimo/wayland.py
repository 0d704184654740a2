"""A headless Wayland compositor of its own (weston), as a context:

    with HeadlessWeston("tarvimo-e2e") as weston:
        environment = dict(os.environ, **weston.environment())

It runs with a runtime folder of its own, so that compositors side by side never share a
socket, and with no panel and no clock, so that only the programs under test draw. Its output
goes to `log` (a file), with every request it receives where `debug` is set (WAYLAND_DEBUG=
server, stamped with its clock), which is how a benchmark reads when a window was mapped.

As a program, it runs a command with the compositor up and WAYLAND_DISPLAY, XDG_RUNTIME_DIR and
TARVIMO_WAYLAND_LOG (the compositor's log) set for it, and returns the command's status:

    python3 wayland.py [--debug] [--socket <name>] -- <command...>
"""

import argparse
import os
import subprocess
import sys
import tempfile


from tarvimo import checks, processes, runtime
from tarvimo.checks import CheckFailed

CONFIG = "[core]\nidle-time=0\n[shell]\npanel-position=none\nclock-format=none\n"


class HeadlessWeston:
    def __init__(self, socket, log=None, debug=False):
        self.socket = socket
        self.debug = debug
        self.log = log if log is not None else tempfile.TemporaryFile()
        self.runtime = None
        self.server = None

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="tarvimo-wayland-")  # mode 0700, as a session's
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w", encoding="utf-8") as file:
            file.write(CONFIG)
        environment = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        if self.debug:
            environment["WAYLAND_DEBUG"] = "server"
        self.server = processes.start(
            ["weston", "--backend=headless-backend.so", f"--socket={self.socket}",
             f"--config={config}"], env=environment, stdout=self.log, stderr=subprocess.STDOUT)
        socket_path = os.path.join(self.runtime, self.socket)
        try:
            checks.wait_for("weston", lambda: self.server.poll() is not None
                            or os.path.exists(socket_path))
            if self.server.poll() is not None:
                raise CheckFailed(f"weston ended with code {self.server.returncode}:\n"
                                  + self.output())
        except CheckFailed:
            self.__exit__()
            raise
        return self

    def environment(self):
        """What a client needs to reach the compositor."""
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.socket}

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def __exit__(self, *exception):
        if self.server is not None:
            processes.stop(self.server)
            self.server = None
        if self.runtime is not None:
            folder, self.runtime = self.runtime, None
            runtime.remove(folder)  # never through a mount in it


def main():
    processes.exit_on_signals()
    parser = argparse.ArgumentParser(description="Runs a command beside a headless weston.")
    parser.add_argument("--debug", action="store_true", help="log every request it receives")
    parser.add_argument("--socket", default="tarvimo-wayland")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()
    with tempfile.NamedTemporaryFile(prefix="tarvimo-weston-", suffix=".log") as log:
        with HeadlessWeston(options.socket, log, options.debug) as weston:
            environment = dict(os.environ, TARVIMO_WAYLAND_LOG=log.name, **weston.environment())
            return processes.call(options.command, env=environment)


if __name__ == "__main__":
    sys.exit(main())

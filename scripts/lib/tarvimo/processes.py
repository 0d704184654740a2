"""Child processes that are always stopped: each runs in a process group of its own, so
that stopping it stops all it started too."""

import contextlib
import os
import signal
import subprocess


def start(command, **options):
    """Popen in a process group of its own."""
    return subprocess.Popen(command, start_new_session=True, **options)


def stop(process, grace=10.0):
    """SIGTERM to the process's group, SIGKILL after `grace` seconds to what is left of it;
    reaps the process."""
    _signal_group(process, signal.SIGTERM)
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        pass
    _signal_group(process, signal.SIGKILL)
    process.wait()


def _signal_group(process, number):
    """Signals the process's group where it leads one (start() makes it so; the group id is
    its process id, which stays taken while the group has members), else the process."""
    with contextlib.suppress(ProcessLookupError, PermissionError):
        os.killpg(process.pid, number)
        return
    with contextlib.suppress(ProcessLookupError):
        process.send_signal(number)


def call(command, **options):
    """Runs the command to its end, however long it takes, and returns its status; its whole
    group is stopped where this program is interrupted first."""
    process = start(command, **options)
    try:
        return process.wait()
    finally:
        stop(process)


def run(command, timeout, **options):
    """subprocess.run, bounded: the process's whole group is stopped when it runs out of time
    (subprocess.TimeoutExpired is raised then) or this program is interrupted. What it leaves
    running after a normal end stays (a clipboard owner, say)."""
    process = start(command, **options)
    try:
        stdout, stderr = process.communicate(timeout=timeout)
    except BaseException:
        stop(process)
        raise
    return subprocess.CompletedProcess(command, process.returncode, stdout, stderr)


def exit_on_signals():
    """SIGTERM and SIGHUP end this program as Ctrl-C does, through every `finally`, so that
    what it started is stopped too."""
    def leave(number, _frame):
        raise SystemExit(128 + number)
    signal.signal(signal.SIGTERM, leave)
    signal.signal(signal.SIGHUP, leave)

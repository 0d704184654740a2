"""Wine prefixes and sessions, with the one Wine environment every tool uses.

A fresh prefix (new_prefix) is initialised, has the free Tahoma among the system's fonts, as
a Windows system has Tahoma, and shows its windows on a Wine desktop: there Wine activates
windows at once, as Windows does, where without it every activation waits for an X window
manager that is not there. Wine's .NET and HTML engines are not installed, so nothing is
downloaded. A Session is a copy of such a prefix with a wine server and a virtual X server of
its own, so that sessions side by side never share a screen, a focus or a setting."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

from tarvimo import processes
from tarvimo.checks import TIMEOUT, CheckFailed
from tarvimo.xserver import VirtualX

SCREEN = "1280x1024"  # the Wine desktop's size, unless a session says otherwise
TAHOMA = "/usr/share/wine/fonts"  # the free Tahoma of the package fonts-wine


def environment(prefix, base=None):
    """The environment Wine runs in: the prefix, no debugging output, none of the engines
    that would be downloaded, and none of the toolkit settings of the desktop session this
    runs in (Wine hands a program no variable whose name starts with QT_ anyway)."""
    env = {name: value for name, value in (base if base is not None else os.environ).items()
           if not name.startswith("QT_")}
    env.pop("WAYLAND_DISPLAY", None)
    env["WINEPREFIX"] = os.path.abspath(prefix)
    env.setdefault("WINEDEBUG", "-all")
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml,winemenubuilder.exe="
    return env


def _wine(env, *command, timeout, log=subprocess.DEVNULL):
    done = processes.run(list(command), timeout, env=env, stdout=subprocess.PIPE, stderr=log)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def new_prefix(folder, screen=SCREEN):
    """Makes `folder` (absent or empty) a fresh prefix as described above."""
    if os.path.exists(folder) and os.listdir(folder):
        raise CheckFailed(f"{folder} is not empty")
    os.makedirs(folder, exist_ok=True)
    env = environment(folder)
    env.pop("DISPLAY", None)
    status, _ = _wine(env, "wineboot", "--init", timeout=300)
    if status != 0:
        raise CheckFailed(f"wineboot --init failed (status {status})")
    faces = glob.glob(os.path.join(TAHOMA, "tahoma*.ttf"))
    if not faces:
        raise CheckFailed(f"no free Tahoma in {TAHOMA} (package fonts-wine)")
    for face in faces:
        shutil.copy(face, os.path.join(folder, "drive_c", "windows", "Fonts"))
    for key, value, data in ((r"HKCU\Software\Wine\Explorer", "Desktop", "Default"),
                             (r"HKCU\Software\Wine\Explorer\Desktops", "Default", screen)):
        status, _ = _wine(env, "wine", "reg", "add", key, "/v", value, "/d", data, "/f",
                          timeout=60)
        if status != 0:
            raise CheckFailed(f"setting up the Wine desktop failed ({key})")
    _wine(env, "wineserver", "-w", timeout=120)


def registry_file(path, screen=None, dpi=None, decimal=None):
    """Writes a .reg file with the conditions Windows programs read at start-up: the size of
    Wine's desktop (the screen they see), the screen's resolution, the decimal symbol."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    if screen:
        lines += [r"[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]", f'"Default"="{screen}"',
                  ""]
    if dpi:
        lines += [r"[HKEY_CURRENT_USER\Control Panel\Desktop]", f'"LogPixels"=dword:{dpi:08x}',
                  ""]
    if decimal:
        lines += [r"[HKEY_CURRENT_USER\Control Panel\International]", f'"sDecimal"="{decimal}"',
                  ""]
    with open(path, "w", encoding="utf-8") as file:
        file.write("\n".join(lines))


def _indented_tail(text, lines=20):
    return "".join(f"\n    {line}" for line in text.splitlines()[-lines:])


class Session:
    """A copy of a fresh prefix with its own wine server and virtual X server, as a context.
    Everything it started is stopped when the block ends."""

    def __init__(self, template, screen=SCREEN, work=None, log=None):
        self.template = template
        self.screen = screen
        self.own_work = work is None
        self.work = work or tempfile.mkdtemp(prefix="tarvimo-wine-")
        self.prefix = os.path.join(self.work, "prefix")
        self.log = log
        self.own_log = log is None
        self.x = None
        self.env = None

    def __enter__(self):
        try:
            shutil.copytree(self.template, self.prefix, symlinks=True)
            if self.log is None:
                self.log = open(os.path.join(self.work, "wine.log"), "wb")
            self.x = VirtualX(self.screen, self.log).__enter__()
            self.env = dict(environment(self.prefix), DISPLAY=self.x.display)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exception):
        if self.env is not None:
            try:
                _wine(self.env, "wineserver", "-k", timeout=TIMEOUT)
            except subprocess.TimeoutExpired:
                pass
        if self.x is not None:
            self.x.__exit__()
        if self.own_log and self.log is not None:
            self.log.close()
        if self.own_work:
            shutil.rmtree(self.work, ignore_errors=True)

    def drive_c(self, path=""):
        return os.path.join(self.prefix, "drive_c", path)

    def wine(self, *args, timeout=120, check=True):
        """Runs a Windows program to its end; returns its exit code and standard output.
        Where the session keeps its own log, Wine's errors go there (unless WINEDEBUG says
        otherwise), and a failure tells the end of it and of the program's output."""
        env = self.env
        if self.own_log and "WINEDEBUG" not in os.environ:
            env = dict(env, WINEDEBUG="fixme-all")
        status, out = _wine(env, "wine", *args, timeout=timeout, log=self.log)
        if check and status != 0:
            raise CheckFailed(f"wine {' '.join(args)} ended with {status}"
                              + _indented_tail(out) + self._log_tail())
        return status, out

    def _log_tail(self):
        if not self.own_log:
            return ""
        self.log.flush()
        with open(self.log.name, "rb") as log:
            return _indented_tail(log.read().decode("utf-8", "replace"))

    def start(self, *args, env=None, to_log=True):
        """Starts a Windows program, its output in the session's log (or, without `to_log`,
        this process's); the caller waits for it or stops it."""
        output = self.log if to_log else None
        return processes.start(["wine", *args], env=env or self.env, stdout=output,
                               stderr=output)

    def winepath(self, path):
        """The Windows name of a file of this machine, through the drive Z: that every prefix
        maps to the root (no Wine program is run for it)."""
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def settle(self):
        """Waits until every program of the prefix has ended, so that what is read once at
        start-up is read anew (uninstallers go on from a copy of themselves, too)."""
        _wine(self.env, "wineserver", "-w", timeout=120)

    def set_conditions(self, screen=None, dpi=None, decimal=None):
        """The screen, resolution and decimal symbol that programs started next see."""
        settings = os.path.join(self.work, "settings.reg")
        registry_file(settings, screen, dpi, decimal)
        # This prepares a check and is not one: Wine has been seen to fail to start the
        # importer once in hundreds of runs on a busy machine, so a failure is reported and
        # the import tried once more.
        try:
            self.wine("regedit", "/S", self.winepath(settings), timeout=60)
        except CheckFailed as failure:
            print(f"wine: {failure}; trying once more", file=sys.stderr)
            self.settle()
            self.wine("regedit", "/S", self.winepath(settings), timeout=60)
        self.settle()

    def set_windows_version(self, version):
        """The Windows version the prefix reports (winecfg /v: win10, win11, ...)."""
        self.wine("winecfg", "/v", version, timeout=60)
        self.settle()

    def registry(self, key, value=None):
        """The data of a registry value (None: the key's default value), or None."""
        which = ["/ve"] if value is None else ["/v", value]
        status, out = self.wine("reg", "query", key, *which, check=False)
        if status != 0:
            return None
        for line in out.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[0] == (value or "(Default)"):
                return parts[2] if len(parts) == 3 else ""
        return None

    def set_registry(self, key, value, data, kind="REG_SZ"):
        self.wine("reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f")

    # --- What the tests ask of it beyond Wine: the mouse and keyboard, the clipboard, the
    # probe, and the files a program leaves.

    def xdotool(self, *args):
        done = processes.run(["xdotool", *args], TIMEOUT, env=self.env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        return done.stdout.decode().strip() if done.returncode == 0 else ""

    def clipboard(self):
        done = processes.run(["xclip", "-selection", "clipboard", "-o"], TIMEOUT, env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    def clear_clipboard(self):
        processes.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], TIMEOUT,
                      env=self.env)

    def probe(self, probe, *args):
        status, out = self.wine(probe, *args, check=False)
        if status != 0:
            raise CheckFailed(f"win_probe {' '.join(args)} found nothing (status {status})")
        return out

    def files(self):
        """Every file and folder below drive_c that a program leaves, but for temporary ones."""
        found = set()
        root = self.drive_c()
        for folder, folders, names in os.walk(root):
            relative = os.path.relpath(folder, root)
            if relative.lower().split(os.sep)[-1] == "temp" or "/temp/" in f"/{relative.lower()}/":
                continue
            for name in folders + names:
                found.add(os.path.normpath(os.path.join(relative, name)))
        return found

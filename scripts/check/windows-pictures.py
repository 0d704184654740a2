#!/usr/bin/python3
"""The Windows program's windows as Wine draws them, into a folder: windows-main-<dpi>.png (the
Wine desktop with the main window as it starts) and windows-info-<dpi>.png (after "Info": both
windows), at 96 and 144 DPI, the program taken from its zip.

    windows-pictures.py <build folder of windows-check> <folder>   (in the Windows root)"""

import glob
import os
import subprocess
import sys
import tempfile
import time
import zipfile

from tarvimo import wine
from tarvimo.checks import TIMEOUT
from tarvimo.facts import TITLE


def shoot(session, picture):
    subprocess.run(["import", "-window", "root", picture], env=session.env, check=True,
                   timeout=TIMEOUT)


def draw(session, tools, folder, dpi):
    """The main window, then the info window opened from the keyboard: from 2400, which has
    the focus, eight tab stops on to "Info" and Space."""
    session.set_conditions(dpi=dpi)
    running = session.start(tools["program"])
    session.probe(tools["probe"], "client", TITLE)
    time.sleep(1)  # its first paint
    shoot(session, os.path.join(folder, f"windows-main-{dpi}.png"))
    session.xdotool("key", "--delay", "100", *["Tab"] * 8, "space")
    session.probe(tools["probe"], "client", "Form1")
    time.sleep(1)
    shoot(session, os.path.join(folder, f"windows-info-{dpi}.png"))
    running.kill()
    session.settle()


def main():
    build, folder = sys.argv[1:]
    folder = os.path.abspath(folder)
    os.makedirs(folder, exist_ok=True)
    tests = os.path.join(os.path.abspath(build), "tests", "windows")
    template = os.path.join(tempfile.mkdtemp(prefix="tarvimo-pictures-"), "template")
    wine.new_prefix(template)
    with wine.Session(template) as session:
        unpacked = session.drive_c("Tarvimo")
        with zipfile.ZipFile(glob.glob(os.path.join(build, "tarvimo-*-win64.zip"))[0]) as packed:
            packed.extractall(unpacked)
        tools = {"program": glob.glob(os.path.join(unpacked, "**", "P_Tarvimo.exe"),
                                      recursive=True)[0],
                 "probe": os.path.join(tests, "win_probe.exe")}
        for dpi in (96, 144):
            draw(session, tools, folder, dpi)
    print(f"windows: drawn into {folder}")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The Windows installer and the installed program, end to end, under Wine.

For each scenario it takes a copy of a fresh Wine prefix (which shows its windows on a Wine
desktop in a virtual X server of the scenario's own), installs the program silently with the
installer, checks what the installer put where (files, Start-menu entry, the entry among the
installed programs, the program file's version information and icon) and that the portable
zip holds the same, starts the installed program as a user would, drives its main window
with the mouse and the keyboard (xdotool), reads back what it shows, ends it and checks its
exit code, then uninstalls it silently and checks that nothing of it is left:

    /usr/bin/python3 drive_installed.py --template <prefix> --setup <setup.exe> \\
        --zip <portable.zip> --probe <win_probe.exe> --uia-probe <uia_probe.exe> \\
        --renderer <render_labels.exe>

Texts come out of Wine through the clipboard (xclip): the result list copied by the user, and
the error box copied with Ctrl+C as Windows boxes allow. Labels cannot be copied, so the
result labels are compared pixel for pixel with the program's own drawing of them with the
expected texts. What a screen reader finds is read from outside the program through UI
Automation (uia_probe.exe): the controls of the main window and of the info window, by name
and control type, against the table that the test on Linux checks through AT-SPI.

Scenarios: the decimal symbol "." of an English system; "," set in the regional settings
before the start; "." changed to "," while the program runs, announced as the control panel
does; and a system that reports Windows 11. Each ends the program with "Ende", then starts it
again and ends it another way: the window's close command (Alt+F4), logging off, or "Ende"
again. Everything it starts it stops, also when a check fails. Every wait is bounded.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

import browser_offers
import cases
import controls
import drag_source
from tarvimo import processes, wine
from tarvimo.checks import TIMEOUT, CheckFailed, check_equal, wait_for
from tarvimo.facts import CAPTION, TITLE
from collections import namedtuple

PROGRAM_FOLDER = r"C:\Program Files\Tarvimo"
PROGRAM = PROGRAM_FOLDER + r"\P_Tarvimo.exe"
UNINSTALLER = PROGRAM_FOLDER + r"\Deinstallieren.exe"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvimo"
OPEN_WITH_KEY = r"HKLM\Software\Classes\Applications\P_Tarvimo.exe"
INSTALLED_FILES = {"P_Tarvimo.exe", "LICENSE.txt", "COPYING.txt", "Deinstallieren.exe"}
SHORTCUT = "ProgramData/Microsoft/Windows/Start Menu/Programs/P_tarvimo.lnk"

# The print size failures shown through the installed program, by their names in the shared
# cases: a conversion error and both arithmetic faults.
SHOWN_FAILURES = ("DPI no integer", "0 dpi", "0 by 0")


class Window:
    """The installed program's main window: where its controls lie on the screen, and how
    the keyboard and the mouse reach them."""

    def __init__(self, session, probe, renderer, work):
        self.session = session
        self.probe = probe
        self.renderer = renderer
        self.work = work
        x, y, _, _ = (int(n) for n in session.probe(probe, "client", TITLE).split())
        self.origin = (x, y)
        self.controls = self.layout("1", "1")

    def layout(self, width_text, height_text):
        """The controls' places, and the pictures of the result labels with these texts."""
        folder = tempfile.mkdtemp(dir=self.work)
        _, out = self.session.wine(self.renderer, self.session.winepath(folder), width_text,
                                   height_text)
        places = {}
        for line in out.splitlines():
            name, *numbers = line.split()
            places[name] = tuple(int(n) for n in numbers)
        places["_pictures"] = folder
        return places

    def click(self, name):
        x, y, width, height = self.controls[name]
        self.session.xdotool("mousemove", str(self.origin[0] + x + width // 2),
                             str(self.origin[1] + y + height // 2))
        time.sleep(0.2)  # a click right after a move is lost otherwise
        self.session.xdotool("click", "1")
        time.sleep(0.2)

    def keys(self, *keys):
        self.session.xdotool("key", "--delay", "50", *keys)

    def type_into(self, name, text):
        self.click(name)
        self.keys("ctrl+a", "BackSpace")
        self.session.xdotool("type", "--delay", "30", text)

    def copy_from(self, name):
        """The whole text of an edit or the list, copied by the user to the clipboard."""
        self.session.clear_clipboard()
        self.click(name)
        self.keys("ctrl+a", "ctrl+c")
        return wait_for(f"the text of {name} in the clipboard", self.session.clipboard)

    def error_box(self):
        """Caption and text of the open error box, copied with Ctrl+C as Windows boxes allow;
        the box is closed with Enter on its OK button afterwards."""
        self.session.clear_clipboard()
        copied = ""

        def copy():
            nonlocal copied
            self.keys("ctrl+c")
            copied = self.session.clipboard()
            return "OK" in copied

        wait_for("an error box to copy", copy)
        parts = [part.strip() for part in copied.replace("\r", "").split("\n")
                 if part.strip() and not set(part.strip()) <= {"-"}]
        self.keys("Return")
        time.sleep(0.3)
        return parts

    def shown_labels(self, width_text, height_text):
        """Whether the result labels show these texts: their pixels on the screen against
        the program's own drawing of the labels with them."""
        expected = self.layout(width_text, height_text)
        shot = os.path.join(self.work, "screen.png")
        subprocess.run(["import", "-window", "root", shot], env=self.session.env, check=True,
                       timeout=TIMEOUT)
        for name in ("Label7", "Label8"):
            x, y, width, height = expected[name]
            crop = os.path.join(self.work, f"{name}-screen.png")
            subprocess.run(["convert", shot, "-crop",
                            f"{width}x{height}+{self.origin[0] + x}+{self.origin[1] + y}",
                            "+repage", crop], check=True, timeout=TIMEOUT)
            picture = os.path.join(expected["_pictures"], f"{name}.png")
            differ = subprocess.run(["compare", "-metric", "AE", crop, picture, "null:"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                    timeout=TIMEOUT)
            if differ.returncode != 0:
                return False
        return True


def pe_subsystem(path):
    """The subsystem a Windows program file names in its optional header: 2 for a
    graphical program, 3 for one that opens a console."""
    with open(path, "rb") as file:
        data = file.read(4096)
    header = int.from_bytes(data[0x3C:0x40], "little")
    if data[:2] != b"MZ" or data[header:header + 4] != b"PE\0\0":
        raise CheckFailed(f"{path} is no Windows program file")
    optional_header = header + 24
    return int.from_bytes(data[optional_header + 68:optional_header + 70], "little")


def check_installed(session, probe):
    folder = session.drive_c("Program Files/Tarvimo")
    installed = set(os.listdir(folder))
    check_equal("the installed files", installed, INSTALLED_FILES | {"Lizenzen"})
    check_equal("the program's subsystem (2: graphical, no console)",
                pe_subsystem(os.path.join(folder, "P_Tarvimo.exe")), 2)
    licences = os.listdir(os.path.join(folder, "Lizenzen", "Qt"))
    if "LGPL-3.0-only.txt" not in licences or "copyright.txt" not in licences:
        raise CheckFailed(f"the toolkit's licences are missing: {sorted(licences)}")
    if not os.path.isfile(session.drive_c(SHORTCUT)):
        raise CheckFailed("no Start-menu entry")
    expected = {
        "DisplayName": "Tarvimo",
        "DisplayVersion": "1.0",
        "Publisher": "The Tarvimo developers",
        "DisplayIcon": f'"{PROGRAM}",0',
        "InstallLocation": PROGRAM_FOLDER,
        "UninstallString": f'"{UNINSTALLER}"',
        "QuietUninstallString": f'"{UNINSTALLER}" /S',
    }
    for value, data in expected.items():
        check_equal(f"{UNINSTALL_KEY}\\{value}", session.registry(UNINSTALL_KEY, value), data)
    # "Open with" offers it for any file, and it claims no type of file.
    check_equal("its name in Open with", session.registry(OPEN_WITH_KEY, "FriendlyAppName"),
                "Tarvimo")
    check_equal("how Open with starts it",
                session.registry(OPEN_WITH_KEY + r"\shell\open\command"), f'"{PROGRAM}" "%1"')
    version = dict(line.split("=", 1) for line in
                   session.probe(probe, "version", PROGRAM).splitlines() if "=" in line)
    check_equal("the program's name in its version information", version.get("FileDescription"),
                CAPTION)
    check_equal("the product", version.get("ProductName"), "Tarvimo")
    check_equal("the version", version.get("ProductVersion"), "1.0")
    if "GPL-3.0-or-later" not in version.get("LegalCopyright", ""):
        raise CheckFailed(f"no licence in the version information: {version}")
    check_equal("the sizes of the icon MAINICON", version.get("MAINICON"),
                "16 24 32 48 64 128 256")


def check_zip_holds_the_same(session, zip_path):
    """The portable zip: one folder with the files the installer installs (but for the
    uninstaller), the program the very same."""
    folder = session.drive_c("Program Files/Tarvimo")
    installed = set()
    for here, _, names in os.walk(folder):
        installed |= {os.path.relpath(os.path.join(here, name), folder) for name in names}
    installed.discard("Deinstallieren.exe")
    with zipfile.ZipFile(zip_path) as archive:
        names = [name for name in archive.namelist() if not name.endswith("/")]
        tops = {name.split("/", 1)[0] for name in names}
        if len(tops) != 1:
            raise CheckFailed(f"the zip holds more than one folder: {sorted(tops)}")
        top = tops.pop()
        check_equal("the files in the zip", {name[len(top) + 1:] for name in names}, installed)
        with open(os.path.join(folder, "P_Tarvimo.exe"), "rb") as program:
            if archive.read(f"{top}/P_Tarvimo.exe") != program.read():
                raise CheckFailed("the zip holds another P_Tarvimo.exe than the installer")


def check_gone(session, files_before):
    left = sorted(session.files() - files_before)
    if left:
        raise CheckFailed(f"the uninstaller left files behind: {left}")
    if session.registry(UNINSTALL_KEY, "DisplayName") is not None:
        raise CheckFailed("the uninstaller left its registry key behind")
    for name in ("system.reg", "user.reg"):
        with open(os.path.join(session.prefix, name), encoding="utf-8", errors="replace") as file:
            naming = [line.strip() for line in file if "tarvimo" in line.lower()]
        if naming:
            raise CheckFailed(f"the registry ({name}) still names Tarvimo: {naming}")


def drive(window, separator):
    """Computes and fails through the real window, and checks what it shows."""
    window.click("Button1")  # "Werte berechnen" for 2400, the resolution at start
    check_equal("the divisor list of 2400", window.copy_from("Memo1").split(),
                cases.divisor_list(2400))

    failures = {failure.name: failure for failure in cases.print_size_failures()}
    for failure in (failures[name] for name in SHOWN_FAILURES):
        window.type_into("Edit2", failure.dpi)
        window.type_into("Edit3", failure.pixels)
        window.click("Button2")
        check_equal(f"the error box for {failure.dpi!r} DPI and {failure.pixels!r} pixels",
                    window.error_box(), [CAPTION, failure.shown, "OK"])

    window.type_into("Edit2", "300")
    window.type_into("Edit3", "3000")
    window.click("Button2")
    width, height = cases.print_size("300", "3000", "3:2", separator)
    wait_for(f"the print size {width} x {height}", lambda: window.shown_labels(width, height))


def png_header(width, height):
    """The start of a PNG file up to its image header, which is all the program reads."""
    return (b"\x89PNG\r\n\x1a\n" + struct.pack(">I4sII", 13, b"IHDR", width, height)
            + bytes([8, 2, 0, 0, 0]) + bytes(4))


def photo(session, name, width, height):
    """A photo of that size, outside the prefix: its Windows path."""
    path = os.path.join(session.work, name)
    with open(path, "wb") as file:
        file.write(png_header(width, height))
    return session.winepath(path)


def paste_photos(window, probe):
    """Photos pasted with Ctrl+V: files copied in Explorer (a file list), then a bitmap that a
    program copied; each fills the pixel field with its longer side."""
    session = window.session
    # drive() left 3000 in the pixel field: the photo's longer side is another.
    session.probe(probe, "files", photo(session, "Quer.png", 4500, 3000))
    window.click("Edit2")
    window.keys("ctrl+v")
    wait_for("the pasted file's longer side", lambda: window.copy_from("Edit3") == "4500")
    # The field that had the focus took no text of it (drive() left 300 there).
    check_equal("the DPI field after the paste", window.copy_from("Edit2"), "300")
    session.probe(probe, "bitmap", "480", "640")
    window.click("Edit2")
    window.keys("ctrl+v")
    wait_for("the pasted bitmap's longer side", lambda: window.copy_from("Edit3") == "640")


def shown(window, title):
    return window.session.wine(window.probe, "shown", title, check=False)[0] == 0


def open_photos(window, uia_probe):
    """Photos opened with Strg+O in Windows' own file dialog ("Foto öffnen"): a path typed
    into it and Return take its photo, and a screen reader finds the notice of it; Escape
    closes the dialog and changes nothing, with the focus back where it was. The pixel field's
    context menu offers the same dialog, its last entry."""
    session = window.session
    path = photo(session, "Breit.png", 6000, 4000)
    window.click("Edit2")
    window.keys("ctrl+o")
    wait_for("the file dialog", lambda: shown(window, "Foto öffnen"))
    time.sleep(0.5)  # the dialog's field takes the keys once it has the focus
    session.xdotool("type", "--delay", "30", path)
    window.keys("Return")
    wait_for("the chosen photo's longer side", lambda: window.copy_from("Edit3") == "6000")
    notice = "'Breit.png': 6000 × 4000 Pixel, 3 : 2"
    window.keys("ctrl+o")  # the copy above ended the notice: it shows anew for the next one
    wait_for("the file dialog", lambda: shown(window, "Foto öffnen"))
    time.sleep(0.5)
    session.xdotool("type", "--delay", "30", path)
    window.keys("Return")
    told = screen_reader_view(session, uia_probe, notice)
    check_equal("what a screen reader finds of the notice", [name for _, name in told[:1]],
                [notice])
    # Cancelled: nothing changes, and the keys go where they went before.
    window.type_into("Edit2", "300")
    window.keys("ctrl+o")
    wait_for("the file dialog", lambda: shown(window, "Foto öffnen"))
    window.keys("Escape")
    wait_for("the file dialog gone", lambda: not shown(window, "Foto öffnen"))
    session.xdotool("type", "--delay", "30", "7")
    check_equal("the DPI field, typed into after the dialog", window.copy_from("Edit2"), "3007")
    check_equal("the pixel field after a cancelled dialog", window.copy_from("Edit3"), "6000")
    # The pixel field's context menu: its last entry.
    x, y, width, height = window.controls["Edit3"]
    session.xdotool("mousemove", str(window.origin[0] + x + width // 2),
                    str(window.origin[1] + y + height // 2))
    time.sleep(0.2)
    session.xdotool("click", "3")
    time.sleep(0.5)
    window.keys("Up", "Return")
    wait_for("the file dialog from the menu", lambda: shown(window, "Foto öffnen"))
    window.keys("Escape")
    wait_for("the file dialog gone", lambda: not shown(window, "Foto öffnen"))


def drag_from_browser(window):
    """A picture and a link dragged out of a Linux browser's page onto the pixel field, as Wine
    hands an X11 drop to the program: from a drag source that offers what Chromium offers
    (tests/cases/browser_offers.py). The picture gives its size; the link is refused as no
    local file, and never typed into the field."""
    session = window.session
    link = "http://127.0.0.1:8765/seite.html"
    x, y, width, height = window.controls["Edit3"]
    target = (window.origin[0] + x + width // 2, window.origin[1] + y + height // 2)
    for name, targets in (("picture", browser_offers.chromium_picture(
                              "http://127.0.0.1:8765/bilder/bild.png", png_header(5000, 4000))),
                          ("link", browser_offers.chromium_link(link, "Seite"))):
        source = drag_source.start(name, targets, (900, 700), session.work, session.env)
        try:
            drag_source.drag((900, 700), target, session.env)
            if name == "picture":
                try:
                    wait_for("the dragged picture's longer side",
                             lambda: window.copy_from("Edit3") == "5000")
                except CheckFailed as failure:
                    processes.stop(source)
                    raise CheckFailed(f"{failure}; the drag source was asked for"
                                      f" {drag_source.asked(source)}") from None
            else:
                check_equal("the error box of the dragged link", window.error_box(),
                            [CAPTION, f"'{link}' ist keine lokale Datei.", "OK"])
                check_equal("the pixel field after the link", window.copy_from("Edit3"), "5000")
        finally:
            processes.stop(source)


def end_by(window, program, way):
    """Ends the program `way`: "Ende", the window's close command (Alt+F4) or the end of the
    session; it must end with exit code 0."""
    if way == "Ende":
        window.click("Button3")
    elif way == "close":
        window.click("Panel2")
        window.keys("alt+F4")
    else:
        window.session.wine("wineboot", "--end-session")
    try:
        code = program.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        raise CheckFailed(f"the program did not end after {way}")
    check_equal(f"the exit code after {way}", code, 0)


def screen_reader_view(session, probe, title):
    """(control type id, name) of the window titled `title` and of every named element below
    it, read from outside the program through UI Automation."""
    found = []
    for line in session.probe(probe, title).splitlines():
        _depth, kind, name = (line.split(" ", 2) + [""])[:3]
        if name:
            found.append((int(kind), name))
    return found


def check_screen_reader_view(window, probe):
    """The main window's controls, then those of the info window, which "Info" opens and its
    "OK" (the focused button, so Enter) closes again."""
    for title, show in ((TITLE, None), (controls.INFO, "Button4")):
        if show:
            window.click(show)
        found = screen_reader_view(window.session, probe, title)
        difference = controls.difference(title, found, controls.UIA_CONTROL_TYPES)
        if difference:
            raise CheckFailed(f"UI Automation reads {title!r} otherwise than the table:"
                              f" {difference}")
    window.keys("Return")
    wait_for("the info window to close",
             lambda: window.session.wine(window.probe, "shown", controls.INFO, check=False)[0])


Scenario = namedtuple("Scenario", "name windows decimal_at_start decimal_later second_end "
                                  "screen_reader")
SCENARIOS = [
    Scenario("decimal point, ended by Ende and by Alt+F4", None, None, None, "close", True),
    Scenario("decimal comma, ended by Ende and by logging off", None, ",", None, "log-off",
             False),
    Scenario("decimal symbol changed while running", None, ".", ",", "Ende", False),
    Scenario("Windows 11, ended by Ende and by Alt+F4", "win11", None, None, "close", True),
]


def scenario(args, case):
    started = time.monotonic()
    with wine.Session(args.template) as session:
        if case.windows is not None:
            session.set_windows_version(case.windows)
        if case.decimal_at_start is not None:
            session.set_registry(r"HKCU\Control Panel\International", "sDecimal",
                                 case.decimal_at_start)
        files_before = session.files()
        session.wine(session.winepath(args.setup), "/S")
        check_installed(session, args.probe)
        check_zip_holds_the_same(session, args.zip)

        program = session.start(PROGRAM)
        window = Window(session, args.probe, args.renderer, session.work)
        if case.screen_reader:
            check_screen_reader_view(window, args.uia_probe)
        drive(window, case.decimal_at_start or ".")
        if case.screen_reader:
            paste_photos(window, args.probe)
            open_photos(window, args.uia_probe)
            drag_from_browser(window)
        later = case.decimal_later
        if later is not None:
            session.probe(args.probe, "decimal", later)
            if not window.shown_labels(*cases.print_size("300", "3000", "3:2", ".")):
                raise CheckFailed("the labels changed before they were computed again")
            window.click("Button2")
            wait_for(f"the print size with {later}", lambda: window.shown_labels(
                *cases.print_size("300", "3000", "3:2", later)))
        end_by(window, program, "Ende")

        # Started with a photo, as a drop on its icon or "Open with" starts it.
        program = session.start(PROGRAM, photo(session, "Hoch.png", 3000, 4000))
        window = Window(session, args.probe, args.renderer, session.work)
        wait_for("the photo it was started with", lambda: window.copy_from("Edit3") == "4000")
        end_by(window, program, case.second_end)

        session.wine(UNINSTALLER, "/S")
        session.settle()  # the uninstaller goes on from a copy of itself
        check_gone(session, files_before)
        check_equal("Open with's entry after the uninstall",
                    session.registry(OPEN_WITH_KEY, "FriendlyAppName"), None)
        print(f"drive_installed: {case.name}: passed in {time.monotonic() - started:.0f} s")


def main():
    processes.exit_on_signals()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--template", required=True, help="a fresh Wine prefix to copy")
    parser.add_argument("--setup", required=True, help="the installer")
    parser.add_argument("--zip", required=True, help="the portable zip")
    parser.add_argument("--probe", required=True, help="win_probe.exe")
    parser.add_argument("--uia-probe", required=True, help="uia_probe.exe")
    parser.add_argument("--renderer", required=True, help="render_labels.exe")
    args = parser.parse_args()
    failed = 0
    for case in SCENARIOS:
        try:
            scenario(args, case)
        except (CheckFailed, subprocess.SubprocessError, OSError) as error:
            failed += 1
            print(f"drive_installed: {case.name}: FAILED: {error}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Drives the built program from outside, the way a screen reader or an automation tool does.

It starts a display server of its own, a virtual X server or a headless Wayland compositor, and
the program on it, finds the controls through the accessibility bus by role (the accessibility
library's role constants, never their names, which differ between its releases and languages)
and name, presses buttons, selects radio buttons and types through the editable-text interface,
and reads back what a user would see. On Wayland the program is given no X display and no
platform choice, as in a Wayland session without X compatibility, and what it tells the
compositor (window titles, application id) is checked too. It runs itself in a D-Bus session of
its own, which provides the accessibility bus and no other service, with a runtime folder of
its own, so that runs side by side never share a bus:

    /usr/bin/python3 drive_program.py [--platform x11|wayland] P_Tarvimo

Everything it starts it stops, also when a check fails. Every wait is bounded.
"""

import argparse
import functools
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

import pyatspi
from gi.repository import GLib

import browser_offers
import cases
import drag_source
import controls
from tarvimo import checks, processes, runtime
from tarvimo.checks import TIMEOUT, CheckFailed, check_equal
from tarvimo.facts import CAPTION, TITLE
from tarvimo.wayland import HeadlessWeston
from tarvimo.xserver import VirtualX

SCREEN = (0, 0, 1024, 768)  # the virtual X server's screen
REGISTRY_DAEMON = "/usr/libexec/at-spi2-registryd"


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls probe() until it returns something true, or fails after `timeout` seconds; the
    tree changes under us while windows come and go, so a failing look counts as a no."""
    return checks.wait_for(what, probe, timeout, interval=0.05, passing=(Exception,))


class VirtualDisplay(VirtualX):
    """A virtual X server of the screen's size, with its log kept for a failure's report."""

    platform = "x11"

    def __init__(self):
        self.log_file = tempfile.TemporaryFile()
        super().__init__(f"{SCREEN[2]}x{SCREEN[3]}", self.log_file)

    @property
    def name(self):
        return self.display

    def environment(self):
        """What the program is started with on this server, and what it must not see."""
        return {"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb"}, ["WAYLAND_DISPLAY"]

    def output(self):
        self.log_file.seek(0)
        return self.log_file.read().decode(errors="replace")


class HeadlessWayland(HeadlessWeston):
    """A headless weston compositor with a runtime folder of its own."""

    platform = "wayland"

    def __init__(self):
        super().__init__("tarvimo-e2e")

    @property
    def name(self):
        return self.socket

    def environment(self):
        # A Wayland session without X compatibility, such as a GNOME session with it switched
        # off, where some releases of the toolkit would try X11: no X display, and the
        # program left to choose its platform itself. The protocol log shows what it tells
        # the compositor.
        return (dict(super().environment(), XDG_SESSION_TYPE="wayland",
                     XDG_CURRENT_DESKTOP="GNOME", WAYLAND_DEBUG="client"),
                ["DISPLAY", "QT_QPA_PLATFORM"])


class Program:
    """The program under test, running on `display` with the given locale and `arguments`."""

    def __init__(self, path, display, locale, arguments=()):
        self.log = tempfile.TemporaryFile()
        settings, hidden = display.environment()
        environment = dict(os.environ, LC_ALL=locale, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           **settings)
        for name in hidden:
            environment.pop(name, None)
        if "ASAN_OPTIONS" in environment:
            # The graphics drivers that the toolkit loads have no frame pointers and are
            # unloaded before the leak check: only the full unwinder sees that a leak was made
            # inside them, where the toolkit's suppressions can name it.
            environment["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        self.process = processes.start([path, *arguments], env=environment, stdout=self.log,
                                       stderr=subprocess.STDOUT)
        self.platform = display.platform
        self.display = display
        self.registry = None
        self.application = None

    def connect(self):
        """Waits for the program to appear on the accessibility bus."""
        self.application = self._find_application()

    def _find_application(self):
        def application():
            if self.process.poll() is not None:
                raise CheckFailed(f"the program ended with code {self.process.returncode} "
                                  "before it showed its window")
            # The one of the program's accessible applications that holds its windows: where
            # the desktop's platform theme loads another toolkit into the process (GTK on
            # GNOME), that toolkit announces an empty application of its own.
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                if (candidate is not None and candidate.get_process_id() == self.process.pid
                        and candidate.childCount > 0):
                    return candidate
            return None
        try:
            return wait_for("the program on the accessibility bus", application, TIMEOUT / 2)
        except CheckFailed:
            # The registry is normally started on demand; where it was not, start it.
            self.registry = processes.start([REGISTRY_DAEMON], stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            return wait_for("the program on the accessibility bus", application)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def stop(self):
        processes.stop(self.process)
        if self.registry is not None:
            processes.stop(self.registry)

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the program did not end")

    # Finding controls.

    def find(self, role, name, within=None):
        """The showing control of `role` (a pyatspi role constant) named `name`."""
        root = within if within is not None else self.application
        return wait_for(f"{role} {name!r}", lambda: pyatspi.findDescendant(
            root, lambda node: node is not None and node.getRole() == role
            and node.name == name and showing(node)))

    def window(self, caption):
        return self.find(pyatspi.ROLE_FRAME, caption)

    def alert(self):
        return wait_for("the error box", lambda: next(
            (child for child in children(self.application)
             if child.getRole() == pyatspi.ROLE_ALERT and showing(child)), None))

    def no_alert(self):
        return wait_for("the error box to close", lambda: not any(
            child.getRole() == pyatspi.ROLE_ALERT and showing(child)
            for child in children(self.application)))

    # Acting on them.

    def act(self, node, action):
        actions = node.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == action:
                actions.doAction(i)
                return
        raise CheckFailed(f"{node.name!r} has no action {action!r}")

    def press(self, caption, within=None):
        self.act(self.find(pyatspi.ROLE_PUSH_BUTTON, caption, within), "Press")

    def select(self, caption):
        button = self.find(pyatspi.ROLE_RADIO_BUTTON, caption)
        if not checked(button):
            self.act(button, "Toggle")
        wait_for(f"{caption!r} selected", lambda: checked(button))

    def type(self, label, text):
        edit = self.find(pyatspi.ROLE_TEXT, label)
        edit.queryEditableText().setTextContents(text)
        wait_for(f"{label!r} to read {text!r}", lambda: content(edit) == text)

    # Reading them.

    def lines(self):
        memo = self.find(pyatspi.ROLE_TEXT, "Mögliche Drucker-DPI-Werte:")
        text = content(memo)
        return text.split("\n") if text else []

    def results(self):
        """The captions of the two result labels, beside "Breite" and "Höhe"."""
        width_caption = self.find(pyatspi.ROLE_LABEL, "Breite (in cm):")
        panel = width_caption.parent
        names = [child.name for child in children(panel) if child.getRole() == pyatspi.ROLE_LABEL]
        return (names[names.index("Breite (in cm):") + 1],
                names[names.index("Höhe (in cm):") + 1])


def named_controls(window):
    """(role constant's name, name) of the window and of every shown control below it that
    has a name."""
    role_names = {getattr(pyatspi, name): name for name in controls.ATSPI_ROLES.values()}
    found = []

    def walk(node):
        if node is None or not showing(node):
            return
        if node.name and node.getRole() in role_names:
            found.append((role_names[node.getRole()], node.name))
        for child in children(node):
            walk(child)
    walk(window)
    return found


def check_controls(title, window):
    """The window's controls are those of the table that UI Automation is checked against on
    Windows: the same names, in the same roles."""
    def difference():
        return controls.difference(title, named_controls(window), controls.ATSPI_ROLES)
    try:
        wait_for(f"the controls of {title!r}", lambda: not difference())
    except CheckFailed:
        raise CheckFailed(f"the controls of {title!r} differ from the table: {difference()}")


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


def extents(node):
    """Where `node` is on the screen: (x, y, width, height)."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1]
            and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def content(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def check_german_session(program):
    check_controls(TITLE, program.window(TITLE))
    # The start state.
    check_equal("2400 selected at start",
                checked(program.find(pyatspi.ROLE_RADIO_BUTTON, "2400")), True)
    check_equal("result labels at start", program.results(),
                ("noch nicht berechnet", "noch nicht berechnet"))
    check_equal("list at start", program.lines(), [])

    # "Werte berechnen" for the fixed choice and for a free value.
    program.press("Werte berechnen")
    wait_for("the quotients of 2400", lambda: program.lines() == cases.divisor_list(2400))
    program.select("freier Wert")
    program.type("Freier Wert in DPI:", "-300")
    program.press("Werte berechnen")
    wait_for("the quotients of -300", lambda: program.lines() == cases.divisor_list(-300))

    # A print size, with the German decimal comma.
    program.type("DPI-Wert eingeben:", "300")
    program.type("Pixelzahl der längeren Bildseite:", "3000")
    program.press("Ausdruckgröße berechnen:")
    shown = cases.print_size("300", "3000", "3:2")
    wait_for(" x ".join(shown), lambda: program.results() == shown)

    # A DPI text that is no integer: the error box, then everything as it was.
    program.type("DPI-Wert eingeben:", "abc")
    program.press("Ausdruckgröße berechnen:")
    alert = program.alert()
    check_equal("error box caption", alert.name, CAPTION)
    message = [child.name for child in children(alert) if child.getRole() == pyatspi.ROLE_LABEL]
    check_equal("error box text", message, [cases.print_size_failure("abc", "3000")])
    if program.platform == "x11":  # headless weston has no keyboard to give a focus to
        wait_for("the focus on the error box's OK", lambda: focused(
            program.find(pyatspi.ROLE_PUSH_BUTTON, "OK", within=alert)))
    program.press("OK", within=alert)
    program.no_alert()
    check_equal("results after the error", program.results(), shown)

    # A pasted text of 100 000 characters: the box shows the message whole, scrollable, in a
    # box that fits the screen, with the focus on its OK button.
    pasted = ("12345 abc " * 10000)[:-1] + "z"
    program.type("DPI-Wert eingeben:", pasted)
    program.press("Ausdruckgröße berechnen:")
    alert = program.alert()
    check_equal("long error box caption", alert.name, CAPTION)
    field = program.find(pyatspi.ROLE_TEXT, CAPTION, within=alert)
    check_equal("long error box text", content(field),
                f"'{pasted}' ist kein gültiger Integerwert.")
    ok = program.find(pyatspi.ROLE_PUSH_BUTTON, "OK", within=alert)
    if program.platform == "x11":  # on Wayland only the compositor knows where windows are
        wait_for("the focus on the long error box's OK", lambda: focused(ok))
        check_equal("long error box on the screen", inside(extents(alert), SCREEN), True)
        check_equal("its OK on the screen", inside(extents(ok), SCREEN), True)
    program.press("OK", within=alert)
    program.no_alert()
    check_equal("results after the long error", program.results(), shown)

    # The program goes on correctly after the box.
    program.type("DPI-Wert eingeben:", "300")
    program.type("Pixelzahl der längeren Bildseite:", "4288")
    program.press("Ausdruckgröße berechnen:")
    shown = cases.print_size("300", "4288", "3:2")
    wait_for(" x ".join(shown), lambda: program.results() == shown)

    # "Info" and its "OK".
    program.press("Info")
    info = program.window(controls.INFO)
    check_controls(controls.INFO, info)
    program.press("OK", within=info)
    wait_for("the info window to hide", lambda: not showing(info))

    # "Ende" ends the program with exit code 0.
    program.press("Ende")
    check_equal("exit code after Ende", program.wait_for_exit(), 0)
    if program.platform == "wayland":
        check_wayland_identity(program.output())


def check_wayland_identity(protocol_log):
    """What the program told the compositor: the titles of the main window, the info window
    and the error box, and the application id, which is the desktop file's name (the task bar
    takes the icon from it)."""
    titles = set(re.findall(r'xdg_toplevel\W\d+\.set_title\("([^"]*)"\)', protocol_log))
    check_equal("window titles on Wayland", titles, {TITLE, "Form1", CAPTION})
    application_ids = set(re.findall(r'\.set_app_id\("([^"]*)"\)', protocol_log))
    check_equal("application id on Wayland", application_ids, {"P_Tarvimo"})


PIXELS = "Pixelzahl der längeren Bildseite:"


def png_header(width, height):
    """The start of a PNG file up to its image header, which is all the program reads."""
    return (b"\x89PNG\r\n\x1a\n" + struct.pack(">I4sII", 13, b"IHDR", width, height)
            + bytes([8, 2, 0, 0, 0]) + bytes(4))


class Heard:
    """The names of the objects that tell the accessibility bus of `event`, where `wanted`
    takes the event: what a screen reader is told."""

    def __init__(self, event, wanted=lambda event: True):
        self.names = []
        self.event = event
        self.wanted = wanted
        pyatspi.Registry.registerEventListener(self._record, event)

    def _record(self, event):
        if event.source is None:
            self.names.append(None)
        elif self.wanted(event):
            self.names.append(event.source.name)

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def stop(self):
        pyatspi.Registry.deregisterEventListener(self._record, self.event)


def text_changes():
    """The text changes that fields tell, by the field's name."""
    return Heard("object:text-changed")


def notifications():
    """The notifications that appear, by their text: what a screen reader speaks as they do."""
    return Heard("object:state-changed:showing", lambda event: event.detail1 == 1
                 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION)


def xdotool(program, *command):
    """xdotool's `command` on the virtual X server, with the main window focused first."""
    on_display = dict(os.environ, DISPLAY=program.display.name)
    keys = ["xdotool", "search", "--sync", "--pid", str(program.process.pid), "--name", TITLE,
            "windowfocus", "--sync", *command]
    processes.call(keys, env=on_display, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def keys_to_focused(program, *command):
    """xdotool's `command` to whatever window has the focus (a dialog the program opened)."""
    on_display = dict(os.environ, DISPLAY=program.display.name)
    processes.call(["xdotool", *command], env=on_display, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def paste(program, content_type, content):
    """Puts `content` on the X clipboard as `content_type` (xclip serves it until it is
    stopped), and presses Ctrl+V in the main window."""
    on_display = dict(os.environ, DISPLAY=program.display.name)
    server = processes.start(["xclip", "-quiet", "-selection", "clipboard", "-t", content_type,
                              "-i", "/dev/stdin"], env=on_display, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server.stdin.write(content)
    server.stdin.close()
    xdotool(program, "key", "--clearmodifiers", "ctrl+v")
    return server


def check_photo_session(program, folder):
    """Started with a photo to open (`folder`/Foto.png, of 4000 x 3000): once its window
    shows, the pixel field and the format are the photo's. On X11, photos pasted from the
    clipboard: as a file (text/uri-list: `folder`/Quer.png, 3000 x 2000), then as encoded
    image data (image/png, 32 x 32)."""
    edit = program.find(pyatspi.ROLE_TEXT, PIXELS)
    wait_for("the photo of the command line taken", lambda: content(edit) == "4000")
    # The notice of it, at the pixel field, for 6 seconds.
    program.find(pyatspi.ROLE_NOTIFICATION, "'Foto.png': 4000 × 3000 Pixel, 4 : 3")
    wait_for("4:3 selected", lambda: checked(program.find(pyatspi.ROLE_RADIO_BUTTON,
                                                          "4 : 3 (Kompakt oder 4/3)")))
    check_equal("result labels untouched", program.results(),
                ("noch nicht berechnet", "noch nicht berechnet"))
    if program.platform != "x11":
        program.press("Ende")
        check_equal("exit code after Ende", program.wait_for_exit(), 0)
        return
    changes = text_changes()
    told = notifications()
    servers = []
    try:
        address = f"file://{folder}/Quer.png\r\n".encode()
        servers.append(paste(program, "text/uri-list", address))
        wait_for("the pasted file taken", lambda: changes.pump() or content(edit) == "3000")
        wait_for("3:2 selected", lambda: checked(program.find(pyatspi.ROLE_RADIO_BUTTON,
                                                              "3 : 2 (DSLR)")))
        # The field told the change as it tells typing.
        wait_for("the field's change told", lambda: changes.pump() or PIXELS in changes.names)
        # A screen reader is told what was taken.
        wait_for("the notice told", lambda: told.pump() or
                 "'Quer.png': 3000 × 2000 Pixel, 3 : 2" in told.names)
        processes.stop(servers.pop())
        servers.append(paste(program, "image/png", png_header(32, 32)))
        wait_for("the pasted picture taken", lambda: content(edit) == "32")
        program.find(pyatspi.ROLE_NOTIFICATION,
                     "'Eingefügtes Bild': 32 × 32 Pixel, weder 3 : 2 noch 4 : 3")
    finally:
        told.stop()
        changes.stop()
        for server in servers:
            processes.stop(server)
    program.press("Ende")
    check_equal("exit code after Ende", program.wait_for_exit(), 0)


def dialog_shown(program):
    """The file dialog, where one is shown."""
    return next((child for child in children(program.application)
                 if child.getRole() == pyatspi.ROLE_DIALOG and child.name == "Foto öffnen"
                 and showing(child)), None)


def wait_for_dialog(program, which):
    """The file dialog `which`, once it shows."""
    return wait_for(f"the file dialog {which}", lambda: dialog_shown(program))


def menu_entries(heard):
    """The menu entries heard, each without its shortcut (after a tab)."""
    return [name.split("\t")[0] for name in heard.names if name]


def check_picker_session(program, folder):
    """X11: Strg+O opens the file dialog "Foto öffnen"; Escape closes it, nothing changes, and
    the focus is back where it was. The pixel field's context menu keeps its own entries and
    offers "Foto öffnen…", which opens the same dialog: a path typed into it and Return take
    that photo (`folder`/Quer.png, 3000 x 2000), and a screen reader is told what was taken.
    (Keys that follow a dialog accepted with Return were seen not to reach the program in a
    fresh Debian 12 system's virtual X server, and nowhere else: the photo is chosen last.)"""
    edit = program.find(pyatspi.ROLE_TEXT, PIXELS)
    dpi = program.find(pyatspi.ROLE_TEXT, "DPI-Wert eingeben:")
    told = notifications()
    try:
        program.type("DPI-Wert eingeben:", "300")
        program.type(PIXELS, "1234")
        x, y, width, height = extents(dpi)
        xdotool(program, "mousemove", str(x + width // 2), str(y + height // 2), "click", "1")
        wait_for("the DPI field focused", lambda: focused(dpi))
        # Cancelled: nothing changes.
        xdotool(program, "key", "--clearmodifiers", "ctrl+o")
        wait_for_dialog(program, "of Strg+O")
        keys_to_focused(program, "key", "Escape")
        wait_for("the file dialog gone", lambda: dialog_shown(program) is None)
        wait_for("the focus back on the DPI field", lambda: focused(dpi))
        check_equal("the pixel field after a cancelled dialog", content(edit), "1234")
        # The pixel field's context menu, as a screen reader follows it (a menu is no window
        # of the application's on the bus, its entries tell their focus): the first of its own
        # entries that can be chosen (a text set from outside has nothing to undo and no
        # selection), and, wrapping round to the last, "Foto öffnen…", which Return chooses.
        entries = Heard("object:state-changed:focused", lambda event: event.detail1 == 1
                        and event.source.getRole() == pyatspi.ROLE_MENU_ITEM)
        try:
            x, y, width, height = extents(edit)
            xdotool(program, "mousemove", str(x + width // 2), str(y + height // 2), "click", "3")
            keys_to_focused(program, "sleep", "0.5", "key", "Down")
            wait_for("the first entry", lambda: entries.pump() or menu_entries(entries))
            keys_to_focused(program, "key", "Up")
            wait_for("the last entry", lambda: entries.pump() or
                     menu_entries(entries)[-1:] == ["Foto öffnen…"])
            check_equal("the field's own first entry", menu_entries(entries)[0],
                        "Alles auswählen")
        finally:
            entries.stop()
        keys_to_focused(program, "key", "Return")
        dialog = wait_for_dialog(program, "of the menu's entry")
        # The path typed into its field, which has the focus (through the editable-text
        # interface, as every text here), and Return.
        name = wait_for("the dialog's field of the file's name focused",
                        lambda: pyatspi.findDescendant(dialog, lambda node: node is not None
                                                       and node.getRole() == pyatspi.ROLE_TEXT
                                                       and focused(node)))
        path = os.path.join(folder, "Quer.png")
        name.queryEditableText().setTextContents(path)
        wait_for("the path typed", lambda: content(name) == path)
        keys_to_focused(program, "key", "Return")
        wait_for("the chosen photo taken", lambda: content(edit) == "3000")
        wait_for("the notice told", lambda: told.pump() or
                 "'Quer.png': 3000 × 2000 Pixel, 3 : 2" in told.names)
    finally:
        told.stop()
    program.press("Ende")
    check_equal("exit code after Ende", program.wait_for_exit(), 0)


def jpeg_header(width, height):
    """The start of a JPEG file up to its frame header, which is all the program reads."""
    frame = bytes([8]) + struct.pack(">HH", height, width) + bytes([1, 1, 0x11, 0])
    return b"\xff\xd8\xff\xc0" + struct.pack(">H", len(frame) + 2) + frame


def check_browser_drags_session(program, folder):
    """X11: a link and a picture dragged out of a page, from a drag source that offers what
    Chromium and Firefox offer (tests/cases/browser_offers.py), onto the pixel field: the
    link is refused as no local file, and never typed into the field; the picture gives its
    size, named by its address."""
    edit = program.find(pyatspi.ROLE_TEXT, PIXELS)
    link = "http://127.0.0.1:8765/seite.html"
    drags = [
        ("Chromium's link", browser_offers.chromium_link(link, "Seite"), None),
        ("Firefox's link", browser_offers.firefox_link(link, "Seite"), None),
        ("Chromium's picture", browser_offers.chromium_picture(
            "http://127.0.0.1:8765/bilder/bild.png", png_header(3000, 2000)),
         ("3000", "'bild.png': 3000 × 2000 Pixel, 3 : 2")),
        ("Firefox's picture", browser_offers.firefox_picture(
            "http://127.0.0.1:8765/bilder/foto.jpg", png_header(4000, 3000),
            jpeg_header(4000, 3000)),
         ("4000", "'foto.jpg': 4000 × 3000 Pixel, 4 : 3")),
    ]
    told = notifications()
    on_display = dict(os.environ, DISPLAY=program.display.name)
    try:
        for name, targets, taken in drags:
            program.type(PIXELS, "1234")
            source = drag_source.start(name, targets, (700, 500), folder, on_display)
            try:
                x, y, width, height = extents(edit)
                drag_source.drag((700, 500), (x + width // 2, y + height // 2), on_display)
                if taken is None:
                    alert = program.alert()
                    message = [child.name for child in children(alert)
                               if child.getRole() == pyatspi.ROLE_LABEL]
                    check_equal(f"{name}: the error box", message,
                                [f"'{link}' ist keine lokale Datei."])
                    program.press("OK", within=alert)
                    program.no_alert()
                    check_equal(f"{name}: the pixel field", content(edit), "1234")
                else:
                    pixels, notice = taken
                    wait_for(f"{name} taken", lambda: content(edit) == pixels)
                    wait_for(f"{name}: the notice told",
                             lambda: told.pump() or notice in told.names)
            finally:
                processes.stop(source)
    finally:
        told.stop()
    program.press("Ende")
    check_equal("exit code after Ende", program.wait_for_exit(), 0)


def check_missing_photo_session(program):
    """Started with a photo that is not there: once its window shows, an ordinary error box
    says so (no failure to start), and the program goes on."""
    alert = program.alert()
    check_equal("error box caption", alert.name, CAPTION)
    message = [child.name for child in children(alert) if child.getRole() == pyatspi.ROLE_LABEL]
    check_equal("error box text", message, ["'fehlt.jpg' wurde nicht gefunden."])
    program.press("OK", within=alert)
    program.no_alert()
    program.press("Ende")
    check_equal("exit code after Ende", program.wait_for_exit(), 0)


def check_english_session(program):
    program.type("DPI-Wert eingeben:", "300")
    program.type("Pixelzahl der längeren Bildseite:", "3000")
    program.select("4 : 3 (Kompakt oder 4/3)")
    program.press("Ausdruckgröße berechnen:")
    shown = cases.print_size("300", "3000", "4:3", ".")
    wait_for(" x ".join(shown), lambda: program.results() == shown)
    # Logging off ends the program at once, as a normal end.
    program.process.send_signal(signal.SIGTERM)
    check_equal("exit code after SIGTERM", program.wait_for_exit(), 0)


def name_of(check):
    return getattr(check, "func", check).__name__


OWN_SESSION = "TARVIMO_E2E_OWN_SESSION"

# The session bus starts the accessibility bus and no other service: the desktop's services
# are the user's, and one started in the session can leave a mount in its runtime folder
# (gvfs, which GIO asks for from the GTK platform theme or from a GTK helper, mounts its FUSE
# folder there, and is ended with the session before it unmounts it). GIO keeps to the local
# files, and gvfs, wherever it is started, to no FUSE folder.
SESSION_SERVICES = ["org.a11y.Bus"]
SESSION_ENVIRONMENT = {"GIO_USE_VFS": "local", "GVFS_DISABLE_FUSE": "1"}
SESSION_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def session_bus_config(runtime_folder):
    """A session bus configuration in `runtime_folder` whose only services are
    SESSION_SERVICES, as the system's session services describe them."""
    services = os.path.join(runtime_folder, "dbus-services")
    os.mkdir(services)
    data = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
    for name in SESSION_SERVICES:
        for data_folder in data.split(":"):
            path = os.path.join(data_folder, "dbus-1", "services", f"{name}.service")
            if data_folder and os.path.isfile(path):
                shutil.copy(path, services)
                break
    config = os.path.join(runtime_folder, "session.conf")
    with open(config, "w", encoding="utf-8") as file:
        file.write(SESSION_BUS.format(services=services))
    return config


def run_in_own_session():
    """Runs this script again inside a D-Bus session and runtime folder of its own; fails
    where the session mounted something in its runtime folder."""
    folder = tempfile.mkdtemp(prefix="tarvimo-e2e-")  # mode 0700, as a session's
    try:
        environment = dict(os.environ, XDG_RUNTIME_DIR=folder, **SESSION_ENVIRONMENT,
                           **{OWN_SESSION: "1"})
        status = processes.call(["dbus-run-session", "--config-file",
                                 session_bus_config(folder), "--", sys.executable] + sys.argv,
                                env=environment)
    finally:
        mounted = runtime.remove(folder)
    if mounted:
        print("FAILED: the session mounted in its runtime folder: "
              + ", ".join(f"{point} ({kind})" for point, kind in mounted), file=sys.stderr)
        return 1
    return status


def main():
    if os.environ.get(OWN_SESSION) != "1":
        return run_in_own_session()
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("--platform", choices=["x11", "wayland"], default="x11")
    arguments.add_argument("program")
    options = arguments.parse_args()
    path = options.program
    photos = tempfile.TemporaryDirectory(prefix="tarvimo-photos-")
    for name, size in (("Foto.png", (4000, 3000)), ("Quer.png", (3000, 2000))):
        with open(os.path.join(photos.name, name), "wb") as file:
            file.write(png_header(*size))
    sessions = [("de_DE.UTF-8", check_german_session, []),
                ("en_US.UTF-8", check_english_session, []),
                ("de_DE.UTF-8", functools.partial(check_photo_session, folder=photos.name),
                 [os.path.join(photos.name, "Foto.png")]),
                ("de_DE.UTF-8", check_missing_photo_session,
                 [os.path.join(photos.name, "fehlt.jpg")])]
    if options.platform == "x11":
        sessions += [("de_DE.UTF-8", functools.partial(check_picker_session, folder=photos.name),
                      []),
                     ("de_DE.UTF-8",
                      functools.partial(check_browser_drags_session, folder=photos.name), [])]
    server = VirtualDisplay if options.platform == "x11" else HeadlessWayland
    with server() as display:
        for locale, check, program_arguments in sessions:
            program = Program(path, display, locale, program_arguments)
            try:
                program.connect()
                check(program)
                print(f"ok: {name_of(check)} ({locale}, {display.platform})")
            except CheckFailed as failure:
                print(f"FAILED: {name_of(check)} ({locale}, {display.platform}): {failure}",
                      file=sys.stderr)
                print(f"program output (display {display.name}):\n" + program.output(),
                      file=sys.stderr)
                print("display server output:\n" + display.output(), file=sys.stderr)
                return 1
            finally:
                program.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())

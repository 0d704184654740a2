#!/usr/bin/python3
"""A drag source on the X display, as a browser's page is one: a small GTK window that offers
what a browser offers when a link or a picture is dragged out of a page (the targets of
tests/cases/browser_offers.py, in their order, with their bytes), so that a real X drag and
drop (XDND) from it can be made with the mouse:

    /usr/bin/python3 drag_source.py <offer.json> <x> <y>

<offer.json> holds {"title": ..., "targets": [[name, hex bytes or null], ...]}: a target of
null is offered and refused, as browsers refuse some of theirs. It prints "ready" once its
window shows at <x>, <y>, and each target that is asked for ("asked <name>"); it ends when its
window is closed or it is stopped. The tests start it with start() and drag from it with
drag()."""

import json
import os
import subprocess
import sys

SIZE = (160, 80)  # its window's
HOVER_STEPS = 6  # 0.2 s each, over the target before the release


def start(title, targets, at, folder, env):
    """A drag source of `targets` ((name, bytes or None) pairs) titled `title`, its window at
    `at` (x, y) on the display of `env`, once it shows; its offer is written into `folder`.
    Gives its process, for tarvimo.processes.stop. (The machinery's library is the caller's,
    on its path; the drag source itself runs on its own.)"""
    from tarvimo import processes
    from tarvimo.checks import CheckFailed
    offer = os.path.join(folder, "offer.json")
    with open(offer, "w", encoding="utf-8") as file:
        json.dump({"title": title, "targets": [
            (name, None if data is None else data.hex()) for name, data in targets]}, file)
    source = processes.start([sys.executable, os.path.abspath(__file__), offer, str(at[0]),
                              str(at[1])], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
    if source.stdout.readline().strip() != b"ready":
        processes.stop(source)
        raise CheckFailed(f"the drag source of {title} did not show")
    return source


def drag(at, target, env):
    """A drag with the mouse from the middle of the drag source's window, which start() put at
    `at`, to `target` (x, y on the display of `env`), in small steps, as a user's hand moves."""
    from tarvimo import processes
    from tarvimo.checks import TIMEOUT
    x, y = at[0] + SIZE[0] // 2, at[1] + SIZE[1] // 2
    to_x, to_y = target
    steps = ["mousemove", str(x), str(y), "sleep", "0.2", "mousedown", "1"]
    for step in range(1, 11):
        steps += ["mousemove", str(x + (to_x - x) * step // 10),
                  str(y + (to_y - y) * step // 10), "sleep", "0.05"]
    # A hand rests a moment over the target before it lets go. The target has until then to
    # say that it takes the drop: Wine fetches every offer from the source when the drag
    # enters its window, before it answers, which takes a while on a busy machine.
    for step in range(HOVER_STEPS):
        steps += ["mousemove", str(to_x + step % 2), str(to_y), "sleep", "0.2"]
    steps += ["mouseup", "1"]
    processes.run(["xdotool", *steps], TIMEOUT, env=env, stdout=subprocess.DEVNULL,
                  stderr=subprocess.DEVNULL)


def asked(source):
    """The targets that the drag source was asked for, once it has been stopped: for the
    message of a drop that did not arrive."""
    return [line.decode(errors="replace").strip().removeprefix("asked ")
            for line in source.stdout if line.startswith(b"asked ")]


def main():
    # GTK only here: a test that starts the drag source does not load it.
    import gi
    gi.require_version("Gdk", "3.0")
    gi.require_version("Gtk", "3.0")
    from gi.repository import Gdk, Gtk

    with open(sys.argv[1], encoding="utf-8") as file:
        offer = json.load(file)
    x, y = int(sys.argv[2]), int(sys.argv[3])
    targets = offer["targets"]
    entries = [Gtk.TargetEntry.new(name, 0, index) for index, (name, _) in enumerate(targets)]

    def give(_widget, _context, selection, index, _time):
        name, data = targets[index]
        print(f"asked {name}", flush=True)
        if data is not None:
            selection.set(Gdk.Atom.intern(name, False), 8, bytes.fromhex(data))

    window = Gtk.Window(title=offer["title"])
    window.set_default_size(*SIZE)
    window.move(x, y)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label=offer["title"]))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, entries,
                         Gdk.DragAction.COPY | Gdk.DragAction.MOVE | Gdk.DragAction.LINK)
    area.connect("drag-data-get", give)
    window.connect("destroy", Gtk.main_quit)
    window.connect("map-event", lambda *_: print("ready", flush=True))
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()

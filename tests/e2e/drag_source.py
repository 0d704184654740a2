#!/usr/bin/python3
"""A drag source on the X display, as a browser's page is one: a small GTK window that offers
what a browser offers when a link or a picture is dragged out of a page (the targets of
tests/cases/browser_offers.py, in their order, with their bytes), so that a real X drag and
drop (XDND) from it can be made with the mouse:

    /usr/bin/python3 drag_source.py <offer.json> <x> <y>

<offer.json> holds {"title": ..., "targets": [[name, hex bytes or null], ...]}: a target of
null is offered and refused, as browsers refuse some of theirs. It prints "ready" once its
window shows at <x>, <y>, and each target that is asked for ("asked <name>"); it ends when its
window is closed or it is stopped."""

import json
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def main():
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
    window.set_default_size(160, 80)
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

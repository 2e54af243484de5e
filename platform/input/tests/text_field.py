#!/usr/bin/python3
# A real GTK text field for typing tests. Prints "ready X Y" once it has the focus;
# on the line "text" prints "text " and the field's UTF-8 text in hexadecimal; ends
# on "quit" or at the end of its input.
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

window = Gtk.Window(title="vl text field")
entry = Gtk.Entry()
window.add(entry)
window.set_default_size(400, 60)
window.move(100, 100)


def announce():
    window.present()
    entry.grab_focus()
    x, y = window.get_position()
    print(f"ready {x} {y}", flush=True)
    return False


def on_map(*_):
    GLib.timeout_add(300, announce)


def on_input(source, _condition):
    line = source.readline()
    if not line or line.strip() == "quit":
        Gtk.main_quit()
        return False
    if line.strip() == "text":
        print("text " + entry.get_text().encode("utf-8").hex(), flush=True)
    return True


window.connect("map-event", on_map)
window.connect("destroy", Gtk.main_quit)
GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
window.show_all()
Gtk.main()

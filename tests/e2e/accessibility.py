"""Reads the organizer's widgets from outside, as a screen reader does: over the desktop's
accessibility bus (AT-SPI). This process and the organizer meet on a private session bus,
started once per run; the bus's own service starts the accessibility bus on it."""

import atexit
import os
import subprocess

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from e2e_harness import Failure, wait_for, window_geometry  # noqa: E402

_session = []


def _session_bus():
    if not _session:
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True)
        address = daemon.stdout.readline().strip()
        if not address:
            raise Failure("no session bus for the accessibility bus")
        atexit.register(lambda: (daemon.terminate(), daemon.wait(timeout=10)))
        # Read by this process's accessibility library when it first connects.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        _session.append(address)
    return _session[0]


def publish(org):
    """Has the programs that org starts publish their widgets where this process reads them."""
    org.env["DBUS_SESSION_BUS_ADDRESS"] = _session_bus()
    org.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"


def _children(node):
    try:
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return []
    found = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except gi.repository.GLib.Error:
            continue
        if child is not None:
            found.append(child)
    return found


def _walk(node):
    yield node
    for child in _children(node):
        yield from _walk(child)


class Program:
    """One window of the organizer as a tree of accessible objects."""

    def __init__(self, org, title="Corrim Vesk Organizer", timeout=30.0):
        pid = org.process.pid

        def probe():
            for app in _children(Atspi.get_desktop(0)):
                try:
                    if app.get_process_id() != pid:
                        continue
                    for window in _children(app):
                        if window.get_role() == Atspi.Role.FRAME and window.get_name() == title:
                            # Every read asks the program: what it shows changes under the keys.
                            app.set_cache_mask(Atspi.Cache.NONE)
                            return window
                except gi.repository.GLib.Error:
                    pass
            return None
        self.window = wait_for("the window on the accessibility bus", probe, timeout)
        self._found = {}

    def find(self, role, name):
        """The first object of that role and name in the window; kept for later reads."""
        if (role, name) not in self._found:
            for node in _walk(self.window):
                try:
                    if node.get_role() == role and node.get_name() == name:
                        self._found[(role, name)] = node
                        break
                except gi.repository.GLib.Error:
                    continue
            else:
                raise Failure("no %s named %r" % (role.value_nick, name))
        return self._found[(role, name)]

    def panel(self, caption):
        """The texts of the labels in the panel that holds the label caption, in their order."""
        panel = self.find(Atspi.Role.LABEL, caption).get_parent()
        return [n.get_name() for n in _children(panel) if n.get_role() == Atspi.Role.LABEL]

    def sensitive(self, role, name):
        return self.find(role, name).get_state_set().contains(Atspi.StateType.SENSITIVE)


def button_centre(process, window_name, button_name, x_window, timeout=15.0):
    """Where on the screen the centre of the push button of that name lies, in the shown
    window of that name (a message box, say) of the process, whose X window is x_window.
    (The button's place is taken within its window: the screen positions that the bus gives
    can be off by the window manager's frame.)"""
    def probe():
        for app in _children(Atspi.get_desktop(0)):
            try:
                if app.get_process_id() != process.pid:
                    continue
                app.set_cache_mask(Atspi.Cache.NONE)
                for window in _children(app):
                    if window.get_name() != window_name:
                        continue
                    for node in _walk(window):
                        if (node.get_role() == Atspi.Role.PUSH_BUTTON and
                                node.get_name() == button_name):
                            box = node.get_extents(Atspi.CoordType.SCREEN)
                            frame = window.get_extents(Atspi.CoordType.SCREEN)
                            if box.width > 0 and box.height > 0:
                                left, top, _, _ = window_geometry(x_window)
                                return (left + box.x - frame.x + box.width // 2,
                                        top + box.y - frame.y + box.height // 2)
            except gi.repository.GLib.Error:
                pass
        return None
    return wait_for("the button %r of %r" % (button_name, window_name), probe, timeout)

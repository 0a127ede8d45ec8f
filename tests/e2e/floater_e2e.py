#!/usr/bin/python3
"""End-to-end scenarios of the floater beside the organizer: files dragged from another
program onto the drop face turn it into the category tree and become documents of the
category under the pointer; a link dragged onto the face opens the importer with its title
and link; a mail link dropped on the link panel lands in the link database lower-cased;
"Open Corrim Vesk" starts the organizer, which keeps the floater's documents; closing writes
the Popup section; a second floater ends and leaves the first running. Unticking "Always on
top" after a default start lets another window come above it; its border dragged far inwards
stops at its minimum, and stored sizes are kept between the minimum and the screen; the
importer's box comes above the importer and takes a click. A place stored off the screen, or
a size larger than it, brings the whole window onto the screen, and that place is stored
again; the organizer's question comes above the floater. Files dropped while the organizer
holds the database wait with the floater's hint showing, and Escape gives the wait up: one box,
nothing stored."""

import fcntl
import os
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from accessibility import button_centre, publish  # noqa: E402

FLOATER_TITLE = "^Corrim Vesk Floater$"
IMPORTER_TITLE = "^Document Importer$"
# Where the floater stands in these scenarios, away from the drag source's window.
LEFT, TOP = 420, 300
BORDER = 4
ROW = 18


class Floater:
    def __init__(self, org, settings=b"", place=(LEFT, TOP)):
        """settings: further lines of the Popup section; place: its stored Left and Top."""
        self.org = org
        shutil.copy2(os.path.join(org.bin_dir, "floater"), org.program_dir)
        write(org.file("corrim.tre"), b"Work\r\nHome\r\nMisc\r\n")
        write(org.file("CV.INI"), b"[Popup]\r\nTop=%d\r\nLeft=%d\r\n" % (place[1], place[0])
              + settings)
        self.stderr_path = os.path.join(org.root, "floater-stderr.txt")
        with open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([os.path.join(org.program_dir, "floater")],
                                            env=org.env, cwd=org.root,
                                            stdout=subprocess.DEVNULL, stderr=err)

    def stderr(self):
        return read(self.stderr_path).decode(errors="replace")

    def window(self):
        def probe():
            check(self.process.poll() is None, "the floater ended early:\n" + self.stderr())
            found = find_windows(FLOATER_TITLE)
            return found[0] if found else None
        return wait_for("the floater", probe)

    def placed(self):
        """The window, once it stands at its place."""
        window = self.window()
        wait_for("the floater in its place", lambda: window_geometry(window)[:2] == (LEFT, TOP))
        return window

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)


def face_centre():
    return (LEFT + 65 - 15, TOP + 50)


def files_dragged_onto_the_face_become_documents_of_the_category_under_the_pointer(org):
    floater = Floater(org)
    try:
        window = floater.placed()
        paths = [os.path.join(org.root, "alpha_one.txt"), os.path.join(org.root, "beta.txt")]
        write(paths[0], b"first\nsecond")
        write(paths[1], b"beta\r\n")
        # Onto the face, then, once it is the tree, onto the second category, Home.
        home = (LEFT + 40, TOP + BORDER + 2 + ROW + ROW // 2)
        drag(org, ["files"] + paths, [face_centre(), home])
        found = wait_for("both documents", lambda: (lambda r: r if len(r) == 2 else None)(
            org.texts()), 15)
        check(found.get("Home_alpha one.txt") == "first\r\nsecond\r\n", "got %r" % found)
        check(found.get("Home_beta.txt") == "beta\r\n", "got %r" % found)
        # The tree has turned back into the face, at its place and size.
        wait_for("the face again", lambda: window_geometry(window) == (LEFT, TOP, 130, 100))

        # "Open Corrim Vesk" from the menu button starts the organizer over the same files.
        before = set(program_windows(floater.process.pid))
        run("xdotool", "mousemove", str(LEFT + 130 - BORDER - 15), str(TOP + 100 - BORDER - 32))
        run("xdotool", "click", "1")
        wait_for("the menu", lambda: set(program_windows(floater.process.pid)) - before, 10)
        run("xdotool", "key", "Down", "Return")
        organizer = wait_for("the organizer", lambda: [
            w for w in find_windows(MAIN_TITLE) if not is_dialog(w)], 40)[0]
        check(set(org.texts()) == {"Home_alpha one.txt", "Home_beta.txt"},
              "after the organizer's start: %r" % org.texts())
        run("xdotool", "windowactivate", "--sync", organizer, check_rc=False)
        run("xdotool", "key", "--clearmodifiers", "alt+F4")
        wait_for("the organizer to end", lambda: not find_windows(MAIN_TITLE), 20)

        # The close button ends the floater, which writes its place first.
        run("xdotool", "mousemove", str(LEFT + 130 - BORDER - 15), str(TOP + 100 - BORDER - 14))
        run("xdotool", "click", "1")
        floater.process.wait(timeout=20)
        ini = read(org.file("CV.INI"))
        for key, value in (("Top", TOP), ("Left", LEFT), ("Width", 130), ("Height", 100),
                           ("View", 1), ("AlwaysOnTop", 1)):
            check(ini_value(ini, "Popup", key) == str(value), "%s in %r" % (key, ini))
        check(not [n for n in os.listdir(org.data) if n.startswith("1.")],
              "a set-aside database: %r" % os.listdir(org.data))
    finally:
        floater.stop()


def importer_of_a_dropped_link(org):
    """A link dragged onto the face: the importer it opens."""
    drag(org, ["link", "https://example.org/page", "Example Page"], [face_centre()])
    return wait_for("the importer", lambda: find_windows(IMPORTER_TITLE), 15)[0]


def a_link_on_the_face_opens_the_importer_with_title_and_link(org):
    floater = Floater(org)
    try:
        floater.placed()
        importer = importer_of_a_dropped_link(org)
        run("xdotool", "windowactivate", "--sync", importer, check_rc=False)
        # From the text past Save and Cancel to the name; Return saves.
        run("xdotool", "key", "--clearmodifiers", "Tab", "Tab", "Tab")
        run("xdotool", "type", "--clearmodifiers", "--delay", "20", "Saved link")
        run("xdotool", "key", "--clearmodifiers", "Return")
        wait_for("the saved link", lambda: org.texts().get("Work_Saved link") ==
                 "Example Page - https://example.org/page", 15)
    finally:
        floater.stop()


def a_mail_link_on_the_link_panel_lands_in_the_link_database(org):
    floater = Floater(org)
    try:
        window = floater.placed()
        panel = (LEFT + 130 - BORDER - 15, TOP + BORDER + 14)
        drag(org, ["link", "mailto:Joe.Bloggs@Example.COM", "Joe"], [panel])

        def links():
            if not os.path.exists(org.file("links.db")):
                return None
            return run(org.dump_tool, org.file("links.db"), org.tmp, "--links").splitlines()
        found = wait_for("the stored address", links, 15)
        check(found == ["joe.bloggs@example.com\tJoe\t\t\t"], "got %r" % found)
    finally:
        floater.stop()


def a_second_floater_ends_and_leaves_the_first(org):
    floater = Floater(org)
    try:
        floater.window()
        second = subprocess.run([os.path.join(org.program_dir, "floater")], env=org.env,
                                cwd=org.root, capture_output=True, timeout=30)
        check(second.returncode == 0, "the second floater: %r" % second)
        check(floater.process.poll() is None, "the first floater ended")
        check(len(find_windows(FLOATER_TITLE)) == 1, "more than one floater window")
    finally:
        floater.stop()


def net_wm_state(window):
    return run("xprop", "-id", window, "_NET_WM_STATE", check_rc=False)


def stacked_above(upper, lower):
    """Whether the window manager stacks upper above lower."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    order = [int(w, 16) for w in out.split("#", 1)[1].replace(",", " ").split()]
    return order.index(int(upper)) > order.index(int(lower))


def minimum_size(window):
    """The smallest size the window lets the window manager give it."""
    out = run("xprop", "-id", window, "WM_NORMAL_HINTS")
    for line in out.splitlines():
        if "minimum size:" in line:
            w, _, h = line.split("minimum size:")[1].split()
            return (int(w), int(h))
    raise Failure("no minimum size in %r" % out)


def toggle_always_on_top(org, floater, window):
    """Unticks or ticks "Always on top" from the menu button's menu."""
    before = set(program_windows(floater.process.pid))
    run("xdotool", "mousemove", str(LEFT + 130 - BORDER - 15), str(TOP + 100 - BORDER - 32),
        "click", "1")
    wait_for("the menu", lambda: set(program_windows(floater.process.pid)) - before, 10)
    run("xdotool", "key", "Down", "Down", "Down", "Return")


def keep_on_top_follows_the_tick_after_a_default_start(org):
    floater = Floater(org)
    other = None
    try:
        window = floater.window()
        wait_for("the floater on top", lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window))
        # Another window over the same place, activated: the floater stays above it.
        other = subprocess.Popen(["xmessage", "-geometry", "300x200+%d+%d" % (LEFT, TOP),
                                  "another program"], env=org.env)
        covering = wait_for("the other window", lambda: find_windows("^xmessage$"))[0]
        run("xdotool", "windowactivate", "--sync", covering, check_rc=False)
        wait_for("the floater above the active window", lambda: stacked_above(window, covering))

        toggle_always_on_top(org, floater, window)
        wait_for("the state to be taken off",
                 lambda: "_NET_WM_STATE_ABOVE" not in net_wm_state(window))
        check(run("xprop", "-id", window, "_WIN_LAYER", check_rc=False).split()[-1] != "6",
              "still in the window manager's top layer")
        run("xdotool", "windowactivate", "--sync", covering, check_rc=False)
        run("xdotool", "windowraise", covering)
        wait_for("the other window above the floater", lambda: stacked_above(covering, window))

        run("xdotool", "windowraise", window)
        wait_for("the floater in front", lambda: stacked_above(window, covering))
        toggle_always_on_top(org, floater, window)
        wait_for("the floater on top again",
                 lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window))
        run("xdotool", "windowactivate", "--sync", covering, check_rc=False)
        wait_for("the floater above the active window again",
                 lambda: stacked_above(window, covering))
    finally:
        if other is not None:
            other.kill()
            other.wait(timeout=10)
        floater.stop()


def the_window_keeps_a_size_that_can_be_seen(org):
    # Dragged by its border far inwards, it stops at its minimum.
    floater = Floater(org)
    try:
        window = floater.placed()
        smallest = minimum_size(window)
        check(smallest[0] >= 50 and smallest[1] >= 70, "a minimum of %r" % (smallest,))
        run("xdotool", "mousemove", str(LEFT + 130 - 2), str(TOP + 100 - 2), "mousedown", "1")
        for step in range(1, 11):
            run("xdotool", "mousemove", str(LEFT + 130 - 30 * step), str(TOP + 100 - 20 * step))
        run("xdotool", "mouseup", "1")
        wait_for("the floater at its minimum", lambda: window_geometry(window)[2:] == smallest)
    finally:
        floater.stop()
    # Stored sizes: too small ones give the minimum, a huge one the screen's size.
    for stored, expected in ((0, smallest), (-20, smallest), (1, smallest),
                             (10000, (1280, 1024))):
        floater = Floater(org, b"Width=%d\r\nHeight=%d\r\n" % (stored, stored))
        try:
            window = floater.window()
            wait_for("the floater at %r for a stored %d" % (expected, stored),
                     lambda: window_geometry(window)[2:] == expected)
        finally:
            floater.stop()


def the_importers_box_comes_above_it_and_takes_clicks(org):
    publish(org)
    floater = Floater(org)
    try:
        window = floater.placed()
        importer = importer_of_a_dropped_link(org)
        # Another window is active when Save is clicked without a name: the box says so, above
        # the importer, which stays on top.
        run("xdotool", "windowactivate", "--sync", window, check_rc=False)
        x, y = button_centre(floater.process, "Document Importer", "Save", importer)
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        box = wait_for("the box", lambda: [w for w in find_windows(FLOATER_TITLE)
                                           if is_dialog(w)], 15)[0]
        wait_for("the box above the importer", lambda: stacked_above(box, importer))
        x, y = button_centre(floater.process, "Corrim Vesk Floater", "OK", box)
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        wait_for("a click on OK to close the box", lambda: box not in find_windows(FLOATER_TITLE))
        check(find_windows(IMPORTER_TITLE), "the importer closed with the box")
    finally:
        floater.stop()


def a_stored_place_off_the_screen_brings_the_whole_window_onto_it(org):
    # The screen is 1280 x 1024; each stored place and size, and where the window comes up.
    cases = (
        ((1100, 900), (400, 300), (880, 724, 400, 300)),
        ((1250, 1000), (130, 100), (1150, 924, 130, 100)),
        ((-200, -100), (130, 100), (0, 0, 130, 100)),
        ((-30000, 500), (200, 150), (0, 500, 200, 150)),
        ((500, 400), (3000, 2000), (0, 0, 1280, 1024)),
    )
    for place, size, expected in cases:
        floater = Floater(org, b"Width=%d\r\nHeight=%d\r\n" % size, place=place)
        try:
            window = floater.window()
            wait_for("the floater stored at %r %r at %r" % (place, size, expected),
                     lambda: window_geometry(window) == expected)
            # The close button, at the bottom right, can be reached; closing stores the place
            # the window was fitted to.
            x, y, w, h = expected
            run("xdotool", "mousemove", str(x + w - BORDER - 15), str(y + h - BORDER - 14),
                "click", "1")
            floater.process.wait(timeout=20)
            ini = read(org.file("CV.INI"))
            stored = tuple(int(ini_value(ini, "Popup", k)) for k in ("Left", "Top", "Width",
                                                                       "Height"))
            check(stored == expected, "stored %r for %r" % (stored, expected))
        finally:
            floater.stop()


def the_organizers_box_comes_above_the_floater(org):
    org.start()
    main = org.main_window()
    x, y, w, h = window_geometry(main)
    # A floater over the whole middle of the organizer's window, where its boxes open.
    floater = Floater(org, b"Width=%d\r\nHeight=%d\r\n" % (w - 100, h - 100),
                      place=(x + 50, y + 50))
    try:
        window = floater.window()
        wait_for("the floater on top", lambda: "_NET_WM_STATE_ABOVE" in net_wm_state(window))
        run("xdotool", "windowactivate", "--sync", main, check_rc=False)
        wait_for("the floater above the organizer", lambda: stacked_above(window, main))
        # The tree has the focus at start: Delete asks whether to delete the category.
        run("xdotool", "key", "--clearmodifiers", "Delete")
        box = wait_for("the organizer's question", lambda: [
            b for b in program_windows(org.process.pid) if is_dialog(b)], 15)[0]
        wait_for("the question above the floater", lambda: stacked_above(box, window))
        run("xdotool", "key", "--clearmodifiers", "Escape")
        wait_for("the question to go", lambda: box not in program_windows(org.process.pid), 10)
        check(org.process.poll() is None, "the organizer ended")
    finally:
        floater.stop()
        org.stop()


def escape_gives_up_a_drop_that_waits_for_the_organizer(org):
    floater = Floater(org)
    try:
        window = floater.placed()
        path = os.path.join(org.root, "waiting.txt")
        write(path, b"text")
        # The organizer's hold of the database: its operation byte of the lock file.
        os.makedirs(org.data, exist_ok=True)
        held = open(org.file("corrim.db.lock"), "a+b")
        fcntl.lockf(held, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 1)
        try:
            before = set(program_windows(floater.process.pid))
            home = (LEFT + 40, TOP + BORDER + 2 + ROW + ROW // 2)
            dragging = threading.Thread(
                target=drag, args=(org, ["files", path], [face_centre(), home]), daemon=True)
            dragging.start()
            # The waiting text comes up as a hint of its own.
            wait_for("the waiting hint", lambda: [
                w for w in program_windows(floater.process.pid)
                if w not in before and not is_dialog(w)], 15)
            waiting = time.monotonic()
            run("xdotool", "windowactivate", "--sync", window, check_rc=False)
            run("xdotool", "key", "--clearmodifiers", "Escape")
            box = wait_for("the box of the failed drop", lambda: [
                w for w in program_windows(floater.process.pid) if is_dialog(w)], 15)[0]
            # Well before the five seconds of the wait were over.
            check(time.monotonic() - waiting < 4, "the wait was not given up")
            dragging.join(timeout=15)
            check(not os.path.exists(org.file("corrim.db")), "a database was written")
            run("xdotool", "windowactivate", "--sync", box, check_rc=False)
            run("xdotool", "key", "--clearmodifiers", "Return")
            wait_for("the box to go",
                     lambda: box not in program_windows(floater.process.pid), 10)
            check(floater.process.poll() is None, "the floater ended")
        finally:
            held.close()
    finally:
        floater.stop()


SCENARIOS = [
    files_dragged_onto_the_face_become_documents_of_the_category_under_the_pointer,
    a_link_on_the_face_opens_the_importer_with_title_and_link,
    a_mail_link_on_the_link_panel_lands_in_the_link_database,
    a_second_floater_ends_and_leaves_the_first,
    keep_on_top_follows_the_tick_after_a_default_start,
    the_window_keeps_a_size_that_can_be_seen,
    the_importers_box_comes_above_it_and_takes_clicks,
    a_stored_place_off_the_screen_brings_the_whole_window_onto_it,
    the_organizers_box_comes_above_the_floater,
    escape_gives_up_a_drop_that_waits_for_the_organizer,
]

if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

#!/usr/bin/python3
"""End-to-end scenarios of the organizer's start and close: first run, restored window,
a maximised window's normal bounds, settings kept byte for byte, a damaged tree file."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403


def first_run_and_close(org):
    before = time.time()
    org.start()
    window = org.main_window()
    org.close_through_window_manager(window)
    after = time.time()

    stamps = {name: os.stat(org.file(name)).st_mtime_ns
              for name in ("corrim.tre", "corrim.key", "CV.INI")}
    check(stamps["corrim.tre"] <= stamps["corrim.key"] <= stamps["CV.INI"],
          "files written out of order: %r" % stamps)
    check(read(org.file("corrim.tre")) == b"Default Category\r\n",
          "tree file: %r" % read(org.file("corrim.tre")))
    check(read(org.file("corrim.key")) == b"", "the URL list file is not empty")
    records = org.records()
    check([r[0] for r in records] == ["Default Category_Default Document."],
          "keys: %r" % [r[0] for r in records])
    header = records[0][1:-1]
    check(header[0] == "Default Document." and header[1] == "",
          "name and reminder lines: %r" % header[:2])
    check(header[2] == header[3], "modified %s and created %s differ" % (header[2], header[3]))
    stored = (float(header[2]) - UNIX_EPOCH_DAYS) * SECONDS_PER_DAY
    check(before - 1 <= stored <= after + 1,
          "stored start time %s is not the time of the run" % header[2])
    check(ini_value(read(org.file("CV.INI")), "Defaults", "LastCategoryName") ==
          "Default Category", "LastCategoryName not written")


def set_settings(org, wanted):
    """Puts the given [section] key values into CV.INI in place of the ones there."""
    ini = read(org.file("CV.INI")).decode()
    lines = []
    section = None
    for line in ini.splitlines():
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line and (section, line.split("=", 1)[0]) in wanted:
            line = line.split("=", 1)[0] + "=" + wanted[(section, line.split("=", 1)[0])]
        lines.append(line)
    write(org.file("CV.INI"), ("\n".join(lines) + "\n").encode())


def second_run_restores_window_splitters_and_columns(org):
    org.cycle()  # a first run makes the files
    wanted = {("Splitters", "Category"): "260", ("Splitters", "Document"): "130",
              ("ListView", "Column0"): "150", ("ListView", "Column2"): "70",
              ("WindowAttributes", "Left"): "120", ("WindowAttributes", "Top"): "90",
              ("WindowAttributes", "Width"): "700", ("WindowAttributes", "Height"): "520"}
    set_settings(org, wanted)

    org.start()
    window = org.main_window()
    x, y, width, height = window_geometry(window)
    check((width, height) == (700, 520), "window size %dx%d" % (width, height))
    check(abs(x - 120) <= 40 and abs(y - 90) <= 60, "window position %d,%d" % (x, y))
    org.close_through_window_manager(window)

    saved = read(org.file("CV.INI"))
    for (section, key), value in wanted.items():
        check(ini_value(saved, section, key) == value,
              "[%s] %s came back as %s, not %s" % (section, key,
                                                  ini_value(saved, section, key), value))


def maximised_window_keeps_its_normal_bounds(org):
    org.cycle()
    set_settings(org, {("WindowAttributes", "Left"): "120", ("WindowAttributes", "Top"): "90",
                       ("WindowAttributes", "Width"): "700",
                       ("WindowAttributes", "Height"): "520"})
    org.start()
    window = org.main_window()
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    wait_for("the window to take the focus",
             lambda: run("xdotool", "getactivewindow", check_rc=False).strip() == window, 10)
    # The window manager's maximise key, as the user presses it.
    run("xdotool", "key", "--clearmodifiers", "alt+F10")
    wait_for("the window to be maximised", lambda: window_geometry(window)[2] > 1000, 10)
    org.close_through_window_manager(window)

    saved = read(org.file("CV.INI"))
    bounds = [ini_value(saved, "WindowAttributes", k)
              for k in ("Maximized", "Left", "Top", "Width", "Height")]
    check(bounds[0] == "1" and bounds[3:] == ["700", "520"] and
          abs(int(bounds[1]) - 120) <= 40 and abs(int(bounds[2]) - 90) <= 60,
          "saved Maximized, Left, Top, Width, Height: %r" % bounds)

    # The next start comes up maximised and returns to those bounds when restored.
    org.start()
    window = org.main_window()
    wait_for("the window to come up maximised", lambda: window_geometry(window)[2] > 1000, 10)
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "alt+F10")
    try:
        wait_for("the window to return to its normal size",
                 lambda: window_geometry(window)[2:] == (700, 520), 10)
    except Failure:
        raise Failure("restored to %r" % (window_geometry(window),))
    org.close_through_window_manager(window)


def idle_cycles_keep_settings_identical(org):
    org.cycle()
    org.cycle()
    first = read(org.file("CV.INI"))
    org.cycle()
    second = read(org.file("CV.INI"))
    check(first == second, "settings changed by an idle run:\n%s\n---\n%s" %
          (first.decode(), second.decode()))


def damaged_tree_file_is_reported(org):
    damaged = b"Work\r\n Projects\r\n   TooDeep\r\nHome\r\n"
    write(org.file("corrim.tre"), damaged)
    org.start()
    box = wait_for("the error box", lambda: (find_boxes() or [None])[0])
    check("Invalid tree view format" in org.stderr(), "no error reported:\n" + org.stderr())
    run("xdotool", "windowactivate", "--sync", box, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "Return")
    wait_for("the error box to close", lambda: not find_boxes(), 10)
    window = org.main_window()
    org.close_through_window_manager(window)
    check(read(org.file("corrim.tre")) == damaged, "the damaged tree file was overwritten")


SCENARIOS = [
    first_run_and_close,
    second_run_restores_window_splitters_and_columns,
    maximised_window_keeps_its_normal_bounds,
    idle_cycles_keep_settings_identical,
    damaged_tree_file_is_reported,
]



if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

#!/usr/bin/python3
"""End-to-end scenarios of the keyboard and the dialogs' places: Shift+F10 and the Menu key
open the pop-up menu of the control with the focus (the tree, the list, the editor), each its
own; Power Search opens with the cursor in "Words to locate:" and Esc closes it; the Import
dialog of a window at the top of the screen opens with its title bar on the screen; a meeting
folder that another user made is said once on the error output."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403


def keys(window, *names):
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    for name in names:
        run("xdotool", "key", "--clearmodifiers", name)


def popup_of(org, window, key):
    """Presses key and gives the size of the menu that opens; closes it again."""
    menu = open_menu(org.process.pid, window, key)
    size = window_geometry(menu)[2:]
    run("xdotool", "key", "Escape")
    wait_for("the menu to close", lambda: menu not in program_windows(org.process.pid), 10)
    return size


def frame_top(window):
    """Where the window manager's frame of the window begins, on the screen."""
    extents = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check_rc=False)
    top = int(extents.split("=")[1].split(",")[2]) if "=" in extents else 0
    return window_geometry(window)[1] - top


def shift_f10_and_the_menu_key_open_the_focused_controls_popup(org):
    org.start()
    window = org.main_window()
    sizes = {}
    # The tree has the focus at start; Tab leads to the list and on to the editor.
    for control, tabs in (("tree", 0), ("list", 1), ("editor", 1)):
        if tabs:
            keys(window, *["Tab"] * tabs)
        by_shift_f10 = popup_of(org, window, "shift+F10")
        by_menu_key = popup_of(org, window, "Menu")
        check(by_shift_f10 == by_menu_key,
              "the %s's menu: %r by Shift+F10, %r by the Menu key" % (control, by_shift_f10,
                                                                    by_menu_key))
        sizes[control] = by_shift_f10
    check(len(set(sizes.values())) == 3, "not each control's own menu: %r" % sizes)


def power_search_starts_in_its_words_and_esc_closes_it(org):
    org.start()
    window = org.main_window()
    keys(window, "ctrl+shift+f")
    search = wait_for("Power Search", lambda: (find_windows("^Power Search$") or [None])[0], 15)
    wait_for("Power Search active",
             lambda: run("xdotool", "getactivewindow", check_rc=False).strip() == search, 10)
    # Typed at once, the words go where they are searched for, and are kept at the close.
    run("xdotool", "type", "--clearmodifiers", "--delay", "20", "zzzq")
    run("xdotool", "key", "--clearmodifiers", "Escape")
    wait_for("Power Search to close", lambda: not find_windows("^Power Search$"), 10)
    check(org.process.poll() is None, "the organizer ended")
    org.close_through_window_manager(window)
    typed = ini_value(read(org.file("CV.INI")), "Search", "SearchText")
    check(typed == "zzzq", "the words typed went elsewhere: %r" % typed)


def the_import_dialog_of_a_window_at_the_top_opens_on_the_screen(org):
    os.makedirs(org.config, exist_ok=True)
    write(org.file("CV.INI"), b"[WindowAttributes]\r\nTop=0\r\nLeft=300\r\nWidth=500\r\n"
                              b"Height=120\r\n")
    org.start()
    window = org.main_window()
    keys(window, "ctrl+g")
    dialog = wait_for("the Import dialog", lambda: ([w for w in program_windows(org.process.pid)
                                                     if is_dialog(w)] or [None])[0], 15)
    try:
        wait_for("the dialog's title bar on the screen", lambda: frame_top(dialog) >= 0, 10)
    except Failure:
        raise Failure("the dialog's frame begins at %d: %r, %s" % (
            frame_top(dialog), window_geometry(dialog),
            run("xprop", "-id", dialog, "_NET_FRAME_EXTENTS", check_rc=False)))
    x, y, w, h = window_geometry(dialog)
    check(y + h <= 1024 and x >= 0 and x + w <= 1280, "off the screen: %r" % ((x, y, w, h),))
    run("xdotool", "key", "Escape")


def a_planted_meeting_folder_is_said_once(org):
    planted = os.path.join(org.tmp, "corrim")
    os.makedirs(planted)
    os.chown(planted, 4242, 4242)
    org.start()
    window = org.main_window()
    org.close_through_window_manager(window)
    said = [line for line in org.stderr().splitlines() if "belongs to another user" in line]
    check(len(said) == 1, "the error output: %r" % org.stderr())
    check(planted in said[0] and "meet in" in said[0], "said as %r" % said[0])


SCENARIOS = [
    shift_f10_and_the_menu_key_open_the_focused_controls_popup,
    power_search_starts_in_its_words_and_esc_closes_it,
    the_import_dialog_of_a_window_at_the_top_opens_on_the_screen,
    a_planted_meeting_folder_is_said_once,
]

if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

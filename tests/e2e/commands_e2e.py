#!/usr/bin/python3
"""End-to-end scenarios of the main window's commands on a real desktop: a second start brings
the running organizer back, the global hot keys, a hot key that another program holds,
Minimize To Tray and the tray's Restore (the Power Search window goes and comes back with the
main window, and only when it was shown), and Show Hints written at once."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403

# A task bar with its system tray, where the tray icon lives.
TRAY_PREFERENCES = "ShowTaskBar=1\nTaskBarEnableSystemTray=1\n"
MOD_SHIFT, MOD_ALT = 1, 8
KEYSYM_F9 = 0xffc6


def visible(window):
    return window in find_windows(MAIN_TITLE)


def wm_state(window):
    return run("xprop", "-id", window, "WM_STATE", check_rc=False)


def activate(window):
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    wait_for("the main window to take the focus",
             lambda: run("xdotool", "getactivewindow", check_rc=False).strip() == window, 10)


def minimize(window):
    run("xdotool", "windowminimize", "--sync", window, check_rc=False)
    wait_for("the window to be minimised", lambda: not visible(window), 10)


def start_traced(org):
    org.env["QT_LOGGING_RULES"] = "corrim.*.debug=true"
    org.start()
    return org.main_window()


def second_start_brings_the_window_back(org):
    window = start_traced(org)
    minimize(window)
    started = time.monotonic()
    second = subprocess.run([os.path.join(org.program_dir, "corrim"), "some.txt"], env=org.env,
                            capture_output=True, timeout=20)
    check(second.returncode == 0, "the second start ended with %d" % second.returncode)
    check(time.monotonic() - started < 2, "the second start took %.1f s" %
          (time.monotonic() - started))
    wait_for("the running window to come back", lambda: visible(window), 10)
    wait_for("the hand-over", lambda: "parameters handed over: [some.txt]" in org.stderr(), 10)
    check(org.stderr().count("parameters handed over") == 1, "handed over more than once")
    org.close_through_window_manager(window)


def hot_keys_restore_the_window_and_reach_the_clipboard_command(org):
    window = start_traced(org)
    check("Unable to assign" not in org.stderr(), org.stderr())
    minimize(window)
    run("xdotool", "key", "--clearmodifiers", "alt+shift+F9")
    wait_for("hot key 1 to restore the window", lambda: visible(window), 10)
    run("xdotool", "key", "--clearmodifiers", "ctrl+alt+shift+F9")
    wait_for("hot key 2 to arrive", lambda: "corrim.hotkeys: hot key 2" in org.stderr(), 10)
    org.close_through_window_manager(window)


def a_hot_key_another_program_holds_is_reported(org):
    with HeldKey(org, MOD_ALT | MOD_SHIFT, KEYSYM_F9):
        org.start()
        box = wait_for("the refusal box", lambda: (find_boxes() or [None])[0])
        activate(box)
        run("xdotool", "key", "--clearmodifiers", "Return")
        wait_for("the box to close", lambda: not find_boxes(), 10)
        window = org.main_window()
        # The other hot key was not held and still works.
        minimize(window)
        run("xdotool", "key", "--clearmodifiers", "alt+shift+F9")
        time.sleep(0.5)
        check(not visible(window), "hot key 1 restored the window although another holds it")
        run("xdotool", "windowmap", "--sync", window, check_rc=False)
        activate(window)
        org.close_through_window_manager(window)


def tray_icon_of(org, main):
    """The organizer's small window in the task bar's tray."""
    def probe():
        out = run("xdotool", "search", "--onlyvisible", "--pid", str(org.process.pid),
                  check_rc=False)
        for w in out.split():
            if w != main and window_geometry(w)[2] <= 64 and not is_dialog(w):
                return w
        return None
    return wait_for("the tray icon", probe, 15)


def send_to_tray(org, window):
    """File > Minimize To Tray."""
    activate(window)
    open_menu(org.process.pid, window, "alt+f")
    run("xdotool", "key", "t")
    wait_for("the window to be hidden", lambda: not visible(window), 10)


def restore_from_the_tray_menu(org, window, icon):
    """A click on the icon opens its menu (URL List, Restore, ...) once it is clear that no
    second click follows; Restore brings the window back."""
    before = set(program_windows(org.process.pid))
    run("xdotool", "mousemove", "--window", icon, "4", "4", "click", "1")
    wait_for("the tray menu", lambda: set(program_windows(org.process.pid)) - before, 10)
    run("xdotool", "key", "Down", "Down", "Return")
    wait_for("Restore to bring the window back", lambda: visible(window), 10)


def minimize_to_tray_hides_the_window_and_restore_brings_it_back(org):
    org.start()
    window = org.main_window()
    icon = tray_icon_of(org, window)
    send_to_tray(org, window)
    check("Iconic" not in wm_state(window), "minimised, not hidden into the tray")
    restore_from_the_tray_menu(org, window, icon)

    # A double click on the icon restores the window at once and leaves no menu open.
    send_to_tray(org, window)
    run("xdotool", "mousemove", "--window", icon, "4", "4")
    run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
    wait_for("the double click to bring the window back", lambda: visible(window), 10)
    wait_for("no menu left open", lambda: set(program_windows(org.process.pid)) ==
             {window, icon}, 10)
    org.close_through_window_manager(window)


SEARCH_TITLE = "^Power Search$"


def tray_takes_power_search_along(org):
    org.start()
    window = org.main_window()
    icon = tray_icon_of(org, window)

    def to_tray_and_back():
        send_to_tray(org, window)
        wait_for("the search window to be hidden", lambda: not find_windows(SEARCH_TITLE), 10)
        restore_from_the_tray_menu(org, window, icon)

    # Shown: hidden with the main window, and back with it.
    activate(window)
    run("xdotool", "key", "--clearmodifiers", "ctrl+shift+f")
    search = wait_for("the search window", lambda: (find_windows(SEARCH_TITLE) or [None])[0], 10)
    to_tray_and_back()
    wait_for("the search window to come back", lambda: search in find_windows(SEARCH_TITLE), 10)

    # Closed: it stays closed.
    run("xdotool", "windowactivate", "--sync", search, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "alt+F4")
    wait_for("the search window to close", lambda: not find_windows(SEARCH_TITLE), 10)
    to_tray_and_back()
    check(not find_windows(SEARCH_TITLE), "Restore showed a search window that was closed")
    org.close_through_window_manager(window)


def show_hints_is_written_at_once(org):
    org.start()
    window = org.main_window()
    activate(window)
    open_menu(org.process.pid, window, "alt+h")
    run("xdotool", "key", "h")
    wait_for("ShowHints=0 in CV.INI",
             lambda: os.path.exists(org.file("CV.INI")) and
             ini_value(read(org.file("CV.INI")), "Defaults", "ShowHints") == "0", 10)
    check(org.process.poll() is None, "the organizer ended")
    org.close_through_window_manager(window)


SCENARIOS = [
    second_start_brings_the_window_back,
    hot_keys_restore_the_window_and_reach_the_clipboard_command,
    a_hot_key_another_program_holds_is_reported,
    minimize_to_tray_hides_the_window_and_restore_brings_it_back,
    tray_takes_power_search_along,
    show_hints_is_written_at_once,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__, TRAY_PREFERENCES))

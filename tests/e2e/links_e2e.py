#!/usr/bin/python3
"""End-to-end scenario of the link list: a link typed in a document goes into the URL list
through a right-click in the editor, and the tray's "URL List" menu, opened with a click on the
tray icon, hands the chosen link to the desktop's opener (a recorder first on PATH stands in
for xdg-open); after a restart the menu is filled from the link database again."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from commands_e2e import TRAY_PREFERENCES, tray_icon_of  # noqa: E402
from documents_e2e import keys, type_text  # noqa: E402

LINK = "WWW.Example.com/page"
# Inside the editor pane of the window at its starting size, on the left of the text.
EDITOR_POINT = ("80", "300")


def install_opener_recorder(org):
    """An xdg-open that writes each argument on a line of its own, then "---"."""
    folder = os.path.join(org.root, "recorder")
    os.makedirs(folder)
    record = os.path.join(org.root, "opened.txt")
    script = os.path.join(folder, "xdg-open")
    write(script, ('#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >> "%s"\n'
                   'echo --- >> "%s"\n' % (record, record)).encode())
    os.chmod(script, 0o755)
    org.env["PATH"] = folder + os.pathsep + org.env.get("PATH", "")
    return record


def opened(record):
    return read(record).decode() if os.path.exists(record) else ""


def menu_windows(org, main, icon):
    out = run("xdotool", "search", "--onlyvisible", "--pid", str(org.process.pid),
              check_rc=False)
    return [w for w in out.split() if w not in (main, icon)]


def choose_from_url_list(org, main, icon):
    """Opens the tray menu with a click on the icon, opens "URL List" and clicks its first
    item."""
    run("xdotool", "mousemove", "--window", icon, "4", "4", "click", "1")
    tray_menu = wait_for("the tray menu", lambda: (menu_windows(org, main, icon) or [None])[0],
                         10)
    run("xdotool", "key", "Down", "Right")
    submenu = wait_for("the URL List menu", lambda: ([w for w in menu_windows(org, main, icon)
                                                      if w != tray_menu] or [None])[0], 10)
    run("xdotool", "mousemove", "--window", submenu, "20", "8", "click", "1")
    wait_for("the menus to close", lambda: not menu_windows(org, main, icon), 10)


def link_from_the_editor_reaches_the_desktop_from_the_tray_menu(org):
    record = install_opener_recorder(org)
    org.start()
    window = org.main_window()
    icon = tray_icon_of(org, window)
    # The tree has the focus at start; Tab, Tab lead to the editor.
    keys(window, "Tab", "Tab")
    type_text(window, "\n".join([LINK] * 30))
    before = set(program_windows(org.process.pid))
    run("xdotool", "mousemove", "--window", window, *EDITOR_POINT, "click", "3")
    wait_for("the editor's pop-up menu", lambda: set(program_windows(org.process.pid)) - before,
             10)
    run("xdotool", "key", "Down", "Return")
    prompt = wait_for("the site prompt",
                      lambda: (find_windows("^Site: " + LINK.replace(".", "\\.") + "$")
                               or [None])[0], 10)
    run("xdotool", "windowactivate", "--sync", prompt, check_rc=False)
    run("xdotool", "type", "--clearmodifiers", "--delay", "20", "Example | Site")
    run("xdotool", "key", "--clearmodifiers", "Return")
    wait_for("the link to be stored", lambda: os.path.exists(org.file("links.db")) and run(
        org.dump_tool, org.file("links.db"), org.tmp, "--links") == LINK + "\tExample | Site\t\t\t\n",
        10)

    choose_from_url_list(org, window, icon)
    wait_for("the link to reach the opener",
             lambda: opened(record) == "http://" + LINK + "\n---\n", 10)
    org.close_through_window_manager(window)
    check(read(org.file("corrim.key")) == (LINK + "|Example | Site\r\n").encode(),
          "the URL list file holds %r" % read(org.file("corrim.key")))

    # The next start fills the menu from the link database.
    org.start()
    window = org.main_window()
    icon = tray_icon_of(org, window)
    choose_from_url_list(org, window, icon)
    wait_for("the link to reach the opener again",
             lambda: opened(record) == ("http://" + LINK + "\n---\n") * 2, 10)
    org.close_through_window_manager(window)


SCENARIOS = [
    link_from_the_editor_reaches_the_desktop_from_the_tray_menu,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__, TRAY_PREFERENCES))

#!/usr/bin/python3
"""End-to-end scenario of the link list: a link typed in a document goes into the URL list
through a right-click in the editor, and the tray's "URL List" menu, opened with a click on the
tray icon, hands the chosen link to the desktop's opener (a recorder first on PATH stands in
for xdg-open); after a restart the menu is filled from the link database again. A menu of
240,000 links opens as any menu does and answers the keys and the mouse as one of a few."""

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


LONG_LIST = 240000


def numbered_link(number):
    return "http://www.site%06d.example.com/page" % number


def store_long_link_list(org):
    """LONG_LIST web links in links.db, numbered so that their key order is their numbers',
    and the URL list file of an earlier close, so that the start fills the menu."""
    lines = os.path.join(org.tmp, "links.txt")
    write(lines, "".join("%s\tSite number %06d\n" % (numbered_link(i), i)
                         for i in range(LONG_LIST)).encode())
    os.makedirs(org.data, exist_ok=True)
    run(os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store"), org.file("links.db"),
        "--links", lines)
    write(org.file("corrim.key"), b"")


def open_tray_menu(org, main, icon):
    run("xdotool", "mousemove", "--window", icon, "4", "4", "click", "1")
    return wait_for("the tray menu", lambda: (menu_windows(org, main, icon) or [None])[0], 10)


def wait_for_submenu(org, main, icon, tray_menu):
    return wait_for("the URL List menu", lambda: ([w for w in menu_windows(org, main, icon)
                                                  if w != tray_menu] or [None])[0], 10)


def a_long_url_list_opens_at_once_and_answers_the_keys_and_the_mouse(org):
    record = install_opener_recorder(org)
    store_long_link_list(org)
    org.start()
    window = org.main_window()
    icon = tray_icon_of(org, window)
    expected = []

    def opens(number):
        expected.append(numbered_link(number))
        wait_for("link %d to reach the opener" % number,
                 lambda: opened(record) == "".join(link + "\n---\n" for link in expected), 10)
        wait_for("the menus to close", lambda: not menu_windows(org, window, icon), 10)

    def open_by_keys():
        tray_menu = open_tray_menu(org, window, icon)
        run("xdotool", "key", "Down", "Right")
        return tray_menu, wait_for_submenu(org, window, icon, tray_menu)

    # Opened from the keyboard, the first row is highlighted: Down, Down and Enter open the
    # third link. The menu stays on the screen, as a long menu does.
    tray_menu, submenu = open_by_keys()
    screen_height = int(run("xdotool", "getdisplaygeometry").split()[1])
    x, y, width, height = window_geometry(submenu)
    check(y >= 0 and y + height <= screen_height,
          "the URL List menu (%d px high at %d) leaves the screen of %d px"
          % (height, y, screen_height))
    run("xdotool", "key", "Down", "Down", "Return")
    opens(2)
    # Up from the first row goes round to the last link, End goes there too.
    open_by_keys()
    run("xdotool", "key", "Up", "Return")
    opens(LONG_LIST - 1)
    open_by_keys()
    run("xdotool", "key", "End", "Up", "Return")
    opens(LONG_LIST - 2)
    # Left and Esc close the list and leave the tray menu open; a second Esc closes that too,
    # and no link is opened.
    tray_menu, submenu = open_by_keys()
    for key in ("Left", "Escape"):
        if key == "Escape":
            run("xdotool", "key", "Right")
            wait_for_submenu(org, window, icon, tray_menu)
        run("xdotool", "key", key)
        wait_for("the URL List menu to close after " + key,
                 lambda: menu_windows(org, window, icon) == [tray_menu], 10)
    run("xdotool", "key", "Escape")
    wait_for("the tray menu to close", lambda: not menu_windows(org, window, icon), 10)
    check(opened(record) == "".join(link + "\n---\n" for link in expected),
          "Esc opened a link: %r" % opened(record))

    # The mouse: pointing at "URL List" opens the list, each notch of the wheel scrolls it by
    # three rows, and a click opens the link under the mouse.
    tray_menu = open_tray_menu(org, window, icon)
    run("xdotool", "mousemove", "--window", tray_menu, "20", "8")
    submenu = wait_for_submenu(org, window, icon, tray_menu)
    run("xdotool", "mousemove", "--window", submenu, "20", "8", "click", "5", "click", "5")
    run("xdotool", "click", "1")
    opens(6)
    # Opened by pointing, the list takes the keys too, with nothing highlighted yet.
    for keys, number in ((("Down", "Down"), 1), (("End",), LONG_LIST - 1)):
        tray_menu = open_tray_menu(org, window, icon)
        run("xdotool", "mousemove", "--window", tray_menu, "20", "8")
        wait_for_submenu(org, window, icon, tray_menu)
        run("xdotool", "key", *keys, "Return")
        opens(number)
    org.close_through_window_manager(window)
    check(read(org.file("corrim.key")).count(b"\r\n") == LONG_LIST,
          "the URL list file does not hold every link")


SCENARIOS = [
    link_from_the_editor_reaches_the_desktop_from_the_tray_menu,
    a_long_url_list_opens_at_once_and_answers_the_keys_and_the_mouse,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__, TRAY_PREFERENCES))

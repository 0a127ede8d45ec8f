#!/usr/bin/python3
"""End-to-end scenarios of documents: a document made, typed in, left for another and opened
again after a restart comes back with its text, caret and bookmarks; the document list takes
a header click, a click on a row and the keys on it; the Always On Top switch shows in the
window manager's state of the window without moving it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403

NAME_DIALOG = "^Document Name$"
# Where the first row of the document list and the caption of its name column lie in the
# window with its default layout, from the window's top-left corner.
FIRST_ROW = (250, 104)
NAME_CAPTION = (250, 83)


def keys(window, *names):
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    for name in names:
        run("xdotool", "key", "--clearmodifiers", name)


def type_text(window, text):
    """Types text; each line end as the Return key."""
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    for i, line in enumerate(text.split("\n")):
        if i > 0:
            run("xdotool", "key", "--clearmodifiers", "Return")
        if line:
            run("xdotool", "type", "--clearmodifiers", "--delay", "20", line)


def texts(org):
    """Each record's key mapped to its header lines and its text."""
    out = run(org.dump_tool, org.file("corrim.db"), org.tmp, "--text")
    records = {}
    for line in out.splitlines():
        fields = line.split("\t")
        text = (fields[-1].replace("\\r", "\r").replace("\\n", "\n")
                .replace("\\t", "\t").replace("\\\\", "\\"))
        records[fields[0]] = (fields[1:-1], text)
    return records


def wait_for_text(org, key, text, what):
    return wait_for(what, lambda: (texts(org).get(key, (None, None))[1] == text
                                   and texts(org)[key]), 15)


def document_comes_back_after_restart(org):
    org.start()
    window = org.main_window()
    key = "Default Category_Note"
    # The tree has the focus at start; Tab leads to the list, Insert makes a document.
    keys(window, "Tab", "Insert")
    dialog = wait_for("the name dialog", lambda: (find_windows(NAME_DIALOG) or [None])[0], 15)
    type_text(dialog, "Note")
    keys(dialog, "Return")
    wait_for("the name dialog to close", lambda: not find_windows(NAME_DIALOG), 10)
    wait_for("the new document to be stored", lambda: key in texts(org), 15)

    # New Document leaves the focus in the editor.
    type_text(window, "alpha\nbravo\ncharlie\ndelta\necho")
    # Bookmark 3 on the second line, the caret on the fourth line after two characters.
    keys(window, "ctrl+Home", "Down", "ctrl+shift+3", "Down", "Down", "Right", "Right")
    # Back to the list, which saves; then the other document and back to this one.
    keys(window, "shift+Tab")
    header, _ = wait_for_text(org, key, "alpha\r\nbravo\r\ncharlie\r\ndelta\r\necho",
                              "the typed text to be saved on leaving the editor")
    check(header[5:7] == ["3", "2"], "caret saved as %r" % header[5:7])
    check(header[8] == "1:3,", "bookmarks saved as %r" % header[8])
    keys(window, "Home", "Down")
    org.close_through_window_manager(window)

    org.start()
    window = org.main_window()
    # The first document is open at start; the list's Down key opens Note.
    keys(window, "Tab", "Down", "Tab")
    # Typed at the restored caret, then at the start of the line that bookmark 3 marks.
    type_text(window, "X")
    keys(window, "ctrl+3")
    type_text(window, "Y")
    keys(window, "shift+Tab")
    header, _ = wait_for_text(org, key, "alpha\r\nYbravo\r\ncharlie\r\ndeXlta\r\necho",
                              "the text typed at the restored caret and bookmark")
    check(header[8] == "1:3,", "bookmarks after the restart: %r" % header[8])
    org.close_through_window_manager(window)


def wm_state(window):
    return run("xprop", "-id", window, "_NET_WM_STATE")


def always_on_top_shows_in_the_window_state(org):
    org.cycle()  # a first run makes the files
    org.start()
    window = org.main_window()
    check("_NET_WM_STATE_ABOVE" not in wm_state(window), "on top before it was asked for")
    before = window_geometry(window)
    keys(window, "alt+h")
    keys(window, "t")
    wait_for("_NET_WM_STATE_ABOVE", lambda: "_NET_WM_STATE_ABOVE" in wm_state(window), 10)
    check(window_geometry(window) == before,
          "the window moved: %r, was %r" % (window_geometry(window), before))
    check(window in find_windows(MAIN_TITLE), "the window is no longer shown")
    org.close_through_window_manager(window)
    check(ini_value(read(org.file("CV.INI")), "Defaults", "AlwaysOnTop") == "1",
          "AlwaysOnTop not written")

    # The next start puts the window on top from the settings; the command takes it off.
    org.start()
    window = org.main_window()
    wait_for("_NET_WM_STATE_ABOVE at start",
             lambda: "_NET_WM_STATE_ABOVE" in wm_state(window), 10)
    keys(window, "alt+h")
    keys(window, "t")
    wait_for("_NET_WM_STATE_ABOVE to go",
             lambda: "_NET_WM_STATE_ABOVE" not in wm_state(window), 10)
    org.close_through_window_manager(window)


def click_at(window, point):
    x, y, _, _ = window_geometry(window)
    run("xdotool", "mousemove", str(x + point[0]), str(y + point[1]))
    run("xdotool", "click", "1")


def the_list_takes_a_header_click_a_row_click_and_keys(org):
    org.cycle()  # a first run makes the files
    store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
    for name in ("Alpha", "Bravo", "Charlie"):
        run(store, org.file("corrim.db"), "Default Category_" + name, "", name.lower())
    org.start()
    window = org.main_window()
    time.sleep(0.5)
    # The name column is the sort column: its caption turns the order round, to Default
    # Document., Charlie, Bravo, Alpha.
    click_at(window, NAME_CAPTION)
    time.sleep(0.3)
    # The first row clicked, Down to the next one, Delete asks about that one.
    click_at(window, FIRST_ROW)
    time.sleep(0.3)
    keys(window, "Down", "Delete")
    question = wait_for("the question", lambda: (find_windows("^Warning$") or [None])[0], 15)
    run("xdotool", "windowactivate", "--sync", question, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "alt+y")
    wait_for("the question to close", lambda: not find_windows("^Warning$"), 10)
    wanted = {"Default Category_Alpha", "Default Category_Bravo",
              "Default Category_Default Document."}
    wait_for("the second row's document to go",
             lambda: {r[0] for r in org.records()} == wanted, 15)
    org.close_through_window_manager(window)
    settings = read(org.file("CV.INI"))
    check(ini_value(settings, "ListView", "SortColumn") == "0" and
          ini_value(settings, "ListView", "SortAscending") == "0",
          "the order stored: %r" % settings)


SCENARIOS = [
    document_comes_back_after_restart,
    the_list_takes_a_header_click_a_row_click_and_keys,
    always_on_top_shows_in_the_window_state,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

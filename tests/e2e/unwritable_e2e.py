#!/usr/bin/python3
"""End-to-end scenarios of files that cannot be written: an edit whose save fails stays in the
editor with its row selected, whatever the user selects meanwhile, and is stored once the files
can be written again; a close that cannot write says which file and why, and the next one lets
the user quit without saving (Return keeps the window: No is the default)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, texts, type_text, wait_for_text  # noqa: E402

NAME_DIALOG = "^Document Name$"
QUESTION = "^Warning$"


def set_unwritable(path, unwritable):
    """Makes a file or folder refuse writes, or accept them again. Root ignores file modes, so
    as root the file system's immutable flag stands in for them."""
    if os.geteuid() == 0:
        result = subprocess.run(["chattr", "+i" if unwritable else "-i", path],
                                capture_output=True, text=True)
        check(result.returncode == 0,
              "chattr cannot make %s unwritable here (%s): this test needs a file system "
              "with the immutable flag when it runs as root" % (path, result.stderr.strip()))
    elif os.path.isdir(path):
        os.chmod(path, 0o555 if unwritable else 0o755)
    else:
        os.chmod(path, 0o444 if unwritable else 0o644)


def dismiss_box(what):
    box = wait_for(what, lambda: (find_boxes() or [None])[0], 15)
    run("xdotool", "windowactivate", "--sync", box, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "Return")
    wait_for("the box to close", lambda: not find_boxes(), 10)


def new_document(window, name):
    keys(window, "Insert")
    dialog = wait_for("the name dialog", lambda: (find_windows(NAME_DIALOG) or [None])[0], 15)
    type_text(dialog, name)
    keys(dialog, "Return")
    wait_for("the name dialog to close", lambda: not find_windows(NAME_DIALOG), 10)


def failed_save_keeps_the_row_and_the_edit(org):
    org.cycle()  # a first run makes the files
    org.start()
    window = org.main_window()
    key = "Default Category_Second"
    keys(window, "Tab")
    new_document(window, "Second")
    wait_for("the new document to be stored", lambda: key in texts(org), 15)
    # New Document leaves the focus in the editor.
    type_text(window, "kept edit")
    set_unwritable(org.data, True)
    try:
        keys(window, "shift+Tab")
        dismiss_box("the box of the failed save on leaving the editor")
        # Another row by key, then every row: each tries the save again, and the kept edit's
        # row is left selected alone, so Save is offered for it.
        keys(window, "Up")
        dismiss_box("the box of the save tried again before another row opens")
        keys(window, "ctrl+a")
        dismiss_box("the box of the save tried again before all rows are selected")
        check("kept edit" not in texts(org).get(key, ([], ""))[1], "stored while unwritable")
    finally:
        set_unwritable(org.data, False)
    # Save stores the edit, under its own document.
    keys(window, "ctrl+s")
    wait_for_text(org, key, "kept edit", "the kept edit to be saved")
    check(texts(org)["Default Category_Default Document."][1] == "",
          "the other document was written over")
    org.close_through_window_manager(window)


def read_only_close_asks_to_quit(org):
    org.cycle()  # a first run makes the files
    before = texts(org)
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab")
    type_text(window, "never stored")
    set_unwritable(org.data, True)
    try:
        keys(window, "alt+F4")
        dismiss_box("the box of the failed close")
        check(os.path.join(org.data, "corrim.db") in org.stderr(),
              "the box does not name the file:\n" + org.stderr())
        check(("Permission denied" in org.stderr() or "Operation not permitted" in org.stderr()),
              "the box does not name the cause:\n" + org.stderr())
        check(org.process.poll() is None, "the window closed although its writes failed")
        # Asked again while the folder stays read-only: the error, then the question; Return
        # answers No, which keeps the window open with the edit, and so does Escape.
        for answer in ("Return", "Escape"):
            keys(window, "alt+F4")
            dismiss_box("the box of the close that failed again")
            question = wait_for("the question", lambda: (find_windows(QUESTION) or [None])[0],
                                15)
            run("xdotool", "windowactivate", "--sync", question, check_rc=False)
            run("xdotool", "key", "--clearmodifiers", answer)
            wait_for("the question to close", lambda: not find_windows(QUESTION), 10)
            wait_for("the window to be active again",
                     lambda: run("xdotool", "getactivewindow", check_rc=False).strip() == window,
                     10)
            check(org.process.poll() is None, "%s did not keep the window open" % answer)
        # Yes quits without saving.
        keys(window, "alt+F4")
        dismiss_box("the box of the third close")
        question = wait_for("the question", lambda: (find_windows(QUESTION) or [None])[0], 15)
        run("xdotool", "windowactivate", "--sync", question, check_rc=False)
        run("xdotool", "key", "--clearmodifiers", "alt+y")
        org.process.wait(timeout=20)
        check(org.process.returncode == 0, "exit code %d" % org.process.returncode)
        org.process = None
    finally:
        set_unwritable(org.data, False)
    check(texts(org) == before, "the database changed")


SCENARIOS = [
    failed_save_keeps_the_row_and_the_edit,
    read_only_close_asks_to_quit,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

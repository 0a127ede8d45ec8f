#!/usr/bin/python3
"""End-to-end scenarios of the editing commands through their short cuts: Ctrl+F opens the
find dialog, Enter finds, F3 finds the next place with the dialog left behind, typing replaces
what was found, Ctrl+R and Replace All change every place; F7 checks the spelling with the
installed English dictionary. The document is saved with the changes at close. File > Print
to a printer that refuses every job (a private printer system) reaches the error box with the
printer system's reason."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, texts, type_text  # noqa: E402
from print_server import PrintServer  # noqa: E402

KEY = "Default Category_Default Document."


def active_window():
    return run("xdotool", "getactivewindow", check_rc=False).strip()


def dialog_named(title):
    """Waits for the dialog of that title to be shown and take the focus."""
    dialog = wait_for("the %s dialog" % title,
                      lambda: (find_windows("^%s$" % title) or [None])[0], 15)
    wait_for("the %s dialog to take the focus" % title, lambda: active_window() == dialog, 10)
    return dialog


def start_typing(org, text):
    """Starts the organizer and types text into the default document; gives the window."""
    org.start()
    window = org.main_window()
    # The tree has the focus at start; Tab, Tab lead to the editor.
    keys(window, "Tab", "Tab")
    type_text(window, text)
    return window


def saved_text(org, window):
    """Closes the organizer, which saves the document, and gives the document's text."""
    org.close_through_window_manager(window)
    return texts(org)[KEY][1]


def find_and_replace_through_the_keys(org):
    window = start_typing(org, "alpha beta\nalpha gamma beta")
    keys(window, "ctrl+Home")

    keys(window, "ctrl+f")
    find = dialog_named("Find")
    type_text(find, "alpha")
    run("xdotool", "key", "--clearmodifiers", "Return")
    # The first place is found and the main window has the focus again, the dialog open.
    wait_for("the main window to take the focus back", lambda: active_window() == window, 10)
    check(find_windows("^Find$"), "the find dialog stays open")
    keys(window, "F3")
    # The second place is selected: typing replaces it.
    type_text(window, "omega")

    # Replace All goes on from the caret.
    keys(window, "ctrl+Home", "ctrl+r")
    replace = dialog_named("Replace")
    type_text(replace, "beta")
    run("xdotool", "key", "--clearmodifiers", "Tab")
    type_text(replace, "delta")
    run("xdotool", "key", "--clearmodifiers", "alt+a")
    wait_for("the main window to take the focus back", lambda: active_window() == window, 10)

    text = saved_text(org, window)
    check(text == "alpha delta\r\nomega gamma delta", "the document holds %r" % text)


def spell_check_through_the_keys(org):
    window = start_typing(org, "This sentense is fine")
    # F7 checks with the installed English dictionary; the replacement is typed over.
    keys(window, "F7")
    spelling = dialog_named("Spell Check")
    type_text(spelling, "sentence")
    run("xdotool", "key", "--clearmodifiers", "Return")
    box = wait_for("the message that the check is complete", lambda: (find_boxes() or [None])[0],
                   15)
    run("xdotool", "windowactivate", "--sync", box, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "Return")
    wait_for("the message to close", lambda: not find_boxes(), 10)
    check(not find_windows("^Spell Check$"), "the spelling dialog is closed")

    text = saved_text(org, window)
    check(text == "This sentence is fine", "the document holds %r" % text)


def a_refused_print_job_reaches_the_error_box(org):
    server = PrintServer(org.root, [("Refuser", False)]).start()
    try:
        org.env.update(server.env())
        window = start_typing(org, "some text to print")
        open_menu(org.process.pid, window, "alt+f")
        run("xdotool", "key", "p")
        box = wait_for("the error box", lambda: (find_boxes() or [None])[0], 30)
        check('"Refuser" did not take the print job' in org.stderr() and
              "not accepting jobs" in org.stderr(),
              "the box does not give the reason:\n" + org.stderr())
        run("xdotool", "windowactivate", "--sync", box, check_rc=False)
        run("xdotool", "key", "--clearmodifiers", "Return")
        wait_for("the box to close", lambda: not find_boxes(), 10)
        check(saved_text(org, window) == "some text to print", "the text changed")
    finally:
        server.stop()


SCENARIOS = [
    find_and_replace_through_the_keys,
    spell_check_through_the_keys,
    a_refused_print_job_reaches_the_error_box,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

#!/usr/bin/python3
"""End-to-end scenarios of where the keys go: New Document made from the tree leaves the focus
in the editor, so what the user types next goes into the new document; the Edit menu opened
with its keys over a selection in the editor offers Cut and saves nothing (opening a menu is
no change of control); Delete then Return in the document list keeps the document, as the
question's default answer is No."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, texts, type_text  # noqa: E402
from accessibility import Atspi, Program, publish  # noqa: E402

NAME_DIALOG = "^Document Name$"
FIRST = "Default Category_Default Document."


def new_document_from_the_tree_takes_the_typing(org):
    org.cycle()  # a first run makes the files
    org.start()
    window = org.main_window()
    # The tree has the focus at start.
    keys(window, "ctrl+d")
    dialog = wait_for("the name dialog", lambda: (find_windows(NAME_DIALOG) or [None])[0], 15)
    type_text(dialog, "Fresh")
    keys(dialog, "Return")
    wait_for("the name dialog to close", lambda: not find_windows(NAME_DIALOG), 10)
    key = "Default Category_Fresh"
    wait_for("the new document to be stored", lambda: key in texts(org), 15)
    type_text(window, "typed at once")
    keys(window, "ctrl+s")
    wait_for("the typing to be stored in the new document",
             lambda: texts(org).get(key, (None, None))[1] == "typed at once", 15)
    org.close_through_window_manager(window)


def edit_menu_by_its_keys_is_no_change_of_control(org):
    org.cycle()
    publish(org)
    org.start()
    window = org.main_window()
    program = Program(org)
    header_before, text_before = texts(org)[FIRST]
    # Tab leads to the list and on to the editor; the typed word is selected.
    keys(window, "Tab", "Tab")
    type_text(window, "word")
    keys(window, "shift+Home")
    menu = open_menu(org.process.pid, window, "alt+e")
    check(menu is not None, "no Edit menu")
    wait_for("Cut to be offered over the selection",
             lambda: program.sensitive(Atspi.Role.MENU_ITEM, "Cut"), 10)
    check(program.sensitive(Atspi.Role.MENU_ITEM, "Copy"), "Copy not offered")
    header, text = texts(org)[FIRST]
    check(text == text_before, "the menu's opening saved the document: %r" % text)
    check(header[2] == header_before[2],
          "Last Modified changed: %r, was %r" % (header[2], header_before[2]))
    # Closed again, the editor still has the keys and the edit is saved when asked.
    keys(window, "Escape", "Escape", "End")
    type_text(window, "s")
    keys(window, "ctrl+s")
    wait_for("the edit to be saved", lambda: texts(org)[FIRST][1] == "words", 15)
    org.close_through_window_manager(window)


def questions():
    """The warning boxes that are shown."""
    return [w for w in find_windows("^Warning$") if is_dialog(w)]


def delete_then_return_keeps_the_document(org):
    org.cycle()
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Delete")
    box = wait_for("the question", lambda: (questions() or [None])[0], 15)
    keys(box, "Return")
    wait_for("the question to close", lambda: not questions(), 10)
    check(FIRST in texts(org), "Return deleted the document")
    org.close_through_window_manager(window)
    check(FIRST in texts(org), "the document is gone after the close")


SCENARIOS = [
    new_document_from_the_tree_takes_the_typing,
    edit_menu_by_its_keys_is_no_change_of_control,
    delete_then_return_keeps_the_document,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

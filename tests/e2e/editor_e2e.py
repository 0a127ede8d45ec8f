#!/usr/bin/python3
"""End-to-end scenario of the editor's hot spots: a link typed without its scheme, clicked in
the real window, reaches the desktop's opener (a recorder first on PATH stands in for
xdg-open) as one argument with "http://" put in front."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, type_text  # noqa: E402
from links_e2e import EDITOR_POINT, install_opener_recorder, opened  # noqa: E402

LINK = "www.example.com/a;b"


def clicked_link_reaches_the_opener_completed(org):
    record = install_opener_recorder(org)
    org.start()
    window = org.main_window()
    # The tree has the focus at start; Tab, Tab lead to the editor.
    keys(window, "Tab", "Tab")
    type_text(window, "\n".join([LINK] * 30))
    run("xdotool", "mousemove", "--window", window, *EDITOR_POINT, "click", "1")
    wait_for("the link to reach the opener",
             lambda: opened(record) == "http://" + LINK + "\n---\n", 10)
    org.close_through_window_manager(window)


SCENARIOS = [
    clicked_link_reaches_the_opener_completed,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

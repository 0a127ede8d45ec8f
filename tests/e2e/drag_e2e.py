#!/usr/bin/python3
"""End-to-end scenario of moving documents: several selected rows dragged with the mouse onto
another category all move there."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys  # noqa: E402

# Where the first row of the document list and the second category of the tree lie in the
# window with its default layout, from the window's top-left corner.
FIRST_ROW = (250, 104)
SECOND_CATEGORY = (80, 104)


def several_selected_rows_move_together(org):
    org.cycle()  # a first run makes the files
    store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
    for name in ("Alpha", "Bravo", "Charlie"):
        run(store, org.file("corrim.db"), "Default Category_" + name, "", name.lower())
    write(org.file("corrim.tre"), b"Default Category\r\nTarget\r\n")
    org.start()
    window = org.main_window()
    # Every row of the list selected, then dragged by the first one onto Target.
    keys(window, "Tab", "ctrl+a")
    time.sleep(0.5)
    x, y, _, _ = window_geometry(window)
    run("xdotool", "mousemove", str(x + FIRST_ROW[0]), str(y + FIRST_ROW[1]))
    run("xdotool", "mousedown", "1")
    for step in range(1, 11):
        run("xdotool", "mousemove",
            str(x + FIRST_ROW[0] + (SECOND_CATEGORY[0] - FIRST_ROW[0]) * step // 10),
            str(y + FIRST_ROW[1] + (SECOND_CATEGORY[1] - FIRST_ROW[1]) * step // 10))
        time.sleep(0.05)
    run("xdotool", "mouseup", "1")
    wanted = {"Target_Alpha", "Target_Bravo", "Target_Charlie", "Target_Default Document."}
    wait_for("every selected document to move",
             lambda: {r[0] for r in org.records()} == wanted, 15)
    org.close_through_window_manager(window)


SCENARIOS = [
    several_selected_rows_move_together,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

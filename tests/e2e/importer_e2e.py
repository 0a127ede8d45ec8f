#!/usr/bin/python3
"""End-to-end scenarios of what other programs drag onto the organizer: files dropped on a
category of the tree become documents of that category, files dropped on the list documents
of the listed one (a large file frees the dragging program at once); text dropped on the
tree opens the importer beside the window, where it is named and saved; text dropped on the
editor goes into the open document; a drag given up over the tree changes nothing; text
dragged from the editor, Shift held to move it, onto a category or into another program is
copied and stays in the document."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403

IMPORTER_TITLE = "^Document Importer$"
# The window stands away from the drag source's window (which lies at 40,60 to 280,260).
LEFT, TOP = 400, 300
# Where the second category of the tree and the first row of the list lie, from the window's
# top-left corner, with the default layout.
FIRST_CATEGORY = (80, 86)
SECOND_CATEGORY = (80, 104)
FIRST_ROW = (250, 104)
# A point in the editor, below the tree and the list.
EDITOR = (420, 400)


def start(org, records=(), settings=b""):
    org.cycle()  # a first run makes the files
    store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
    for key, text in records:
        run(store, org.file("corrim.db"), key, "", text)
    write(org.file("corrim.tre"), b"Work\r\nHome\r\n")
    write(org.file("CV.INI"), b"[Defaults]\r\nLastCategoryName=Work\r\n" + settings +
          b"[WindowAttributes]\r\nLeft=%d\r\nTop=%d\r\nWidth=640\r\nHeight=480\r\n" % (LEFT, TOP))
    org.start()
    window = org.main_window()
    wait_for("the window in its place", lambda: window_geometry(window)[:2] == (LEFT, TOP))
    time.sleep(0.5)
    return window


def at(window, point):
    x, y, _, _ = window_geometry(window)
    return (x + point[0], y + point[1])


def files_dropped_on_a_category_and_on_the_list_become_its_documents(org):
    window = start(org)
    first = os.path.join(org.root, "my_notes.txt")
    second = os.path.join(org.root, "beta.txt")
    write(first, b"first\nsecond")
    write(second, b"beta text")
    check(drag(org, ["files", first], [at(window, SECOND_CATEGORY)]) == "copy",
          "the files were not copied")
    wait_for("the file to become a document of Home",
             lambda: org.texts().get("Home_my notes.txt") == "first\r\nsecond\r\n", 15)
    # Home is listed now: files dropped on the list go there too.
    drag(org, ["files", second], [at(window, FIRST_ROW)])
    wait_for("the file dropped on the list to become a document of Home",
             lambda: org.texts().get("Home_beta.txt") == "beta text\r\n", 15)
    org.close_through_window_manager(window)


def a_large_file_dropped_frees_the_dragging_program_at_once(org):
    # The drop is answered before the file is read: the dragging program learns the outcome
    # and ends while the organizer is still taking the file in. (A frozen drag would show as
    # the scenario's time-out.) Line numbers hidden: the editor's own opening of a large
    # document is not what is tried here.
    window = start(org, settings=b"Gutter=0\r\n")
    path = os.path.join(org.root, "large_notes.txt")
    line = b"a line of a large file of notes that is dropped on the list\n"
    write(path, line * (24 * 1024 * 1024 // len(line)))
    check(drag(org, ["files", path], [at(window, FIRST_ROW)]) == "copy",
          "the file was not copied")
    wait_for("the large file to become a document of Work",
             lambda: any(r[0] == "Work_large notes.txt" for r in org.records()), 120)
    org.close_through_window_manager(window)
    stored = org.texts().get("Work_large notes.txt", "")
    check(len(stored) == (24 * 1024 * 1024 // len(line)) * (len(line) + 1),
          "the document holds %d characters" % len(stored))


def text_dropped_on_the_tree_is_named_in_the_importer(org):
    window = start(org)
    drag(org, ["text", "dropped words"], [at(window, SECOND_CATEGORY)])
    importer = wait_for("the importer", lambda: (find_windows(IMPORTER_TITLE) or [None])[0])
    run("xdotool", "windowactivate", "--sync", importer, check_rc=False)
    run("xdotool", "type", "--delay", "30", "Dropped")
    run("xdotool", "key", "Return")
    wait_for("the named text to be stored in Home",
             lambda: org.texts().get("Home_Dropped") == "dropped words", 15)
    # The importer closes once the document is stored.
    wait_for("the importer to close", lambda: not find_windows(IMPORTER_TITLE), 5)
    org.close_through_window_manager(window)


def text_dropped_on_the_editor_goes_into_the_open_document(org):
    window = start(org, [("Work_Open", "open text")])
    # The drag source learns the effect once the editor has taken the text.
    check(drag(org, ["text", "dropped words"], [at(window, EDITOR)]) == "copy",
          "the text was not copied")
    org.close_through_window_manager(window)
    stored = org.texts().get("Work_Open", "")
    check("dropped words" in stored and "open text" in stored,
          "the dropped text is not in the open document: %r" % stored)


def a_drag_given_up_over_the_tree_changes_nothing(org):
    window = start(org, [("Work_Open", "open text")])
    path = os.path.join(org.root, "unwanted.txt")
    write(path, b"unwanted")
    before = read(org.file("corrim.db"))
    check(drag(org, ["files", path], [at(window, SECOND_CATEGORY)], cancel=True) == "none",
          "the drag was not given up")
    time.sleep(1.0)
    check(read(org.file("corrim.db")) == before, "the database changed")
    org.close_through_window_manager(window)
    # The category the drag passed over never became the current one.
    check(ini_value(read(org.file("CV.INI")), "Defaults", "LastCategoryName") == "Work",
          "the category under the drag was selected")


def drag_word_with_shift(at_point, to_point):
    """Selects the word under a point of the editor with a double click and drags it to
    another point, Shift held once the drag is under way (a move, as in any program)."""
    x, y = at_point
    tx, ty = to_point
    run("xdotool", "mousemove", str(x), str(y))
    run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(1.0)  # pressed again at once, it would be a triple click
    run("xdotool", "mousedown", "1")
    for step in range(1, 16):
        run("xdotool", "mousemove", str(x + (tx - x) * step // 15), str(y + (ty - y) * step // 15))
        time.sleep(0.05)
        if step == 3:
            run("xdotool", "keydown", "shift")
    time.sleep(0.5)
    run("xdotool", "mouseup", "1")
    run("xdotool", "keyup", "shift")


def editor_text_dragged_out_stays_in_the_document(org):
    text = "\r\n".join(["line%02d " % i + "words " * 20 for i in range(30)])
    window = start(org, [("Work_Open", text)])
    keys = sorted(org.texts())
    # Onto the category of the open document: the importer opens; Cancel stores nothing.
    drag_word_with_shift(at(window, EDITOR), at(window, FIRST_CATEGORY))
    importer = wait_for("the importer", lambda: (find_windows(IMPORTER_TITLE) or [None])[0])
    run("xdotool", "windowactivate", "--sync", importer, check_rc=False)
    run("xdotool", "key", "Escape")
    wait_for("the importer to close", lambda: not find_windows(IMPORTER_TITLE), 10)
    # Onto another program's window, which takes the text as moved.
    other = subprocess.Popen([os.path.join(org.bin_dir, "drop_window")], env=org.env,
                             stdout=subprocess.PIPE, text=True)
    try:
        line = other.stdout.readline().split()
        check(line[:1] == ["ready"], "the other program's window did not come up")
        drag_word_with_shift(at(window, EDITOR), (int(line[1]), int(line[2])))
        dropped = wait_for("the drop in the other program", lambda: next(
            (l for l in iter(other.stdout.readline, "") if l.startswith("drop")), "none"), 15)
        check(" move " in dropped and "text=words" in dropped, "the other program got %r" % dropped)
        other.wait(timeout=15)
    finally:
        if other.poll() is None:
            other.kill()
            other.wait(timeout=10)
    org.close_through_window_manager(window)
    texts = org.texts()
    check(texts.get("Work_Open") == text, "the document lost text: %r" %
          texts.get("Work_Open", "")[:80])
    check(sorted(texts) == keys, "documents stored: %r" % sorted(texts))


SCENARIOS = [
    files_dropped_on_a_category_and_on_the_list_become_its_documents,
    a_large_file_dropped_frees_the_dragging_program_at_once,
    text_dropped_on_the_tree_is_named_in_the_importer,
    text_dropped_on_the_editor_goes_into_the_open_document,
    a_drag_given_up_over_the_tree_changes_nothing,
    editor_text_dragged_out_stays_in_the_document,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

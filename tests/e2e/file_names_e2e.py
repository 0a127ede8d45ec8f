#!/usr/bin/python3
"""End-to-end scenarios of file names from outside: files whose names hold a line end, a
carriage return, a tab, "|", "\\", a leading "-" or a byte that is not UTF-8, dragged from
another program onto the organizer's list and onto a floater category written in
Windows-1252, and chosen in Import Document. Each becomes exactly one document with a clean
key and a sound header, and no other file is read. A dragged text too large to arrive is
reported and stores nothing."""

import os
import shutil
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from floater_e2e import FLOATER_TITLE, BORDER, ROW  # noqa: E402

# The names and the documents they must become (one table, as the unit tests have it).
TABLE = [
    (b"evil\n.secret", b"evil .secret"),
    (b"a\rb.txt", b"a b.txt"),
    (b"c\td.txt", b"c d.txt"),
    (b"e|f.txt", b"e f.txt"),
    (b"g\\h.txt", b"g h.txt"),
    (b"-rf.txt", b"-rf.txt"),
    (b"caf\xe9.txt", b"caf\xc3\xa9.txt"),
]
# What a name split at its line end, or taken relative to the working folder, would read.
DECOYS = [b"evil", b".secret"]
# The organizer's window, away from the drag source's window (40,60 to 280,260).
LEFT, TOP = 400, 300
FIRST_ROW = (250, 104)
CHOOSER_TITLE = "^Open$"


def write_table(org, with_decoys):
    folder = os.path.join(os.fsencode(org.root), b"drop")
    os.makedirs(folder)
    paths = []
    for i, (name, _) in enumerate(TABLE):
        paths.append(os.path.join(folder, name))
        write(paths[-1], b"text %d" % i)
    if with_decoys:
        for decoy in DECOYS:
            write(os.path.join(folder, decoy), b"never to be read")
            write(os.path.join(os.fsencode(org.root), decoy), b"never to be read")
    return folder, paths


def stored(org):
    """Each record's key (bytes) mapped to its header lines and text, as stored."""
    if not os.path.exists(org.file("corrim.db")):
        return {}
    out = subprocess.run([org.dump_tool, org.file("corrim.db"), org.tmp, "--text"],
                         capture_output=True, timeout=30, check=True).stdout
    records = {}
    for line in out.split(b"\n"):
        if line:
            fields = line.split(b"\t")
            text = fields[-1].replace(b"\\r", b"\r").replace(b"\\n", b"\n")
            records[fields[0]] = (fields[1:-1], text.replace(b"\\t", b"\t").replace(b"\\\\", b"\\"))
    return records


def in_category(org, category):
    """The stored documents of the category (the first run's default one lies elsewhere)."""
    return {k: v for k, v in stored(org).items() if k.startswith(category + b"_")}


def check_one_document_each(org, category):
    records = in_category(org, category)
    wanted = {category + b"_" + document for _, document in TABLE}
    check(set(records) == wanted, "stored %r, wanted %r" % (sorted(records), sorted(wanted)))
    for i, (name, document) in enumerate(TABLE):
        header, text = records[category + b"_" + document]
        check(text == b"text %d\r\n" % i, "%r holds %r" % (document, text))
        check(len(header) >= 7 and header[0] == document, "%r has the header %r" % (document, header))


def uris(paths):
    return ["file://" + urllib.parse.quote(path, safe="/") for path in paths]


def start_organizer(org):
    org.cycle()  # a first run makes the files
    write(org.file("corrim.tre"), b"Work\r\n")
    write(org.file("CV.INI"), b"[Defaults]\r\nLastCategoryName=Work\r\n"
          b"[WindowAttributes]\r\nLeft=%d\r\nTop=%d\r\nWidth=640\r\nHeight=480\r\n" % (LEFT, TOP))
    org.start()
    window = org.main_window()
    wait_for("the window in its place", lambda: window_geometry(window)[:2] == (LEFT, TOP))
    time.sleep(0.5)
    return window


def files_dragged_onto_the_list_become_one_document_each(org):
    window = start_organizer(org)
    _, paths = write_table(org, with_decoys=True)
    x, y, _, _ = window_geometry(window)
    check(drag(org, ["uris"] + uris(paths), [(x + FIRST_ROW[0], y + FIRST_ROW[1])]) == "copy",
          "the files were not taken")
    wait_for("a document for each file", lambda: len(in_category(org, b"Work")) == len(TABLE), 15)
    check_one_document_each(org, b"Work")
    org.close_through_window_manager(window)


def files_chosen_in_import_document_become_one_document_each(org):
    window = start_organizer(org)
    folder, _ = write_table(org, with_decoys=False)
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "ctrl+g")
    chooser = wait_for("the file chooser", lambda: (find_windows(CHOOSER_TITLE) or [None])[0])
    run("xdotool", "windowactivate", "--sync", chooser, check_rc=False)
    # Into the folder by its path, then every file of it.
    run("xdotool", "type", "--clearmodifiers", "--delay", "10", os.fsdecode(folder))
    run("xdotool", "key", "--clearmodifiers", "Return")
    time.sleep(0.3)
    run("xdotool", "key", "--clearmodifiers", "Tab", "ctrl+a", "Return")
    wait_for("a document for each file", lambda: len(in_category(org, b"Work")) == len(TABLE), 15)
    check_one_document_each(org, b"Work")
    org.close_through_window_manager(window)


def the_chooser_takes_home_dot_steps_and_hidden_files_by_keys(org):
    # "~/fixB", then "../imp" from there, then Ctrl+H and the first row: the hidden file, which
    # sorts first once shown (without Ctrl+H the first row is "notes.txt").
    window = start_organizer(org)
    root = os.fsencode(org.root)
    os.makedirs(os.path.join(root, b"fixB"))
    os.makedirs(os.path.join(root, b"imp"))
    write(os.path.join(root, b"imp", b".hid.txt"), b"hidden text")
    write(os.path.join(root, b"imp", b"notes.txt"), b"plain text")
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "ctrl+g")
    chooser = wait_for("the file chooser", lambda: (find_windows(CHOOSER_TITLE) or [None])[0])
    run("xdotool", "windowactivate", "--sync", chooser, check_rc=False)
    for typed in ("~/fixB", "../imp"):
        run("xdotool", "type", "--clearmodifiers", "--delay", "10", typed)
        run("xdotool", "key", "--clearmodifiers", "Return")
        time.sleep(0.3)
    run("xdotool", "key", "--clearmodifiers", "ctrl+h")
    time.sleep(0.3)
    run("xdotool", "key", "--clearmodifiers", "Tab", "Down", "Up", "Return")
    wait_for("the hidden file imported", lambda: b"Work_.hid.txt" in in_category(org, b"Work"), 15)
    check(in_category(org, b"Work")[b"Work_.hid.txt"][1] == b"hidden text\r\n",
          "another text: %r" % in_category(org, b"Work"))
    org.close_through_window_manager(window)


def files_dropped_on_a_windows_1252_floater_category_become_one_document_each(org):
    # The floater over a tree file that another program wrote in Windows-1252.
    shutil.copy2(os.path.join(org.bin_dir, "floater"), org.program_dir)
    write(org.file("corrim.tre"), b"B\xfcro\r\n")
    write(org.file("CV.INI"), b"[Popup]\r\nTop=%d\r\nLeft=%d\r\n" % (TOP, LEFT))
    floater = subprocess.Popen([os.path.join(org.program_dir, "floater")], env=org.env,
                               cwd=org.root, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for("the floater", lambda: (find_windows(FLOATER_TITLE) or [None])[0])
        wait_for("the floater in its place", lambda: window_geometry(window)[:2] == (LEFT, TOP))
        _, paths = write_table(org, with_decoys=True)
        # Onto the face, which turns into the tree, then onto the one category.
        face = (LEFT + 50, TOP + 50)
        category = (LEFT + 40, TOP + BORDER + 2 + ROW // 2)
        drag(org, ["uris"] + uris(paths), [face, category])
        wait_for("a document for each file",
                 lambda: len(in_category(org, b"B\xfcro")) == len(TABLE), 15)
        check_one_document_each(org, b"B\xfcro")
    finally:
        floater.kill()
        floater.wait(timeout=10)


def a_text_too_large_for_the_drag_is_reported_and_stores_nothing(org):
    window = start_organizer(org)
    before = read(org.file("corrim.db"))
    x, y, _, _ = window_geometry(window)
    # 20 MB of text, more than the desktop's drag protocol hands over: it arrives empty.
    drag(org, ["bigtext", str(20 * 1000 * 1000)], [(x + 80, y + 85)])
    box = wait_for("the message", lambda: (find_boxes() or [None])[0], 30)
    check(not find_windows("^Document Importer$"), "the importer opened for nothing")
    # Every error box is also written to the error output.
    check("The dropped text could not be read." in org.stderr(), "another message: " + org.stderr())
    run("xdotool", "windowactivate", "--sync", box, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "Return")
    wait_for("the message to go", lambda: not find_boxes(), 10)
    check(read(org.file("corrim.db")) == before, "something was stored")
    org.close_through_window_manager(window)


SCENARIOS = [
    files_dragged_onto_the_list_become_one_document_each,
    files_chosen_in_import_document_become_one_document_each,
    the_chooser_takes_home_dot_steps_and_hidden_files_by_keys,
    files_dropped_on_a_windows_1252_floater_category_become_one_document_each,
    a_text_too_large_for_the_drag_is_reported_and_stores_nothing,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

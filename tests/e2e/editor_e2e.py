#!/usr/bin/python3
"""End-to-end scenarios of the editor: the first document of an empty category, made by Import
Document, has its tool bar as soon as it is typed in; a link typed without its scheme, clicked
in the real window, reaches the desktop's opener (a recorder first on PATH stands in for
xdg-open) as one argument with "http://" put in front, and a link to a file put in with Insert
Hot Link or dropped from another program opens exactly that file, whatever its name holds (its
bytes need not be UTF-8); more edits than the undo history
holds and a paste are saved when the user turns to another row; the position panel follows
real typing and arrow keys,
and the gutter's bookmarks are set and followed with the keys and stored with the document
(the panel and the enabled state of the buttons are read as a screen reader reads them),
with the digit keys of US, German, French and British keyboards alike; a word selected by a
double click and dragged with the mouse to another line moves there, unless it lies in a
template field; a document of 25,000 lines opens in the window as it starts (line numbers
shown), takes typing at its end, is saved and the window closes, a hang showing as a time-out."""

import os
import re
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, texts, type_text  # noqa: E402
from links_e2e import EDITOR_POINT, install_opener_recorder, opened  # noqa: E402
from accessibility import Atspi, Program, publish  # noqa: E402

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


def panel(program):
    """The position panel as it reads, e.g. "offset: 0 parag: 1 line: 1 col: 1 INSERT"."""
    return " ".join(program.panel("offset:"))


def position(program):
    """The panel's numbers by their captions."""
    texts = program.panel("offset:")
    return {texts[i]: int(texts[i + 1]) for i in range(0, len(texts) - 1, 2)}


def panel_reads(program, expected):
    last = []

    def probe():
        last[:] = [panel(program)]
        return last[0] == expected
    try:
        wait_for("the panel", probe, 10)
    except Failure:
        raise Failure("the panel reads %r, not %r" % (last[0], expected))


def offered(program, caption):
    """Whether the tool button of that caption is enabled; for Save also File > Save, which
    must agree with it."""
    try:
        button = program.sensitive(Atspi.Role.PUSH_BUTTON, caption)
    except Failure:
        # The style and gutter buttons stay down when pressed.
        button = program.sensitive(Atspi.Role.CHECK_BOX, caption)
    if caption == "Save":
        check(program.sensitive(Atspi.Role.MENU_ITEM, caption) == button,
              "the Save button and File > Save disagree")
    return button


def panel_and_gutter_follow_the_keys(org):
    publish(org)
    org.start()
    window = org.main_window()
    program = Program(org)
    key = "Default Category_Default Document."
    keys(window, "Tab", "Tab")
    panel_reads(program, "offset: 0 parag: 1 line: 1 col: 1 INSERT")
    check(not offered(program, "Save"), "Save offered for an unchanged document")
    check(not offered(program, "Print"), "Print offered for an empty document")

    # A paragraph end counts two characters.
    type_text(window, "ab\nc")
    panel_reads(program, "offset: 5 parag: 2 line: 2 col: 2 INSERT")
    check(offered(program, "Save") and offered(program, "Print"), "Save or Print not offered")
    keys(window, "Left")
    panel_reads(program, "offset: 4 parag: 2 line: 2 col: 1 INSERT")
    keys(window, "Up", "End")
    panel_reads(program, "offset: 2 parag: 1 line: 1 col: 3 INSERT")
    # The Insert key switches to overwriting, and the panel says so.
    keys(window, "Insert", "Home")
    panel_reads(program, "offset: 0 parag: 1 line: 1 col: 1 OVERWRITE")
    type_text(window, "X")
    panel_reads(program, "offset: 1 parag: 1 line: 1 col: 2 OVERWRITE")
    keys(window, "Insert")
    panel_reads(program, "offset: 1 parag: 1 line: 1 col: 2 INSERT")

    # A paragraph long enough to wrap: Up within it moves a display line, not a paragraph.
    keys(window, "ctrl+End", "Return")
    long_paragraph = "wrapped " * 60
    type_text(window, long_paragraph)
    at = wait_for("the paragraph to be typed", lambda: position(program)["offset:"] == len(
        "Xb\r\nc\r\n" + long_paragraph) and position(program), 10)
    check(at["parag:"] == 3 and at["line:"] >= 5, "not wrapped: " + panel(program))
    last_line = at["line:"]
    keys(window, "Up")
    wait_for("the caret to go up a display line",
             lambda: position(program)["line:"] == last_line - 1, 10)
    check(position(program)["parag:"] == 3, "Up left the paragraph: " + panel(program))
    keys(window, "ctrl+s")
    wait_for("the save", lambda: not offered(program, "Save"), 10)

    # Bookmark 5 on that display line; 3 cannot join it there. Ctrl+5 leads back to it.
    keys(window, "ctrl+shift+5")
    wait_for("the bookmark to count as a change", lambda: offered(program, "Save"), 10)
    keys(window, "ctrl+shift+3", "ctrl+Home")
    panel_reads(program, "offset: 0 parag: 1 line: 1 col: 1 INSERT")
    keys(window, "ctrl+3")
    time.sleep(0.3)
    panel_reads(program, "offset: 0 parag: 1 line: 1 col: 1 INSERT")
    keys(window, "ctrl+5")
    wait_for("Ctrl+5 to lead to the bookmark",
             lambda: position(program)["line:"] == last_line - 1, 10)
    check(position(program)["parag:"] == 3, "the bookmark is elsewhere: " + panel(program))
    keys(window, "ctrl+s")
    header, text = wait_for("the bookmark to be stored",
                            lambda: stored_with_bookmarks(org, key, "%d:5," % (last_line - 2)), 15)
    check(text.startswith("Xb\r\nc\r\nwrapped "), "stored text %r" % text[:20])
    check(header[5] == str(last_line - 2), "caret line stored as %r" % header[5])
    org.close_through_window_manager(window)


def stored_with_bookmarks(org, key, bookmarks):
    """The record of key once its bookmark line reads bookmarks."""
    record = texts(org).get(key)
    return record if record and len(record[0]) > 8 and record[0][8] == bookmarks else None


def program_dialog(org, main):
    """A dialog window of the organizer other than its main window, once one shows."""
    def probe():
        out = run("xdotool", "search", "--onlyvisible", "--pid", str(org.process.pid),
                  check_rc=False)
        found = [w for w in out.split() if w != main and is_dialog(w)]
        return found[0] if found else None
    return wait_for("a dialog of the organizer", probe, 15)


def type_slowly(text):
    """Types text; a character the keyboard lacks goes on its own, with time for the
    program to learn the key xdotool lends it."""
    for part in re.split(r"([^\x20-\x7e])", text):
        if not part:
            continue
        if ord(part[0]) > 0x7e:
            time.sleep(0.3)
            run("xdotool", "type", "--clearmodifiers", "--delay", "300", part)
            time.sleep(0.3)
        else:
            run("xdotool", "type", "--clearmodifiers", "--delay", "20", part)


def insert_file_link(org, window, path):
    """Edit > Insert Hot Link to file..., the file's path typed into the file dialog, in an
    emptied editor; saved, so that the stored text shows the link went in. xdotool types a
    letter the keyboard lacks through a key it lends for a moment, which a loaded machine can
    lose: then the dialog had another name and nothing went in, and the link is put in again."""
    for attempt in range(3):
        before = {key: text for key, (_, text) in texts(org).items()}
        keys(window, "ctrl+a", "Delete")
        keys(window, "alt+e", "h")
        dialog = program_dialog(org, window)
        run("xdotool", "windowactivate", "--sync", dialog, check_rc=False)
        type_slowly(path)
        run("xdotool", "key", "--clearmodifiers", "Return")
        wait_for("the file dialog to close", lambda: not [
            w for w in run("xdotool", "search", "--onlyvisible", "--pid",
                           str(org.process.pid), check_rc=False).split() if w == dialog], 10)
        keys(window, "ctrl+s")
        try:
            wait_for("the link to be stored", lambda: [
                key for key, (_, text) in texts(org).items() if text and text != before.get(key)],
                10)
            return
        except Failure:
            print("the link to %r did not go in (attempt %d)" % (path, attempt + 1))
    raise Failure("no link to %r went in" % path)


def file_links_open_the_very_file_they_were_made_for(org):
    record = install_opener_recorder(org)
    folder = os.path.join(org.root, "linked files")
    os.makedirs(folder)
    names = ["a b.txt", "100%41.txt", "x#:5 y.txt", "\u00fc.txt", "[f] <g>.txt"]
    # A file that a click decoding the link twice over would open instead.
    for name in names + ["100A.txt"]:
        write(os.path.join(folder, name), b"text")
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab")
    for name in names:
        path = os.path.join(folder, name)
        insert_file_link(org, window, path)
        # The link on every line of the editor, so that a click there lands on it.
        keys(window, "ctrl+a", "ctrl+c", "End")
        run("xdotool", "key", "--clearmodifiers", *(["Return", "ctrl+v"] * 24))
        seen = opened(record)
        run("xdotool", "mousemove", "--window", window, *EDITOR_POINT, "click", "1")
        wait_for("the link to reach the opener", lambda: opened(record) != seen, 10)
        check(opened(record)[len(seen):] == path + "\n---\n",
              "%r opened %r" % (name, opened(record)[len(seen):]))
    org.close_through_window_manager(window)


def a_dropped_file_whose_name_is_not_utf8_opens_on_a_click(org):
    """A file whose name is not UTF-8, dragged from another program onto the editor: its link
    keeps the name's bytes (escaped, with no U+FFFD in the stored text), and a click on it
    hands the desktop's opener exactly that path."""
    record = install_opener_recorder(org)
    folder = os.path.join(os.fsencode(org.root), b"linked files")
    path = os.path.join(folder, b"caf\xe9 \x81\x9d.txt")
    write(path, b"text")
    link = "file://" + urllib.parse.quote(path, safe=b"/")
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab")
    x, y, _, _ = window_geometry(window)
    # Dropped near the left edge of the text: few blanks of the space beyond a line's end
    # come before it.
    check(drag(org, ["uris", link], [(x + 45, y + int(EDITOR_POINT[1]))]) == "copy",
          "the file was not taken")
    # The link on every line of the editor, so that a click there lands on it.
    keys(window, "ctrl+a", "ctrl+c", "ctrl+End")
    run("xdotool", "key", "--clearmodifiers", *(["ctrl+v"] * 24))
    keys(window, "ctrl+s")
    stored = wait_for("the link to be stored", lambda: [
        text for _, (_, text) in texts(org).items() if "file://" in text], 15)[0]
    check(stored.lstrip(" ").startswith(link + "\r\n") and "\ufffd" not in stored,
          "stored %r, not the link %r" % (stored[:80], link))
    run("xdotool", "mousemove", "--window", window, *EDITOR_POINT, "click", "1")
    wait_for("the link to reach the opener", lambda: os.path.exists(record), 10)
    got = wait_for("the whole path", lambda: read(record).endswith(b"---\n") and read(record), 10)
    check(got == path + b"\n---\n", "the click opened %r, not %r" % (got, path))
    org.close_through_window_manager(window)


# What the top-row digit keys give unshifted on each layout; xdotool presses the key that
# gives a key name, so these are the digit keys themselves (a French keyboard types the
# digits with Shift).
DIGIT_KEYS = {
    "us": [str(d) for d in range(10)],
    "de": [str(d) for d in range(10)],
    "gb": [str(d) for d in range(10)],
    "fr": ["agrave", "ampersand", "eacute", "quotedbl", "apostrophe", "parenleft", "minus",
           "egrave", "underscore", "ccedilla"],
}


def bookmarks_by_the_digit_keys_on_every_layout(org):
    # Short paragraphs: each takes one display line.
    org.cycle()
    store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
    lines = ["p%d" % i for i in range(12)]
    run(store, org.file("corrim.db"), STORED_KEY, "", "\r\n".join(lines))
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab")
    # Bookmark n set on line line with Ctrl+Shift and the digit's key, then followed with
    # Ctrl and the same key; a "!" typed there shows where the caret went.
    layouts = [("us", 1, 2), ("de", 3, 4), ("fr", 5, 6), ("gb", 7, 8)]
    try:
        for layout, digit, line in layouts:
            run("setxkbmap", layout)
            time.sleep(0.5)
            key = DIGIT_KEYS[layout][digit]
            keys(window, "ctrl+Home", *["Down"] * line, "ctrl+shift+" + key, "ctrl+End")
            keys(window, "ctrl+" + key)
            type_text(window, "!")
    finally:
        run("setxkbmap", "us")
    keys(window, "ctrl+s")
    expected = ["!" + text if i in (2, 4, 6, 8) else text for i, text in enumerate(lines)]
    header, text = wait_for("the document to be stored", lambda: (
        texts(org).get(STORED_KEY, ([], ""))[1] == "\r\n".join(expected) and
        texts(org)[STORED_KEY]), 15)
    for _, digit, line in layouts:
        check("%d:%d," % (line, digit) in header[8], "bookmarks stored as %r" % header[8])
    org.close_through_window_manager(window)


def many_edits_and_a_paste_are_saved_on_a_row_change(org):
    # More separate edits than the undo history holds, and a paste of more lines than it
    # holds commands, each the last edit before the user turns to another row: the history
    # is emptied by them, and the document is still saved.
    org.cycle()
    store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
    run(store, org.file("corrim.db"), STORED_KEY, "", "start")
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab")
    run("xdotool", "key", "--clearmodifiers", "--delay", "5", *(["x", "Home"] * 257))
    typed = "x" * 257 + "start"
    keys(window, "shift+Tab", "Down")
    wait_for("the typed edits to be stored", lambda: org.texts().get(STORED_KEY) == typed, 15)
    # 200 lines typed into the other document and copied, then pasted into the first.
    keys(window, "Tab")
    run("xdotool", "key", "--clearmodifiers", "--delay", "5", *(["l", "Return"] * 200))
    keys(window, "ctrl+a", "ctrl+c", "shift+Tab", "Up", "Tab", "ctrl+End", "ctrl+v")
    keys(window, "shift+Tab", "Down")
    wait_for("the paste to be stored", lambda: org.texts().get(STORED_KEY) == typed + "l\r\n" *
             200, 15)
    org.close_through_window_manager(window)


KEY = "Default Category_Default Document."
# Listed before the default document, so it is the one open at start.
STORED_KEY = "Default Category_Alpha"


def drag_word_in_editor(org, lines, dx, dy, typed=True):
    """Types the lines into the editor (or stores them as the document beforehand),
    double-clicks the word under the editor's point and drags it by (dx, dy); returns the
    stored text's lines once the window is closed."""
    if not typed:
        org.cycle()  # a first run makes the files
        store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
        run(store, org.file("corrim.db"), STORED_KEY, "", "\r\n".join(lines))
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab")
    if typed:
        type_text(window, "\n".join(lines))
    x, y = (int(v) for v in EDITOR_POINT)
    run("xdotool", "mousemove", "--window", window, str(x), str(y))
    run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
    # Pressed again at once, it would be a triple click.
    time.sleep(1.0)
    run("xdotool", "mousedown", "1")
    for step in range(1, 13):
        run("xdotool", "mousemove", "--window", window,
            str(x + dx * step // 12), str(y + dy * step // 12))
        time.sleep(0.05)
    time.sleep(0.3)
    run("xdotool", "mouseup", "1")
    time.sleep(0.3)
    org.close_through_window_manager(window)
    return org.texts()[KEY if typed else STORED_KEY].split("\r\n")


def dragged_text_moves_within_the_editor(org):
    word = "x" * 24
    # Moved up a few lines, the word goes into the word of another line.
    lines = drag_word_in_editor(org, [word + " tail"] * 30, 0, -60)
    # Moved, not copied: as many x as before, and the line it left holds the rest alone.
    check(sum(line.count("x") for line in lines) == 30 * len(word),
          "the dragged word was copied or lost: %r" % lines)
    check(lines.count(" tail") == 1, "no line lost its word: %r" % lines)


def text_of_a_template_field_is_not_dragged_away(org):
    # The word of a field dragged to the plain text of another line: taking it out of the
    # field is refused as cutting there is, so nothing changes.
    # (Typing cannot make the fields: what follows a "[" typed first is inside it.)
    text = ["[" + "x" * 20 + "] " + "tail" * 12] * 30
    lines = drag_word_in_editor(org, text, 180, -60, typed=False)
    check(lines == text, "the field's text was moved: %r" % lines)


def first_document_of_an_empty_category_has_its_tool_bar(org):
    org.cycle()  # a first run makes the files
    write(org.file("corrim.tre"), b"Default Category\r\nEmpty\r\n")
    imported = os.path.join(org.root, "plan.txt")
    write(imported, b"plan")
    publish(org)
    org.start()
    window = org.main_window()
    program = Program(org)
    # The empty category is listed: no document, the editor and its tool bar are off.
    keys(window, "Down")
    wait_for("the tool bar to be off", lambda: not offered(program, "B"), 10)
    keys(window, "ctrl+g")
    chooser = wait_for("the file dialog", lambda: (find_windows("^Open$") or [None])[0], 15)
    type_text(chooser, imported)
    keys(chooser, "Return")
    wait_for("the imported document", lambda: "Empty_plan.txt" in texts(org), 15)
    # Typed into at once, without a menu opened first: its commands are there.
    keys(window, "Tab", "Tab", "ctrl+End")
    type_text(window, " more")
    for caption in ("Save", "Print", "Search", "Spell", "B", "#", "Undo", "Document Reminder"):
        wait_for(caption + " to be offered", lambda: offered(program, caption), 10)
    org.close_through_window_manager(window)


def long_document_opens_types_saves_and_closes(org):
    org.cycle()  # a first run makes the files
    lines = ["Line %d: call [Order] at #:555-%04d www.example.com/%d" % (i, i % 10000, i)
             for i in range(25000)]
    text = "\r\n".join(lines)
    path = os.path.join(org.root, "long.txt")
    write(path, text.encode())
    store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
    run(store, org.file("corrim.db"), STORED_KEY, "", "--file", path)
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab", "ctrl+End")
    type_text(window, " typed")
    keys(window, "ctrl+s")
    wait_for("the typed text to be saved",
             lambda: org.texts().get(STORED_KEY) == text + " typed", 60)
    org.close_through_window_manager(window)


SCENARIOS = [
    first_document_of_an_empty_category_has_its_tool_bar,
    clicked_link_reaches_the_opener_completed,
    file_links_open_the_very_file_they_were_made_for,
    a_dropped_file_whose_name_is_not_utf8_opens_on_a_click,
    panel_and_gutter_follow_the_keys,
    bookmarks_by_the_digit_keys_on_every_layout,
    many_edits_and_a_paste_are_saved_on_a_row_change,
    dragged_text_moves_within_the_editor,
    text_of_a_template_field_is_not_dragged_away,
    long_document_opens_types_saves_and_closes,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

#!/usr/bin/python3
"""End-to-end scenario of template fields on a real desktop: Tab walks from field to field,
the value typed after a field's "]" is kept, while typing and Ctrl+X inside a field are
refused with "Read Only Template Area" in the status bar, as is a middle-click paste; so are
the text control's own bindings (Ctrl+K, Ctrl+Backspace), the tab, page-break and style keys
and text dragged in from another program."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, texts, type_text  # noqa: E402

KEY = "Default Category_Form"
REFUSED = "status: Read Only Template Area"


def statuses(org):
    return [line for line in org.stderr().splitlines() if "status:" in line]


def wait_for_status(org, text, after):
    """Waits for a status line with text beyond the first `after` status lines."""
    return wait_for("the status " + repr(text),
                    lambda: any(line.rstrip().endswith(text) for line in statuses(org)[after:]), 10)


def open_document(org, text):
    """Starts with the one document holding text, its status texts traced, and goes from the
    tree over the list into the editor, the caret at the text's start."""
    store = os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store")
    write(org.file("corrim.tre"), b"Default Category\r\n")
    run(store, org.file("corrim.db"), KEY, "", text)
    org.env["QT_LOGGING_RULES"] = "corrim.status.debug=true"
    org.start()
    window = org.main_window()
    keys(window, "Tab", "Tab")
    return window


def template_fields_by_real_keys(org):
    window = open_document(org, "Name: [Name] Town: [Town]")
    # Tab goes to after each field, where the value is typed.
    keys(window, "Tab")
    type_text(window, "Ann")
    keys(window, "Tab")
    type_text(window, "Oslo")

    # Typed inside a field: refused.
    seen = len(statuses(org))
    keys(window, "Home", *["Right"] * 8)
    type_text(window, "Z")
    wait_for_status(org, "Read Only Template Area", seen)
    # A key let through empties the status.
    seen = len(statuses(org))
    keys(window, "End")
    type_text(window, "!")
    wait_for_status(org, "status:", seen)
    check(statuses(org)[-1].rstrip().endswith("status:"), "status after a typed key: %r" %
          statuses(org)[-1])

    # Ctrl+X of a selection that starts inside a field: refused, the text stays.
    seen = len(statuses(org))
    keys(window, "Home", *["Right"] * 8, "shift+Right", "shift+Right", "ctrl+x")
    wait_for_status(org, "Read Only Template Area", seen)

    # Closing saves what was typed: only the values after the fields.
    org.close_through_window_manager(window)
    text = texts(org)[KEY][1]
    check(text == "Name: [Name]Ann Town: [Town]Oslo!", "stored text %r" % text)


def middle_click_paste_into_a_field_is_refused(org):
    # One field open to the paragraph's end, long enough to fill the whole editor.
    field = "[" + "word " * 3000
    window = open_document(org, field)
    # Typed at the paragraph's start, outside the field; then a selection, which becomes the
    # text a middle-click pastes.
    type_text(window, "a")
    keys(window, "ctrl+Home", "shift+Right", "shift+Right")
    seen = len(statuses(org))
    check(statuses(org)[-1].rstrip().endswith("status:"), "status %r" % statuses(org)[-1])
    # A middle-click low in the editor, where the field's words are.
    x, y, width, height = window_geometry(window)
    run("xdotool", "mousemove", str(x + width - 80), str(y + height - 60), "click", "2")
    wait_for_status(org, "Read Only Template Area", seen)
    org.close_through_window_manager(window)
    text = texts(org)[KEY][1]
    check(text == "a" + field, "stored text begins %r and has %d characters" %
          (text[:20], len(text)))


def bindings_styles_and_drops_leave_fields_alone(org):
    # The second paragraph is a field left open, long enough to fill the editor.
    field = "[" + "word " * 3000
    text = "Name: [Name] rest and more\r\n" + field
    window = open_document(org, text)

    def refused(*names):
        seen = len(statuses(org))
        keys(window, "ctrl+Home", *["Right"] * 9, *names)
        wait_for_status(org, "Read Only Template Area", seen)

    refused("ctrl+k")  # delete to the line's end, from inside the field
    refused("ctrl+t")  # a tab
    refused("ctrl+p")  # a page break
    refused("ctrl+b")  # bold
    seen = len(statuses(org))
    keys(window, "ctrl+Home", *["Right"] * 13, "ctrl+BackSpace")  # after "] "
    wait_for_status(org, "Read Only Template Area", seen)
    # The same binding outside a field works: the paragraph loses its end.
    keys(window, "ctrl+Home", *["Right"] * 17, "ctrl+k")
    # Text dragged in from another program, let go over the open field.
    x, y, width, height = window_geometry(window)
    seen = len(statuses(org))
    drag(org, ["text", "dragged in"], [(x + width - 80, y + height - 60)])
    wait_for_status(org, "Read Only Template Area", seen)
    org.close_through_window_manager(window)
    stored = texts(org)[KEY][1]
    check(stored == "Name: [Name] rest\r\n" + field,
          "stored text begins %r and has %d characters" % (stored[:30], len(stored)))


SCENARIOS = [
    template_fields_by_real_keys,
    middle_click_paste_into_a_field_is_refused,
    bindings_styles_and_drops_leave_fields_alone,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

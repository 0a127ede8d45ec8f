#!/usr/bin/python3
"""End-to-end scenario of the options dialog: opened from the Edit menu with the keyboard, the
SMTP server typed on its "E-Mail Info" page, and OK, which writes it to CV.INI at once."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys  # noqa: E402

SERVER = "mail.example.org"


def options_dialog():
    return (find_windows("^Options$") or [None])[0]


def smtp_server_typed_in_the_options_reaches_the_settings_file(org):
    org.start()
    window = org.main_window()
    open_menu(org.process.pid, window, "alt+e")
    run("xdotool", "key", "--clearmodifiers", "o")
    dialog = wait_for("the options dialog", options_dialog, 15)
    run("xdotool", "windowactivate", "--sync", dialog, check_rc=False)
    # The last page, "E-Mail Info", whose SMTP server edit follows the list, its edits and
    # the Add button in the focus order (Update and Delete wait for a selected row).
    keys(dialog, *["ctrl+Tab"] * 3)
    keys(dialog, *["Tab"] * 5)
    run("xdotool", "type", "--clearmodifiers", "--delay", "20", SERVER)
    keys(dialog, "Return")
    wait_for("the dialog to close", lambda: options_dialog() is None, 10)
    wait_for("the server in CV.INI", lambda: os.path.exists(org.file("CV.INI")) and ini_value(
        read(org.file("CV.INI")), "EMail", "Server") == SERVER, 10)
    mode = os.stat(org.file("CV.INI")).st_mode & 0o777
    check(mode == 0o600, "CV.INI has mode %o" % mode)
    org.close_through_window_manager(window)


SCENARIOS = [
    smtp_server_typed_in_the_options_reaches_the_settings_file,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

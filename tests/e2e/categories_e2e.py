#!/usr/bin/python3
"""End-to-end scenarios of categories: a reminder already due raises the alarm window at the
next minute check, and its OK opens the document and clears the reminder; Rename Category
from the menu while the editor has the focus, kept through the edit's own pop-up menu."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403

ALARM_TITLE = "^Document Reminder$"


def due_reminder_raises_the_alarm(org):
    org.cycle()  # a first run makes the database, tree and settings
    due = time.time() - 60
    run(os.path.join(os.path.dirname(org.dump_tool), "e2e_db_store"), org.file("corrim.db"),
        "Default Category_Call", "%.10f" % (due / SECONDS_PER_DAY + UNIX_EPOCH_DAYS),
        "call back")
    settings = read(org.file("CV.INI")).replace(b"ReminderAlarm=0", b"ReminderAlarm=1")
    check(b"ReminderAlarm=1" in settings, "no ReminderAlarm setting to switch on")
    write(org.file("CV.INI"), settings)

    org.start()
    window = org.main_window()
    # The check runs once a minute.
    alarm = wait_for("the alarm window", lambda: (find_windows(ALARM_TITLE) or [None])[0],
                     timeout=75, interval=0.5)
    run("xdotool", "windowactivate", "--sync", alarm, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "Return")
    wait_for("the alarm window to close", lambda: not find_windows(ALARM_TITLE), 10)
    # OK opened the document and stored it without its reminder.
    wait_for("the reminder to be cleared",
             lambda: any(r[0] == "Default Category_Call" and r[2] == "" for r in org.records()),
             10)
    org.close_through_window_manager(window)


def keys(*names):
    for name in names:
        run("xdotool", "key", "--clearmodifiers", name)


def rename_category_from_the_menu(org):
    """Documents > Categories > Rename Category, each menu waited for."""
    open_submenu(org.process.pid, "alt+d")
    open_submenu(org.process.pid, "c")
    keys("r")


def rename_from_the_menu_while_editing(org):
    org.cycle()  # a first run makes Default Category with its document
    org.start()
    window = org.main_window()
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    wait_for("the window to take the focus",
             lambda: run("xdotool", "getactivewindow", check_rc=False).strip() == window, 10)
    # The tree has the focus at start; Tab leads to the list and on to the editor.
    keys("Tab", "Tab")
    # Documents > Categories > Rename Category, then the new name.
    rename_category_from_the_menu(org)
    keys("ctrl+a")
    run("xdotool", "type", "--delay", "20", "Jobs")
    keys("Return")
    wait_for("the records to take the new name",
             lambda: [r[0] for r in org.records()] == ["Jobs_Default Document."], 15)

    # The edit's own pop-up menu takes the focus for a moment; the rename goes on after it.
    rename_category_from_the_menu(org)
    open_submenu(org.process.pid, "Menu")
    keys("Escape", "ctrl+a")
    run("xdotool", "type", "--delay", "20", "Home")
    keys("Return")
    wait_for("the records to take the second name",
             lambda: [r[0] for r in org.records()] == ["Home_Default Document."], 15)
    org.close_through_window_manager(window)
    check(read(org.file("corrim.tre")) == b"Home\r\n",
          "tree file: %r" % read(org.file("corrim.tre")))


SCENARIOS = [
    due_reminder_raises_the_alarm,
    rename_from_the_menu_while_editing,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

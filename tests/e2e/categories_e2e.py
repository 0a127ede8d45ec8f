#!/usr/bin/python3
"""End-to-end scenario of the reminder alarm: a reminder already due raises the alarm window
at the next minute check, and its OK opens the document and clears the reminder."""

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


SCENARIOS = [
    due_reminder_raises_the_alarm,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

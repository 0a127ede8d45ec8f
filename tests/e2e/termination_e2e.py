#!/usr/bin/python3
"""End-to-end scenarios of how the organizer ends and how a slow whois server is left: a
server that drips its answer is left with Esc and with the window manager's close, and a
termination signal ends the program whatever holds it (a dripping server, the start-up's box,
a modal dialog): the first asks for a close, and a second one ends a program whose close
has not been carried out."""

import os
import signal
import socket
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, texts, type_text  # noqa: E402

WHOIS_DIALOG = "^Whois Search$"
EMAIL_DIALOG = "^E-Mail Document$"
MOD_SHIFT, MOD_ALT = 1, 8
KEYSYM_F9 = 0xffc6
TAKEN = "a termination signal asks for a close"


class DrippingServer:
    """A whois server on 127.0.0.1 that answers every query with one byte a second, for ever:
    each byte would restart a read's time-out."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.port = self.listener.getsockname()[1]
        self.queries = 0
        self.stopped = threading.Event()
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while not self.stopped.is_set():
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.drip, args=(connection,), daemon=True).start()

    def drip(self, connection):
        with connection:
            if not read_line(connection).endswith(b"\r\n"):
                return
            self.queries += 1
            while not self.stopped.wait(1.0):
                try:
                    connection.sendall(b"x")
                except OSError:
                    return

    def close(self):
        self.stopped.set()
        self.listener.close()


def start_with_server(org, server):
    write(org.file("CV.INI"), ("[Whois]\r\nServer=127.0.0.1:%d\r\n" % server.port).encode())
    org.env["QT_LOGGING_RULES"] = "corrim.end.debug=true"
    org.start()
    return org.main_window()


def ask_whois(window, server, name):
    asked = server.queries
    keys(window, "ctrl+w")
    dialog = wait_for("the whois name dialog",
                      lambda: (find_windows(WHOIS_DIALOG) or [None])[0], 15)
    type_text(dialog, name)
    keys(dialog, "Return")
    wait_for("the query to reach the server", lambda: server.queries > asked, 15)


def a_dripping_server_is_left_with_esc_and_with_a_close(org):
    server = DrippingServer()
    try:
        window = start_with_server(org, server)
        ask_whois(window, server, "slow.test")
        keys(window, "Escape")
        key = "Default Category_slow.test"
        wait_for("the query to end", lambda: key in texts(org), 10)
        check(texts(org)[key][1] == "", "stored %r" % (texts(org)[key],))
        check(org.process.poll() is None, "the organizer ended")

        ask_whois(window, server, "slower.test")
        org.close_through_window_manager(window)
        check("Default Category_slower.test" in texts(org), "no document of the query")
    finally:
        server.close()


def end_after_signals(org, first_is_enough):
    """Sends SIGTERM, waits until the program has taken it, then sends a second one when it
    still runs; returns the exit code."""
    org.process.send_signal(signal.SIGTERM)
    wait_for("the signal to be taken", lambda: TAKEN in org.stderr(), 15)
    if first_is_enough:
        try:
            return org.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("the first signal did not end the organizer")
    check(org.process.poll() is None, "ended after the first signal")
    org.process.send_signal(signal.SIGTERM)
    try:
        return org.process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the second signal did not end the organizer")


def a_signal_ends_the_program_whatever_holds_it(org):
    # A query that a server drips: the close that the signal asks for ends the query.
    server = DrippingServer()
    try:
        window = start_with_server(org, server)
        ask_whois(window, server, "slow.test")
        code = end_after_signals(org, first_is_enough=True)
        check(code == 0, "exit code %d:\n%s" % (code, org.stderr()))
    finally:
        server.close()

    # A modal dialog: the close is carried out from its loop.
    org.start()
    window = org.main_window()
    keys(window, "ctrl+e")
    wait_for("the e-mail dialog", lambda: find_windows(EMAIL_DIALOG), 15)
    code = end_after_signals(org, first_is_enough=True)
    check(code == 0, "exit code %d:\n%s" % (code, org.stderr()))

    # The start-up's box: the close waits for the window to be up, the second signal ends it.
    with HeldKey(org, MOD_ALT | MOD_SHIFT, KEYSYM_F9):
        org.start()
        wait_for("the refusal box", lambda: find_boxes())
        code = end_after_signals(org, first_is_enough=False)
        check(code == -signal.SIGTERM, "exit code %d:\n%s" % (code, org.stderr()))
    org.process = None


SCENARIOS = [
    a_dripping_server_is_left_with_esc_and_with_a_close,
    a_signal_ends_the_program_whatever_holds_it,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

#!/usr/bin/python3
"""End-to-end scenarios of the organizer's network commands: Import Whois from the Documents
menu's key against a whois server on 127.0.0.1, and the e-mail dialog opened with its key,
sending to a real mail server on 127.0.0.1 (the mail tests' aiosmtpd sink)."""

import os
import socket
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from documents_e2e import keys, texts, type_text  # noqa: E402

WHOIS_DIALOG = "^Whois Search$"
EMAIL_DIALOG = "^E-Mail Document$"
SINK = os.path.join(HERE, "..", "netcomp", "smtp_sink.py")
ANSWER = b"Domain Name: EXAMPLE.COM\r\nRegistrar: Someone\r\n"


class WhoisServer:
    """Answers one query on 127.0.0.1 with ANSWER and keeps the query line."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(60)
        self.port = self.listener.getsockname()[1]
        self.query = None
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        try:
            connection, _ = self.listener.accept()
        except OSError:
            return
        with connection:
            self.query = read_line(connection)
            connection.sendall(ANSWER)

    def close(self):
        self.listener.close()


def write_settings(org, text):
    write(org.file("CV.INI"), text.replace("\n", "\r\n").encode())


def whois_answer_becomes_a_document(org):
    server = WhoisServer()
    try:
        write_settings(org, "[Whois]\nServer=127.0.0.1:%d\n" % server.port)
        org.start()
        window = org.main_window()
        keys(window, "ctrl+w")
        dialog = wait_for("the whois name dialog",
                          lambda: (find_windows(WHOIS_DIALOG) or [None])[0], 15)
        type_text(dialog, "example.com")
        keys(dialog, "Return")
        key = "Default Category_example.com"
        wait_for("the answer to be stored", lambda: key in texts(org), 20)
        check(texts(org)[key][1] == ANSWER.decode(), "stored %r" % (texts(org)[key],))
        check(server.query == b"example.com\r\n", "the server got %r" % server.query)
        org.close_through_window_manager(window)
    finally:
        server.close()


def start_sink(folder):
    sink = subprocess.Popen(["/usr/bin/python3", SINK, folder], stdout=subprocess.PIPE)
    port = int(sink.stdout.readline())
    return sink, port


def document_is_mailed_from_the_dialog(org):
    folder = os.path.join(org.root, "sink")
    os.makedirs(folder)
    sink, port = start_sink(folder)
    try:
        write_settings(org, "[EMail]\nServer=127.0.0.1\nId=me@example.com\nPort=%d\n" % port)
        org.start()
        window = org.main_window()
        # The default document is open; its text is typed in the editor, then mailed.
        keys(window, "Tab", "Tab")
        type_text(window, "Hello\n.dot")
        keys(window, "ctrl+e")
        dialog = wait_for("the e-mail dialog",
                          lambda: (find_windows(EMAIL_DIALOG) or [None])[0], 15)
        type_text(dialog, "a@example.com; b@example.org")
        # Send is the dialog's first button; the To edit has the focus.
        keys(dialog, "shift+Tab", "shift+Tab", "shift+Tab", "space")
        envelope = os.path.join(folder, "1.envelope")
        wait_for("the mail to arrive", lambda: os.path.exists(envelope), 20)
        check(read(envelope) == b"me@example.com\na@example.com\nb@example.org\n",
              "envelope %r" % read(envelope))
        body = read(os.path.join(folder, "1.body"))
        check(body == b"Hello\r\n.dot\r\n", "body %r" % body)
        keys(dialog, "Escape")
        wait_for("the dialog to close", lambda: not find_windows(EMAIL_DIALOG), 10)
        org.close_through_window_manager(window)
    finally:
        sink.terminate()
        sink.wait(timeout=10)


SCENARIOS = [
    whois_answer_becomes_a_document,
    document_is_mailed_from_the_dialog,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__))

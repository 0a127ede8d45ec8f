"""A private printer system for the printing scenarios: the real cupsd with its own folders,
configuration and port on 127.0.0.1, holding the queues a scenario asks for (the first is the
default printer). The programs reach it, and only it, through CUPS_SERVER."""

import os
import socket
import subprocess

from e2e_harness import Failure, run, wait_for

CUPSD = "/usr/sbin/cupsd"


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class PrintServer:
    def __init__(self, root, queues):
        """queues: (name, accepting) pairs; a queue that is not accepting refuses every job."""
        self.root = os.path.join(root, "cups")
        self.queues = queues
        self.process = None
        self.port = None

    def _configure(self):
        for sub in ("conf", "spool", "cache", "state", "log"):
            os.makedirs(os.path.join(self.root, sub), exist_ok=True)
        conf = os.path.join(self.root, "conf")
        with open(os.path.join(conf, "cupsd.conf"), "w") as f:
            f.write("Listen 127.0.0.1:%d\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                    "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                    "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                    "  </Limit>\n</Policy>\n" % self.port)
        logs = os.path.join(self.root, "log")
        with open(os.path.join(conf, "cups-files.conf"), "w") as f:
            f.write("ServerRoot %s\nRequestRoot %s\nCacheDir %s\nStateDir %s\nTempDir %s\n"
                    "ErrorLog %s/error_log\nAccessLog %s/access_log\nPageLog %s/page_log\n"
                    "FileDevice Yes\nSandboxing Relaxed\n"
                    % (conf, os.path.join(self.root, "spool"), os.path.join(self.root, "cache"),
                       os.path.join(self.root, "state"), os.path.join(self.root, "spool"),
                       logs, logs, logs))
        with open(os.path.join(conf, "printers.conf"), "w") as f:
            for i, (name, accepting) in enumerate(self.queues):
                f.write("<%s %s>\nDeviceURI file:///dev/null\nState Idle\nAccepting %s\n"
                        "Shared No\n</Printer>\n"
                        % ("DefaultPrinter" if i == 0 else "Printer", name,
                           "Yes" if accepting else "No"))

    def start(self):
        # A port taken by another program meanwhile ends this cupsd: another port is tried.
        for _ in range(5):
            self.port = _free_port()
            self._configure()
            conf = os.path.join(self.root, "conf")
            self.process = subprocess.Popen(
                [CUPSD, "-f", "-c", os.path.join(conf, "cupsd.conf"),
                 "-s", os.path.join(conf, "cups-files.conf")],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for("the printer system", self._ready, 20)
                return self
            except Failure:
                self.stop()
        raise Failure("the private printer system did not start")

    def _ready(self):
        if self.process.poll() is not None:
            raise Failure("cupsd ended")
        out = run("lpstat", "-h", "127.0.0.1:%d" % self.port, "-r", check_rc=False)
        return "is running" in out

    def env(self):
        return {"CUPS_SERVER": "127.0.0.1:%d" % self.port}

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        self.process = None

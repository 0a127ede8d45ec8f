#!/usr/bin/python3
"""The harness of the end-to-end scenarios: the real programs under Xvfb and icewm, driven
with xdotool, each scenario run with a copy of the program in a temporary program folder and
its own temporary data, settings and temporary folders. Every wait polls and is bounded.

A scenario file lists its scenarios and calls `main(SCENARIOS, __file__)`; run without
--inner it starts itself again under `xvfb-run -a`."""

import argparse
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
MAIN_TITLE = "^Corrim Vesk Organizer$"
# Message boxes carry the application's title, which is the main window's title too; they are
# told apart by their window type (see find_boxes).
BOX_TITLE = "^Corrim Vesk Organizer$"
SECONDS_PER_DAY = 86400
# Day count of 1 January 1970 in the stored date-time values.
UNIX_EPOCH_DAYS = 25569


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=30.0, interval=0.1):
    """Polls probe until it gives a true value; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def run(*args, check_rc=True):
    result = subprocess.run(args, capture_output=True, text=True, timeout=30)
    if check_rc and result.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(args), result.stderr.strip()))
    return result.stdout


def find_windows(title):
    out = run("xdotool", "search", "--onlyvisible", "--name", title, check_rc=False)
    return [w for w in out.split() if w]


def program_windows(pid):
    """Every shown window of the process, menus included."""
    out = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check_rc=False)
    return [w for w in out.split() if w]


def open_menu(pid, window, key):
    """Presses key (a menu's short cut, say alt+f) in window and waits until the menu shows,
    so that the keys that follow reach it; gives the menu's window."""
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    return open_submenu(pid, key)


def open_submenu(pid, key):
    """Presses key in the menu that is open (or the focused window) and waits until the menu
    it opens shows; gives that menu's window."""
    before = set(program_windows(pid))
    run("xdotool", "key", "--clearmodifiers", key)
    return wait_for("the menu of " + key, lambda: ([w for w in program_windows(pid)
                                                    if w not in before] or [None])[0], 10)


def is_dialog(window):
    out = run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", check_rc=False)
    return "_NET_WM_WINDOW_TYPE_DIALOG" in out


def find_boxes():
    """The program's message boxes and dialogs that are shown."""
    return [w for w in find_windows(BOX_TITLE) if is_dialog(w)]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def ini_value(text, section, key):
    current = None
    for line in text.decode().splitlines():
        if line.startswith("["):
            current = line.strip("[]").lower()
        elif current == section.lower() and "=" in line:
            k, v = line.split("=", 1)
            if k.strip().lower() == key.lower():
                return v.strip()
    return None


class Organizer:
    """One set of folders and the program started over them, as often as asked."""

    def __init__(self, bin_dir, root):
        self.root = root
        self.program_dir = os.path.join(root, "program")
        os.makedirs(self.program_dir)
        shutil.copy2(os.path.join(bin_dir, "corrim"), self.program_dir)
        self.bin_dir = bin_dir
        self.dump_tool = os.path.join(bin_dir, "e2e_db_dump")
        self.data = os.path.join(root, "data", "corrim")
        self.config = os.path.join(root, "config", "corrim")
        self.tmp = os.path.join(root, "tmp")
        # Also the runtime folder, where only a private one is trusted for meeting instances.
        os.makedirs(self.tmp, mode=0o700)
        self.env = dict(os.environ)
        self.env.update({
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_RUNTIME_DIR": self.tmp,
            "TMPDIR": self.tmp,
            "HOME": root,
            "TZ": "UTC",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        })
        self.process = None
        self.runs = 0

    def file(self, name):
        return os.path.join(self.config if name == "CV.INI" else self.data, name)

    def start(self):
        self.runs += 1
        self.stderr_path = os.path.join(self.root, "stderr-%d.txt" % self.runs)
        self.started_at = time.time()
        with open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([os.path.join(self.program_dir, "corrim")],
                                            env=self.env, cwd=self.root,
                                            stdout=subprocess.DEVNULL, stderr=err)

    def stderr(self):
        return read(self.stderr_path).decode(errors="replace")

    def main_window(self, timeout=30.0):
        def probe():
            check(self.process.poll() is None, "the organizer ended early:\n" + self.stderr())
            windows = [w for w in find_windows(MAIN_TITLE) if not is_dialog(w)]
            return windows[0] if windows else None
        return wait_for("the main window", probe, timeout)

    def close_through_window_manager(self, window):
        # Alt+F4 goes to icewm, which asks the window to close as its close button does.
        run("xdotool", "windowactivate", "--sync", window, check_rc=False)
        wait_for("the main window to take the focus",
                 lambda: run("xdotool", "getactivewindow", check_rc=False).strip() == window, 10)
        run("xdotool", "key", "--clearmodifiers", "alt+F4")
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("the organizer did not end after its window was closed")
        check(self.process.returncode == 0,
              "exit code %d:\n%s" % (self.process.returncode, self.stderr()))
        self.process = None

    def cycle(self):
        """Starts the program, waits for its window and closes it again."""
        self.start()
        self.close_through_window_manager(self.main_window())

    def records(self):
        out = run(self.dump_tool, self.file("corrim.db"), self.tmp)
        return [line.split("\t") for line in out.splitlines()]

    def texts(self):
        """The text of every stored document by its key."""
        if not os.path.exists(self.file("corrim.db")):
            return {}
        out = run(self.dump_tool, self.file("corrim.db"), self.tmp, "--text")
        found = {}
        for line in out.splitlines():
            fields = line.split("\t")
            found[fields[0]] = fields[-1].replace("\\r", "\r").replace("\\n", "\n")
        return found

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)


def read_line(connection):
    """What a client sent on a socket up to and including its first CR LF (less when it
    closes first): a whois query."""
    data = b""
    while b"\r\n" not in data:
        chunk = connection.recv(256)
        if not chunk:
            break
        data += chunk
    return data


class HeldKey:
    """A global key combination held by another program (the key grabber) while the block
    runs, as a program that took it first would."""

    def __init__(self, org, modifiers, keysym):
        self.grabber = subprocess.Popen([os.path.join(org.bin_dir, "e2e_key_grabber"),
                                         str(modifiers), str(keysym)],
                                        stdout=subprocess.PIPE, text=True)

    def __enter__(self):
        check(self.grabber.stdout.readline().strip() == "HELD",
              "the grabber could not take the key")
        return self

    def __exit__(self, *exc):
        self.grabber.kill()
        self.grabber.wait(timeout=10)
        return False


def window_geometry(window):
    out = run("xdotool", "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def drag(org, source_args, points, cancel=False):
    """Drags what drag_source offers from its window along points and lets go at the last, or
    gives the drag up there with Escape when cancel is set. Returns the effect the source saw."""
    source = subprocess.Popen([os.path.join(org.bin_dir, "drag_source")] + source_args,
                              env=org.env, stdout=subprocess.PIPE, text=True)
    try:
        line = source.stdout.readline().split()
        check(line[:1] == ["ready"], "the drag source did not come up")
        start = (int(line[1]), int(line[2]))

        def move(p):
            run("xdotool", "mousemove", str(p[0]), str(p[1]))
            time.sleep(0.06)
        move(start)
        run("xdotool", "mousedown", "1")
        time.sleep(0.1)
        move((start[0] + 8, start[1] + 8))
        move((start[0] + 20, start[1] + 20))
        here = (start[0] + 20, start[1] + 20)
        for target in points:
            for i in range(1, 11):
                move((here[0] + (target[0] - here[0]) * i // 10,
                      here[1] + (target[1] - here[1]) * i // 10))
            # The target answers each position; the face may turn into the tree meanwhile.
            time.sleep(0.5)
            move((target[0] + 1, target[1] + 1))
            move(target)
            here = target
        time.sleep(0.3)
        if cancel:
            run("xdotool", "key", "Escape")
            time.sleep(0.3)
        run("xdotool", "mouseup", "1")
        outcome = source.stdout.readline().split()
        source.wait(timeout=15)
        return outcome[1] if outcome[:1] == ["dragged"] else None
    finally:
        if source.poll() is None:
            source.kill()
            source.wait(timeout=10)


# ---- Desktop


def start_window_manager(scratch, extra_preferences=""):
    config = os.path.join(scratch, "icewm")
    os.makedirs(config)
    shutil.copy(os.path.join(HERE, "icewm-preferences"), os.path.join(config, "preferences"))
    if extra_preferences:
        with open(os.path.join(config, "preferences"), "a") as f:
            f.write(extra_preferences)
    env = dict(os.environ, ICEWM_PRIVCFG=config, HOME=scratch)
    wm = subprocess.Popen(["icewm"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    wait_for("the window manager",
             lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                        check_rc=False), 20)
    return wm


def inner(args, scenarios, extra_preferences=""):
    os.makedirs(args.artifacts, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="corrim-e2e-")
    wm = start_window_manager(scratch, extra_preferences)
    failures = 0
    try:
        for scenario in scenarios:
            if args.only and scenario.__name__ != args.only:
                continue
            root = os.path.join(scratch, scenario.__name__)
            os.makedirs(root)
            org = Organizer(args.bin_dir, root)
            started = time.monotonic()
            try:
                scenario(org)
                print("PASS %s (%.1f s)" % (scenario.__name__, time.monotonic() - started))
            except Exception as error:  # every failure is reported, then the next runs
                failures += 1
                shot = os.path.join(args.artifacts, scenario.__name__ + ".png")
                subprocess.run(["import", "-window", "root", shot], timeout=30,
                               capture_output=True)
                print("FAIL %s: %s" % (scenario.__name__, error))
                if not isinstance(error, Failure):
                    traceback.print_exc()
                print("  screenshot: %s" % shot)
                if org.runs:
                    print("  program's error output:\n" + org.stderr())
            finally:
                org.stop()
    finally:
        wm.send_signal(signal.SIGTERM)
        try:
            wm.wait(timeout=10)
        except subprocess.TimeoutExpired:
            wm.kill()
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures else 0


def main(scenarios, script, extra_preferences=""):
    """extra_preferences: lines added to the window manager's preferences for this file."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin-dir", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--only", help="run one scenario by name")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.inner:
        return inner(args, scenarios, extra_preferences)
    server = lane_display()
    held = None
    if server is None:
        # Run without ctest's display lanes: a server number this file holds a lock on, since
        # xvfb-run's own search for a free one (-a) is not atomic and two starts at once can
        # pick the same.
        server, held = free_display()
    command = ["xvfb-run", "-n", server, "-s", "-screen 0 1280x1024x24", "/usr/bin/python3",
               os.path.abspath(script), "--inner", "--bin-dir", args.bin_dir,
               "--artifacts", args.artifacts]
    if args.only:
        command += ["--only", args.only]
    try:
        return subprocess.run(command).returncode
    finally:
        if held:
            held.close()


def free_display():
    """A server number above those xvfb-run -a tries first, with no server running on it,
    and the open lock file that keeps it this process's."""
    for number in range(120, 400):
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        held = open(os.path.join(tempfile.gettempdir(), "corrim-e2e-display-%d.lock" % number), "w")
        try:
            fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            held.close()
            continue
        return str(number), held
    raise RuntimeError("no free X server number")


def lane_display():
    """The X server number of the display lane ctest gave this test ("id:72,slots:1"), or
    None when ctest runs without the lanes' resource file."""
    if not os.environ.get("CTEST_RESOURCE_GROUP_COUNT"):
        return None
    for field in os.environ.get("CTEST_RESOURCE_GROUP_0_DISPLAYS", "").split(","):
        name, _, value = field.partition(":")
        if name == "id" and value.isdigit():
            return value
    return None


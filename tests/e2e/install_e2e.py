#!/usr/bin/python3
"""End-to-end scenarios of the installed programs: an install into a temporary DESTDIR holds
the programs, the help page, the commands, the menu entries (valid desktop files) and the
icons at every size; the organizer started by its command runs from the program folder, shows
its tray icon, answers its hot key, opens the help page beside it and launches the floater
from there, whose "Open Corrim Vesk" starts the installed organizer again; both end cleanly.
Uninstalling removes what the install made and nothing else, a reinstall included. The Debian
package built from the same rules holds the same files and names what the programs need."""

import glob
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import *  # noqa: E402,F401,F403
from commands_e2e import TRAY_PREFERENCES, minimize, tray_icon_of, visible  # noqa: E402
from links_e2e import install_opener_recorder, opened  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(HERE))
FLOATER_TITLE = "^Corrim Vesk Floater$"
PREFIX = "/usr"
PROGRAM_FOLDER = "usr/lib/corrim"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
# Every file of an install under PREFIX, and whether it is a program.
INSTALLED = dict(
    [("usr/bin/corrim", True), ("usr/bin/corrim-floater", True),
     (PROGRAM_FOLDER + "/corrim", True), (PROGRAM_FOLDER + "/floater", True),
     (PROGRAM_FOLDER + "/corrim.html", False),
     ("usr/share/applications/corrim.desktop", False),
     ("usr/share/applications/corrim-floater.desktop", False),
     ("usr/share/icons/hicolor/scalable/apps/corrim.svg", False)] +
    [("usr/share/icons/hicolor/%dx%d/apps/corrim.png" % (s, s), False) for s in ICON_SIZES])
# The install's list of itself, for uninstalling; not part of the package.
LIST = PROGRAM_FOLDER + "/installed-files"
# Where the floater stands, so that its menu button is found.
LEFT, TOP = 420, 300


def build_dir(org):
    return os.path.dirname(org.bin_dir)


def install(org, destdir):
    """What `make install PREFIX=/usr DESTDIR=destdir` runs after building."""
    result = subprocess.run(["cmake", "--install", build_dir(org), "--prefix", PREFIX,
                             "--strip"], env=dict(os.environ, DESTDIR=destdir),
                            capture_output=True, text=True, timeout=120)
    check(result.returncode == 0, "the install failed:\n" + result.stdout + result.stderr)


def uninstall(destdir):
    """What `make uninstall PREFIX=/usr DESTDIR=destdir` runs."""
    result = subprocess.run([os.path.join(SOURCE, "scripts", "uninstall"), PREFIX],
                            env=dict(os.environ, DESTDIR=destdir), capture_output=True,
                            text=True, timeout=60)
    check(result.returncode == 0, "the uninstall failed:\n" + result.stdout + result.stderr)


def tree(root):
    """Every file and folder under root, relative, folders ending with "/"."""
    found = set()
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        found.update(os.path.normpath(os.path.join(relative, f)) + "/" for f in folders)
        found.update(os.path.normpath(os.path.join(relative, f)) for f in files)
    return found


def png_size(path):
    header = read(path)[:24]
    check(header[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG picture")
    return struct.unpack(">II", header[16:24])


def desktop_entry(path):
    lines = read(path).decode().splitlines()
    return dict(line.split("=", 1) for line in lines if "=" in line)


def check_installed_files(destdir):
    files = {f for f in tree(destdir) if not f.endswith("/")}
    check(files == set(INSTALLED) | {LIST}, "installed: %r" % sorted(files))
    for name, program in INSTALLED.items():
        mode = os.stat(os.path.join(destdir, name)).st_mode & 0o777
        check(mode == (0o755 if program else 0o644), "%s has mode %o" % (name, mode))
    for size in ICON_SIZES:
        path = os.path.join(destdir, "usr/share/icons/hicolor/%dx%d/apps/corrim.png" % (size, size))
        check(png_size(path) == (size, size), "%s is %r" % (path, png_size(path)))
    entries = sorted(glob.glob(os.path.join(destdir, "usr/share/applications/*.desktop")))
    result = subprocess.run(["desktop-file-validate"] + entries, capture_output=True, text=True)
    check(result.returncode == 0 and not result.stdout.strip(),
          "desktop-file-validate: " + result.stdout + result.stderr)
    for entry, name, command in (("corrim", "Corrim Vesk Organizer", "corrim"),
                                 ("corrim-floater", "Corrim Vesk Floater", "corrim-floater")):
        fields = desktop_entry(os.path.join(destdir, "usr/share/applications", entry + ".desktop"))
        check(fields["Name"] == name and fields["Exec"] == command and fields["Icon"] == "corrim"
              and fields.get("Comment"), "%s.desktop: %r" % (entry, fields))


def program_of(window):
    """The file the process that shows window runs."""
    pid = run("xdotool", "getwindowpid", window).strip()
    return os.readlink("/proc/%s/exe" % pid), int(pid)


def ended(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def close_window(window):
    run("xdotool", "windowactivate", "--sync", window, check_rc=False)
    run("xdotool", "key", "--clearmodifiers", "alt+F4")


def the_installed_organizer_and_floater_start_each_other(org):
    destdir = os.path.join(org.root, "dest")
    os.makedirs(destdir)
    install(org, destdir)
    check_installed_files(destdir)
    folder = os.path.join(destdir, PROGRAM_FOLDER)

    record = install_opener_recorder(org)
    write(org.file("CV.INI"), b"[Popup]\r\nTop=%d\r\nLeft=%d\r\n" % (TOP, LEFT))
    # The organizer's command on PATH, as the menu entry starts it.
    org.program_dir = os.path.join(destdir, "usr", "bin")
    org.env["PATH"] = org.program_dir + os.pathsep + org.env["PATH"]
    org.start()
    window = org.main_window()
    check(program_of(window)[0] == os.path.join(folder, "corrim"), "runs %r" % program_of(window)[0])
    check("Unable to assign" not in org.stderr(), org.stderr())
    tray_icon_of(org, window)
    minimize(window)
    run("xdotool", "key", "--clearmodifiers", "alt+shift+F9")
    wait_for("the hot key to restore the window", lambda: visible(window), 10)

    # Help > Contents hands the page beside the program to the desktop's viewer.
    open_menu(org.process.pid, window, "alt+h")
    run("xdotool", "key", "c")
    wait_for("the help page", lambda: opened(record) == os.path.join(folder, "corrim.html") +
             "\n---\n", 10)

    # File > Launch Floater! starts the floater beside the organizer.
    open_menu(org.process.pid, window, "alt+f")
    run("xdotool", "key", "f")
    floater = wait_for("the floater", lambda: find_windows(FLOATER_TITLE), 30)[0]
    floater_program, floater_pid = program_of(floater)
    check(floater_program == os.path.join(folder, "floater"), "runs %r" % floater_program)
    org.close_through_window_manager(window)

    # Its "Open Corrim Vesk" starts the organizer beside it again.
    wait_for("the floater in its place", lambda: window_geometry(floater)[:2] == (LEFT, TOP))
    before = set(program_windows(floater_pid))
    run("xdotool", "mousemove", str(LEFT + 130 - 4 - 15), str(TOP + 100 - 4 - 32), "click", "1")
    wait_for("the floater's menu", lambda: set(program_windows(floater_pid)) - before, 10)
    run("xdotool", "key", "Down", "Return")
    window = wait_for("the organizer", lambda: [
        w for w in find_windows(MAIN_TITLE) if not is_dialog(w)], 40)[0]
    organizer_program, organizer_pid = program_of(window)
    check(organizer_program == os.path.join(folder, "corrim"), "runs %r" % organizer_program)
    close_window(window)
    wait_for("the organizer to end", lambda: ended(organizer_pid), 20)
    close_window(floater)
    wait_for("the floater to end", lambda: ended(floater_pid), 20)

    uninstall(destdir)
    check(tree(destdir) == set(), "left after uninstalling: %r" % sorted(tree(destdir)))


def uninstalling_removes_what_the_install_made_and_nothing_else(org):
    destdir = os.path.join(org.root, "dest")
    # Folders and files that were there before stay.
    write(os.path.join(destdir, "usr/share/applications/other.desktop"), b"[Desktop Entry]\n")
    os.makedirs(os.path.join(destdir, "usr/bin"))
    before = tree(destdir)
    install(org, destdir)
    # A second install over the first (an update) keeps the list of folders the first made.
    install(org, destdir)
    files = {f for f in tree(destdir) if not f.endswith("/")}
    check(set(INSTALLED) | {LIST} <= files, "installed: %r" %
          sorted(files))
    uninstall(destdir)
    check(tree(destdir) == before, "after uninstalling: %r" % sorted(tree(destdir)))
    # Nothing installed: said so, and nothing changes.
    result = subprocess.run([os.path.join(SOURCE, "scripts", "uninstall"), PREFIX],
                            env=dict(os.environ, DESTDIR=destdir), capture_output=True, text=True)
    check(result.returncode != 0 and "nothing is installed" in result.stderr, repr(result))
    check(tree(destdir) == before, "after a second uninstall: %r" % sorted(tree(destdir)))


def the_debian_package_holds_the_install_and_names_what_it_needs(org):
    out = os.path.join(org.root, "package")
    result = subprocess.run(["cpack", "-G", "DEB", "--config",
                             os.path.join(build_dir(org), "CPackConfig.cmake"), "-B", out],
                            capture_output=True, text=True, timeout=240)
    check(result.returncode == 0, "cpack failed:\n" + result.stdout + result.stderr)
    packages = glob.glob(os.path.join(out, "corrim_*.deb"))
    check(len(packages) == 1, "packages: %r" % os.listdir(out))
    listing = run("dpkg-deb", "-c", packages[0]).splitlines()
    files = {}
    for line in listing:
        fields = line.split()
        if not fields[0].startswith("d"):
            files[fields[-1].lstrip("./")] = (fields[0], fields[1])
    check(set(files) == set(INSTALLED), "in the package: %r" % sorted(files))
    for name, program in INSTALLED.items():
        check(files[name] == ("-rwxr-xr-x" if program else "-rw-r--r--", "root/root"),
              "%s: %r" % (name, files[name]))
    depends = [d.strip().split()[0] for d in
               run("dpkg-deb", "-f", packages[0], "Depends").split(",")]
    for needed in ("libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6",
                   "libqt6printsupport6", "libqt6multimedia6", "libicu", "libhunspell",
                   "libxcb-keysyms1", "libcups2", "libssl3", "xdg-utils", "hunspell-en-us"):
        check([d for d in depends if d.startswith(needed)], "no %s in %r" % (needed, depends))
    check(run("dpkg-deb", "-f", packages[0], "Package").strip() == "corrim", "package name")


SCENARIOS = [
    the_installed_organizer_and_floater_start_each_other,
    uninstalling_removes_what_the_install_made_and_nothing_else,
    the_debian_package_holds_the_install_and_names_what_it_needs,
]


if __name__ == "__main__":
    sys.exit(main(SCENARIOS, __file__, TRAY_PREFERENCES))

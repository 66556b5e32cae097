"""The Windows programs under Wine on a private desktop, for the end-to-end tests.

Every test works on its own copy of the prefix that the wine.prefix test made, so it has a
wineserver of its own and can run beside the others. Paths come from the environment CTest
sets (see tests.cmake), so `ctest` alone reproduces a run.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from desktop import Desktop, poll  # noqa: E402,F401

# Debian's wine64 puts nothing on PATH.
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
TITLE = "On-Screen Keyboard"


def setting(name):
    value = os.environ.get(name)
    if not value:
        sys.exit(f"{name} is not set; run this test through ctest")
    return value


def wine_environment(prefix, base=None):
    env = dict(base or os.environ)
    env["WINEPREFIX"] = prefix
    env["WINEDEBUG"] = "-all"
    # No Mono or Gecko installer dialogs: nothing here needs them.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env["HOME"] = os.path.dirname(prefix)
    return env


def windows_path(path):
    """The Windows name of a host path, through Wine's Z: drive."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def _copy_prefix(source, target):
    # The installed system files are never written, so they are shared by hard links; the
    # registry and everything else is copied, as Wine rewrites it.
    windows = os.path.join(source, "drive_c", "windows")

    def copy(src, dst):
        if os.path.commonpath([src, windows]) == windows:
            os.link(src, dst)
        else:
            shutil.copy2(src, dst)

    shutil.copytree(source, target, symlinks=True, copy_function=copy)


class WineSession:
    """A private copy of the prepared prefix, its wineserver, and programs on a desktop."""

    def __init__(self, desktop, log_pixels=None):
        self.desktop = desktop
        self.log_pixels = log_pixels
        self.home = tempfile.mkdtemp(prefix="wine-test-", dir=setting("WINE_TEST_STATE"))
        self.prefix = os.path.join(self.home, "prefix")
        self.env = wine_environment(self.prefix, desktop.env)

    def __enter__(self):
        _copy_prefix(setting("WINE_PREFIX_TEMPLATE"), self.prefix)
        if self.log_pixels:
            self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                     "REG_DWORD", "/d", str(self.log_pixels), "/f")
        return self

    def __exit__(self, *exc):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=60)
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def start(self, program, *args):
        return self.desktop.start([WINE, program, *args], env=self.env)

    def run(self, program, *args, timeout=60):
        result = subprocess.run([WINE, program, *args], env=self.env, capture_output=True,
                                text=True, timeout=timeout)
        return result

    # The programs under test.
    def start_sink(self):
        """Starts the key-logging target and waits until it holds the focus."""
        log = KeyLog(os.path.join(self.home, f"keys-{time.monotonic_ns()}.log"))
        process = self.start(setting("KEYLOG_SINK"), windows_path(log.path))
        window = self.desktop.wait_for_window("Key Log Sink", timeout=60)
        poll(lambda: self.desktop.focused_window() == window and log.activated(), timeout=20,
             what="the sink to take the focus")
        return process, log, window

    def start_keyboard(self):
        """Starts the keyboard and waits until its window is on the screen."""
        process = self.start(setting("KEYBOARD_EXE"))
        window = poll(lambda: keyboard_window(self.desktop), timeout=60,
                      what="the keyboard window")
        return process, window

    def probe(self, *args):
        """What another process sees of the keyboard's windows (see window_probe.cpp)."""
        result = self.run(setting("WINDOW_PROBE"), *args)
        return Probe(result.stdout)


def keyboard_window(desktop):
    """The keyboard's form on the screen: the application window Wine maps beside it is a
    1 x 1 window of the same name."""
    for window in desktop.search(TITLE):
        try:
            if desktop.geometry(window)[2] > 1:
                return window
        except RuntimeError:
            pass  # gone between the search and the look
    return None


def wait_for_exit(process, timeout, what):
    """The exit code, waiting at most `timeout` seconds."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"{what} still runs after {timeout} s") from None


class KeyLog:
    """The sink's log: the keyboard messages its window received, in order."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path) as log:
                text = log.read()
        except FileNotFoundError:
            return []
        # A line is complete once its newline is written.
        return text.split("\n")[:-1]

    def sink_window(self):
        for line in self.lines():
            if line.startswith("ready hwnd="):
                return int(line.split("=")[1], 16)
        return None

    def activated(self):
        return any(line == "WM_ACTIVATE state=1" for line in self.lines())

    def messages(self):
        """(message, wparam, scan, extended, foreground) for every keyboard message."""
        found = []
        for line in self.lines():
            if not line.startswith(("WM_KEY", "WM_SYSKEY", "WM_CHAR", "WM_SYSCHAR",
                                    "WM_DEADCHAR")):
                continue
            name, *fields = line.split()
            values = dict(field.split("=") for field in fields)
            found.append((name, int(values["wparam"], 16), int(values["scan"], 16),
                          int(values["ext"]), int(values["fg"], 16)))
        return found

    def wait_for(self, count, timeout=10.0):
        """The first `count` messages, once they have all arrived."""
        poll(lambda: len(self.messages()) >= count, timeout=timeout,
             what=f"{count} keyboard messages in the sink")
        return self.messages()[:count]


class Probe:
    """The parsed lines of window_probe.exe."""

    def __init__(self, text):
        self.text = text
        self.form = None
        self.application = None
        self.foreground = None
        self.controls = []
        for line in text.splitlines():
            kind, _, rest = line.partition(" ")
            text_value = None
            if " text=" in " " + rest:
                rest, _, text_value = (" " + rest).partition(" text=")
            fields = dict(field.split("=", 1) for field in rest.split())
            if text_value is not None:
                fields["text"] = text_value
            if kind == "form":
                self.form = fields
            elif kind == "application":
                self.application = fields
            elif kind == "foreground":
                self.foreground = fields
            elif kind == "control":
                self.controls.append(fields)


def form_description(source_dir):
    """The controls of the form description, in its order: name, kind, place, size, caption."""
    with open(os.path.join(source_dir, "keyboard", "tavro1.h")) as header:
        kinds = dict((name, kind) for kind, name in re.findall(
            r"\b(TButton|TSpeedButton|TShape|TLabel|TImage) (\w+)\{", header.read()))
    with open(os.path.join(source_dir, "keyboard", "form_description.cpp")) as table:
        rows = re.findall(
            r'\{F\((\w+)\),\s*(-?\d+),\s*(-?\d+),\s*(\d+),\s*(\d+),\s*"((?:[^"\\]|\\.)*)"',
            table.read())
    controls = []
    for name, left, top, width, height, caption in rows:
        controls.append(dict(name=name, kind=kinds[name], left=int(left), top=int(top),
                             width=int(width), height=int(height),
                             caption=caption.encode().decode("unicode_escape")))
    return controls


class Keyboard:
    """Clicks on the keyboard's controls by name, at the places of the form description."""

    def __init__(self, desktop, window, scale=1):
        self.desktop = desktop
        self.window = window
        self.scale = scale
        self.controls = {row["name"]: row for row in form_description(setting("SOURCE_DIR"))}

    def center(self, name):
        row = self.controls[name]
        x, y, _, _ = self.desktop.geometry(self.window)
        return (x + (row["left"] + row["width"] // 2) * self.scale,
                y + (row["top"] + row["height"] // 2) * self.scale)

    def click(self, name):
        self.desktop.click(*self.center(name))

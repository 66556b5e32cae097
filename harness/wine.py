"""The Windows programs under Wine on a private desktop.

A prefix is made once per run (make_prefix); every session then works on its own copy of it,
so it has a wineserver of its own and runs beside the others. Paths: OSK_PROGRAM (the
keyboard's .exe), OSK_SINK (keylog_sink.exe), OSK_WINDOW_PROBE (window_probe.exe),
OSK_WINE_PREFIX_TEMPLATE (the prepared prefix) and OSK_WINE_STATE (where the copies go).
"""

import os
import shutil
import subprocess
import tempfile
import time

from harness.desktop import Desktop, poll
from harness.keyboard import Keyboard
from harness.layout import Layout
from harness.settings import setting
from harness.sinks import Win32SinkLog

# Debian's wine64 puts nothing on PATH.
WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
SINK_TITLE = "Key Log Sink"


def wine_environment(prefix, base=None):
    env = dict(base or os.environ)
    env["WINEPREFIX"] = prefix
    env["WINEDEBUG"] = "-all"
    # No Mono or Gecko installer dialogs: nothing here needs them.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env["HOME"] = os.path.dirname(prefix)
    # Wine keeps its server's socket and lock in a folder under TMPDIR and leaves the folder
    # behind, so it gets one beside the prefix that goes with it.
    env["TMPDIR"] = os.path.join(env["HOME"], "tmp")
    os.makedirs(env["TMPDIR"], exist_ok=True)
    return env


def make_prefix(prefix):
    """A fresh prefix at `prefix`, complete once this returns."""
    prefix = os.path.abspath(prefix)
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    env = wine_environment(prefix)
    # No display: nothing is shown while the prefix is made.
    env.pop("DISPLAY", None)
    subprocess.run([WINE, "wineboot", "--init"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    # The prefix is complete only once its server has written everything and gone.
    subprocess.run([WINESERVER, "-w"], env=env, check=True, timeout=120)
    shutil.rmtree(env["TMPDIR"], ignore_errors=True)
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        raise RuntimeError("wineboot made no registry in " + prefix)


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


def visible_window(desktop, title, wider_than=1):
    """A mapped window of that name wider than `wider_than`: Wine maps the keyboard's
    application window too, as a 1 x 1 window of the same name."""
    for window in desktop.search(title):
        try:
            if desktop.geometry(window)[2] > wider_than:
                return window
        except RuntimeError:
            pass  # gone between the search and the look
    return None


class WineSession:
    """A private copy of the prepared prefix, its wineserver, and programs on a desktop."""

    def __init__(self, desktop, log_pixels=None, layout=None):
        self.desktop = desktop
        self.log_pixels = log_pixels
        self.scale = (log_pixels or 96) / 96
        self.layout = layout or Layout()
        self.home = tempfile.mkdtemp(prefix="wine-test-", dir=setting("OSK_WINE_STATE"))
        self.prefix = os.path.join(self.home, "prefix")
        self.env = wine_environment(self.prefix, desktop.env)

    def __enter__(self):
        _copy_prefix(setting("OSK_WINE_PREFIX_TEMPLATE"), self.prefix)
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
        return subprocess.run([WINE, program, *args], env=self.env, capture_output=True,
                              text=True, timeout=timeout)

    # The programs under test.
    def start_sink(self, title=None):
        """Starts the key-logging target and waits until it holds the focus. A title makes it a
        second one, beside the first."""
        log = Win32SinkLog(os.path.join(self.home, f"keys-{time.monotonic_ns()}.log"))
        process = self.start(setting("OSK_SINK"), windows_path(log.path), *([title] * bool(title)))
        window = self.desktop.wait_for_window(title or SINK_TITLE, timeout=60)
        poll(lambda: self.desktop.focused_window() == window and log.activated(), timeout=20,
             what="the sink to take the focus")
        return process, window, log

    def start_keyboard(self, program=None):
        """Starts the keyboard (the build's, unless another copy is named) and waits until its
        window is on the screen."""
        process = self.start(program or setting("OSK_PROGRAM"))
        window = poll(self.keyboard_window, timeout=60, what="the keyboard window")
        return process, Keyboard(self.desktop, window, self.layout, self.scale)

    def keyboard_window(self):
        return visible_window(self.desktop, self.layout.title)

    def probe(self, *args):
        """What another process sees of the keyboard's windows (see window_probe.cpp)."""
        return Probe(self.run(setting("OSK_WINDOW_PROBE"), *args).stdout)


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


class KeyboardUnderWine:
    """A test mixin: each test gets its own desktop and Wine session with the sink focused and
    the keyboard shown (self.desktop, self.wine, self.sink, self.log, self.keyboard)."""

    def setUp(self):
        self.desktop = Desktop().__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.wine = WineSession(self.desktop).__enter__()
        self.addCleanup(self.wine.__exit__, None, None, None)
        _, self.sink, self.log = self.wine.start_sink()
        _, self.keyboard = self.wine.start_keyboard()

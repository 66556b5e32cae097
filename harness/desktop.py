"""A private X desktop for end-to-end tests: Xvfb with a window manager, driven by xdotool.

The window manager runs as its users run it, with the configuration its package installs: it
gets a home of its own, so nothing of the developer's configuration reaches it. Which one runs
is OSK_WINDOW_MANAGER's choice (openbox when unset) unless a test names one.

Every wait polls a condition with a deadline; nothing sleeps a fixed time and hopes.
"""

import os
import shutil
import subprocess
import tempfile
import time

from harness.leftovers import end_group, environment_of, group_members, note_made_elsewhere

HERE = os.path.dirname(os.path.abspath(__file__))

# How each window manager is started. xfwm4 keeps its settings in xfconf, and metacity and mutter
# theirs in GSettings, which they reach over the session's D-Bus; their sessions have one, so
# they get a bus of their own here. mutter runs as GNOME on Xorg runs it, as the X11 window and
# compositing manager. The bus starts services of its own (xfconfd, the accessibility bus), so
# the window manager runs in a process group of its own, and the whole group is ended with the
# desktop.
WINDOW_MANAGERS = {
    "openbox": ["openbox"],
    "fluxbox": ["fluxbox"],
    "xfwm4": ["dbus-run-session", "--", "xfwm4"],
    "metacity": ["dbus-run-session", "--", "metacity"],
    "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace"],
    "i3": ["i3"],
    "jwm": ["jwm"],
    "icewm": ["icewm"],
}

# i3 sets no work area.
WITHOUT_WORK_AREA = ("i3",)


class Timeout(AssertionError):
    pass


def poll(condition, timeout=10.0, interval=0.02, what="condition"):
    """Calls condition() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


class Desktop:
    """Xvfb on a display of its own, with a window manager unless told to run without."""

    def __init__(self, width=1280, height=1024, window_manager=True, dpi=96, server_args=()):
        self.width, self.height = width, height
        if window_manager is True:
            window_manager = os.environ.get("OSK_WINDOW_MANAGER") or "openbox"
        self.server_args = list(server_args)
        self.window_manager = window_manager
        self.dpi = dpi
        self.processes = []
        self.groups = []
        self.display = None
        self.tmp = tempfile.mkdtemp(prefix="osk-desktop-")

    # The environment for programs on this desktop.
    @property
    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def __enter__(self):
        # A start that fails half way still ends what it started and removes its folder.
        try:
            return self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise

    def _start(self):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.width}x{self.height}x24", "-dpi", str(self.dpi), "-nolisten", "tcp",
             "-noreset", *self.server_args],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(server)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        # Xvfb keeps its lock in /tmp whatever TMPDIR says, and leaves it if it is killed.
        note_made_elsewhere(f"/tmp/.X{number}-lock", str(server.pid))
        if self.window_manager:
            home = os.path.join(self.tmp, "window-manager-home")
            os.makedirs(home)
            env = {key: value for key, value in self.env.items()
                   if not key.startswith("XDG_") and key != "DBUS_SESSION_BUS_ADDRESS"}
            env["HOME"] = home
            # What it starts (openbox's Print runs scrot) runs there too.
            manager = self.start(WINDOW_MANAGERS[self.window_manager], env=env, cwd=home,
                                 start_new_session=True)
            self.groups.append(manager.pid)
            poll(self._window_manager_running, what=self.window_manager)
            self._note_session_buses(manager.pid)
            if self.window_manager == "i3":
                self._dismiss_i3_wizard()
        return self

    # A session bus listens in /tmp whatever TMPDIR says.
    def _note_session_buses(self, group):
        buses = set()
        for pid in group_members(group):
            address = environment_of(pid).get("DBUS_SESSION_BUS_ADDRESS", "")
            for part in address.split(";"):
                for field in part.partition(":")[2].split(","):
                    if field.startswith("path="):
                        buses.add(field[len("path="):])
        for path in buses:
            note_made_elsewhere(path)

    def __exit__(self, *exc):
        for group in self.groups:
            end_group(group)
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    # A window manager names itself early in its start, and may drop a window mapped then
    # (openbox does); the work area comes once it manages windows.
    def _window_manager_running(self):
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"],
                       check=False)
        return "window id" in out and ("_NET_WORKAREA(CARDINAL)" in out
                                       or self.window_manager in WITHOUT_WORK_AREA)

    # A new user's first i3 asks, with the keyboard grabbed, whether to write a configuration of
    # their own; Escape keeps the one the package installs, as this desktop must.
    def _dismiss_i3_wizard(self):
        def wizard_focused():
            focused = self.focused_window()
            out = self.run(["xprop", "-id", str(focused), "_NET_WM_NAME"], check=False)
            return focused if '"i3: first configuration"' in out else None

        wizard = poll(wizard_focused, timeout=20, what="i3's first-start question")
        self.run(["xdotool", "key", "Escape"])
        poll(lambda: self.focused_window() != wizard, what="the question to close")

    def start(self, argv, **kwargs):
        """Starts a program on this desktop; it is ended with the desktop."""
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, check=True, timeout=30, env=None):
        result = subprocess.run(argv, env=env or self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    # xdotool, with the pointer moved and synced before the click so it lands where aimed.
    # --sync waits for the pointer to move, for many seconds when it is already where it is
    # sent, so the desktop remembers where it last put the pointer.
    _pointer = None

    def pointer(self):
        out = self.run(["xdotool", "getmouselocation", "--shell"])
        fields = dict(line.split("=", 1) for line in out.split())
        return int(fields["X"]), int(fields["Y"])

    def forget_pointer(self):
        """After moving the pointer other than through these methods."""
        self._pointer = None

    def _at(self, x, y):
        if self._pointer is None:
            self._pointer = self.pointer()
        return self._pointer == (x, y)

    def move_pointer(self, x, y):
        if not self._at(x, y):
            self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
            self._pointer = (x, y)

    # The query after the release keeps xdotool connected until the server has read the release:
    # a busy server may otherwise read the next client's motion first (see harness/x11.py).
    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.run(["xdotool", "click", str(button), "getmouselocation"])

    def press_and_release_apart(self, x_down, y_down, x_up, y_up):
        self.move_pointer(x_down, y_down)
        self.run(["xdotool", "mousedown", "1", "mousemove", "--sync", str(x_up), str(y_up),
                  "mouseup", "1", "getmouselocation"])
        self._pointer = (x_up, y_up)

    def search(self, name, visible_only=True, class_name=None):
        """Window ids whose whole name (or class) is `name`; never waits."""
        argv = ["xdotool", "search"]
        if visible_only:
            argv.append("--onlyvisible")
        argv += ["--class", f"^{class_name}$"] if class_name else ["--name", f"^{name}$"]
        out = self.run(argv, check=False)
        return [int(line) for line in out.split()]

    def wait_for_window(self, name, timeout=20.0, **kwargs):
        return poll(lambda: self.search(name, **kwargs), timeout=timeout,
                    what=f"a window named {name!r}")[0]

    def focused_window(self):
        return int(self.run(["xdotool", "getwindowfocus"]).strip() or 0)

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out else 0

    def geometry(self, window):
        """(x, y, width, height) of the window's inside, in root coordinates."""
        out = self.run(["xwininfo", "-id", str(window)])
        fields = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def frame(self, window):
        """(left, top, right, bottom) of the window's frame, in root coordinates."""
        x, y, width, height = self.geometry(window)
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(v) for v in out.split("=")[1].split(","))
        return x - left, y - top, x + width + right, y + height + bottom

    def work_area(self):
        """(left, top, right, bottom) of the window manager's work area."""
        out = self.run(["xprop", "-root", "_NET_WORKAREA"])
        x, y, width, height = (int(v) for v in out.split("=")[1].split(",")[:4])
        return x, y, x + width, y + height

    def wait_for_frame_in_work_area(self, window):
        """The window's frame, once it lies wholly inside the work area."""
        left, top, right, bottom = self.work_area()

        def inside():
            frame = self.frame(window)
            fits = (frame[0] >= left and frame[1] >= top and frame[2] <= right
                    and frame[3] <= bottom)
            return frame if fits else None

        return poll(inside, what="the frame inside the work area")

    def screenshot(self, path, window=None):
        """Saves the root window, or one window, as PNG."""
        target = str(window) if window else "root"
        self.run(["import", "-window", target, path])
        return path

    def pixel(self, x, y):
        """The colour at root coordinates as (r, g, b)."""
        out = self.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                        "txt:-"])
        for line in out.splitlines():
            if line.startswith("0,0:"):
                values = line.split("(")[1].split(")")[0].split(",")
                return tuple(int(float(v)) for v in values[:3])
        raise RuntimeError("no pixel in: " + out)


def wait_for_exit(process, timeout=10.0, what="the program"):
    """The exit code, waiting at most `timeout` seconds."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"{what} still runs after {timeout} s") from None

"""A private headless sway for the Wayland end-to-end tests, with its stock configuration; phoc
and cage, two other wlroots compositors, and KDE's KWin the same way.

sway refuses to run as root, so as root it runs as the unprivileged user `nobody`, in a runtime
directory of its own; root's clients (the keyboard, the sink, the applications) connect to its
socket all the same. Started without input devices, its seat has neither pointer nor keyboard,
and `swaymsg seat - cursor ...` reaches no client until a client has made a virtual pointer and
a virtual keyboard: the seat pointer of tests/sink makes the one, the keyboard the other.

Paths: OSK_WAYLAND_PROGRAM (the keyboard), OSK_WAYLAND_SINK, OSK_WAYLAND_SEAT_POINTER,
OSK_WAYLAND_LAYER_COVER.
"""

import glob
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time

from harness.desktop import Desktop, poll
from harness.keyboard import Keyboard
from harness.layout import Layout
from harness.leftovers import MARKER
from harness.settings import setting
from harness.sinks import WaylandSinkLog

# The caption strip the Wayland layer draws above the client area, in layout pixels.
STRIP_HEIGHT = 22
CLOSE_BOX_WIDTH = 34
NOBODY = 65534


class SwayDesktop(Desktop):
    """sway on a headless output of its own, 1280x1024 logical pixels unless told otherwise.
    Programs are started and run on it as on an X desktop (Desktop.start, Desktop.run)."""

    compositor = "sway"
    # Whether grim can read the screen (wlr-screencopy).
    reads_pixels = True

    def __init__(self, width=1280, height=1024, scale=1, layout=None):
        self.width, self.height, self.scale = width, height, scale
        self.layout = layout or Layout()
        self.processes = []
        self.tmp = tempfile.mkdtemp(prefix="osk-wayland-")
        self.runtime = os.path.join(self.tmp, "runtime")
        self.home = os.path.join(self.tmp, "home")
        self.private_tmp = os.path.join(self.tmp, "tmp")
        self.pointer = None
        self.display = None
        self.sway = None

    @property
    def env(self):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")
               and not key.startswith("XDG_")}
        env["XDG_RUNTIME_DIR"] = self.runtime
        if self.display:
            env["WAYLAND_DISPLAY"] = self.display
        sockets = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        if sockets:
            env["SWAYSOCK"] = sockets[0]
        return env

    def _start(self):
        os.chmod(self.tmp, 0o755)
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.home)
        as_root = os.geteuid() == 0
        if as_root:
            os.chown(self.runtime, NOBODY, NOBODY)
            os.chown(self.home, NOBODY, NOBODY)
        env = {"HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "PATH": os.environ["PATH"],
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
               "LANG": os.environ.get("LANG", "C.UTF-8")}
        env.update(self._compositor_env())
        self.compositor_env = env
        # The test run's marker, so the check after the run sees sway and what it starts.
        if os.environ.get(MARKER):
            env[MARKER] = os.environ[MARKER]
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus = self._start_bus(env)
        argv = self._with_private_tmp(self.as_its_user(self._command()), as_root)
        # Its own session, so that what it starts (swaybar, swaybg, the bar's status loop) ends
        # with it.
        with open(os.path.join(self.tmp, "compositor.log"), "w") as log:
            self.sway = subprocess.Popen(argv, env=env, cwd=self.home, start_new_session=True,
                                         stdout=subprocess.DEVNULL, stderr=log)
        self.display = poll(self._socket, timeout=20, what=f"{self.compositor}'s socket")
        self._configure()
        self._start_pointer()
        return self

    def _start_bus(self, env):
        """The session's bus, as a desktop session has one, ended with the desktop. Without
        it, what sway's stock configuration runs at start (dbus-update-activation-environment)
        starts a bus of its own through X11's autolaunch when Xwayland is up by then, and
        nothing ends that one."""
        argv = self.as_its_user(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                 f"--address=unix:path={os.path.join(self.runtime, 'bus')}"])
        # What it logs (the stock configuration's requests for services it cannot start) goes
        # with the compositor's.
        with open(os.path.join(self.tmp, "bus.log"), "w") as log:
            bus = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=log, text=True)
        self.processes.append(bus)
        with bus.stdout:
            return bus.stdout.readline().strip()

    def _start_pointer(self):
        self.pointer = self.start([setting("OSK_WAYLAND_SEAT_POINTER")], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        if self.pointer.stdout.readline().strip() != "ready":
            raise RuntimeError("the seat pointer did not start")

    def _command(self):
        return ["sway"]

    def _compositor_env(self):
        return {}

    def _configure(self):
        poll(lambda: "SWAYSOCK" in self.env, what="sway's IPC socket")
        self.swaymsg(f"output * resolution {self._mode()} scale {self.scale}")

    def _mode(self):
        """The output's size in pixels: the logical size, the same at every scale, times the
        scale."""
        return f"{round(self.width * self.scale)}x{round(self.height * self.scale)}"

    def as_its_user(self, argv):
        """A command run as the compositor's user, as on a desktop where the user's programs
        and the compositor are one user's: cage's Xwayland lets no other user's client in, and
        KWin tells which program a client is through its /proc, which another user's process
        may not read."""
        if os.geteuid() != 0:
            return argv
        return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *argv]

    def _with_private_tmp(self, argv, as_root):
        """The compositor's session gets a /tmp of its own, this desktop's `tmp` folder, as
        systemd's PrivateTmp gives a service: what it keeps in /tmp whatever TMPDIR says (the X
        lock and socket of its Xwayland, Xwayland's compiled keymap, the D-Bus socket of the bus
        its stock configuration starts) goes with the desktop's folder, even when the compositor
        is killed. The desktop's folder stays reachable at its own path, as the runtime
        directory and home are in it. X displays stay apart from other sessions' through the
        abstract sockets, which a mount namespace does not separate."""
        os.makedirs(os.path.join(self.private_tmp, ".X11-unix"))
        for folder in (self.private_tmp, os.path.join(self.private_tmp, ".X11-unix")):
            os.chmod(folder, 0o1777)
        inside = os.path.relpath(os.path.realpath(self.tmp), "/tmp")
        if inside.startswith(".."):
            script, binds = 'mount --rbind "$1" /tmp && shift && exec "$@"', [self.private_tmp]
        else:
            mirror = os.path.join(self.private_tmp, inside)
            os.makedirs(mirror)
            script = 'mount --bind "$1" "$2" && mount --rbind "$3" /tmp && shift 3 && exec "$@"'
            binds = [os.path.realpath(self.tmp), mirror, self.private_tmp]
        namespace = ["unshare", "--mount", "--propagation", "private"]
        if not as_root:
            namespace[1:1] = ["--user", "--map-current-user"]
        return [*namespace, "sh", "-c", script, "sh", *binds, *argv]

    def _socket(self):
        for path in glob.glob(os.path.join(self.runtime, "wayland-*")):
            if not path.endswith(".lock"):
                return os.path.basename(path)
        if self.sway.poll() is not None:
            raise RuntimeError(f"{self.compositor} ended at start (see compositor.log)")
        return None

    def __exit__(self, *exc):
        if getattr(self, "pointer", None) is not None:
            self.pointer.stdin.close()
            self.pointer.stdout.close()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.sway is not None:
            try:
                os.killpg(self.sway.pid, signal.SIGTERM)
                self.sway.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
            try:
                os.killpg(self.sway.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.sway.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def swaymsg(self, *commands):
        return self.run(["swaymsg", "; ".join(commands)])

    def focused_app(self):
        """The app_id of the window sway gives the keyboard focus, or None."""
        def find(node):
            if node.get("focused"):
                return node.get("app_id")
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = find(child)
                if found:
                    return found
            return None
        return find(json.loads(self.run(["swaymsg", "-t", "get_tree"])))

    def application_env(self, session_bus=False):
        """For applications: their Wayland backends, a home of their own, and where asked a
        D-Bus session of this desktop's (GTK applications keep their settings in dconf, which
        they reach over it), ended with it together with what it started."""
        env = self.env
        home = os.path.join(self.tmp, "application-home")
        os.makedirs(home, exist_ok=True)
        # Qt wants a runtime directory of its own user's, or makes one in TMPDIR: one of root's
        # here, the compositor's socket named by its whole path.
        runtime = os.path.join(self.tmp, "application-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(HOME=home, GDK_BACKEND="wayland", QT_QPA_PLATFORM="wayland", NO_AT_BRIDGE="1",
                   XDG_RUNTIME_DIR=runtime,
                   WAYLAND_DISPLAY=os.path.join(self.runtime, self.display))
        if session_bus:
            bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                             env=env, stdout=subprocess.PIPE, text=True)
            with bus.stdout:
                env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        return env

    # A click as a touch screen makes it: the move and the press in one request.
    def click(self, x, y, button=1):
        self.swaymsg(f"seat - cursor set {x} {y}", f"seat - cursor press button{button}",
                     f"seat - cursor release button{button}")

    def press_and_release_apart(self, x_down, y_down, x_up, y_up):
        self.swaymsg(f"seat - cursor set {x_down} {y_down}", "seat - cursor press button1",
                     f"seat - cursor set {x_up} {y_up}", "seat - cursor release button1")

    def pointer_request(self, line):
        """A request to the seat pointer; returns when it was sent, in monotonic microseconds."""
        self.pointer.stdin.write(line + "\n")
        self.pointer.stdin.flush()
        answer = self.pointer.stdout.readline().split()
        if not answer or answer[0] != "done":
            raise RuntimeError("the seat pointer ended")
        return int(answer[1])

    def drag(self, x, y, dx, dy, steps, follow=None):
        """Presses at (x, y), moves by (dx, dy) in steps as a mouse does, and releases, through
        the seat pointer: sway's `seat - cursor move` tells no layer surface of a move under a
        held button. Each step waits a moment, and where `follow` names a pixel (x, y, colour)
        of what moves with the pointer, until that pixel has come along: a compositor that
        keeps no grab on a surface under a held button (phoc) tells it the pointer left when it
        gets ahead, as a person dragging faster than the surface follows would see."""
        self.move_pointer(x, y)
        self.pointer_request("press")
        for step in range(1, steps + 1):
            self.pointer_request(f"move {dx / steps} {dy / steps}")
            time.sleep(0.02)
            if follow is not None:
                fx, fy, colour = follow
                at = (fx + round(dx * step / steps), fy + round(dy * step / steps))
                poll(lambda: self.pixel(*at) == colour, what=f"the drag's step {step} shown")
        self.pointer_request("release")

    def move_pointer(self, x, y):
        self.swaymsg(f"seat - cursor set {x} {y}")

    def screenshot(self, path, region=None):
        argv = ["grim"]
        if region:
            x, y, w, h = region
            argv += ["-g", f"{x},{y} {w}x{h}"]
        self.run(argv + [path])
        return path

    def pixel(self, x, y):
        """The colour at output coordinates as (r, g, b)."""
        data = subprocess.run(["grim", "-g", f"{x},{y} 1x1", "-t", "ppm", "-"], env=self.env,
                              capture_output=True, check=True).stdout
        return tuple(data[-3:])

    # The keyboard's surface is placed by its margins from the output's corner: the form's own
    # place, its client area below the caption strip.
    def geometry(self, window):
        left, top = self.layout.origin
        width, height = self.layout.client_size
        return left, top + STRIP_HEIGHT, width, height

    def hand_over(self, path):
        """Makes a file the test wrote its applications' own."""

    def keyboard_shown_at(self, left, top):
        """Whether the keyboard's surface shows with its corner at (left, top): the client
        area's ground, the form's blue, at its far corner."""
        width, height = self.layout.client_size
        return self.pixel(left + width - 2, top + STRIP_HEIGHT + height - 2) == (0, 120, 215)

    def wait_for_keyboard_gone(self):
        """Waits until the compositor no longer shows a keyboard that ended: the screen keeps
        its surface a moment after the process is gone, and a keyboard started meanwhile would
        be taken for shown before it is."""
        poll(lambda: not self.keyboard_shown_at(*self.layout.origin),
             what="the ended keyboard's surface gone")

    def start_keyboard(self, argv=None, wait=True, **kwargs):
        process = self.start(argv or [setting("OSK_WAYLAND_PROGRAM")], **kwargs)
        keyboard = Keyboard(self, "keyboard", self.layout)
        if wait:
            # The client area's ground, the form's blue, shows once the surface is mapped.
            x, y = keyboard.at(self.layout.client_size[0] - 2, self.layout.client_size[1] - 2)
            poll(lambda: process.poll() is not None or self.pixel(x, y) == (0, 120, 215),
                 what="the keyboard's surface")
            if process.poll() is not None:
                raise RuntimeError(f"the keyboard ended at start ({process.returncode})")
        return process, keyboard

    def start_sink(self, name="sink.log", fullscreen=False):
        log = WaylandSinkLog(os.path.join(self.tmp, name))
        process = self.start([setting("OSK_WAYLAND_SINK"), log.path, "wayland keylog sink",
                              *(["fullscreen"] if fullscreen else [])])
        poll(lambda: "enter" in log.lines(), what="the sink to get the keyboard focus")
        return process, log


class PhocDesktop(SwayDesktop):
    """Phosh's compositor phoc, a second wlroots compositor, on a headless output of its own.
    phoc has no command for the seat's pointer: clicks go through the seat pointer of
    tests/sink, placed as a touch screen places it. Its stock configuration is its built-in
    one; the configuration file it is given names the output's size and scale alone, as
    sway's `output` command does for sway."""

    compositor = "phoc"

    def _command(self):
        config = os.path.join(self.tmp, "phoc.ini")
        with open(config, "w", encoding="ascii") as file:
            file.write(f"[output:HEADLESS-1]\nmode = {self._mode()}\nscale = {self.scale}\n")
        return ["phoc", "-C", config]

    def _configure(self):
        pass

    def swaymsg(self, *commands):
        raise NotImplementedError("phoc has no IPC of sway's")

    def focused_app(self):
        raise NotImplementedError("phoc tells no client which window has the focus")

    def click(self, x, y, button=1):
        if button != 1:
            raise NotImplementedError("the seat pointer presses the left button only")
        self.pointer_request(f"click {x} {y} {self.width} {self.height}")

    def press_and_release_apart(self, x_down, y_down, x_up, y_up):
        self.move_pointer(x_down, y_down)
        self.pointer_request("press")
        self.move_pointer(x_up, y_up)
        self.pointer_request("release")

    def move_pointer(self, x, y):
        self.pointer_request(f"at {x} {y} {self.width} {self.height}")


class CageDesktop(SwayDesktop):
    """cage, a kiosk compositor on wlroots, headless, running one program full screen (here a
    sleep, cage's own application). It offers a client neither layer-shell nor a virtual
    keyboard nor a virtual pointer: nothing can click or type there, and the keyboard is only
    started on it. It starts Xwayland for X clients, as its users' desktops do."""

    compositor = "cage"

    def _command(self):
        return ["cage", "--", "sleep", "infinity"]

    def _configure(self):
        pass

    def _start_pointer(self):
        pass

    def x_display(self):
        """The X display of cage's Xwayland, from its lock in the session's own /tmp."""
        locks = poll(lambda: x_locks_of(self.private_tmp, self.sway.pid), what="cage's X lock")
        return ":" + locks[0][len(".X"):-len("-lock")]


def x_locks_of(folder, pid):
    """The names of the X display locks in a folder that name the process `pid`."""
    found = []
    for name in os.listdir(folder):
        if name.startswith(".X") and name.endswith("-lock"):
            try:
                with open(os.path.join(folder, name), encoding="ascii") as lock:
                    # wlroots writes the pid padded and ends it with a NUL.
                    if lock.read().replace("\0", "").split() == [str(pid)]:
                        found.append(name)
            except OSError:
                pass
    return found


# Loaded into KWin, reports each window it maps and removes, each change of a window's place,
# size or full-screen state, and each window it activates, one JSON line each in its log.
KWIN_WINDOW_REPORTER = """
function report(event, window) {
    print("window-report " + JSON.stringify({
        event: event, app: window ? window.resourceClass.toString() : null,
        x: window ? window.frameGeometry.x : 0, y: window ? window.frameGeometry.y : 0,
        width: window ? window.frameGeometry.width : 0,
        height: window ? window.frameGeometry.height : 0,
        fullscreen: window ? window.fullScreen : false}));
}
workspace.clientAdded.connect(function (window) {
    report("added", window);
    window.frameGeometryChanged.connect(function () { report("geometry", window); });
    window.fullScreenChanged.connect(function () { report("fullscreen", window); });
});
workspace.clientRemoved.connect(function (window) { report("removed", window); });
workspace.clientActivated.connect(function (window) { report("activated", window); });
"""


class KWinDesktop(PhocDesktop):
    """KDE Plasma's compositor KWin, headless (`--virtual`), with its stock configuration: no
    configuration file of its own, its home, data and cache folders in this desktop's. KWin
    gives fake input, the only way to type or click there, to a program that an installed
    desktop entry names by its whole path and lists fake input for, read from KDE's service
    cache: the keyboard's entry as installed, and one for the seat pointer, are put in the data
    folder and the cache built for them before KWin starts. Debian's kwin_wayland carries a
    file capability that containers may refuse to exec; it runs from a plain copy in the
    desktop's folder, which has none.

    KWin offers no wlr-screencopy, so nothing here reads pixels. What KWin shows is told by a
    script of ours it runs (KWIN_WINDOW_REPORTER), loaded through KWin's scripting interface on
    the session bus it has, as in a Plasma session: which windows it maps, where, and which it
    activates."""

    compositor = "KWin"
    reads_pixels = False
    KEYBOARD_APP = "onscreen-keyboard"

    def _compositor_env(self):
        return {"XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                # Where a script's print() goes: KWin's log.
                "QT_LOGGING_RULES": "kwin_scripting.debug=true"}

    def _command(self):
        env = self.compositor_env
        applications = os.path.join(env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications)
        # The keyboard's entry as installed, its program where this test runs it from.
        with open(setting("OSK_WAYLAND_DESKTOP_ENTRY"), encoding="utf-8") as template:
            keyboard = template.read().replace("@KEYBOARD_INSTALLED_PROGRAM@",
                                               os.path.realpath(setting("OSK_WAYLAND_PROGRAM")))
        pointer = ("[Desktop Entry]\nType=Application\nName=Wayland seat pointer\n"
                   f"Exec={os.path.realpath(setting('OSK_WAYLAND_SEAT_POINTER'))}\n"
                   "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")
        for name, entry in (("onscreen-keyboard", keyboard), ("wayland-seat-pointer", pointer)):
            with open(os.path.join(applications, f"{name}.desktop"), "w",
                      encoding="utf-8") as file:
                file.write(entry)
        kwin = os.path.join(self.tmp, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        if os.geteuid() == 0:
            for folder, _, _ in os.walk(self.home):
                os.chown(folder, NOBODY, NOBODY)
        subprocess.run(self.as_its_user(["kbuildsycoca5", "--noincremental"]), env=env, cwd=self.home,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=60)
        # KWin is reached on the session's bus (self.bus) for its scripting.
        return [kwin, "--virtual", "--no-lockscreen", "--width", str(self.width),
                "--height", str(self.height), "--scale", str(self.scale),
                "--socket", "wayland-kwin"]

    def _configure(self):
        script = os.path.join(self.home, "window-reporter.js")
        with open(script, "w", encoding="utf-8") as file:
            file.write(KWIN_WINDOW_REPORTER)
        os.chmod(script, 0o644)
        # KWin takes its name on the bus a moment after its socket is up.
        poll(lambda: self._scripting("loadScript", f"string:{script}", "string:window-reporter"),
             what="KWin's scripting on its bus")
        if not self._scripting("start"):
            raise RuntimeError("KWin did not start the window reporter")

    def _scripting(self, method, *args):
        return subprocess.run(self.as_its_user(
            ["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
             f"org.kde.kwin.Scripting.{method}", *args]),
            env=dict(self.env, DBUS_SESSION_BUS_ADDRESS=self.bus), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, timeout=10).returncode == 0

    def window_reports(self, app=None):
        """What the script told of the windows so far, in order, of one application's windows
        where named."""
        reports = []
        with open(os.path.join(self.tmp, "compositor.log"), encoding="utf-8",
                  errors="replace") as log:
            for line in log:
                _, marker, report = line.partition("window-report ")
                if marker:
                    reports.append(json.loads(report))
        return [report for report in reports if app is None or report["app"] == app]

    def focused_app(self):
        """The application id of the window KWin activated last, once it is mapped (KWin may
        activate a window before it shows, and keys reach it only once shown), or None."""
        reports = self.window_reports()
        activated = [r["app"] for r in reports if r["event"] == "activated"]
        mapped = {r["app"] for r in reports if r["event"] == "added"}
        return activated[-1] if activated and activated[-1] in mapped else None

    def keyboard_frame(self):
        """Where KWin last had the keyboard's window: (x, y, width, height)."""
        last = self.window_reports(self.KEYBOARD_APP)[-1]
        return last["x"], last["y"], last["width"], last["height"]

    def keyboard_shown_at(self, left, top):
        return self.keyboard_frame()[:2] == (left, top)

    def wait_for_keyboard_gone(self):
        def count(event):
            return len([r for r in self.window_reports(self.KEYBOARD_APP) if r["event"] == event])
        poll(lambda: count("removed") >= count("added"), what="the ended keyboard's window gone")

    def start_keyboard(self, argv=None, wait=True, **kwargs):
        shown = len([r for r in self.window_reports(self.KEYBOARD_APP) if r["event"] == "added"])
        process, keyboard = super().start_keyboard(argv, wait=False, **kwargs)
        if wait:
            poll(lambda: process.poll() is not None or len(
                [r for r in self.window_reports(self.KEYBOARD_APP)
                 if r["event"] == "added"]) > shown, what="the keyboard's window")
            if process.poll() is not None:
                raise RuntimeError(f"the keyboard ended at start ({process.returncode})")
        return process, keyboard

    def hand_over(self, path):
        if os.geteuid() == 0:
            os.chown(path, NOBODY, NOBODY)

    def application_env(self, session_bus=False):
        """As on sway, the applications' home and runtime directory their user's: KWin's."""
        env = super().application_env(session_bus)
        if os.geteuid() == 0:
            for folder in (env["HOME"], env["XDG_RUNTIME_DIR"]):
                os.chown(folder, NOBODY, NOBODY)
        return env

    def start(self, argv, **kwargs):
        """Programs run as KWin's user (as_its_user), writing their files (the sink's log) as
        that user."""
        if os.geteuid() == 0:
            os.chown(self.tmp, NOBODY, NOBODY)
        return super().start(self.as_its_user(argv), **kwargs)

    def pixel(self, x, y):
        raise NotImplementedError("KWin offers grim no wlr-screencopy to read the screen with")

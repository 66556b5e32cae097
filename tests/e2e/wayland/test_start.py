"""How the Linux program picks its layer at start, and how the Wayland layer ends when it cannot
go on: one clear line on the standard error, exit status 1."""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from harness.desktop import poll
from harness.settings import setting
from harness.wayland import CageDesktop, SwayDesktop, x_locks_of
from harness.x11 import X11Desktop


# What the Wayland layer loads, and the layer's module itself.
WAYLAND_LIBRARIES = ("libwayland", "libxkbcommon", "libffi", "onscreen-keyboard-wayland")


def run(env, timeout=20, program=None):
    return subprocess.run([program or setting("OSK_WAYLAND_PROGRAM")], env=env,
                          capture_output=True, text=True, timeout=timeout)


def wayland_libraries(pid):
    """The files of the Wayland layer that process `pid` has mapped."""
    with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
        files = {line.split()[-1] for line in maps if "/" in line}
    return sorted(f for f in files
                  if any(os.path.basename(f).startswith(name) for name in WAYLAND_LIBRARIES))


class Start(unittest.TestCase):
    def bare_env(self, **values):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "ONSCREEN_KEYBOARD_PLATFORM")}
        env["XDG_RUNTIME_DIR"] = os.environ.get("XDG_RUNTIME_DIR", "/tmp")
        env.update(values)
        return env

    def assertOneLineFailure(self, result, *fragments):
        self.assertEqual(result.returncode, 1)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertTrue(lines[0].startswith("onscreen-keyboard: "), lines[0])
        for fragment in fragments:
            self.assertIn(fragment, lines[0])

    def test_clear_errors(self):
        cases = [
            ({"WAYLAND_DISPLAY": "wayland-nowhere"},
             ("cannot connect to the Wayland compositor wayland-nowhere",)),
            ({"ONSCREEN_KEYBOARD_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-nowhere"},
             ("wayland-nowhere",)),
            ({"ONSCREEN_KEYBOARD_PLATFORM": "mir"}, ("ONSCREEN_KEYBOARD_PLATFORM", '"mir"')),
            ({"WAYLAND_DISPLAY": "wayland-1", "XDG_RUNTIME_DIR": ""}, ("XDG_RUNTIME_DIR",)),
        ]
        for values, fragments in cases:
            with self.subTest(values):
                self.assertOneLineFailure(run(self.bare_env(**values)), *fragments)

    def test_without_a_compositor_to_type_on_it_falls_back_to_x11(self):
        with X11Desktop() as desk:
            env = dict(desk.env, WAYLAND_DISPLAY="wayland-nowhere")
            process = desk.start([setting("OSK_WAYLAND_PROGRAM")], env=env,
                                 stderr=subprocess.PIPE, text=True)
            desk.wait_for_window(desk.layout.title)
            # The Wayland layer, loaded to try the compositor, is gone again.
            self.assertEqual(wayland_libraries(process.pid), [])
            process.terminate()
            _, error = process.communicate(timeout=10)
            self.assertEqual(process.returncode, 0)
            self.assertEqual(len(error.splitlines()), 1, error)
            self.assertIn("typing into X11 applications only", error)

    def test_forced_to_x11_under_wayland_it_runs_on_x11_without_the_wayland_libraries(self):
        with X11Desktop() as desk:
            with SwayDesktop() as sway:
                env = dict(desk.env, WAYLAND_DISPLAY=sway.display,
                           XDG_RUNTIME_DIR=sway.runtime, ONSCREEN_KEYBOARD_PLATFORM="x11")
                process = desk.start([setting("OSK_WAYLAND_PROGRAM")], env=env)
                desk.wait_for_window(desk.layout.title)
                self.assertEqual(wayland_libraries(process.pid), [])

    def test_a_missing_or_broken_wayland_layer_is_said_in_one_line(self):
        """A copy of the program without its module beside it, or with a module that is no
        shared object or lacks the entry: forced to Wayland it ends; given an X display, it
        runs there and says why."""
        with tempfile.TemporaryDirectory(prefix="osk-module-") as folder:
            program = shutil.copy(setting("OSK_WAYLAND_PROGRAM"), folder)
            module = os.path.join(folder, "onscreen-keyboard-wayland.so")
            forced = self.bare_env(ONSCREEN_KEYBOARD_PLATFORM="wayland",
                                   WAYLAND_DISPLAY="wayland-nowhere")
            with self.subTest("missing"):
                self.assertOneLineFailure(run(forced, program=program),
                                          "the Wayland layer is not installed", module)
                with X11Desktop() as desk:
                    env = dict(desk.env, WAYLAND_DISPLAY="wayland-nowhere")
                    process = desk.start([program], env=env, stderr=subprocess.PIPE, text=True)
                    desk.wait_for_window(desk.layout.title)
                    process.terminate()
                    _, error = process.communicate(timeout=10)
                self.assertEqual(process.returncode, 0)
                (line,) = error.splitlines()
                self.assertTrue(line.startswith(
                    f"onscreen-keyboard: the Wayland layer is not installed: neither {module} "),
                    line)
                self.assertTrue(line.endswith(
                    " exists; typing into X11 applications only, through XWayland"), line)
            with open(module, "w", encoding="utf-8") as file:
                file.write("not a shared object\n")
            with self.subTest("not a shared object"):
                self.assertOneLineFailure(run(forced, program=program),
                                          "the Wayland layer cannot be loaded", module)
            shutil.copy(os.path.realpath("/lib/x86_64-linux-gnu/libz.so.1"), module)
            with self.subTest("no entry"):
                self.assertOneLineFailure(run(forced, program=program),
                                          "the Wayland layer cannot be loaded",
                                          "has no onscreen_keyboard_wayland_main")

    def test_under_a_compositor_that_lets_no_client_type_it_says_so_or_runs_on_x11(self):
        # cage offers neither a way to type nor layer-shell.
        with CageDesktop() as desk:
            self.assertOneLineFailure(run(desk.env), "offers no way for a client to type")
            # With its Xwayland's display, the keyboard runs there as an X11 client, and says
            # why in one line.
            env = dict(desk.env, DISPLAY=desk.x_display(), HOME=desk.home)
            process = desk.start(desk.as_its_user([setting("OSK_WAYLAND_PROGRAM")]), env=env,
                                 stderr=subprocess.PIPE, text=True)
            poll(lambda: process.poll() is not None or subprocess.run(
                desk.as_its_user(["xdotool", "search", "--name", f"^{desk.layout.title}$"]),
                env=env, capture_output=True).returncode == 0, what="the keyboard's X11 window")
            process.terminate()
            _, error = process.communicate(timeout=10)
            self.assertEqual(process.returncode, 0, error)
            self.assertEqual(len(error.splitlines()), 1, error)
            self.assertIn("typing into X11 applications only", error)

    def test_the_compositor_gone_ends_it_with_one_line(self):
        desk = SwayDesktop().__enter__()
        try:
            process, _ = desk.start_keyboard(stderr=subprocess.PIPE, text=True)
            # Killed, sway removes nothing of its Xwayland's: its X lock (and the socket and
            # compiled keymap beside it) must be in the desktop's own /tmp, not the machine's.
            compositor = str(desk.sway.pid)
            locks = poll(lambda: x_locks_of(desk.private_tmp, compositor), what="the X lock")
            os.killpg(desk.sway.pid, signal.SIGKILL)
            _, error = process.communicate(timeout=10)
        finally:
            desk.__exit__(None, None, None)
        self.assertEqual(process.returncode, 1)
        self.assertEqual(len(error.splitlines()), 1, error)
        self.assertIn("connection to the Wayland compositor", error)
        self.assertEqual(len(locks), 1)
        self.assertEqual(x_locks_of("/tmp", compositor), [])
        self.assertFalse(os.path.exists(desk.tmp))


if __name__ == "__main__":
    unittest.main()

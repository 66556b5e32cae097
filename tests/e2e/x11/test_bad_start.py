"""A start that cannot work says in one line what is missing, on which display, and ends with 1:
no window, no key held, no core dump. Settings from the desktop outside reason are refused."""

import os
import signal
import subprocess
import unittest

from ending import no_core_dumps
from harness.settings import setting
from harness.x11 import X11Desktop

HERE = os.path.dirname(os.path.abspath(__file__))


def start_and_wait(desk, env, timeout=30):
    result = subprocess.run([setting("OSK_PROGRAM")], env=env, capture_output=True, text=True,
                            timeout=timeout, preexec_fn=no_core_dumps)
    return result.returncode, result.stderr.splitlines()


class BadStart(unittest.TestCase):
    def assert_refused(self, desk, env, line):
        code, lines = start_and_wait(desk, env)
        self.assertEqual(code, 1)
        self.assertEqual(lines, [line])
        if desk is not None:
            self.assertEqual(desk.search(desk.layout.title, visible_only=False), [])
            self.assertEqual(desk.held_keys(), [])

    def test_no_display(self):
        env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        self.assert_refused(None, env, "onscreen-keyboard: no X display to show the keyboard on: "
                            "DISPLAY is not set")

    def test_a_display_nobody_serves(self):
        env = dict(os.environ, DISPLAY=":4711")
        self.assert_refused(None, env, "onscreen-keyboard: cannot open the X display :4711")

    def test_a_display_that_does_not_answer(self):
        with X11Desktop(window_manager=False) as desk:
            server = desk.processes[0]
            server.send_signal(signal.SIGSTOP)
            try:
                code, lines = start_and_wait(desk, desk.env)
            finally:
                server.send_signal(signal.SIGCONT)
            self.assertEqual((code, lines),
                             (1, [f"onscreen-keyboard: the X display {desk.display} does not "
                                  "answer"]))

    def test_a_display_without_xtest(self):
        with X11Desktop(server_args=["-extension", "XTEST"]) as desk:
            self.assert_refused(desk, desk.env, f"onscreen-keyboard: the X display {desk.display} "
                                "has no XTEST extension, which sends the keys")

    def test_no_usable_font(self):
        with X11Desktop() as desk:
            env = dict(desk.env, FONTCONFIG_FILE=os.path.join(HERE, "no-fonts.conf"))
            self.assert_refused(desk, env, 'onscreen-keyboard: no font matches "MS Sans Serif" '
                                f"or stands in for it on the X display {desk.display}")


class DesktopDpi(unittest.TestCase):
    def test_xft_dpi_outside_48_to_480_is_replaced_by_96(self):
        # Text after the number, or a number in hex, is no setting either.
        for value in ("inf", "1e-300", "0.01", "47", "481", "100000", "nan", "lots", "96abc",
                      "0x60", "96 dpi"):
            with self.subTest(value), X11Desktop() as desk:
                desk.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                          "RESOURCE_MANAGER", f"Xft.dpi:\t{value}\n"])
                process, window = desk.start_keyboard(stderr=subprocess.PIPE, text=True)
                self.assertEqual(desk.geometry(window.window)[2:], desk.layout.client_size)
                process.terminate()
                _, errors = process.communicate(timeout=10)
                self.assertEqual(errors.splitlines(),
                                 [f"onscreen-keyboard: Xft.dpi of {value} on the X display "
                                  f"{desk.display} is outside 48 to 480; using 96"])

    def test_the_bounds_themselves_are_accepted(self):
        for value, size in (("48", (302, 90)), ("480", (3015, 895))):
            with self.subTest(value), X11Desktop(width=3200, height=2400) as desk:
                desk.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                          "RESOURCE_MANAGER", f"Xft.dpi:\t{value}\n"])
                process, window = desk.start_keyboard(stderr=subprocess.PIPE, text=True)
                self.assertEqual(desk.geometry(window.window)[2:], size)
                process.terminate()
                self.assertEqual(process.communicate(timeout=10)[1], "")


if __name__ == "__main__":
    unittest.main()

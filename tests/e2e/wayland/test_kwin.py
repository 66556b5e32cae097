"""The Wayland keyboard under KDE Plasma's KWin, headless with its stock configuration: the
keyboard and the seat pointer, run as KWin's user as on a Plasma desktop, are each granted fake
input through their desktop entries, and the keyboard's memory stays closed to that user.
KWin offers no wlr-screencopy, so nothing here reads pixels."""

import os
import subprocess
import unittest

from harness.desktop import poll
from harness.wayland import KWinDesktop


class Typing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = KWinDesktop().__enter__()
        cls.errors = os.path.join(cls.desk.tmp, "keyboard.err")
        with open(cls.errors, "w") as err:
            cls.program, cls.keyboard = cls.desk.start_keyboard(wait=False, stderr=err)
        _, cls.log = cls.desk.start_sink()

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def as_its_user(self, argv):
        return subprocess.run(self.desk.as_its_user(argv), capture_output=True, text=True,
                              timeout=10)

    def test_granted_fake_input_it_runs_with_its_memory_closed_to_its_own_user(self):
        # KWin reads which program a client is from its /proc/PID/exe, which a process that
        # made itself undumpable hides from its own user: the keyboard closes it only once
        # connected, so KWin has read it by then and grants it fake input.
        self.assertIsNone(self.program.poll())
        with open(self.errors) as err:
            self.assertEqual(err.read(), "")
        pid = self.program.pid
        self.assertNotEqual(self.as_its_user(["readlink", f"/proc/{pid}/exe"]).returncode, 0)
        opened = self.as_its_user(["python3", "-c", f"open('/proc/{pid}/mem', 'rb')"])
        self.assertIn("PermissionError", opened.stderr)

    # KWin 5.27 makes a layer surface that is clicked or touched the active window even when it
    # takes no keyboard, as the keyboard's says: the window typed into loses the focus and the
    # key goes nowhere. Once a KWin lets the focus stay, this passes.
    @unittest.expectedFailure
    def test_a_click_on_a_key_types_into_the_focused_window(self):
        before = len(self.log.keys())
        self.keyboard.click("Button60")
        poll(lambda: len(self.log.keys()) > before or "leave" in self.log.focus_changes(),
             what="the key or the focus gone")
        self.assertEqual(self.log.focus_changes(), ["enter"])
        self.assertEqual(self.log.wait_for_keys(before + 2)[before]["text"], "a")


if __name__ == "__main__":
    unittest.main()

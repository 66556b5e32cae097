"""One keyboard per display: a second copy surfaces the first, shows nothing and exits 0."""

import unittest

from harness.desktop import poll, wait_for_exit
from harness.settings import setting
from harness.x11 import X11Desktop


class SingleInstance(unittest.TestCase):
    def windows(self, desk):
        return desk.search(desk.layout.title)

    def test_a_second_copy_exits_0_and_shows_no_window(self):
        with X11Desktop() as desk:
            first, keyboard = desk.start_keyboard()
            second = desk.start([setting("OSK_PROGRAM")])
            self.assertEqual(wait_for_exit(second), 0)
            self.assertEqual(self.windows(desk), [keyboard.window])
            self.assertIsNone(first.poll())

    def test_a_second_copy_restores_the_minimized_first(self):
        with X11Desktop() as desk:
            _, keyboard = desk.start_keyboard()
            window = keyboard.window
            desk.run(["xdotool", "windowminimize", "--sync", str(window)])
            poll(lambda: "Iconic" in desk.run(["xprop", "-id", str(window), "WM_STATE"]),
                 what="the keyboard minimized")
            self.assertEqual(wait_for_exit(desk.start([setting("OSK_PROGRAM")])), 0)
            desk.wait_until_viewable(window)
            self.assertIn("Normal", desk.run(["xprop", "-id", str(window), "WM_STATE"]))

    def test_thirty_copies_started_together_leave_one_keyboard(self):
        with X11Desktop() as desk:
            copies = [desk.start([setting("OSK_PROGRAM")]) for _ in range(30)]
            poll(lambda: sum(copy.poll() is None for copy in copies) <= 1, timeout=30,
                 what="all copies but one to end")
            running = [copy for copy in copies if copy.poll() is None]
            self.assertEqual(len(running), 1)
            self.assertEqual([copy.returncode for copy in copies if copy not in running],
                             [0] * 29)
            desk.wait_for_window(desk.layout.title)
            self.assertEqual(len(desk.search(desk.layout.title, visible_only=False)), 1)


if __name__ == "__main__":
    unittest.main()

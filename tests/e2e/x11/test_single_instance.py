"""One keyboard per display: a second copy surfaces the first, shows nothing and exits 0."""

import unittest

from keyboard_session import PROGRAM, TITLE, KeyboardDesktop, poll, wait_for_exit


class SingleInstance(unittest.TestCase):
    def windows(self, desk):
        return desk.search(TITLE)

    def test_a_second_copy_exits_0_and_shows_no_window(self):
        with KeyboardDesktop() as desk:
            first, window = desk.start_keyboard()
            second = desk.start([PROGRAM])
            self.assertEqual(wait_for_exit(second), 0)
            self.assertEqual(self.windows(desk), [window])
            self.assertIsNone(first.poll())

    def test_a_second_copy_restores_the_minimized_first(self):
        with KeyboardDesktop() as desk:
            _, window = desk.start_keyboard()
            desk.run(["xdotool", "windowminimize", "--sync", str(window)])
            poll(lambda: "Iconic" in desk.run(["xprop", "-id", str(window), "WM_STATE"]),
                 what="the keyboard minimized")
            self.assertEqual(wait_for_exit(desk.start([PROGRAM])), 0)
            desk.wait_until_viewable(window)
            self.assertIn("Normal", desk.run(["xprop", "-id", str(window), "WM_STATE"]))

    def test_thirty_copies_started_together_leave_one_keyboard(self):
        with KeyboardDesktop() as desk:
            copies = [desk.start([PROGRAM]) for _ in range(30)]
            poll(lambda: sum(copy.poll() is None for copy in copies) <= 1, timeout=30,
                 what="all copies but one to end")
            running = [copy for copy in copies if copy.poll() is None]
            self.assertEqual(len(running), 1)
            self.assertEqual([copy.returncode for copy in copies if copy not in running],
                             [0] * 29)
            desk.wait_for_window(TITLE)
            self.assertEqual(len(desk.search(TITLE, visible_only=False)), 1)


if __name__ == "__main__":
    unittest.main()

"""One keyboard per display: a second copy surfaces the first, shows nothing and exits 0."""

import statistics
import sys
import time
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

    def test_copies_started_together_leave_one_keyboard(self):
        for count in (30, 100):
            with self.subTest(count), KeyboardDesktop() as desk:
                copies = [(time.monotonic(), desk.start([PROGRAM])) for _ in range(count)]
                ended = {}

                def all_but_one_ended():
                    for started, copy in copies:
                        if copy not in ended and copy.poll() is not None:
                            ended[copy] = time.monotonic() - started
                    return len(ended) >= count - 1

                poll(all_but_one_ended, timeout=60, interval=0.005,
                     what="all copies but one to end")
                running = [copy for _, copy in copies if copy not in ended]
                self.assertEqual(len(running), 1)
                self.assertEqual([copy.returncode for copy in ended], [0] * (count - 1))
                desk.wait_for_window(TITLE)
                self.assertEqual(len(desk.search(TITLE, visible_only=False)), 1)
                times = sorted(ended.values())
                print(f"\n{count} copies: the {count - 1} that gave way ended after "
                      f"{statistics.median(times):.3f} s (median), {times[-1]:.3f} s at most",
                      file=sys.stderr)

if __name__ == "__main__":
    unittest.main()

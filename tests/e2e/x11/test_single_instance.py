"""One keyboard per display: a second copy surfaces the first, shows nothing and exits 0."""

import statistics
import sys
import time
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

    def test_copies_started_together_leave_one_keyboard(self):
        for count in (30, 100):
            with self.subTest(count), X11Desktop() as desk:
                program = setting("OSK_PROGRAM")
                copies = [(time.monotonic(), desk.start([program])) for _ in range(count)]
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
                desk.wait_for_window(desk.layout.title)
                self.assertEqual(len(desk.search(desk.layout.title, visible_only=False)), 1)
                times = sorted(ended.values())
                print(f"\n{count} copies: the {count - 1} that gave way ended after "
                      f"{statistics.median(times):.3f} s (median), {times[-1]:.3f} s at most",
                      file=sys.stderr)


if __name__ == "__main__":
    unittest.main()

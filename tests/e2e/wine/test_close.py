"""Closing the keyboard under Wine with its close box: the focused application receives the
key-ups of Alt, Shift and Left Ctrl, whatever the toggles show, and the program ends with 0."""

import unittest

from harness.desktop import Desktop, wait_for_exit
from harness.wine import WineSession

DOWN, UP = "WM_KEYDOWN", "WM_KEYUP"

# Alt, Shift, then Left Ctrl (received as VK_CONTROL), in that order.
RELEASES = [(UP, 0x12, 0x38, 0), (UP, 0x10, 0x2A, 0), (UP, 0x11, 0x1D, 0)]

# Toggles clicked before closing, with the messages those clicks give.
CASES = [
    ([], []),
    (["LeftShift", "Lctrl"], [(DOWN, 0x10, 0x2A, 0), (DOWN, 0x11, 0x1D, 0)]),
]


def close_box(desktop, window):
    """The middle of openbox's close button, the rightmost of the title bar."""
    x, y, width, _ = desktop.geometry(window)
    extents = desktop.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
    left, right, top, _ = (int(v) for v in extents.split("=")[1].split(","))
    return x + width + right - 11, y - top + top // 2


class Close(unittest.TestCase):
    def test_the_close_box_releases_the_modifiers_and_ends_with_0(self):
        for toggles, pressed in CASES:
            with self.subTest(toggles=toggles), Desktop() as desktop, \
                    WineSession(desktop) as wine:
                _, sink, log = wine.start_sink()
                process, keyboard = wine.start_keyboard()
                for name in toggles:
                    keyboard.click(name)
                log.wait_for(len(pressed))

                desktop.click(*close_box(desktop, keyboard.window))
                self.assertEqual(wait_for_exit(process, 20, "the closed keyboard"), 0)
                messages = [m[:4] for m in log.wait_for(len(pressed) + len(RELEASES))]
                self.assertEqual(messages, pressed + RELEASES)
                self.assertTrue(all(m[4] == log.sink_window() for m in log.messages()))
                self.assertEqual(desktop.focused_window(), sink)


if __name__ == "__main__":
    unittest.main()

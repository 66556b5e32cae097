"""Closing the keyboard ends it with 0 and leaves no key held, whatever the toggles show."""

import signal
import unittest

from harness.desktop import poll, wait_for_exit
from harness.x11 import X11Desktop


class Close(unittest.TestCase):
    def test_closing_releases_held_modifiers_and_exits_0(self):
        for how in ("window manager", "SIGTERM"):
            with self.subTest(how), X11Desktop() as desk:
                process, keyboard = desk.start_keyboard()
                for toggle in ("LeftShift", "Lctrl", "Ralt"):
                    keyboard.click(toggle)
                # The server holds Shift and Ctrl once the pointer is off the keyboard; Alt it
                # holds only around the keys sent.
                desk.move_pointer(5, 5)
                poll(lambda: len(desk.held_keys()) == 2, what="two modifiers held")
                if how == "SIGTERM":
                    process.send_signal(signal.SIGTERM)
                else:
                    desk.close_politely(keyboard.window)
                self.assertEqual(wait_for_exit(process), 0)
                self.assertEqual(desk.held_keys(), [])
                self.assertEqual(desk.search(desk.layout.title), [])


if __name__ == "__main__":
    unittest.main()

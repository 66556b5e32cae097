"""Typing into a real client we did not write: xterm running cat into a file."""

import os
import unittest

from harness.desktop import poll
from harness.settings import setting
from harness.x11 import X11Desktop


class Xterm(unittest.TestCase):
    def test_hello_world_arrives_in_the_file(self):
        with X11Desktop() as desk:
            _, keyboard = desk.start_keyboard()
            typed = os.path.join(desk.tmp, "typed.txt")
            desk.start([setting("OSK_XTERM"), "-fa", "DejaVu Sans Mono", "-T", "osk-xterm",
                        "-geometry", "60x10+40+40", "-e", "sh", "-c", f"cat > '{typed}'"])
            terminal = desk.wait_for_window("osk-xterm")
            poll(lambda: os.path.exists(typed), what="cat to start")
            poll(lambda: desk.active_window() == terminal, what="xterm to be active")
            keyboard.type("hello, world")
            keyboard.click("Button71")  # Enter

            def content():
                with open(typed, encoding="utf-8") as received:
                    return received.read()

            poll(lambda: content().endswith("\n"), what="the line to reach the file")
            self.assertEqual(content(), "hello, world\n")
            self.assertEqual(desk.active_window(), terminal)


if __name__ == "__main__":
    unittest.main()

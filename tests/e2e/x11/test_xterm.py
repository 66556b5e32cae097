"""Typing into a real client we did not write: xterm running cat into a file."""

import os
import unittest

from keyboard_session import XTERM, KeyboardDesktop, poll

# The keys of "hello, world" and Enter, by control.
LETTERS = {"h": "Button65", "e": "Button41", "l": "Button68", "o": "Button47", ",": "Button83",
           " ": "Button95", "w": "Button40", "r": "Button42", "d": "Button62"}


class Xterm(unittest.TestCase):
    def test_hello_world_arrives_in_the_file(self):
        with KeyboardDesktop() as desk:
            _, keyboard = desk.start_keyboard()
            typed = os.path.join(desk.tmp, "typed.txt")
            desk.start([XTERM, "-fa", "DejaVu Sans Mono", "-T", "osk-xterm", "-geometry",
                        "60x10+40+40", "-e", "sh", "-c", f"cat > '{typed}'"])
            terminal = desk.wait_for_window("osk-xterm")
            poll(lambda: os.path.exists(typed), what="cat to start")
            poll(lambda: desk.active_window() == terminal, what="xterm to be active")
            for character in "hello, world":
                desk.click_control(keyboard, LETTERS[character])
            desk.click_control(keyboard, "Button71")

            def content():
                with open(typed, encoding="utf-8") as received:
                    return received.read()

            poll(lambda: content().endswith("\n"), what="the line to reach the file")
            self.assertEqual(content(), "hello, world\n")
            self.assertEqual(desk.active_window(), terminal)


if __name__ == "__main__":
    unittest.main()

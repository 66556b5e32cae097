"""Wine's Notepad as the application being typed into: what the keyboard types lands in its
text, also after a second start and a restore from the taskbar brought the keyboard back, and
Notepad keeps the focus throughout."""

import unittest

from harness.desktop import Desktop, poll
from harness.settings import setting
from harness.wine import WineSession


class Notepad(unittest.TestCase):
    def test_typing_into_notepad_survives_surfacing_the_keyboard(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            wine.start("notepad")
            notepad = poll(lambda: desktop.search("Untitled - Notepad"), timeout=60,
                           what="Notepad")[0]
            poll(lambda: desktop.focused_window() == notepad, what="Notepad focused")
            _, keyboard = wine.start_keyboard()

            def text():
                line = wine.run(setting("OSK_WINDOW_PROBE"), "text", "Notepad").stdout.strip()
                return line[len("text="):] if line.startswith("text=") else None

            keyboard.type("hi")
            poll(lambda: text() == "hi", what="'hi' in Notepad")

            wine.start(setting("OSK_PROGRAM")).wait(timeout=60)
            keyboard.type("e")
            poll(lambda: text() == "hie", what="'hie' in Notepad after a second start")

            desktop.run(["xdotool", "windowminimize", str(keyboard.window)])
            poll(lambda: wine.probe().application["iconic"] == "1", what="the keyboard minimized")
            application = [w for w in desktop.search(wine.layout.title, visible_only=False)
                           if w != keyboard.window][0]
            desktop.run(["xdotool", "windowactivate", str(application)], check=False)
            keyboard.window = poll(wine.keyboard_window, what="the keyboard restored")
            keyboard.type("X")
            poll(lambda: text() == "hieX", what="'hieX' in Notepad after a restore")
            self.assertEqual(desktop.focused_window(), notepad)


if __name__ == "__main__":
    unittest.main()

"""The lock keys under Wine: each click toggles the system's lock, its lamp turns lime and back
to white (read from the screen), and Caps Lock switches the letter legends. A lock that another
program changes is followed the same way, with nothing clicked."""

import unittest

from harness.desktop import Desktop, poll
from harness.wine import WineSession

LIME, WHITE = (0, 255, 0), (255, 255, 255)

# Lock key, its lamp, and legends that change with it: (control, off, on).
LOCKS = [
    ("Button59", "Shape2", [("Button39", "q", "Q"), ("Button82", "m", "M"), ("Button18", "1", "1")]),
    ("Button34", "Shape1", [("Button39", "q", "q")]),
    ("Button15", "Shape3", [("Button39", "q", "q")]),
]
VIRTUAL_KEYS = {"Button59": "14", "Button34": "90", "Button15": "91"}


class LockKeys(unittest.TestCase):
    def test_each_lock_toggles_its_lamp_and_legends(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            _, sink, log = wine.start_sink()
            _, keyboard = wine.start_keyboard()
            lamp = keyboard.colour_at_centre

            def legends(changes):
                controls = wine.probe().controls
                return [controls[keyboard.layout.index(name)]["text"] for name, _, _ in changes]

            for key, shape, changes in LOCKS:
                with self.subTest(key):
                    # Also waits for the first paint.
                    poll(lambda: lamp(shape) == WHITE, what=f"{shape} white at the start")
                    keyboard.click(key)
                    poll(lambda: lamp(shape) == LIME, what=f"{shape} lime after {key}")
                    self.assertEqual(legends(changes), [on for _, _, on in changes])
                    keyboard.click(key)
                    poll(lambda: lamp(shape) == WHITE, what=f"{shape} white again after {key}")
                    self.assertEqual(legends(changes), [off for _, off, _ in changes])
                    self.assertEqual(desktop.focused_window(), sink)
            self.assertEqual(len(log.wait_for(4 * len(LOCKS))), 4 * len(LOCKS))

            # Another program taps the lock keys: the lamps and legends follow, and the
            # keyboard sends nothing of its own.
            for key, shape, changes in LOCKS:
                with self.subTest(f"{key} by another program"):
                    wine.probe("tap", VIRTUAL_KEYS[key])
                    poll(lambda: lamp(shape) == LIME, what=f"{shape} lime after another's tap")
                    poll(lambda: legends(changes) == [on for _, _, on in changes],
                         what=f"the legends of {key} on")
                    wine.probe("tap", VIRTUAL_KEYS[key])
                    poll(lambda: lamp(shape) == WHITE, what=f"{shape} white after another's tap")
                    poll(lambda: legends(changes) == [off for _, off, _ in changes],
                         what=f"the legends of {key} off")
            taps = [m for m in log.messages()[4 * len(LOCKS):]
                    if m[0] in ("WM_KEYDOWN", "WM_KEYUP")]
            self.assertEqual(len(taps), 4 * len(LOCKS), taps)


if __name__ == "__main__":
    unittest.main()

"""The sticky modifiers under Wine: a click holds the modifier for the keys that follow, a
second click lets it go, the toggle is drawn pressed while down and the legends follow Shift."""

import unittest

from harness.desktop import poll
from harness.wine import KeyboardUnderWine

DOWN, UP, CHAR = "WM_KEYDOWN", "WM_KEYUP", "WM_CHAR"
SYSDOWN, SYSUP, SYSCHAR = "WM_SYSKEYDOWN", "WM_SYSKEYUP", "WM_SYSCHAR"

E = [(DOWN, 0x45, 0x12, 0), (CHAR, ord("e"), 0x12, 0), (UP, 0x45, 0x12, 0)]
A = [(DOWN, 0x41, 0x1E, 0), (CHAR, ord("a"), 0x1E, 0), (UP, 0x41, 0x1E, 0)]

# toggle, the key clicked while it is down, and the messages of: the first toggle click, the
# key, the second toggle click. After that the key types as it does alone.
# fmt: off
CASES = [
    ("LeftShift", "Button41", [(DOWN, 0x10, 0x2A, 0)],
     [(DOWN, 0x45, 0x12, 0), (CHAR, ord("E"), 0x12, 0), (UP, 0x45, 0x12, 0)],
     [(UP, 0x10, 0x2A, 0)], E),
    ("Rshift", "Button41", [(DOWN, 0x10, 0x2A, 0)],
     [(DOWN, 0x45, 0x12, 0), (CHAR, ord("E"), 0x12, 0), (UP, 0x45, 0x12, 0)],
     [(UP, 0x10, 0x2A, 0)], E),
    # Ctrl+A arrives as the combination: the control character 0x01.
    ("Lctrl", "Button60", [(DOWN, 0x11, 0x1D, 0)],
     [(DOWN, 0x41, 0x1E, 0), (CHAR, 0x01, 0x1E, 0), (UP, 0x41, 0x1E, 0)],
     [(UP, 0x11, 0x1D, 0)], A),
    ("Rctrl", "Button60", [(DOWN, 0x11, 0x1D, 0)],
     [(DOWN, 0x41, 0x1E, 0), (CHAR, 0x01, 0x1E, 0), (UP, 0x41, 0x1E, 0)],
     [(UP, 0x11, 0x1D, 0)], A),
    # With Alt held every key is a system key.
    ("Lalt", "Button60", [(SYSDOWN, 0x12, 0x38, 0)],
     [(SYSDOWN, 0x41, 0x1E, 0), (SYSCHAR, ord("a"), 0x1E, 0), (SYSUP, 0x41, 0x1E, 0)],
     [(UP, 0x12, 0x38, 0)], A),
    ("Ralt", "Button60", [(SYSDOWN, 0x12, 0x38, 0)],
     [(SYSDOWN, 0x41, 0x1E, 0), (SYSCHAR, ord("a"), 0x1E, 0), (SYSUP, 0x41, 0x1E, 0)],
     [(UP, 0x12, 0x38, 0)], A),
]
# fmt: on


class Modifiers(KeyboardUnderWine, unittest.TestCase):
    def setUp(self):
        super().setUp()
        self.expected = []

    def click(self, name, messages):
        self.keyboard.click(name)
        self.expect(name, messages)

    def expect(self, what, messages):
        self.expected += messages
        received = [m[:4] for m in self.log.wait_for(len(self.expected))]
        got = received[len(self.expected) - len(messages):]
        self.assertEqual(got, messages, what)
        self.assertEqual(self.desktop.focused_window(), self.sink, f"{what}: the sink lost the focus")

    def face(self, name):
        """Two pixels of the toggle's face, side by side: the classic look checkers a button
        that stays down, a visual style draws it pressed in colours of its own."""
        row = self.keyboard.layout[name]
        left, top = self.keyboard.at(row["left"] + 4, row["top"] + 4)
        return self.desktop.pixel(left, top), self.desktop.pixel(left + 1, top)

    def legend(self, name):
        return self.wine.probe().controls[self.keyboard.layout.index(name)]["text"]

    def test_toggles_hold_for_the_next_key_and_legends_follow_shift(self):
        for toggle, key, press, combined, release, alone in CASES:
            up = self.face(toggle)
            self.click(toggle, press)
            poll(lambda: self.face(toggle) != up, what=f"{toggle} drawn down")
            down = self.face(toggle)
            self.click(key, combined)
            self.click(toggle, release)
            poll(lambda: self.face(toggle) != down, what=f"{toggle} drawn up")
            self.click(key, alone)

        # The legends follow Shift: upper case and the shifted symbols while it is down.
        for toggle in ("LeftShift", "Rshift"):
            self.click(toggle, [(DOWN, 0x10, 0x2A, 0)])
            self.assertEqual((self.legend("Button41"), self.legend("Button18")), ("E", "!"))
            self.click(toggle, [(UP, 0x10, 0x2A, 0)])
            self.assertEqual((self.legend("Button41"), self.legend("Button18")), ("e", "1"))

        # Pressed on a key and released elsewhere: nothing is sent, no toggle changes.
        for name in ("Button41", "Lctrl"):
            x, y = self.keyboard.centre(name)
            self.desktop.press_and_release_apart(x, y, x, y + 60)
        self.click("Lctrl", [(DOWN, 0x11, 0x1D, 0)])
        self.click("Lctrl", [(UP, 0x11, 0x1D, 0)])
        self.assertEqual([m[:4] for m in self.log.messages()], self.expected)


if __name__ == "__main__":
    unittest.main()

"""A click counts only when the button comes up over the control it went down on, and the
keys show it: pushed while held over, sunk while a toggle is down."""

import subprocess
import unittest

from harness.desktop import poll
from harness.x11 import X11Desktop

RAISED_EDGE, HELD_EDGE, SUNK_EDGE = (255, 255, 255), (105, 105, 105), (160, 160, 160)


class Clicks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = X11Desktop().__enter__()
        _, cls.keyboard = cls.desk.start_keyboard()
        _, cls.sink, cls.log = cls.desk.start_sink()

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def edge(self, control):
        """The colour of the control's top-left corner pixel, its outer bevel."""
        return self.desk.pixel(*self.keyboard.corner(control))

    def xdotool(self, *args):
        self.desk.run(["xdotool", *args])

    def test_released_elsewhere_sends_nothing_and_toggles_stay(self):
        before = len(self.log.keys())
        cases = [("Button41", "Button42"), ("Button41", None), ("Lctrl", "Button95"),
                 ("SpeedButton4", "Button41")]
        for pressed, released_over in cases:
            with self.subTest(pressed=pressed, released_over=released_over):
                x, y = self.keyboard.centre(pressed)
                if released_over:
                    x_up, y_up = self.keyboard.centre(released_over)
                else:  # outside the window, above it
                    x_up, y_up = x, y - 100
                self.desk.press_and_release_apart(x, y, x_up, y_up)
        # The sentinel proves the loop has handled every release before it.
        self.keyboard.click("Button60")
        keys = self.log.wait_for_keys(before + 2)
        self.assertEqual([k["name"] for k in keys[before:]], ["a", "a"])
        self.assertEqual(self.edge("Lctrl"), RAISED_EDGE)

    def test_a_held_key_looks_pushed_until_the_pointer_leaves_it(self):
        x, y = self.keyboard.centre("Button41")
        self.xdotool("mousemove", "--sync", str(x), str(y), "mousedown", "1")
        try:
            poll(lambda: self.edge("Button41") == HELD_EDGE, what="a pushed key")
            self.xdotool("mousemove", "--sync", str(x), str(y + 40))
            poll(lambda: self.edge("Button41") == RAISED_EDGE, what="the key raised again")
            self.xdotool("mousemove", "--sync", str(x), str(y))
            poll(lambda: self.edge("Button41") == HELD_EDGE, what="the key pushed again")
        finally:
            self.xdotool("mouseup", "1")
            self.desk.forget_pointer()
        poll(lambda: self.edge("Button41") == RAISED_EDGE, what="the key up after the click")

    def test_a_toggle_is_drawn_sunk_while_down(self):
        for toggle in ("LeftShift", "Rctrl", "Ralt"):
            with self.subTest(toggle):
                self.keyboard.click(toggle)
                poll(lambda: self.edge(toggle) == SUNK_EDGE, what=f"{toggle} drawn down")
                self.keyboard.click(toggle)
                poll(lambda: self.edge(toggle) == RAISED_EDGE, what=f"{toggle} drawn up")

    def test_the_pointer_over_a_key_is_a_hand(self):
        # The hand lives on an input-only window over each push button; none over the others.
        tree = self.desk.run(["xwininfo", "-children", "-id", str(self.keyboard.window)])
        self.assertIn("91 children", tree)


if __name__ == "__main__":
    unittest.main()

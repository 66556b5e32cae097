"""Sticky modifiers combine with the next key; the lock keys toggle the server's locks and
light their lamps; Num Lock decides what the keypad sends."""

import unittest

from harness.desktop import poll
from harness.x11 import X11Desktop

LIME, WHITE = (0, 255, 0), (255, 255, 255)
CONTROL_MASK, MOD1_MASK = 0x4, 0x8


class Session(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = X11Desktop().__enter__()
        cls.desk.set_lock("num", True)
        cls.desk.set_lock("caps", False)
        _, cls.keyboard = cls.desk.start_keyboard()
        _, cls.sink, cls.log = cls.desk.start_sink()

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def clicks(self, *controls):
        """Clicks the controls in turn and returns the key presses they brought."""
        before = len(self.log.keys())
        for control in controls:
            self.keyboard.click(control)
        # Every control here sends at least one event; the sentinel "e" ends the batch.
        self.keyboard.click("Button41")
        keys = poll(lambda: (lambda k: k if k and k[-1]["kind"] == "release"
                             and k[-1]["name"] in ("e", "E") and len(k) > before else None)(
                                 self.log.keys()), what="the sentinel key")
        return [key for key in keys[before:-2] if key["kind"] == "press"]

    def lamp(self, shape):
        return self.keyboard.colour_at_centre(shape)

    def test_sticky_shift_then_one_types_an_exclamation_mark(self):
        presses = self.clicks("LeftShift", "Button18", "LeftShift", "Button18")
        self.assertEqual([(p["name"], p["text"]) for p in presses],
                         [("Shift_L", ""), ("exclam", "!"), ("1", "1")])

    def test_ctrl_and_alt_arrive_with_the_next_key(self):
        presses = self.clicks("Lctrl", "Button78", "Lctrl", "Ralt", "Button77", "Ralt", "Button78")
        letters = [p for p in presses if p["name"] in ("c", "x")]
        self.assertEqual([(p["name"], p["state"] & (CONTROL_MASK | MOD1_MASK)) for p in letters],
                         [("c", CONTROL_MASK), ("x", MOD1_MASK), ("c", 0)])
        self.assertEqual(self.desk.held_keys(), [])

    def test_lock_keys_toggle_the_lock_and_its_lamp(self):
        # (lock key, its lamp, how the server's state reads, what a letter then types)
        for control, shape, lock in [("Button59", "Shape2", "caps"), ("Button34", "Shape1", "num"),
                                     ("Button15", "Shape3", None)]:
            with self.subTest(control):
                start = self.lamp(shape)
                self.clicks(control)
                toggled = poll(lambda: (lambda c: c if c != start else None)(self.lamp(shape)),
                               what=f"the lamp of {control} to change")
                self.assertEqual({start, toggled}, {LIME, WHITE})
                if lock:
                    on = f"{lock}=1" in self.desk.probe("locks").split()
                    self.assertEqual(on, toggled == LIME)
                self.clicks(control)
                poll(lambda: self.lamp(shape) == start, what=f"the lamp of {control} back")
        self.assertEqual([p["text"] for p in self.clicks("Button59", "Button60", "Button59")
                          if p["name"] in ("a", "A")], ["A"])

    def test_num_lock_decides_what_the_keypad_sends(self):
        keypad = ["Button55", "Button73", "Button104", "Button103"]
        if self.lamp("Shape1") != LIME:
            self.clicks("Button34")
            poll(lambda: self.lamp("Shape1") == LIME, what="the Num lamp on")
        numbers = [p["name"] for p in self.clicks(*keypad)]
        self.clicks("Button34")
        poll(lambda: self.lamp("Shape1") == WHITE, what="the Num lamp off")
        navigation = [p["name"] for p in self.clicks(*keypad)]
        self.clicks("Button34")
        self.assertEqual(numbers, ["KP_7", "KP_5", "KP_Decimal", "KP_0"])
        self.assertEqual(navigation, ["KP_Home", "KP_Begin", "KP_Delete", "KP_Insert"])


class LampsAtStart(unittest.TestCase):
    def test_lamps_show_the_locks_as_the_server_has_them(self):
        with X11Desktop() as desk:
            desk.set_lock("caps", True)
            desk.set_lock("num", False)
            _, keyboard = desk.start_keyboard()
            poll(lambda: keyboard.colour_at_centre("Shape2") == LIME, what="a lime Caps lamp")
            self.assertEqual(keyboard.colour_at_centre("Shape1"), WHITE)
            self.assertEqual(keyboard.colour_at_centre("Shape3"), WHITE)

    def test_a_scroll_lamp_the_keymap_ties_to_a_layout_follows_it(self):
        # A keymap may light Scroll Lock's indicator for the second layout instead of a lock.
        with X11Desktop() as desk:
            desk.run(["setxkbmap", "-layout", "us,de", "-option", "grp_led:scroll"])
            poll(lambda: "grp_led:scroll" in desk.run(["setxkbmap", "-query"]),
                 what="the Scroll Lock indicator tied to the layout")
            desk.probe("group", "1")
            _, keyboard = desk.start_keyboard()
            for group, colour in (("1", LIME), ("0", WHITE), ("1", LIME)):
                desk.probe("group", group)
                poll(lambda: keyboard.colour_at_centre("Shape3") == colour,
                     what=f"the Scroll lamp {colour} with layout {group}")


if __name__ == "__main__":
    unittest.main()

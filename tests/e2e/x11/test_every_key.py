"""Every one of the 104 visible keys, clicked once, reaches the focused window as that key."""

import unittest

from harness.x11 import X11Desktop

# What each ordinary key arrives as with Num Lock on, Caps Lock off and nothing held: the keysym
# XLookupString names and the text it makes.
ORDINARY_KEYS = {
    "Button75": ("Escape", "\x1b"),
    "Button2": ("F1", ""), "Button3": ("F2", ""), "Button4": ("F3", ""), "Button5": ("F4", ""),
    "Button6": ("F5", ""), "Button7": ("F6", ""), "Button8": ("F7", ""), "Button9": ("F8", ""),
    "Button10": ("F9", ""), "Button11": ("F10", ""), "Button12": ("F11", ""),
    "Button13": ("F12", ""),
    "Button14": ("Print", ""),
    "Button16": ("Pause", ""),
    "Button17": ("grave", "`"),
    "Button18": ("1", "1"), "Button19": ("2", "2"), "Button20": ("3", "3"),
    "Button21": ("4", "4"), "Button22": ("5", "5"), "Button23": ("6", "6"),
    "Button24": ("7", "7"), "Button25": ("8", "8"), "Button26": ("9", "9"),
    "Button27": ("0", "0"),
    "Button28": ("minus", "-"), "Button29": ("equal", "="), "Button30": ("BackSpace", "\b"),
    "Button31": ("Insert", ""), "Button32": ("Home", ""), "Button33": ("Prior", ""),
    "Button35": ("KP_Divide", "/"), "Button36": ("KP_Multiply", "*"),
    "Button37": ("KP_Subtract", "-"),
    "Button38": ("Tab", "\t"),
    "Button39": ("q", "q"), "Button40": ("w", "w"), "Button41": ("e", "e"),
    "Button42": ("r", "r"), "Button43": ("t", "t"), "Button44": ("y", "y"),
    "Button45": ("u", "u"), "Button46": ("i", "i"), "Button47": ("o", "o"),
    "Button48": ("p", "p"),
    "Button49": ("bracketleft", "["), "Button50": ("bracketright", "]"),
    "Button51": ("backslash", "\\"),
    "Button52": ("Delete", "\x7f"), "Button53": ("End", ""), "Button54": ("Next", ""),
    "Button55": ("KP_7", "7"), "Button56": ("KP_8", "8"), "Button57": ("KP_9", "9"),
    "Button58": ("KP_Add", "+"),
    "Button60": ("a", "a"), "Button61": ("s", "s"), "Button62": ("d", "d"),
    "Button63": ("f", "f"), "Button64": ("g", "g"), "Button65": ("h", "h"),
    "Button66": ("j", "j"), "Button67": ("k", "k"), "Button68": ("l", "l"),
    "Button69": ("semicolon", ";"), "Button70": ("apostrophe", "'"),
    "Button71": ("Return", "\r"),
    "Button72": ("KP_4", "4"), "Button73": ("KP_5", "5"), "Button74": ("KP_6", "6"),
    "Button76": ("z", "z"), "Button77": ("x", "x"), "Button78": ("c", "c"),
    "Button79": ("v", "v"), "Button80": ("b", "b"), "Button81": ("n", "n"),
    "Button82": ("m", "m"),
    "Button83": ("comma", ","), "Button84": ("period", "."), "Button85": ("slash", "/"),
    "SpeedButton4": ("Up", ""),
    "Button88": ("KP_1", "1"), "Button89": ("KP_2", "2"), "Button90": ("KP_3", "3"),
    "Button91": ("KP_Enter", "\r"),
    "SpeedButton1": ("Super_L", ""), "Button95": ("space", " "),
    "SpeedButton2": ("Super_R", ""), "SpeedButton3": ("Menu", ""),
    "SpeedButton5": ("Left", ""), "SpeedButton6": ("Down", ""), "SpeedButton7": ("Right", ""),
    "Button103": ("KP_0", "0"), "Button104": ("KP_Decimal", "."),
}

# Keys whose click is half of a pair: a lock taps its key, and a second click sets it back; a
# sticky modifier presses its key, and a second click lets it go.
LOCK_KEYS = {"Button15": "Scroll_Lock", "Button34": "Num_Lock", "Button59": "Caps_Lock"}
STICKY_KEYS = {"LeftShift": "Shift_L", "Rshift": "Shift_L", "Lctrl": "Control_L",
               "Rctrl": "Control_L", "Lalt": "Alt_L", "Ralt": "Alt_L"}


class EveryKey(unittest.TestCase):
    def test_each_visible_key_sends_its_key_and_the_focus_stays(self):
        with X11Desktop() as desk:
            clicked = set(ORDINARY_KEYS) | set(LOCK_KEYS) | set(STICKY_KEYS)
            self.assertEqual(clicked, {row["name"] for row in desk.layout.keys()})
            self.assertEqual(len(clicked), 104)
            desk.set_lock("num", True)
            desk.set_lock("caps", False)
            _, keyboard = desk.start_keyboard()
            _, sink, log = desk.start_sink()

            expected = []

            def click(control, events):
                keyboard.click(control)
                expected.extend(events)
                got = log.wait_for_keys(len(expected), f"events after {control}")
                self.assertEqual(desk.focused_window(), sink, f"focus moved on {control}")
                return got

            for control, (name, text) in ORDINARY_KEYS.items():
                click(control, [("press", name, text), ("release", name, text)])
            for control, name in LOCK_KEYS.items():
                for _ in range(2):
                    click(control, [("press", name, ""), ("release", name, "")])
            for control, name in STICKY_KEYS.items():
                click(control, [("press", name, "")])
                click(control, [("release", name, "")])
            # A last key, so that anything sent late by an earlier click shows up before it.
            click("Button41", [("press", "e", "e"), ("release", "e", "e")])

            got = [(key["kind"], key["name"], key["text"]) for key in log.keys()]
            self.assertEqual(got, expected)
            self.assertEqual(log.focus_changes(), ["focus-in"])
            self.assertEqual(desk.held_keys(), [])


if __name__ == "__main__":
    unittest.main()

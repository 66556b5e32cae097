"""Under each keyboard layout, the 48 character keys reach the layout's 48 character keys one to
one: a letter the key with that letter at its first level, wherever the layout puts it, every
other key its own place, moved on along the places the letters left where a letter has come to
it. Each key, plain and with Shift, must arrive exactly as that physical key typed through XTest.
"""

import re
import unittest

from harness.desktop import poll
from harness.x11 import X11Desktop

LAYOUTS = (("us", ""), ("de", ""), ("fr", ""), ("ru", ""), ("us", "dvorak"))

# Each character key of the form: its place on a US keyboard (XKB's name) and the letter its
# legend shows, if any.
CHARACTER_KEYS = {"Button17": ("TLDE", None), "Button51": ("BKSL", None),
                  "Button95": ("SPCE", None)}
for first, row, count, letters in (("Button18", "AE", 12, ""), ("Button39", "AD", 12, "qwertyuiop"),
                                   ("Button60", "AC", 11, "asdfghjkl"),
                                   ("Button76", "AB", 10, "zxcvbnm")):
    for column in range(count):
        control = f"Button{int(first[6:]) + column}"
        CHARACTER_KEYS[control] = (f"{row}{column + 1:02d}",
                                   letters[column] if column < len(letters) else None)


def read_keymap(desk):
    """{XKB key name: keycode} and {keycode: the keysym at the first group's first level}."""
    keymap = desk.run(["xkbcomp", "-xkb", desk.display, "-"])
    names = {}
    for name, keycode in re.findall(r"<(\w+)>\s*=\s*(\d+);", keymap):
        names.setdefault(name, int(keycode))
    first_level = {}
    symbols = keymap[keymap.index("xkb_symbols"):]
    for name, body in re.findall(r"key\s+<(\w+)>\s*\{(.*?)\};", symbols, re.S):
        group = re.search(r"symbols\[Group1\]\s*=\s*\[([^\]]*)\]", body) or re.search(
            r"\[([^\]]*)\]", body)
        if group and name in names:
            first_level[names[name]] = group.group(1).split(",")[0].strip()
    return names, first_level


def expected_keycodes(names, first_level):
    """{control: keycode} by the rule, written out here on its own."""
    places = [names[place] for place, _ in CHARACTER_KEYS.values()]
    by_letter = {}
    for control, (place, letter) in CHARACTER_KEYS.items():
        if letter:
            holders = [keycode for keycode in places
                       if (first_level.get(keycode) or "").lower() == letter]
            if len(holders) == 1:
                by_letter[holders[0]] = control
    found = {control: keycode for keycode, control in by_letter.items()}
    for control, (place, _) in CHARACTER_KEYS.items():
        if control in found:
            continue
        keycode = names[place]
        while keycode in by_letter:
            keycode = names[CHARACTER_KEYS[by_letter[keycode]][0]]
        found[control] = keycode
    return found


class Layouts(unittest.TestCase):
    def test_each_character_key_types_its_physical_key(self):
        with X11Desktop() as desk:
            _, keyboard = desk.start_keyboard()
            _, _, log = desk.start_sink()
            desk.set_lock("caps", False)

            def typed_since(before, count):
                keys = log.wait_for_keys(before + count, "keys")[before:]
                return [(k["keycode"], k["name"], k["text"], k["state"] & 1)
                        for k in keys if k["kind"] == "press" and k["name"] != "Shift_L"]

            for layout, variant in LAYOUTS:
                with self.subTest(layout=layout, variant=variant):
                    desk.run(["setxkbmap", "-layout", layout, "-variant", variant])
                    poll(lambda: re.search(rf"layout:\s+{layout}\n", desk.run(
                        ["setxkbmap", "-query"])), what=f"the {layout} layout")
                    names, first_level = read_keymap(desk)
                    expected = expected_keycodes(names, first_level)
                    self.assertEqual(len(set(expected.values())), len(CHARACTER_KEYS))

                    before = len(log.keys())
                    for control in CHARACTER_KEYS:
                        keyboard.click(control)
                    keyboard.click("LeftShift")
                    for control in CHARACTER_KEYS:
                        keyboard.click(control)
                    keyboard.click("LeftShift")
                    clicked = typed_since(before, 2 * len(CHARACTER_KEYS) * 2 + 2 * len(
                        CHARACTER_KEYS))

                    before = len(log.keys())
                    desk.probe("type", *(str(expected[c]) for c in CHARACTER_KEYS),
                               *(f"+{expected[c]}" for c in CHARACTER_KEYS))
                    physical = typed_since(before, 6 * len(CHARACTER_KEYS))
                    for control, got, wanted in zip(2 * list(CHARACTER_KEYS), clicked, physical):
                        self.assertEqual(got, wanted, f"{control} under {layout} {variant}")
                    self.assertEqual(len(clicked), len(physical))
            self.assertEqual(desk.held_keys(), [])


if __name__ == "__main__":
    unittest.main()

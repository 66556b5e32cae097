"""Under every keyboard layout the 47 character keys and the space bar reach the layout's own 48
character keys one to one, as a Windows keyboard's virtual keys do: a letter follows its legend
where the layout has that letter on a key of its own, everything else keeps its place on the
keyboard. Each key, plain and with Shift, must type exactly what the physical key it reaches
types, and no two keys may reach the same one.

One keyboard follows the layouts as they are switched under it.
"""

import unittest

from harness.desktop import poll
from harness.x11 import X11Desktop

# Where each key sits on a US keyboard, by its XKB key name.
POSITIONS = {
    "Button17": "TLDE",
    **{f"Button{18 + i}": f"AE{i + 1:02}" for i in range(12)},
    **{f"Button{39 + i}": f"AD{i + 1:02}" for i in range(12)},
    "Button51": "BKSL",
    **{f"Button{60 + i}": f"AC{i + 1:02}" for i in range(11)},
    **{f"Button{76 + i}": f"AB{i + 1:02}" for i in range(10)},
    "Button95": "SPCE",
}

# For each layout, the keys that reach another key than their US one: a letter (named by its
# legend) reaches the key that has it, and a key whose place a letter took reaches the place a
# letter left.
LAYOUTS = {
    ("us", ""): {},
    ("de", ""): {"z": "AD06", "y": "AB01"},
    ("fr", ""): {"a": "AD01", "z": "AD02", "q": "AC01", "m": "AC10", "w": "AB01",
                 ";": "AB07"},
    # No Latin letters: every key by its place.
    ("ru", ""): {},
    ("us", "dvorak"): {
        "p": "AD04", "y": "AD05", "f": "AD06", "g": "AD07", "c": "AD08", "r": "AD09",
        "l": "AD10", "o": "AC02", "e": "AC03", "u": "AC04", "i": "AC05", "d": "AC06",
        "h": "AC07", "t": "AC08", "n": "AC09", "s": "AC10", "q": "AB02", "j": "AB03",
        "k": "AB04", "x": "AB05", "b": "AB06", "w": "AB08", "v": "AB09", "z": "AB10",
        ";": "AD01", ",": "AD02", ".": "AD03", "/": "AB01",
    },
}


def events(keys):
    return [(k["kind"], k["keycode"], k["name"], k["state"], k["text"]) for k in keys]


def per_key(events_, count):
    """The events in runs of `count`, one run for each key in the order they were typed."""
    return [tuple(events_[i:i + count]) for i in range(0, len(events_), count)]


class Layouts(unittest.TestCase):
    def test_every_character_key_types_what_its_physical_key_types(self):
        with X11Desktop() as desk:
            desk.set_lock("caps", False)
            _, keyboard = desk.start_keyboard()
            _, _, log = desk.start_sink()
            controls = list(POSITIONS)
            legend = {control: desk.layout[control]["caption"] for control in controls}
            by_legend = {caption: control for control, caption in legend.items()}

            def typed(count, send):
                """What `send` typed, in runs of `count` events for each key."""
                before = len(log.keys())
                send()
                keys = log.wait_for_keys(before + count * len(controls), "key events")
                return per_key(events(keys[before:]), count)

            def differences(clicked, physical):
                return [(legend[control], click, key) for control, click, key
                        in zip(controls, clicked, physical) if click != key]

            def click_each():
                for control in controls:
                    keyboard.click(control)

            def click_each_shifted():
                keyboard.click("LeftShift")
                click_each()
                keyboard.click("LeftShift")

            for (layout, variant), moves in LAYOUTS.items():
                with self.subTest(layout=layout, variant=variant):
                    desk.run(["setxkbmap", "-layout", layout, "-variant", variant])
                    query = f"layout:     {layout}\n" + (f"variant:    {variant}\n"
                                                          if variant else "")
                    poll(lambda: query in desk.run(["setxkbmap", "-query"]),
                         what=f"the layout {layout} {variant}")
                    reached = dict(POSITIONS)
                    reached.update({by_legend[key]: name for key, name in moves.items()})
                    self.assertEqual(sorted(reached.values()), sorted(POSITIONS.values()))
                    keycodes = desk.keycodes_of(sorted(POSITIONS.values()))
                    physical = [keycodes[reached[control]] for control in controls]

                    clicked = typed(2, click_each)
                    # One to one: every character key of the layout, each once.
                    self.assertEqual(sorted(key[0][1] for key in clicked),
                                     sorted(keycodes.values()))
                    self.assertEqual(differences(clicked, typed(2, lambda: desk.tap_keys(physical))),
                                     [])
                    if layout != "ru":
                        # Each letter types its legend (the keysym's name is the letter).
                        letters = {legend[control]: key[0][2]
                                   for control, key in zip(controls, clicked)
                                   if legend[control].isalpha()}
                        self.assertEqual(letters, {letter: letter for letter in letters})

                    clicked = typed(4, click_each_shifted)
                    self.assertEqual(differences(
                        clicked, typed(4, lambda: desk.tap_keys(physical, shift=True))), [])

            # A keymap of two layouts: the letters follow the one in effect as it is switched.
            with self.subTest(layout="us,de"):
                desk.run(["setxkbmap", "-layout", "us,de"])
                poll(lambda: "layout:     us,de\n" in desk.run(["setxkbmap", "-query"]),
                     what="the layouts us,de")
                keycodes = desk.keycodes_of(["AB01", "AD06"])
                for group, z, y in ((1, "AD06", "AB01"), (0, "AB01", "AD06"), (1, "AD06", "AB01")):
                    desk.probe("group", str(group))
                    before = len(log.keys())
                    keyboard.click(by_legend["z"])
                    keyboard.click(by_legend["y"])
                    presses = events(log.wait_for_keys(before + 4, "z and y")[before::2])
                    self.assertEqual([(keycode, name) for _, keycode, name, _, _ in presses],
                                     [(keycodes[z], "z"), (keycodes[y], "y")])
            self.assertEqual(desk.held_keys(), [])


if __name__ == "__main__":
    unittest.main()

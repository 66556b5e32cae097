"""What a screen reader reads of the keyboard under Wine, through MSAA from another process
(window_probe.exe accessible): every key by its full name while its legend stays short, the
held toggles pressed and checked, the lamps on or off, each following the clicks."""

import re
import subprocess
import unittest

from harness.desktop import poll
from harness.settings import setting
from harness.wine import WINE, KeyboardUnderWine

ROLE_PUSHBUTTON, ROLE_INDICATOR = 0x2B, 0x27
STATE_PRESSED, STATE_CHECKED = 0x8, 0x10
STATE_INVISIBLE, STATE_FOCUSABLE = 0x8000, 0x100000

NAMES = {
    "Button75": "Escape", "Button2": "F1", "Button14": "Print Screen", "Button30": "Backspace",
    "Button32": "Home", "Button33": "Page Up", "Button54": "Page Down", "Button34": "Num Lock",
    "Button59": "Caps Lock", "Button38": "Tab", "Button41": "E", "Button18": "1",
    "Button17": "Grave accent", "Button51": "Backslash", "Button71": "Enter",
    "Button55": "Keypad 7", "Button91": "Keypad Enter", "LeftShift": "Left Shift",
    "Rctrl": "Right Control", "SpeedButton1": "Left Windows", "SpeedButton3": "Menu",
    "SpeedButton4": "Up Arrow", "Button95": "Space", "Shape1": "Num Lock light",
}


class ScreenReader(KeyboardUnderWine, unittest.TestCase):
    def read(self):
        """{control: (role, state, value, name)} as a screen reader reads them now."""
        out = self.wine.run(setting("OSK_WINDOW_PROBE"), "accessible").stdout
        lines = [line for line in out.splitlines() if line.startswith("accessible")]
        rows = self.keyboard.layout.rows
        self.assertEqual(len(lines), len(rows), out)
        found = {}
        for row, line in zip(rows, lines):
            match = re.fullmatch(r"accessible role=(\w+) state=(\w+) value=(\S+) name=(.*)", line)
            self.assertTrue(match, f"{row['name']}: {line}")
            role, state, value, spoken = match.groups()
            found[row["name"]] = (int(role, 16), int(state, 16), value, spoken)
        return found

    def test_keys_are_read_by_their_full_names(self):
        seen = self.read()
        for control, name in NAMES.items():
            self.assertEqual(seen[control][3], name, control)
        keys = [row["name"] for row in self.keyboard.layout.keys()]
        self.assertEqual(len(keys), 104)
        self.assertEqual(len({seen[key][3] for key in keys}), 104, "two keys read alike")
        for key in keys:
            self.assertEqual(seen[key][0], ROLE_PUSHBUTTON, key)
        # The legends on the screen stay as they were.
        controls = self.wine.probe().controls
        self.assertEqual(controls[self.keyboard.layout.index("Button33")]["text"], "pup")

    def test_a_held_toggle_is_pressed_and_the_legends_it_changes_are_read_as_shown(self):
        self.assertFalse(self.read()["LeftShift"][1] & (STATE_PRESSED | STATE_CHECKED))
        self.keyboard.click("LeftShift")
        poll(lambda: self.read()["LeftShift"][1] & STATE_PRESSED, what="Shift read as pressed")
        now = self.read()
        self.assertTrue(now["LeftShift"][1] & STATE_CHECKED)
        self.assertEqual((now["Button18"][3], now["Button41"][3], now["Button17"][3]),
                         ("Exclamation mark", "E", "Tilde"))
        self.assertFalse(now["Rshift"][1] & STATE_PRESSED, "the other Shift is read as held")
        self.keyboard.click("LeftShift")
        poll(lambda: not self.read()["LeftShift"][1] & STATE_PRESSED, what="Shift let go")
        self.assertEqual(self.read()["Button18"][3], "1")
        self.assertEqual(self.desktop.focused_window(), self.sink)

    def test_a_name_change_is_told_for_every_key_whose_name_changed_and_no_other(self):
        before = self.read()
        listener = self.desktop.start([WINE, setting("OSK_WINDOW_PROBE"), "namechanges", "4"],
                                      env=self.wine.env, stdout=subprocess.PIPE, text=True)
        self.assertEqual(listener.stdout.readline().strip(), "ready")
        self.keyboard.click("LeftShift")
        out, _ = listener.communicate(timeout=60)
        told = [int(index) for index in re.findall(r"namechange index=(\d+)", out)]
        after = self.read()
        rows = [row["name"] for row in self.keyboard.layout.rows]
        changed = {rows.index(name) for name in rows if before[name][3] != after[name][3]}
        self.assertIn(rows.index("Button18"), changed)
        self.assertNotIn(rows.index("Button41"), changed)
        self.assertEqual(sorted(told), sorted(changed), "told of other names than changed")

    def test_the_hidden_backslash_holder_is_no_button_to_reach(self):
        _, state, _, _ = self.read()["Button87"]
        self.assertTrue(state & STATE_INVISIBLE, hex(state))
        self.assertFalse(state & STATE_FOCUSABLE, hex(state))

    def test_a_lamp_is_an_indicator_on_while_its_lock_is(self):
        seen = self.read()
        for lamp in ("Shape1", "Shape2", "Shape3"):
            role, state, value, _ = seen[lamp]
            self.assertEqual((role, value, state & STATE_CHECKED), (ROLE_INDICATOR, "off", 0))
        self.keyboard.click("Button34")
        poll(lambda: self.read()["Shape1"][2] == "on", what="the Num lamp read as on")
        self.assertTrue(self.read()["Shape1"][1] & STATE_CHECKED)
        self.keyboard.click("Button34")
        poll(lambda: self.read()["Shape1"][2] == "off", what="the Num lamp read as off")
        self.assertEqual(self.desktop.focused_window(), self.sink)


if __name__ == "__main__":
    unittest.main()

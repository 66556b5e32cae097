"""Every visible key of the Windows keyboard, clicked into the key-logging sink under Wine.

The sink must receive exactly the messages a typed key gives, with the virtual key, scan code
and extended bit of each, and must stay the foreground window through every click.
"""

import unittest

from harness.desktop import Desktop
from harness.wine import WineSession

DOWN, UP, CHAR = "WM_KEYDOWN", "WM_KEYUP", "WM_CHAR"
SYSDOWN, SYSUP = "WM_SYSKEYDOWN", "WM_SYSKEYUP"

# One row per ordinary key, with Num Lock, Caps Lock and every modifier off: the virtual key
# the sink sees, the scan code Wine maps it to, the extended bit, and the character it types
# (None for none). Print Screen goes out as a PC keyboard sends it, E0 37, though Wine maps it to
# 0x37 without the flag (keypad *) and Windows to 0x54.
# fmt: off
ORDINARY_KEYS = [
    ("Button75", 0x1B, 0x01, 0, 0x1B),
    ("Button2", 0x70, 0x3B, 0, None), ("Button3", 0x71, 0x3C, 0, None),
    ("Button4", 0x72, 0x3D, 0, None), ("Button5", 0x73, 0x3E, 0, None),
    ("Button6", 0x74, 0x3F, 0, None), ("Button7", 0x75, 0x40, 0, None),
    ("Button8", 0x76, 0x41, 0, None), ("Button9", 0x77, 0x42, 0, None),
    ("Button10", 0x78, 0x43, 0, None), ("Button11", 0x79, 0x44, 0, None),
    ("Button12", 0x7A, 0x57, 0, None), ("Button13", 0x7B, 0x58, 0, None),
    ("Button14", 0x2C, 0x37, 1, None),
    ("Button16", 0x13, 0x45, 0, None),
    ("Button17", 0xC0, 0x29, 0, ord("`")),
    ("Button18", 0x31, 0x02, 0, ord("1")), ("Button19", 0x32, 0x03, 0, ord("2")),
    ("Button20", 0x33, 0x04, 0, ord("3")), ("Button21", 0x34, 0x05, 0, ord("4")),
    ("Button22", 0x35, 0x06, 0, ord("5")), ("Button23", 0x36, 0x07, 0, ord("6")),
    ("Button24", 0x37, 0x08, 0, ord("7")), ("Button25", 0x38, 0x09, 0, ord("8")),
    ("Button26", 0x39, 0x0A, 0, ord("9")), ("Button27", 0x30, 0x0B, 0, ord("0")),
    ("Button28", 0xBD, 0x0C, 0, ord("-")), ("Button29", 0xBB, 0x0D, 0, ord("=")),
    ("Button30", 0x08, 0x0E, 0, 0x08),
    ("Button31", 0x2D, 0x52, 1, None), ("Button32", 0x24, 0x47, 1, None),
    ("Button33", 0x21, 0x49, 1, None),
    ("Button35", 0x6F, 0x35, 1, ord("/")), ("Button36", 0x6A, 0x37, 0, ord("*")),
    ("Button37", 0x6D, 0x4A, 0, ord("-")),
    ("Button38", 0x09, 0x0F, 0, 0x09),
    ("Button39", 0x51, 0x10, 0, ord("q")), ("Button40", 0x57, 0x11, 0, ord("w")),
    ("Button41", 0x45, 0x12, 0, ord("e")), ("Button42", 0x52, 0x13, 0, ord("r")),
    ("Button43", 0x54, 0x14, 0, ord("t")), ("Button44", 0x59, 0x15, 0, ord("y")),
    ("Button45", 0x55, 0x16, 0, ord("u")), ("Button46", 0x49, 0x17, 0, ord("i")),
    ("Button47", 0x4F, 0x18, 0, ord("o")), ("Button48", 0x50, 0x19, 0, ord("p")),
    ("Button49", 0xDB, 0x1A, 0, ord("[")), ("Button50", 0xDD, 0x1B, 0, ord("]")),
    ("Button51", 0xDC, 0x2B, 0, ord("\\")),
    ("Button52", 0x2E, 0x53, 1, None), ("Button53", 0x23, 0x4F, 1, None),
    ("Button54", 0x22, 0x51, 1, None),
    ("Button58", 0x6B, 0x4E, 0, ord("+")),
    ("Button60", 0x41, 0x1E, 0, ord("a")), ("Button61", 0x53, 0x1F, 0, ord("s")),
    ("Button62", 0x44, 0x20, 0, ord("d")), ("Button63", 0x46, 0x21, 0, ord("f")),
    ("Button64", 0x47, 0x22, 0, ord("g")), ("Button65", 0x48, 0x23, 0, ord("h")),
    ("Button66", 0x4A, 0x24, 0, ord("j")), ("Button67", 0x4B, 0x25, 0, ord("k")),
    ("Button68", 0x4C, 0x26, 0, ord("l")),
    ("Button69", 0xBA, 0x27, 0, ord(";")), ("Button70", 0xDE, 0x28, 0, ord("'")),
    ("Button71", 0x0D, 0x1C, 0, 0x0D),
    ("Button76", 0x5A, 0x2C, 0, ord("z")), ("Button77", 0x58, 0x2D, 0, ord("x")),
    ("Button78", 0x43, 0x2E, 0, ord("c")), ("Button79", 0x56, 0x2F, 0, ord("v")),
    ("Button80", 0x42, 0x30, 0, ord("b")), ("Button81", 0x4E, 0x31, 0, ord("n")),
    ("Button82", 0x4D, 0x32, 0, ord("m")),
    ("Button83", 0xBC, 0x33, 0, ord(",")), ("Button84", 0xBE, 0x34, 0, ord(".")),
    ("Button85", 0xBF, 0x35, 0, ord("/")),
    ("SpeedButton4", 0x26, 0x48, 1, None),
    ("Button91", 0x0D, 0x1C, 1, 0x0D),
    ("SpeedButton1", 0x5B, 0x5B, 1, None),
    ("Button95", 0x20, 0x39, 0, ord(" ")),
    ("SpeedButton2", 0x5C, 0x5C, 1, None), ("SpeedButton3", 0x5D, 0x5D, 1, None),
    ("SpeedButton5", 0x25, 0x4B, 1, None), ("SpeedButton6", 0x28, 0x50, 1, None),
    ("SpeedButton7", 0x27, 0x4D, 1, None),
    # The keypad's dual keys with Num Lock off: the navigation keys, not extended, which is
    # what tells them from the arrows and the editing block.
    ("Button55", 0x24, 0x47, 0, None), ("Button56", 0x26, 0x48, 0, None),
    ("Button57", 0x21, 0x49, 0, None), ("Button72", 0x25, 0x4B, 0, None),
    ("Button73", 0x0C, 0x4C, 0, None), ("Button74", 0x27, 0x4D, 0, None),
    ("Button88", 0x23, 0x4F, 0, None), ("Button89", 0x28, 0x50, 0, None),
    ("Button90", 0x22, 0x51, 0, None), ("Button103", 0x2D, 0x52, 0, None),
    ("Button104", 0x2E, 0x53, 0, None),
]

# The same keys with Num Lock on: the numeric keys. Wine maps VK_NUMPAD0..9 to scan code 0; they
# go out with the keypad's own codes.
NUMERIC_KEYPAD = [
    ("Button55", 0x67, 0x47, 0, ord("7")), ("Button56", 0x68, 0x48, 0, ord("8")),
    ("Button57", 0x69, 0x49, 0, ord("9")), ("Button72", 0x64, 0x4B, 0, ord("4")),
    ("Button73", 0x65, 0x4C, 0, ord("5")), ("Button74", 0x66, 0x4D, 0, ord("6")),
    ("Button88", 0x61, 0x4F, 0, ord("1")), ("Button89", 0x62, 0x50, 0, ord("2")),
    ("Button90", 0x63, 0x51, 0, ord("3")), ("Button103", 0x60, 0x52, 0, ord("0")),
    ("Button104", 0x6E, 0x53, 0, ord(".")),
]

# Lock keys: each click taps its key; two clicks leave the lock as it was.
LOCK_KEYS = [("Button34", 0x90, 0x45, 1), ("Button15", 0x91, 0x46, 0), ("Button59", 0x14, 0x3A, 0)]

# Sticky modifiers: the first click holds the key down, the second lets it up. Both Ctrl keys
# send VK_LCONTROL, which windows receive as VK_CONTROL. Alt alone is a system key.
STICKY_MODIFIERS = [
    ("LeftShift", [(DOWN, 0x10, 0x2A, 0)], [(UP, 0x10, 0x2A, 0)]),
    ("Rshift", [(DOWN, 0x10, 0x2A, 0)], [(UP, 0x10, 0x2A, 0)]),
    ("Lctrl", [(DOWN, 0x11, 0x1D, 0)], [(UP, 0x11, 0x1D, 0)]),
    ("Rctrl", [(DOWN, 0x11, 0x1D, 0)], [(UP, 0x11, 0x1D, 0)]),
    ("Lalt", [(SYSDOWN, 0x12, 0x38, 0)], [(SYSUP, 0x12, 0x38, 0)]),
    ("Ralt", [(SYSDOWN, 0x12, 0x38, 0)], [(SYSUP, 0x12, 0x38, 0)]),
]
# fmt: on

# F10 is the menu key: Windows reports it as a system key.
SYSTEM_KEYS = {0x79}


def tap(vk, scan, extended, char=None):
    down, up = (SYSDOWN, SYSUP) if vk in SYSTEM_KEYS else (DOWN, UP)
    messages = [(down, vk, scan, extended)]
    if char is not None:
        messages.append((CHAR, char, scan, extended))
    messages.append((up, vk, scan, extended))
    return messages


def clicks():
    """(control, the messages one click on it must give), in the order they are clicked."""
    for name, vk, scan, extended, char in ORDINARY_KEYS:
        yield name, tap(vk, scan, extended, char)
    numlock = LOCK_KEYS[0]
    yield numlock[0], tap(*numlock[1:])
    for name, vk, scan, extended, char in NUMERIC_KEYPAD:
        yield name, tap(vk, scan, extended, char)
    yield numlock[0], tap(*numlock[1:])
    for name, vk, scan, extended in LOCK_KEYS[1:]:
        yield name, tap(vk, scan, extended)
        yield name, tap(vk, scan, extended)
    for name, press, release in STICKY_MODIFIERS:
        yield name, press
        yield name, release


class Keys(unittest.TestCase):
    def test_every_visible_key_gives_its_messages_to_the_foreground_sink(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            _, sink, log = wine.start_sink()
            _, keyboard = wine.start_keyboard()
            sink_handle = log.sink_window()

            clicked = set()
            expected = []
            for name, messages in clicks():
                keyboard.click(name)
                clicked.add(name)
                expected += messages
                received = log.wait_for(len(expected))
                got = [message[:4] for message in received[len(expected) - len(messages):]]
                self.assertEqual(got, messages, name)
                stolen = [message for message in received if message[4] != sink_handle]
                self.assertEqual(stolen, [], f"{name}: the sink lost the foreground")
                self.assertEqual(desktop.focused_window(), sink, f"{name}: the sink lost the X focus")

            visible_keys = {row["name"] for row in keyboard.layout.keys()}
            self.assertEqual(clicked, visible_keys)
            self.assertEqual(len(visible_keys), 104)

            # Nothing arrived beyond what was expected: a last key lands right after the others.
            keyboard.click("Button41")
            expected += tap(0x45, 0x12, 0, ord("e"))
            log.wait_for(len(expected))
            self.assertEqual([m[:4] for m in log.messages()], expected)


if __name__ == "__main__":
    unittest.main()

"""The keyboard under a window manager as its users run it (OSK_WINDOW_MANAGER: openbox, fluxbox
or xfwm4, each with its stock configuration, which binds Alt+click to moving a window):

- a held toggle never locks the keyboard out, and the focused application receives each key
  with exactly the modifiers held, and no lone Alt when nothing was typed;
- a layout switched under the running keyboard is followed;
- a lock changed by another hand shows on its lamp and, for Caps Lock, on the legends;
- the window lies wholly inside the work area at 144 dpi;
- over a fullscreen application, the keyboard stays visible where the window manager allows.
"""

import os
import subprocess
import unittest

from harness.desktop import poll, wait_for_exit
from harness.layout import scaled
from harness.settings import setting
from harness.x11 import X11Desktop

WINDOW_MANAGER = os.environ.get("OSK_WINDOW_MANAGER") or "openbox"
LIME, WHITE = (0, 255, 0), (255, 255, 255)
SHIFT_MASK, CONTROL_MASK, MOD1_MASK = 0x1, 0x4, 0x8
MODIFIER_MASKS = SHIFT_MASK | CONTROL_MASK | MOD1_MASK

# Each toggle: the key it holds, the state bit the next key carries, and what "e" then arrives
# as (its keysym's name and its text).
TOGGLES = {
    "LeftShift": ("Shift_L", SHIFT_MASK, "E", "E"),
    "Rshift": ("Shift_L", SHIFT_MASK, "E", "E"),
    "Lctrl": ("Control_L", CONTROL_MASK, "e", "\x05"),
    "Rctrl": ("Control_L", CONTROL_MASK, "e", "\x05"),
    "Lalt": ("Alt_L", MOD1_MASK, "e", "e"),
    "Ralt": ("Alt_L", MOD1_MASK, "e", "e"),
}

# Whether the keyboard stays visible over a focused fullscreen window: xfwm4 keeps a window that
# stays on top above it, fluxbox raises the keyboard over it when asked, openbox stacks the
# fullscreen window above everything.
ABOVE_FULLSCREEN = {"openbox": False, "fluxbox": True, "xfwm4": True}


def picture(desk, window):
    """The window's pixels, to compare whole."""
    return subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                          env=desk.env, capture_output=True, check=True, timeout=30).stdout


def centre_of(desk, window):
    x, y, width, height = desk.geometry(window)
    return x + width // 2, y + height // 2


class HeldToggles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = X11Desktop(window_manager=WINDOW_MANAGER).__enter__()
        _, cls.keyboard = cls.desk.start_keyboard()
        _, cls.sink, cls.log = cls.desk.start_sink()
        cls.place = cls.desk.geometry(cls.keyboard.window)

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def events_of(self, *controls, then=None):
        """Clicks the controls and returns the key events they brought, up to "e"'s release."""
        before = len(self.log.keys())
        for control in controls:
            self.keyboard.click(control)
        if then:
            then()
        self.keyboard.click("Button41")
        def closed(keys):
            # "e" came up, and every key that went down came up again.
            new = keys[before:]
            ups = [k for k in new if k["kind"] == "release"]
            done = any(k["name"] in ("e", "E") for k in ups) and 2 * len(ups) == len(new)
            return keys if done else None

        keys = poll(lambda: closed(self.log.keys()), what="the closing e")
        return [(k["kind"], k["name"], k["state"] & MODIFIER_MASKS, k["text"])
                for k in keys[before:]]

    def assert_keyboard_untouched(self):
        self.assertEqual(self.desk.geometry(self.keyboard.window), self.place)
        self.assertEqual(self.desk.focused_window(), self.sink)
        self.assertEqual(self.desk.held_keys(), [])

    def test_a_held_toggle_leaves_every_click_to_the_keyboard(self):
        for toggle, (name, mask, letter, text) in TOGGLES.items():
            with self.subTest(toggle):
                up = picture(self.desk, self.keyboard.window)
                held = self.events_of(toggle)
                self.assertEqual(held, [("press", name, 0, ""), ("press", letter, mask, text),
                                        ("release", letter, mask, text),
                                        ("release", name, mask, "")])
                # Still down and drawn so while it holds the key.
                self.assertNotEqual(picture(self.desk, self.keyboard.window), up)
                self.assertEqual(self.events_of(toggle), [("press", "e", 0, "e"),
                                                          ("release", "e", 0, "e")])
                self.assertEqual(picture(self.desk, self.keyboard.window), up)
                self.assert_keyboard_untouched()

    def test_off_the_keyboard_the_server_holds_the_toggles(self):
        ctrl, alt = self.desk.probe("keycode", "Control_L"), self.desk.probe("keycode", "Alt_L")
        self.keyboard.click("Lctrl")
        self.keyboard.click("Lalt")
        self.desk.move_pointer(*centre_of(self.desk, self.sink))
        poll(lambda: sorted(self.desk.held_keys()) == sorted([ctrl, alt]),
             what="Ctrl and Alt held off the keyboard")
        self.desk.move_pointer(*self.keyboard.centre("Button95"))
        poll(lambda: self.desk.held_keys() == [], what="Ctrl and Alt let go over the keyboard")
        self.events_of("Lctrl", "Lalt")
        self.assert_keyboard_untouched()

    def test_alt_held_off_the_keyboard_and_back_types_nothing_alone(self):
        def out_and_back():
            self.desk.move_pointer(*centre_of(self.desk, self.sink))
            poll(lambda: self.desk.held_keys() != [], what="Alt held off the keyboard")
            self.desk.move_pointer(*self.keyboard.centre("Button95"))
            poll(lambda: self.desk.held_keys() == [], what="Alt let go over the keyboard")

        events = self.events_of("Ralt", then=out_and_back)
        # An Alt pressed and released alone opens an application's menu bar: a Ctrl tap goes
        # between.
        self.assertEqual(events[:4], [("press", "Alt_L", 0, ""), ("press", "Control_L", MOD1_MASK, ""),
                                      ("release", "Control_L", MOD1_MASK | CONTROL_MASK, ""),
                                      ("release", "Alt_L", MOD1_MASK, "")])
        self.assertEqual(events[4:], [("press", "Alt_L", 0, ""), ("press", "e", MOD1_MASK, "e"),
                                      ("release", "e", MOD1_MASK, "e"),
                                      ("release", "Alt_L", MOD1_MASK, "")])
        self.events_of("Ralt")
        self.assert_keyboard_untouched()


class HeldTogglesInXterm(unittest.TestCase):
    def test_ctrl_and_shift_reach_a_real_application(self):
        with X11Desktop(window_manager=WINDOW_MANAGER) as desk:
            _, keyboard = desk.start_keyboard()
            typed = os.path.join(desk.tmp, "typed.txt")
            desk.start([setting("OSK_XTERM"), "-fa", "DejaVu Sans Mono", "-T", "osk-xterm", "-geometry",
                        "60x10+40+40", "-e", "sh", "-c", f"stty raw; cat > '{typed}'"])
            terminal = desk.wait_for_window("osk-xterm")
            poll(lambda: os.path.exists(typed), what="cat to start")
            poll(lambda: desk.active_window() == terminal, what="xterm to be active")
            # Shift+h, i, Ctrl+a, then Enter: "Hi", a Ctrl-A byte and a carriage return.
            for control in ("LeftShift", "Button65", "LeftShift", "Button46", "Lctrl",
                            "Button60", "Lctrl", "Button71"):
                keyboard.click(control)

            def content():
                with open(typed, "rb") as received:
                    return received.read()

            poll(lambda: content().endswith(b"\r"), what="the line to reach the file")
            self.assertEqual(content(), b"Hi\x01\r")
            self.assertEqual(desk.active_window(), terminal)


class CloseBoxWithShiftHeld(unittest.TestCase):
    def test_the_close_box_works_with_shift_held(self):
        with X11Desktop(window_manager=WINDOW_MANAGER) as desk:
            process, keyboard = desk.start_keyboard()
            keyboard.click("LeftShift")
            _, top, right, _ = desk.frame(keyboard.window)
            x, y, _, _ = desk.geometry(keyboard.window)
            # The close box is the title bar's rightmost button in all three stock themes.
            title = y - top
            desk.click(right - title // 2 - 2, top + title // 2)
            self.assertEqual(wait_for_exit(process), 0)
            self.assertEqual(desk.held_keys(), [])


class LayoutSwitch(unittest.TestCase):
    def test_the_keys_follow_a_layout_switched_under_them(self):
        with X11Desktop(window_manager=WINDOW_MANAGER) as desk:
            _, keyboard = desk.start_keyboard()
            _, _, log = desk.start_sink()
            # German puts Z and Y on each other's keys: a keyboard that kept its keycodes types
            # the one for the other.
            for layout in ("de", "us", "de", "us"):
                with self.subTest(layout):
                    desk.run(["setxkbmap", layout])
                    poll(lambda: f"layout:     {layout}" in desk.run(["setxkbmap", "-query"]),
                         what=f"the {layout} layout")
                    before = len(log.keys())
                    keyboard.click("Button76")
                    keyboard.click("Button44")
                    keys = log.wait_for_keys(before + 4, "z and y")[before:]
                    self.assertEqual([k["name"] for k in keys if k["kind"] == "press"], ["z", "y"])
                    self.assertEqual([k["keycode"] for k in keys[::2]],
                                     [int(desk.probe("keycode", "z")),
                                      int(desk.probe("keycode", "y"))])


class LocksFromOutside(unittest.TestCase):
    def test_lamps_and_legends_follow_a_lock_changed_by_another_hand(self):
        with X11Desktop(window_manager=WINDOW_MANAGER) as desk:
            desk.set_lock("caps", False)
            desk.set_lock("num", False)
            _, keyboard = desk.start_keyboard()
            desk.move_pointer(5, 5)
            window = keyboard.window
            off = picture(desk, window)

            def settles_on(expected, what):
                poll(lambda: picture(desk, window) == expected, what=what)

            # What a click on "lock" shows is what Caps Lock on looks like.
            keyboard.click("Button59")
            poll(lambda: keyboard.colour_at_centre("Shape2") == LIME, what="Caps on by a click")
            desk.move_pointer(5, 5)
            on = picture(desk, window)
            self.assertNotEqual(on, off)
            keyboard.click("Button59")
            desk.move_pointer(5, 5)
            settles_on(off, "Caps off by a click")

            desk.run(["xdotool", "key", "Caps_Lock"])
            settles_on(on, "the lamp and legends of Caps on from outside")
            desk.run(["xdotool", "key", "Caps_Lock"])
            settles_on(off, "the lamp and legends of Caps off from outside")
            # While the key is held the state reads as neither; its release shows it.
            desk.run(["xdotool", "keydown", "Caps_Lock"])
            poll(lambda: "caps=1" in desk.probe("locks"), what="Caps on in the server")
            self.assertEqual(picture(desk, window), off)
            desk.run(["xdotool", "keyup", "Caps_Lock"])
            settles_on(on, "Caps on once its key is up")
            desk.set_lock("caps", False)
            settles_on(off, "Caps off by another program")

            desk.set_lock("num", True)
            poll(lambda: keyboard.colour_at_centre("Shape1") == LIME, what="the Num lamp on")
            desk.set_lock("num", False)
            poll(lambda: keyboard.colour_at_centre("Shape1") == WHITE, what="the Num lamp off")


class WorkArea(unittest.TestCase):
    def test_at_144_dpi_the_window_lies_inside_the_work_area(self):
        with X11Desktop(window_manager=WINDOW_MANAGER) as desk:
            desk.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                      "RESOURCE_MANAGER", "Xft.dpi:\t144\n"])
            _, keyboard = desk.start_keyboard()
            left, top, right, bottom = desk.work_area()

            def frame_inside():
                frame = desk.frame(keyboard.window)
                inside = (frame[0] >= left and frame[1] >= top and frame[2] <= right
                          and frame[3] <= bottom)
                return frame if inside else None

            frame = poll(frame_inside, what="the frame inside the work area")
            # Moved the least distance: up to the bottom edge, and not sideways.
            self.assertEqual(frame[3], bottom)
            self.assertEqual(frame[0], scaled(desk.layout.origin[0], 1.5))


class Fullscreen(unittest.TestCase):
    def test_over_a_focused_fullscreen_window(self):
        with X11Desktop(window_manager=WINDOW_MANAGER) as desk:
            _, keyboard = desk.start_keyboard()
            desk.start([setting("OSK_XTERM"), "-fullscreen", "-T", "osk-fullscreen", "-bg", "black"])
            terminal = desk.wait_for_window("osk-fullscreen")
            poll(lambda: desk.active_window() == terminal, what="the fullscreen xterm active")
            poll(lambda: "_NET_WM_STATE_FULLSCREEN" in desk.run(
                ["xprop", "-id", str(terminal), "_NET_WM_STATE"]), what="xterm fullscreen")
            lamp = keyboard.centre("Shape1")
            if ABOVE_FULLSCREEN[WINDOW_MANAGER]:
                poll(lambda: desk.pixel(*lamp) == WHITE, what="the keyboard over xterm")
            else:
                poll(lambda: desk.pixel(*lamp) == (0, 0, 0), what="xterm over the keyboard")
            self.assertEqual(desk.focused_window(), terminal)


if __name__ == "__main__":
    unittest.main()

"""The Wayland keyboard under headless sway with its stock configuration, clicked through sway's
own seat commands: what it types arrives exactly in a native Wayland client that keeps the
keyboard focus throughout, the toggles and locks act on the next key, and one copy runs."""

import os
import signal
import subprocess
import unittest

from harness.desktop import poll
from harness.keyboard import Keyboard
from harness.layout import Layout
from harness.settings import setting
from harness.wayland import CLOSE_BOX_WIDTH, STRIP_HEIGHT, SwayDesktop

LIME, WHITE, BLUE, MAGENTA = (0, 255, 0), (255, 255, 255), (0, 120, 215), (255, 0, 255)
SENTENCE = "Hello, World! \"Quotes\" & {braces} ~ 50% (a+b=c) <x_y> #1 $2 @3 ^4 *5 |6? `7` :8;"


class Typing(unittest.TestCase):
    # The compositor: these cases run under a second one too (test_phoc).
    desktop = SwayDesktop

    @classmethod
    def setUpClass(cls):
        cls.desk = cls.desktop().__enter__()
        cls.program, cls.keyboard = cls.desk.start_keyboard()
        _, cls.log = cls.desk.start_sink()

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def presses_after(self, before, count):
        keys = self.log.wait_for_keys(before + count)
        return [key for key in keys[before:] if key["kind"] == "press"]

    def test_a_sentence_with_shifted_symbols_arrives_exactly(self):
        before = len(self.log.keys())
        self.keyboard.type(SENTENCE)
        poll(lambda: self.log.typed().endswith(SENTENCE), what="the whole sentence")
        typed = "".join(k["text"] for k in self.log.keys()[before:] if k["kind"] == "press")
        self.assertEqual(typed, SENTENCE)
        # The sink had the focus before the first click and never lost it.
        self.assertEqual(self.log.focus_changes(), ["enter"])

    def test_every_legend_key_types_its_legend_plain_and_shifted(self):
        characters = "".join(sorted(self.keyboard.layout.typing()))
        before = len(self.log.keys())
        self.keyboard.type(characters)
        poll(lambda: self.log.typed().endswith(characters), what="every legend typed")
        typed = "".join(k["text"] for k in self.log.keys()[before:] if k["kind"] == "press")
        self.assertEqual(typed, characters)

    def test_ctrl_and_alt_go_out_with_the_next_key_only(self):
        before = len(self.log.keys())
        for control in ("Lctrl", "Button78", "Lctrl", "Ralt", "Button77", "Ralt", "Button78"):
            self.keyboard.click(control)
        presses = self.presses_after(before, 10)
        letters = [(p["name"], p["mods"]) for p in presses if p["name"] in ("c", "x")]
        self.assertEqual(letters, [("c", ["Control"]), ("x", ["Mod1"]), ("c", [])])
        self.assertEqual(self.log.focus_changes(), ["enter"])

    def test_caps_lock_makes_the_next_letter_upper_case_and_lights_its_lamp(self):
        # Where the screen cannot be read (KWin), the letters alone are checked.
        def lamp(colour, what):
            if self.desk.reads_pixels:
                poll(lambda: self.keyboard.colour_at_centre("Shape2") == colour, what=what)

        lamp(WHITE, "the Caps lamp out at start")
        before = len(self.log.keys())
        self.keyboard.click("Button59")
        lamp(LIME, "the Caps lamp lit")
        self.keyboard.click("Button60")
        self.keyboard.click("Button59")
        lamp(WHITE, "the Caps lamp out")
        self.keyboard.click("Button60")
        presses = self.presses_after(before, 8)
        self.assertEqual([(p["name"], p["text"]) for p in presses],
                         [("Caps_Lock", ""), ("A", "A"), ("Caps_Lock", ""), ("a", "a")])

    def test_a_second_copy_ends_and_the_focus_stays(self):
        copies = [self.desk.start_keyboard(wait=False)[0] for _ in range(3)]
        for copy in copies:
            self.assertEqual(copy.wait(timeout=20), 0)
        self.assertIsNone(self.program.poll())
        before = len(self.log.keys())
        self.keyboard.click("Button60")
        self.assertEqual(self.presses_after(before, 2)[0]["text"], "a")
        self.assertEqual(self.log.focus_changes(), ["enter"])


class ComeBack(unittest.TestCase):
    def test_a_second_copy_leaves_it_above_an_overlay_surface_made_after_it(self):
        # sway puts a new overlay surface below the ones there, and one moved out of its layer
        # and back below them all: the running copy, asked to come back, must not lower itself.
        with SwayDesktop() as desk:
            _, keyboard = desk.start_keyboard()
            _, log = desk.start_sink()
            width, height = keyboard.layout.client_size
            ground = keyboard.at(width - 2, height - 2)
            left, top = keyboard.at(0, 0)
            # Over the right half of the client area, and beside the keyboard, where it shows.
            cover = desk.start([setting("OSK_WAYLAND_LAYER_COVER"), str(left + width // 2),
                                str(top), str(width), str(height)], stdout=subprocess.PIPE,
                               text=True)
            with cover.stdout:
                self.assertEqual(cover.stdout.readline().strip(), "shown")
            beside = (left + width + 10, top + 10)
            poll(lambda: desk.pixel(*beside) == MAGENTA, what="the overlay shown")
            self.assertEqual(desk.pixel(*ground), BLUE)
            copy, _ = desk.start_keyboard(wait=False)
            self.assertEqual(copy.wait(timeout=20), 0)
            self.assertEqual(desk.pixel(*ground), BLUE)
            keyboard.click("Button60")
            self.assertEqual(log.wait_for_keys(2)[0]["text"], "a")
            self.assertEqual(log.focus_changes(), ["enter"])


class Secrets(unittest.TestCase):
    def test_with_wayland_debug_set_nothing_typed_is_printed(self):
        # libwayland prints a connection's every request while WAYLAND_DEBUG is set; the keys
        # would be among them.
        with SwayDesktop() as desk:
            errors = os.path.join(desk.tmp, "keyboard.err")
            with open(errors, "w") as err:
                _, keyboard = desk.start_keyboard(
                    env=dict(desk.env, WAYLAND_DEBUG="1"), stderr=err)
            _, log = desk.start_sink()
            keyboard.type("qz")
            poll(lambda: log.typed().endswith("qz"), what="the typed letters")
            with open(errors) as f:
                printed = f.read()
            self.assertNotIn("zwp_virtual_keyboard_v1", printed)
            self.assertNotIn("wl_surface@", printed)


class Copies(unittest.TestCase):
    def test_thirty_started_at_once_leave_one(self):
        with SwayDesktop() as desk:
            copies = [desk.start_keyboard(wait=False)[0] for _ in range(30)]
            poll(lambda: sum(copy.poll() is None for copy in copies) <= 1, timeout=30,
                 what="all copies but one to end")
            running = [copy for copy in copies if copy.poll() is None]
            self.assertEqual(len(running), 1)
            self.assertEqual([copy.returncode for copy in copies if copy not in running],
                             [0] * 29)
            _, log = desk.start_sink()
            keyboard = Keyboard(desk, "keyboard", desk.layout)
            keyboard.click("Button60")
            self.assertEqual(log.wait_for_keys(2)[0]["text"], "a")


class Layouts(unittest.TestCase):
    def test_each_key_types_what_the_same_key_of_the_seats_keymap_types(self):
        # A German keyboard joins the seat (the probe that holds keys, with that layout) and is
        # gone again: the seat's keymap is now German, and the keyboard takes it up.
        with SwayDesktop() as desk:
            _, keyboard = desk.start_keyboard()
            _, log = desk.start_sink()
            env = dict(desk.env, XKB_DEFAULT_LAYOUT="de")
            german = desk.start([setting("OSK_WAYLAND_HELD_KEYS")], env=env,
                                stdout=subprocess.PIPE)
            with german.stdout:
                self.assertEqual(german.stdout.readline().strip(), b"held")
            german.kill()
            german.wait()
            before = len(log.wait_for_keys(4))
            # The keys legended y, ; and Shift+2 on a US keyboard.
            for control in ("Button44", "Button69", "LeftShift", "Button19", "LeftShift"):
                keyboard.click(control)
            presses = [k for k in log.wait_for_keys(before + 8)[before:] if k["kind"] == "press"]
            self.assertEqual([(k["name"], k["text"]) for k in presses],
                             [("z", "z"), ("odiaeresis", "\u00f6"), ("Shift_L", ""),
                              ("quotedbl", '"')])


class Fullscreen(unittest.TestCase):
    def test_the_keyboard_stays_above_a_focused_fullscreen_window_and_types_into_it(self):
        with SwayDesktop() as desk:
            _, keyboard = desk.start_keyboard()
            _, log = desk.start_sink()
            desk.swaymsg("[app_id=wayland-keylog-sink] fullscreen enable")
            poll(lambda: '"fullscreen_mode": 1' in desk.run(["swaymsg", "-t", "get_tree"]),
                 what="the sink full screen")
            width, height = desk.layout.client_size
            self.assertEqual(desk.pixel(*keyboard.at(width - 2, height - 2)), (0, 120, 215))
            keyboard.click("Button60")
            self.assertEqual(log.wait_for_keys(2)[0]["text"], "a")
            self.assertNotIn("leave", log.focus_changes())


class Scale(unittest.TestCase):
    desktop = SwayDesktop

    def test_at_scales_above_one_clicks_land_on_the_keys_they_aim_at(self):
        # The pointer comes in surface units, the keys are found in buffer pixels. At 1.5 sway
        # tells a surface only the whole scale 2: the keyboard draws at 1.5, read from the
        # output's mode and its size in the layout, and shows it through a viewport.
        for scale in (1.5, 2):
            with self.subTest(scale=scale), self.desktop(scale=scale) as desk:
                _, keyboard = desk.start_keyboard()
                _, log = desk.start_sink()
                for control in ("Button60", "Rshift", "Button44"):
                    keyboard.click(control)
                presses = [k for k in log.wait_for_keys(6) if k["kind"] == "press"]
                self.assertEqual([(k["name"], k["text"]) for k in presses],
                                 [("a", "a"), ("Shift_L", ""), ("Y", "Y")])


class Strip(unittest.TestCase):
    """No title bar is drawn by layer-shell: the keyboard draws its own caption strip."""

    desktop = SwayDesktop

    def test_dragged_by_its_strip_the_keyboard_moves_and_types_there(self):
        layout = Layout()
        left, top = layout.origin
        with self.desktop(layout=layout) as desk:
            _, keyboard = desk.start_keyboard()
            _, log = desk.start_sink()
            # The strip follows the pointer step by step, where the screen can be read: a point
            # of the strip near its top edge, which moving up takes where the keyboard was not.
            follow = None
            if desk.reads_pixels:
                edge = (left + layout.client_size[0] - CLOSE_BOX_WIDTH - 10, top + 2)
                strip = desk.pixel(*edge)
                self.assertNotEqual(desk.pixel(edge[0], edge[1] - 10), strip)
                follow = (*edge, strip)
            desk.drag(left + 100, top + 10, -40, -310, steps=31, follow=follow)
            poll(lambda: desk.keyboard_shown_at(left - 40, top - 310), what="the keyboard moved")
            self.assertFalse(desk.keyboard_shown_at(left, top))
            # Clicks now land where the keyboard went.
            desk.layout.window["left"] -= 40
            desk.layout.window["top"] -= 310
            keyboard.click("Button60")
            self.assertEqual(log.wait_for_keys(2)[0]["text"], "a")
            self.assertEqual(log.focus_changes(), ["enter"])


class Ends(unittest.TestCase):
    """However the keyboard ends, with toggles down, the next key arrives without modifiers."""

    desktop = SwayDesktop

    def test_every_end_leaves_nothing_held(self):
        layout = Layout()
        left, top = layout.origin
        close_box = (left + layout.client_size[0] - CLOSE_BOX_WIDTH // 2, top + STRIP_HEIGHT // 2)
        with self.desktop(layout=layout) as desk:
            # The seat has a keyboard, and the sink the focus, once a keyboard has started.
            program, keyboard = desk.start_keyboard()
            _, log = desk.start_sink()
            for end in ("SIGTERM", "SIGKILL", "close box"):
                with self.subTest(end):
                    if program is None:
                        program, keyboard = desk.start_keyboard()
                    for toggle in ("LeftShift", "Lctrl", "Lalt"):
                        keyboard.click(toggle)
                    before = len(log.keys())
                    keyboard.click("Button60")
                    self.assertEqual(log.wait_for_keys(before + 8)[before + 3]["mods"],
                                     ["Shift", "Control", "Mod1"])
                    if end == "close box":
                        desk.click(*close_box)
                    else:
                        os.kill(program.pid, getattr(signal, end))
                    program.wait(timeout=10)
                    self.assertEqual(program.returncode, 0 if end != "SIGKILL" else -9)
                    desk.wait_for_keyboard_gone()
                    # A fresh copy types into the same sink: nothing of the last one is held.
                    after, keyboard = desk.start_keyboard()
                    before = len(log.keys())
                    keyboard.click("Button60")
                    key = log.wait_for_keys(before + 2)[before]
                    self.assertEqual((key["name"], key["mods"]), ("a", []))
                    after.terminate()
                    after.wait(timeout=10)
                    desk.wait_for_keyboard_gone()
                    program = None

    def test_the_compositor_lets_go_of_what_a_killed_client_held(self):
        # Why the layer needs no watchdog here: the compositor releases the keys of a virtual
        # keyboard whose client dies, and the next keyboard's modifiers replace its state.
        with self.desktop() as desk:
            _, keyboard = desk.start_keyboard()
            _, log = desk.start_sink()
            holder = desk.start([setting("OSK_WAYLAND_HELD_KEYS")], stdout=subprocess.PIPE)
            with holder.stdout:
                self.assertEqual(holder.stdout.readline().strip(), b"held")
            presses = log.wait_for_keys(2)
            self.assertEqual([(k["kind"], k["name"]) for k in presses], [("press", "Shift_L"), ("press", "B")])
            holder.kill()
            holder.wait()
            released = log.wait_for_keys(4)[2:]
            self.assertEqual([(k["kind"], k["name"]) for k in released],
                             [("release", "B"), ("release", "Shift_L")])
            keyboard.click("Button60")
            key = log.wait_for_keys(5)[4]
            self.assertEqual((key["name"], key["mods"]), ("a", []))


if __name__ == "__main__":
    unittest.main()

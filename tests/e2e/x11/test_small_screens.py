"""On a screen too small for the form at its dpi's scale, the keyboard is made smaller until its
frame fits the work area (never below the 96-dpi size unless the screen is smaller than that
too): the keypad, the lamps and the close box stay on the screen, and the keys still type where
they are drawn. At 72 dpi, below the layout's own size, the lamp labels stay apart and the
function keys' captions keep clear of their bevels.
"""

import subprocess
import unittest

from harness.desktop import poll
from harness.layout import scaled
from harness.x11 import X11Desktop

GROUND = (0x00, 0x78, 0xD7)
BUTTON_FACE = (0xF0, 0xF0, 0xF0)


def lies_within(inner, outer):
    """Whether a (left, top, right, bottom) rectangle lies wholly inside another."""
    return all(a >= b for a, b in zip(inner[:2], outer[:2])) and all(
        a <= b for a, b in zip(inner[2:], outer[2:]))


class WindowPixels:
    """The window's pixels as (r, g, b) by (x, y) inside it."""

    def __init__(self, desk, window):
        _, _, self.width, self.height = desk.geometry(window)
        self.data = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                                   env=desk.env, capture_output=True, check=True,
                                   timeout=30).stdout

    def __getitem__(self, point):
        x, y = point
        at = 3 * (y * self.width + x)
        return tuple(self.data[at:at + 3])

    def column(self, x, top, bottom):
        return {self[x, y] for y in range(top, bottom)}


class SmallScreens(unittest.TestCase):
    def start(self, desk, dpi):
        desk.set_xft_dpi(dpi)
        desk.set_lock("num", True)
        _, keyboard = desk.start_keyboard()
        _, _, log = desk.start_sink()
        area = desk.work_area()

        def frame_inside():
            frame = desk.frame(keyboard.window)
            return frame if lies_within(frame, area) else None

        frame = poll(frame_inside, what="the frame inside the work area")
        client_width, client_height = desk.layout.client_size
        _, _, shown_width, shown_height = desk.geometry(keyboard.window)
        keyboard.scale = shown_width / client_width
        self.assertAlmostEqual(shown_height / client_height, keyboard.scale, delta=0.01)
        return keyboard, log, frame, area

    def assert_keys_type(self, desk, keyboard, log):
        # The corners of the keyboard and a letter type where they are drawn; the lamps show.
        before = len(log.keys())
        for control in ("Button75", "Button58", "Button103", "Button41", "Button91"):
            keyboard.click(control)
        keys = log.wait_for_keys(before + 10, "the keys clicked")[before:]
        self.assertEqual([k["name"] for k in keys if k["kind"] == "press"],
                         ["Escape", "KP_Add", "KP_0", "e", "KP_Enter"])
        self.assertEqual(keyboard.colour_at_centre("Shape3"), (255, 255, 255))

    def test_too_large_for_the_screen_it_shrinks_to_fit_and_still_types(self):
        # Screen, Xft.dpi.
        for (width, height), dpi in (((1024, 768), 192), ((800, 600), 144)):
            with self.subTest(screen=f"{width}x{height}", dpi=dpi), \
                    X11Desktop(width=width, height=height) as desk:
                keyboard, log, frame, area = self.start(desk, dpi)
                # Smaller than the dpi asks, never below the 96-dpi size the screen has room
                # for, and no smaller than the work area needs: the frame spans it.
                self.assertLess(keyboard.scale, dpi / 96)
                self.assertGreaterEqual(keyboard.scale, 1)
                self.assertEqual(frame[2] - frame[0], area[2] - area[0])
                self.assert_keys_type(desk, keyboard, log)

    def test_a_screen_smaller_than_the_form_itself_takes_it_below_its_size(self):
        with X11Desktop(width=600, height=400) as desk:
            keyboard, log, frame, area = self.start(desk, 96)
            self.assertLess(keyboard.scale, 1)
            self.assertEqual(frame[2] - frame[0], area[2] - area[0])
            self.assert_keys_type(desk, keyboard, log)

    def test_at_72_dpi_labels_and_captions_keep_apart(self):
        with X11Desktop() as desk:
            keyboard, log, _, _ = self.start(desk, 72)
            self.assertAlmostEqual(keyboard.scale, 0.75, delta=0.01)
            layout, scale = desk.layout, 0.75
            desk.move_pointer(5, 5)
            pixels = WindowPixels(desk, keyboard.window)

            # The lamp labels: a column of bare ground before each next label, and the last
            # one inside the window, not cut off at its edge.
            labels = [layout[name] for name in ("Label2", "Label3", "Label4")]
            top = scaled(labels[0]["top"], scale)
            bottom = scaled(labels[0]["top"] + labels[0]["height"], scale)
            for label in labels:
                text = set()
                for x in range(scaled(label["left"], scale),
                               scaled(label["left"] + label["width"], scale)):
                    text |= pixels.column(x, top, bottom)
                self.assertNotEqual(text, {GROUND}, f"no {label['caption']} drawn")
            for label in labels[1:]:
                self.assertEqual(pixels.column(scaled(label["left"], scale) - 1, top, bottom),
                                 {GROUND}, f"the label before {label['caption']} runs into it")
            self.assertEqual(pixels.column(pixels.width - 1, top, bottom), {GROUND})

            # F10 to F12: a column of bare face between each caption and its bevels.
            for name in ("Button11", "Button12", "Button13"):
                key = layout[name]
                left = scaled(key["left"], scale)
                right = scaled(key["left"] + key["width"], scale)
                top = scaled(key["top"], scale) + 2
                bottom = scaled(key["top"] + key["height"], scale) - 2
                for x in (left + 2, right - 3):
                    self.assertEqual(pixels.column(x, top, bottom), {BUTTON_FACE},
                                     f"{key['caption']} reaches its bevel at {x}")
            self.assert_keys_type(desk, keyboard, log)


if __name__ == "__main__":
    unittest.main()

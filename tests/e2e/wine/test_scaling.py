"""Sharp at every scale under Wine: at 144 dpi (1.5x) the labels are as wide as their text in
the font at that dpi, not the 96-dpi widths scaled, which clip "Caps" and "Scroll", and the
glyphs are smoothed; at 192 dpi (2x) each glyph pixel stays a crisp block."""

import os
import unittest

from harness.desktop import Desktop, poll
from harness.layout import scaled
from harness.settings import setting
from harness.wine import WineSession
from screen_pixels import colour_count

LABELS = {"Label2": "Num", "Label3": "Caps", "Label4": "Scroll", "Label1": "lumet V1.0"}
# The face asked for and its TrueType twin, whichever the keyboard took.
FACES = ("MS Sans Serif", "Microsoft Sans Serif")


class Scaling(unittest.TestCase):
    def glyph_colours(self, dpi):
        """Checks the labels at `dpi`; the colours in the middle of the up arrow's key."""
        with Desktop(width=1600, height=1200, dpi=dpi) as desktop, \
                WineSession(desktop, log_pixels=dpi) as wine:
            _, keyboard = wine.start_keyboard()
            poll(lambda: keyboard.colour_at_centre("Shape1") == (255, 255, 255),
                 what="the first paint")
            controls = wine.probe().controls
            for label, text in LABELS.items():
                control = controls[keyboard.layout.index(label)]
                widths = []
                for face in FACES:
                    out = wine.run(setting("OSK_WINDOW_PROBE"), "measure", face,
                                   str(-scaled(11, keyboard.scale)), text).stdout
                    widths.append(int(out.split("width=")[1].split()[0]))
                self.assertGreaterEqual(int(control["width"]), max(widths),
                                        f"{label} clips {text!r} at {dpi} dpi")

            shot = desktop.screenshot(os.path.join(wine.home, "scaled.png"), keyboard.window)
            row = keyboard.layout["SpeedButton4"]
            side = scaled(14, keyboard.scale)
            left = scaled(row["left"] + row["width"] / 2, keyboard.scale) - side // 2
            top = scaled(row["top"] + row["height"] / 2, keyboard.scale) - side // 2
            return colour_count(shot, left, top, side, side)

    def test_smoothed_at_one_and_a_half(self):
        self.assertGreater(self.glyph_colours(144), 8, "the glyph is not smoothed at 1.5x")

    def test_crisp_at_two(self):
        self.assertLessEqual(self.glyph_colours(192), 4, "the glyph is blurred at 2x")


if __name__ == "__main__":
    unittest.main()

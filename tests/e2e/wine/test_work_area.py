"""The keyboard under Wine at 150 % on a 1280 x 800 screen: its scaled size does not fit below
its place, so it moves up, the least distance that puts all of it on the screen, and its keys
still type where they are drawn."""

import unittest

from harness.desktop import Desktop
from harness.layout import scaled
from harness.wine import WineSession

WIDTH, HEIGHT = 1280, 800


class WorkArea(unittest.TestCase):
    def test_the_window_moves_the_least_distance_onto_the_screen(self):
        with Desktop(width=WIDTH, height=HEIGHT, dpi=144) as desktop, \
                WineSession(desktop, log_pixels=144) as wine:
            _, _, log = wine.start_sink()
            _, keyboard = wine.start_keyboard()
            form = wine.probe().form
            left, top, right, bottom = (int(form[k]) for k in ("left", "top", "right", "bottom"))
            width, height = keyboard.layout.client_size
            self.assertEqual((int(form["client_width"]), int(form["client_height"])),
                             (scaled(width, 1.5), scaled(height, 1.5)), form)
            # Across, the place it asks for fits, so it keeps it; down, it is moved up to the
            # screen's bottom edge and no further.
            self.assertEqual((left, bottom), (keyboard.layout.origin[0], HEIGHT), form)
            self.assertTrue(top >= 0 and right <= WIDTH, form)

            keyboard.click("Button41")
            self.assertEqual([m[:2] for m in log.wait_for(3)], [
                ("WM_KEYDOWN", 0x45), ("WM_CHAR", ord("e")), ("WM_KEYUP", 0x45)])


if __name__ == "__main__":
    unittest.main()

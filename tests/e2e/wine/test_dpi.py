"""The keyboard under Wine on a 192-dpi screen: as it declares itself dpi-aware, it lays itself
out at twice the size instead of showing a tiny 603-pixel keyboard."""

import unittest

from harness.desktop import Desktop
from harness.wine import WineSession
from layout_check import LayoutCheck


class Dpi(LayoutCheck, unittest.TestCase):
    def test_twice_the_size_at_192_dpi(self):
        with Desktop(width=1600, height=1200, dpi=192) as desktop, \
                WineSession(desktop, log_pixels=192) as wine:
            _, _, log = wine.start_sink()
            _, keyboard = wine.start_keyboard()
            self.assertEqual(keyboard.scale, 2)
            self.check_layout(wine.probe(), keyboard)

            # The keys are where the doubled layout puts them.
            keyboard.click("Button41")
            self.assertEqual([m[:4] for m in log.wait_for(3)], [
                ("WM_KEYDOWN", 0x45, 0x12, 0), ("WM_CHAR", ord("e"), 0x12, 0),
                ("WM_KEYUP", 0x45, 0x12, 0)])


if __name__ == "__main__":
    unittest.main()

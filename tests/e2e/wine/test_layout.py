"""The keyboard window under Wine at 96 dpi: its styles, place, outer and client size, every
control at its place with its text, the stay-on-top state and the icon as the window manager
sees them. Leaves a screenshot of the keyboard in the build tree."""

import os
import unittest

from harness.desktop import Desktop, poll
from harness.settings import setting
from harness.wine import WineSession
from layout_check import LayoutCheck


class Layout(LayoutCheck, unittest.TestCase):
    def test_window_and_controls_at_96_dpi(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            wine.start_sink()
            _, keyboard = wine.start_keyboard()
            window = keyboard.window
            self.check_layout(wine.probe(), keyboard)

            state = desktop.run(["xprop", "-id", str(window), "_NET_WM_STATE"])
            self.assertIn("_NET_WM_STATE_ABOVE", state)
            icon = desktop.run(["xprop", "-id", str(window), "-notype", "_NET_WM_ICON"])
            self.assertIn("Icon (16 x 16)", icon, "no icon in the title bar")
            self.assertIn("Icon (32 x 32)", icon, "no icon in the title bar")

            # The keyboard with its frame, once painted (its lamps are white then).
            x, y, width, height = desktop.geometry(window)
            poll(lambda: keyboard.colour_at_centre("Shape1") == (255, 255, 255),
                 what="the first paint")
            extents = desktop.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
            left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
            shot = os.path.join(setting("OSK_WINE_STATE"), "screenshot-windows.png")
            full = desktop.screenshot(shot + ".full.png")
            desktop.run(["convert", full, "-crop",
                         f"{width + left + right}x{height + top + bottom}+{x - left}+{y - top}",
                         "+repage", shot])
            os.remove(full)


if __name__ == "__main__":
    unittest.main()

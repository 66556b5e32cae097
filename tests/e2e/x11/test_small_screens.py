"""On a screen too small for the form at its dpi's scale, the keyboard is made smaller until its
frame fits the work area: the keypad, the lamps and the close box stay on the screen, and the
keys still type where they are drawn.
"""

import unittest

from harness.keyboard import Keyboard
from harness.x11 import X11Desktop

# Screen, Xft.dpi.
SCREENS = (((1024, 768), 192), ((800, 600), 144))


class SmallScreens(unittest.TestCase):
    def test_the_keyboard_shrinks_to_fit_and_still_types(self):
        for (width, height), dpi in SCREENS:
            with self.subTest(screen=f"{width}x{height}", dpi=dpi), \
                    X11Desktop(width=width, height=height) as desk:
                desk.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                          "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n"])
                desk.set_lock("num", True)
                _, keyboard = desk.start_keyboard()
                _, _, log = desk.start_sink()
                client_width, client_height = desk.layout.client_size
                desk.wait_for_frame_in_work_area(keyboard.window)
                _, _, shown_width, shown_height = desk.geometry(keyboard.window)
                scale = shown_width / client_width
                # Smaller than the dpi asks, never below the 96-dpi size the screen has room for.
                self.assertLess(scale, dpi / 96)
                self.assertGreaterEqual(scale, 1)
                self.assertAlmostEqual(shown_height / client_height, scale, delta=0.02)

                # The farthest key, and a letter, type where they are drawn.
                scaled = Keyboard(desk, keyboard.window, desk.layout, scale)
                before = len(log.keys())
                scaled.click("Button103")
                scaled.click("Button41")
                keys = log.wait_for_keys(before + 4, "keypad 0 and e")[before:]
                self.assertEqual([k["name"] for k in keys if k["kind"] == "press"],
                                 ["KP_0", "e"])


if __name__ == "__main__":
    unittest.main()

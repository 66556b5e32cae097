"""One look under Wine: the speed buttons (the glyph keys and the sticky modifiers) are drawn
like the native push buttons beside them, in Wine's visual style while it is on and in the
classic look once it is off; the first paint and the legends a Shift click changes are drawn
in one pass exactly as the controls' own paint draws them."""

import os
import subprocess
import time
import unittest

from harness.desktop import Desktop, poll
from harness.settings import setting
from harness.wine import WineSession
from screen_pixels import pixels

THEME_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager"
# A speed button and a push button of the same size, their faces' content centred.
SPEED, PUSH = "SpeedButton4", "Button88"


def frame(image, keyboard, name):
    """The button's outer three rows and columns on every side: its edges and corners."""
    row = keyboard.layout[name]
    face = pixels(image, row["left"], row["top"], row["width"], row["height"])
    return ([face[y] for y in (0, 1, 2, -3, -2, -1)],
            [[line[x] for line in face] for x in (0, 1, 2, -3, -2, -1)])


class Look(unittest.TestCase):
    def frames(self, themed):
        with Desktop() as desktop, WineSession(desktop) as wine:
            if not themed:
                wine.run("reg", "add", THEME_KEY, "/v", "ThemeActive", "/t", "REG_SZ", "/d", "0",
                         "/f")
            _, keyboard = wine.start_keyboard()
            poll(lambda: keyboard.colour_at_centre("Shape1") == (255, 255, 255),
                 what="the first paint")
            shot = desktop.screenshot(os.path.join(wine.home, "look.png"), keyboard.window)
            plain = frame(shot, keyboard, SPEED), frame(shot, keyboard, PUSH)
            if not themed:
                return plain, None

            # Lit under the pointer as the style's push buttons are on Windows (Wine's own push
            # buttons stay as they are, so the two cannot be compared here), plain once it left.
            def now():
                path = os.path.join(wine.home, "lit.png")
                return frame(desktop.screenshot(path, keyboard.window), keyboard, SPEED)

            desktop.move_pointer(*keyboard.centre(SPEED))
            poll(lambda: now() != plain[0], what=f"{SPEED} lit under the pointer")
            lit = now()
            desktop.move_pointer(0, 0)
            poll(lambda: now() == plain[0], what=f"{SPEED} plain again")
            return plain, lit

    def test_speed_buttons_look_like_push_buttons_with_and_without_the_style(self):
        (themed_speed, themed_push), _ = self.frames(themed=True)
        self.assertEqual(themed_speed, themed_push, "not drawn like a push button in the style")
        (classic_speed, classic_push), _ = self.frames(themed=False)
        self.assertEqual(classic_speed, classic_push, "not drawn like a classic push button")
        self.assertNotEqual(themed_push, classic_push, "the style did not change the buttons")

    def test_the_first_paint_and_a_shift_click_show_what_the_buttons_own_paint_shows(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            _, keyboard = wine.start_keyboard()
            poll(lambda: keyboard.colour_at_centre("Shape1") == (255, 255, 255),
                 what="the first paint")

            def shot(name):
                path = desktop.screenshot(os.path.join(wine.home, name), keyboard.window)
                return subprocess.run(["convert", path, "rgb:-"], check=True,
                                      capture_output=True).stdout

            def same_as_own_paint(shown, what):
                repaint = wine.run(setting("OSK_WINDOW_PROBE"), "repaint")
                self.assertEqual(repaint.stdout.strip(), "repainted", repaint.stdout)
                repainted = shot("repainted.png")
                differing = sum(a != b for a, b in zip(repainted[0::3], shown[0::3]))
                self.assertTrue(repainted == shown, f"the controls' own paint shows other "
                                f"pixels than {what} ({differing} red values differ)")

            time.sleep(0.5)  # nothing else is drawn after the first paint
            first = shot("first.png")
            same_as_own_paint(first, "the first paint")
            keyboard.click("LeftShift")
            poll(lambda: shot("shifted.png") != first, what="the shifted legends")
            time.sleep(0.5)  # nor after the click
            same_as_own_paint(shot("shifted.png"), "the Shift click")


if __name__ == "__main__":
    unittest.main()

"""The font under Wine: where the system has "Microsoft Sans Serif", the TrueType twin of the
bitmap "MS Sans Serif", the keyboard writes in it; where it has not (Wine's own prefix), in the
face the form asks for. Wine ships no "Microsoft Sans Serif", so the test installs Wine's Tahoma
under that name: the legends then come out in Tahoma's shapes."""

import os
import shutil
import tempfile
import unittest

from harness.desktop import Desktop, poll
from harness.wine import WineSession
from renamed_font import renamed_font
from screen_pixels import pixels

WINE_FONTS = "/usr/share/wine/fonts"
# Keys and labels with text of the window's font in them.
TEXTS = ("Button30", "Button71", "Label3", "Label1")


class Font(unittest.TestCase):
    def texts(self, install=None):
        with Desktop() as desktop, WineSession(desktop) as wine:
            if install:
                shutil.copy(install, os.path.join(wine.prefix, "drive_c", "windows", "Fonts"))
            _, keyboard = wine.start_keyboard()
            poll(lambda: keyboard.colour_at_centre("Shape1") == (255, 255, 255),
                 what="the first paint")
            shot = desktop.screenshot(os.path.join(wine.home, "font.png"), keyboard.window)
            found = {}
            for name in TEXTS:
                row = keyboard.layout[name]
                found[name] = pixels(shot, row["left"], row["top"], row["width"], row["height"])
            return found

    def test_the_truetype_twin_where_the_system_has_it(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        twin = os.path.join(work, "micross.ttf")
        renamed_font(os.path.join(WINE_FONTS, "tahoma.ttf"), twin, "Microsoft Sans Serif")
        asked, twinned = self.texts(), self.texts(install=twin)
        for name in TEXTS:
            self.assertNotEqual(asked[name], twinned[name], f"{name} kept the face asked for")


if __name__ == "__main__":
    unittest.main()

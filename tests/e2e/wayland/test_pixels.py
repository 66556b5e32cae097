"""The Wayland build draws the form as the X11 build does: the client area under headless sway
at scale 1 against the X11 window's under Xvfb at 96 dpi, pixel for pixel; at scale 2 the
surface's buffer has twice the pixels, so it is sharp."""

import os
import subprocess
import tempfile
import unittest

from harness.desktop import poll
from harness.layout import Layout
from harness.wayland import STRIP_HEIGHT, SwayDesktop
from harness.x11 import X11Desktop

# Antialiased edges where glyphs overlap or a circle's rim is rounded differ by a few levels.
MOST_DIFFERING_PIXELS = 100


def differing_pixels(first, second):
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", first, second, "null:"],
                            capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


class Pixels(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="osk-pixels-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.tmp])
        self.layout = Layout()

    def wayland_client_area(self, scale):
        path = os.path.join(self.tmp, f"wayland-{scale}.png")
        with SwayDesktop(scale=scale, layout=self.layout) as desk:
            desk.start_keyboard()
            desk.move_pointer(1, 1)
            left, top = self.layout.origin
            width, height = self.layout.client_size
            desk.screenshot(path, (left, top + STRIP_HEIGHT, width, height))
        return path

    def test_the_client_area_is_the_x11_builds(self):
        x11 = os.path.join(self.tmp, "x11.png")
        with X11Desktop(layout=self.layout) as desk:
            _, keyboard = desk.start_keyboard()
            desk.move_pointer(1, 1)
            x, y, width, height = desk.geometry(keyboard.window)
            corner = keyboard.corner("Button41")
            poll(lambda: desk.pixel(*corner) == (255, 255, 255), what="the keyboard drawn")
            desk.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", x11])
        wayland = self.wayland_client_area(1)
        self.assertLess(differing_pixels(x11, wayland), MOST_DIFFERING_PIXELS)

    def test_at_scale_two_the_buffer_has_twice_the_pixels(self):
        double = self.wayland_client_area(2)
        single = self.wayland_client_area(1)
        size = subprocess.run(["identify", "-format", "%w %h", double], capture_output=True,
                              text=True, check=True).stdout.split()
        self.assertEqual([int(v) for v in size],
                         [2 * v for v in self.layout.client_size])
        # Drawn anew at twice the size, not the single-scale picture stretched: that one has
        # blocky text and bevels where this one has fine ones.
        stretched = os.path.join(self.tmp, "stretched.png")
        subprocess.run(["convert", single, "-filter", "point", "-resize", "200%", stretched],
                       check=True)
        self.assertGreater(differing_pixels(stretched, double), 1000)


if __name__ == "__main__":
    unittest.main()

"""The demo succeeds, and its screenshot shows the typed sentence in the text window rather
than an empty window."""

import os
import subprocess
import sys
import unittest

from harness.settings import setting

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def dark_share(image, geometry):
    """The share of dark pixels in a part of an image."""
    out = subprocess.run(["convert", image, "-crop", geometry, "-colorspace", "Gray",
                          "-threshold", "50%", "-format", "%[fx:1-mean]", "info:"],
                         check=True, capture_output=True, text=True).stdout
    return float(out)


class Demo(unittest.TestCase):
    def test_the_screenshot_shows_the_sentence(self):
        # The program is BUILD/platform/linux/onscreen-keyboard.
        build = os.path.dirname(os.path.dirname(os.path.dirname(setting("OSK_PROGRAM"))))
        # Run as scripts/run.sh runs it: with none of the paths the test command sets, so the
        # demo has to find every program it needs in the build tree by itself.
        env = {key: value for key, value in os.environ.items() if not key.startswith("OSK_")}
        result = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "demo.py"), build],
                                capture_output=True, text=True, timeout=180, env=env)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("'Hello, world! 123'", result.stdout)
        # The text window stands at 40, 40 under its title bar; the sentence is drawn in its
        # first line, black on white.
        screenshot = os.path.join(build, "demo-screenshot.png")
        self.assertGreater(dark_share(screenshot, "360x40+50+70"), 0.03)


if __name__ == "__main__":
    unittest.main()

"""The keyboard window as the window manager and the eye see it."""

import os
import re
import subprocess
import unittest

from harness.desktop import poll
from harness.layout import scaled
from harness.settings import setting
from harness.x11 import X11Desktop

HIGHLIGHT = (0x00, 0x78, 0xD7)
BUTTON_FACE = (0xF0, 0xF0, 0xF0)


class Window(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = X11Desktop().__enter__()
        cls.layout = cls.desk.layout
        cls.desk.set_lock("num", False)
        cls.desk.set_lock("caps", False)
        _, cls.keyboard = cls.desk.start_keyboard()
        cls.window = cls.keyboard.window

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def xprop(self, *names):
        return self.desk.run(["xprop", "-id", str(self.window), *names])

    def client_pixel(self, x, y):
        return self.desk.pixel(*self.keyboard.at(x, y))

    def client_area(self):
        """The client area's pixels as the screen shows them, RGB bytes."""
        x, y = self.keyboard.at(0, 0)
        width, height = self.layout.client_size
        return subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                               "-depth", "8", "rgb:-"], env=self.desk.env, capture_output=True,
                              check=True, timeout=30).stdout

    def assert_shows_again(self, before, what):
        poll(lambda: self.client_area() == before, what=f"the keyboard as it was {what}")

    # What the window shows after a paint of some keys, or after another window hid part of it,
    # is the whole keyboard as it was: nothing of a part not drawn again comes through.
    def test_repaints_and_exposures_show_the_keyboard_as_it_was(self):
        self.desk.move_pointer(0, 0)
        before = self.client_area()
        self.keyboard.click("Button41")
        self.assert_shows_again(before, "after a key click")
        for _ in range(2):
            self.keyboard.click("LeftShift")
        self.assert_shows_again(before, "after Shift went down and up")
        self.desk.move_pointer(0, 0)
        width, height = self.layout.client_size
        for x, y, w, h in ((width // 3, height // 4, width // 3, height // 2),  # keys and ground
                           (-20, -20, width + 40, height + 40)):  # all of it
            left, top = self.keyboard.at(x, y)
            self.desk.run([setting("OSK_HOSTILE_CLIENT"), "cover", str(left), str(top), str(w),
                           str(h)])
            self.assert_shows_again(before, f"after a cover of {w}x{h}")

    def test_frame_corner_and_client_size_are_the_layouts(self):
        x, y, width, height = self.desk.geometry(self.window)
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.xprop("_NET_FRAME_EXTENTS"))
        left, _, top, _ = (int(v) for v in extents.groups())
        self.assertEqual((x - left, y - top), self.layout.origin)
        self.assertEqual((width, height), self.layout.client_size)

    def test_window_manager_hints(self):
        props = self.xprop()
        self.assertIn("Client accepts input or input focus: False", props)
        self.assertRegex(props, r"_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_ABOVE")
        self.assertRegex(props, r"WM_PROTOCOLS\(ATOM\): protocols  WM_DELETE_WINDOW, WM_TAKE_FOCUS\n")
        self.assertIn('WM_CLASS(STRING) = "onscreen-keyboard", "Onscreen-keyboard"', props)
        self.assertIn(f'_NET_WM_NAME(UTF8_STRING) = "{self.layout.title}"', props)
        width, height = self.layout.client_size
        self.assertIn(f"program specified minimum size: {width} by {height}", props)
        self.assertIn(f"program specified maximum size: {width} by {height}", props)
        for size in (16, 32, 48):
            self.assertIn(f"Icon ({size} x {size}):", props)
        allowed = self.xprop("_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_MINIMIZE", allowed)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE", allowed)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", allowed)

    def test_ground_keys_and_lamps_are_painted(self):
        self.assertEqual(self.client_pixel(10, 30), HIGHLIGHT)  # between the top two rows
        self.assertEqual(self.layout["Button95"]["caption"], "")  # the space bar's face is bare
        self.assertEqual(self.keyboard.colour_at_centre("Button95"), BUTTON_FACE)
        self.assertEqual(self.desk.pixel(*self.keyboard.corner("Button95")),
                         (255, 255, 255))  # its raised edge
        for lamp in ("Shape1", "Shape2", "Shape3"):
            self.assertEqual(self.keyboard.colour_at_centre(lamp), (255, 255, 255))
        left, top = self.layout["Shape1"]["left"], self.layout["Shape1"]["top"]
        self.assertEqual(self.client_pixel(left, top + 1), HIGHLIGHT)  # outside the circle
        self.assertEqual(self.client_pixel(left + 6, top + 1), (128, 0, 0))  # its maroon outline

    def test_a_screenshot_shows_the_keyboard(self):
        artifacts = setting("OSK_ARTIFACTS")
        os.makedirs(artifacts, exist_ok=True)
        path = self.desk.screenshot(os.path.join(artifacts, "screenshot-x11.png"), self.window)
        identify = self.desk.run(["identify", "-format", "%w %h", path])
        self.assertEqual(identify.split(), [str(v) for v in self.layout.client_size])

    def test_the_window_manager_moves_and_minimizes_it(self):
        self.desk.run(["xdotool", "windowmove", "--sync", str(self.window), "300", "200"])
        poll(lambda: self.desk.geometry(self.window)[:2] != (0, 0) and
             abs(self.desk.geometry(self.window)[0] - 300) <= 10, what="the window to move")
        self.desk.run(["xdotool", "windowminimize", "--sync", str(self.window)])
        poll(lambda: "Iconic" in self.xprop("WM_STATE"), what="the window to be minimized")
        self.desk.run(["xdotool", "windowactivate", "--sync", str(self.window)])
        self.desk.wait_until_viewable(self.window)
        self.assertIn("Normal", self.xprop("WM_STATE"))


class Scaled(unittest.TestCase):
    def test_the_layout_follows_xft_dpi(self):
        with X11Desktop(width=2560, height=2048) as desk:
            desk.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                      "RESOURCE_MANAGER", "Xft.dpi:\t144\n"])
            _, keyboard = desk.start_keyboard()
            keyboard.scale = 1.5
            _, _, width, height = desk.geometry(keyboard.window)
            self.assertEqual((width, height),
                             tuple(scaled(v, 1.5) for v in desk.layout.client_size))
            self.assertEqual(keyboard.colour_at_centre("Shape2"), (255, 255, 255))
            self.assertEqual(desk.pixel(*keyboard.at(10, 30)), HIGHLIGHT)


# The files fontconfig may hand Xft, by the ends of their names.
FONT_FILE = re.compile(r"\.(ttf|ttc|otf|pfa|pfb|pcf|woff2?)(\.gz)?$", re.IGNORECASE)


class Fonts(unittest.TestCase):
    # The keys are drawn in the condensed face where the plain one would crowd them; the plain
    # face is only measured, and none of it stays open once the keyboard is drawn.
    def test_only_the_face_the_keys_are_drawn_in_stays_open(self):
        with X11Desktop() as desk:
            process, keyboard = desk.start_keyboard()
            poll(lambda: desk.pixel(*keyboard.at(10, 30)) == HIGHLIGHT, what="the first paint")
            with open(f"/proc/{process.pid}/maps", encoding="utf-8") as maps:
                fonts = {line.split()[-1] for line in maps if FONT_FILE.search(line.strip())}
            self.assertEqual(len(fonts), 1, fonts)


if __name__ == "__main__":
    unittest.main()

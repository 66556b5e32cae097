"""The Linux program on a private desktop, with the key-logging sink as the focused target and
the small X clients of tests/sink to read and set the server's state.

Paths: OSK_PROGRAM (the keyboard), OSK_SINK, and for the tests that use them OSK_KEYMAP_PROBE
and OSK_CLOSER.
"""

import os

from harness.desktop import Desktop, poll
from harness.keyboard import Keyboard
from harness.layout import Layout
from harness.settings import setting
from harness.sinks import X11SinkLog

SINK_TITLE = "x11 keylog sink"


class X11Desktop(Desktop):
    """A desktop with a window manager that starts the keyboard and the sink."""

    def __init__(self, layout=None, **kwargs):
        super().__init__(**kwargs)
        self.layout = layout or Layout()

    def start_keyboard(self, **kwargs):
        process = self.start([setting("OSK_PROGRAM")], **kwargs)
        window = self.wait_for_window(self.layout.title)
        self.wait_until_viewable(window)
        return process, Keyboard(self, window, self.layout)

    def start_sink(self):
        log = X11SinkLog(os.path.join(self.tmp, "sink.log"))
        process = self.start([setting("OSK_SINK"), log.path, SINK_TITLE])
        window = self.wait_for_window(SINK_TITLE)
        poll(lambda: self.focused_window() == window, what="the sink to have the focus")
        poll(lambda: "focus-in" in log.focus_changes(), what="the sink to hear of its focus")
        return process, window, log

    def wait_until_viewable(self, window):
        poll(lambda: "IsViewable" in self.run(["xwininfo", "-id", str(window)], check=False),
             what="the window to be viewable")

    # Only once the release of the click before has been through (see x11_keymap_probe and
    # Desktop.click): xdotool's warp can come first, and the release then lands here.
    def move_pointer(self, x, y):
        if not self._at(x, y):
            self.probe("move", str(x), str(y))
            self._pointer = (x, y)

    def probe(self, *args):
        return self.run([setting("OSK_KEYMAP_PROBE"), *args]).strip()

    def held_keys(self):
        return self.probe("held").split()

    def set_xft_dpi(self, dpi):
        """Xft.dpi in the server's resources, as a desktop's settings daemon sets it."""
        self.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                  f"Xft.dpi:\t{dpi}\n"])

    def keycodes_of(self, names):
        """The keycode of each XKB key name (AE11, AC01, ...) in the keymap now."""
        return dict(zip(names, (int(code) for code in self.probe("keyname", *names).split())))

    def tap_keys(self, keycodes, shift=False):
        """Presses and releases each key as a physical key would, Shift held around each."""
        self.probe("type", *(f"{'+' if shift else ''}{code}" for code in keycodes))

    def set_lock(self, lock, on):
        self.probe("set", lock, "1" if on else "0")

    def close_politely(self, window):
        self.run([setting("OSK_CLOSER"), str(window)])

"""The keyboard on a private desktop, with the key-logging sink as the focused target.

Paths come from the environment CTest sets (see tests.cmake), so a test runs the same under
`ctest` as by hand with those variables set.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from desktop import Desktop, poll  # noqa: E402

PROGRAM = os.environ.get("OSK_PROGRAM", "")
SINK = os.environ.get("OSK_SINK", "")
PROBE = os.environ.get("OSK_PROBE", "")
CLOSER = os.environ.get("OSK_CLOSER", "")
XTERM = os.environ.get("OSK_XTERM", "xterm")
SOURCE_DIR = os.environ.get("OSK_SOURCE_DIR", "")
ARTIFACTS = os.environ.get("OSK_ARTIFACTS", "")

TITLE = "On-Screen Keyboard"
SINK_TITLE = "x11 keylog sink"
# Where the window asks to be: the outer corner of its frame, and the size of its inside.
FRAME_ORIGIN = (234, 527)
CLIENT_SIZE = (603, 179)


def layout():
    """Every control of the form description: name -> (left, top, width, height, caption)."""
    path = os.path.join(SOURCE_DIR, "keyboard", "form_description.cpp")
    row = re.compile(r'\{F\((\w+)\),\s*(-?\d+),\s*(-?\d+),\s*(\d+),\s*(\d+),\s*"((?:[^"\\]|\\.)*)"')
    controls = {}
    with open(path, encoding="utf-8") as source:
        for match in row.finditer(source.read()):
            name, left, top, width, height, caption = match.groups()
            controls[name] = (int(left), int(top), int(width), int(height), caption)
    return controls


LAYOUT = layout()


class SinkLog:
    """The lines the sink wrote: key events as dicts, and focus changes."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, encoding="utf-8") as log:
                return [line.split() for line in log.read().splitlines() if line]
        except FileNotFoundError:
            return []

    def keys(self):
        events = []
        for words in self.lines():
            if words[0] in ("press", "release"):
                fields = dict(word.split("=", 1) for word in words[1:])
                text = "" if fields["text"] == "-" else bytes.fromhex(fields["text"]).decode()
                events.append({"kind": words[0], "keycode": int(fields["keycode"]),
                               "name": fields["name"], "state": int(fields["state"], 16),
                               "text": text})
        return events

    def focus_changes(self):
        return [words[0] for words in self.lines() if words[0].startswith("focus")]

    def wait_for_keys(self, count, what="key events"):
        return poll(lambda: (lambda keys: keys if len(keys) >= count else None)(self.keys()),
                    what=f"{count} {what}")


class KeyboardDesktop(Desktop):
    """A desktop with openbox and helpers to start the keyboard and aim at its keys."""

    _pointer = None

    # xdotool's --sync waits for the pointer to move, for many seconds when it is already where
    # it is sent; a click at the same place again lands one pixel aside.
    def click(self, x, y, button=1):
        if self._pointer == (x, y):
            x += 1
        self._pointer = (x, y)
        super().click(x, y, button)

    def move_pointer(self, x, y):
        if self._pointer == (x, y):
            return
        self._pointer = (x, y)
        super().move_pointer(x, y)

    def press_and_release_apart(self, x_down, y_down, x_up, y_up):
        if self._pointer == (x_down, y_down):
            x_down += 1
        self._pointer = (x_up, y_up)
        super().press_and_release_apart(x_down, y_down, x_up, y_up)

    def start_keyboard(self, **kwargs):
        process = self.start([PROGRAM], **kwargs)
        window = self.wait_for_window(TITLE)
        self.wait_until_viewable(window)
        return process, window

    def start_sink(self):
        log = SinkLog(os.path.join(self.tmp, "sink.log"))
        process = self.start([SINK, log.path, SINK_TITLE])
        window = self.wait_for_window(SINK_TITLE)
        poll(lambda: self.focused_window() == window, what="the sink to have the focus")
        poll(lambda: "focus-in" in log.focus_changes(), what="the sink to hear of its focus")
        return process, window, log

    def wait_until_viewable(self, window):
        poll(lambda: "IsViewable" in self.run(["xwininfo", "-id", str(window)], check=False),
             what="the window to be viewable")

    def client_origin(self, window):
        x, y, _, _ = self.geometry(window)
        return x, y

    def centre_of(self, window, control):
        left, top, width, height, _ = LAYOUT[control]
        x, y = self.client_origin(window)
        return x + left + width // 2, y + top + height // 2

    def click_control(self, window, control):
        self.click(*self.centre_of(window, control))

    def probe(self, *args):
        return self.run([PROBE, *args]).strip()

    def held_keys(self):
        return self.probe("held").split()

    def set_lock(self, lock, on):
        self.probe("set", lock, "1" if on else "0")

    def close_politely(self, window):
        self.run([CLOSER, str(window)])

    def lamp_colour(self, window, lamp):
        """The colour at the centre of a lamp's circle."""
        left, top, width, height, _ = LAYOUT[lamp]
        x, y = self.client_origin(window)
        return self.pixel(x + left + width // 2, y + top + height // 2)


def wait_for_exit(process, timeout=10.0):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"the program did not end within {timeout} s") from None

"""The form layout the build writes from the form description (tools/write_form_layout.cpp):
the window's caption, place and client size, and every control in the description's order.

The file is named by OSK_LAYOUT. Its places and sizes are client pixels at 96 dpi.
"""

import json
import math
import os

from harness.settings import setting

KEY_KINDS = ("button", "speed_button")


class Layout:
    def __init__(self, path=None):
        self.path = os.path.abspath(path or setting("OSK_LAYOUT"))
        with open(self.path, encoding="utf-8") as file:
            data = json.load(file)
        self.window = data["window"]
        self.rows = data["controls"]
        self.controls = {row["name"]: row for row in self.rows}

    @property
    def title(self):
        return self.window["caption"]

    @property
    def client_size(self):
        return self.window["client_width"], self.window["client_height"]

    @property
    def origin(self):
        """Where the window asks to be: the outer corner of its frame."""
        return self.window["left"], self.window["top"]

    def __getitem__(self, name):
        return self.controls[name]

    def index(self, name):
        return self.rows.index(self.controls[name])

    def keys(self):
        """The clickable keys on the window (the backslash holder has no handler and lies
        below the client area)."""
        return [row for row in self.rows if row["kind"] in KEY_KINDS and row["handler"]]

    def typing(self):
        """What each character is typed with, Caps Lock off: character -> (control, Shift).

        From the legends of the legend keys, the only keys that type their legend whatever Num
        Lock says, and the space bar. A push button shows "&&" as "&".
        """
        typed = {}
        for row in self.rows:
            if row["shifted_legend"] is None:
                continue
            typed[row["caption"].replace("&&", "&")] = (row["name"], False)
            typed[row["shifted_legend"].replace("&&", "&")] = (row["name"], True)
        space = [row["name"] for row in self.keys() if row["accessible_name"] == "Space"]
        typed[" "] = (space[0], False)
        return typed


def scaled(value, scale):
    """A length at a scale, rounded half up as the programs do."""
    return math.floor(value * scale + 0.5)

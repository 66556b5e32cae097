"""Clicks on the keyboard's controls by name, at the places of the form layout."""

from harness.layout import Layout, scaled


class Keyboard:
    """The keyboard's window on a desktop; `window` is the X window of its client area."""

    def __init__(self, desktop, window, layout=None, scale=1):
        self.desktop = desktop
        self.window = window
        self.layout = layout or Layout()
        self.scale = scale

    def origin(self):
        x, y, _, _ = self.desktop.geometry(self.window)
        return x, y

    def at(self, x, y):
        """Root coordinates of a point given in the layout's client pixels."""
        ox, oy = self.origin()
        return ox + scaled(x, self.scale), oy + scaled(y, self.scale)

    def centre(self, name):
        row = self.layout[name]
        return self.at(row["left"] + row["width"] // 2, row["top"] + row["height"] // 2)

    def corner(self, name):
        """The top-left pixel of a control, inside the window."""
        row = self.layout[name]
        return self.at(max(row["left"], 0), row["top"])

    def click(self, name):
        self.desktop.click(*self.centre(name))

    def colour_at_centre(self, name):
        return self.desktop.pixel(*self.centre(name))

    def type(self, text, shift="LeftShift"):
        """Clicks the keys of `text`, Shift held with a sticky click where a character needs it."""
        typing = self.layout.typing()
        shifted = False
        for character in text:
            control, shift_needed = typing[character]
            if shift_needed != shifted:
                self.click(shift)
                shifted = shift_needed
            self.click(control)
        if shifted:
            self.click(shift)

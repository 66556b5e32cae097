"""Sharp at every scale under Wine: at 144 dpi (1.5x) the labels are as wide as their text in
the font at that dpi, not the 96-dpi widths scaled, which clip "Caps" and "Scroll", and the
glyphs are smoothed; at 192 dpi (2x) each glyph pixel stays a crisp block."""

import os

from screen_pixels import colour_count
from wine_session import Desktop, Keyboard, WineSession, poll, setting

LABELS = {"Label2": "Num", "Label3": "Caps", "Label4": "Scroll", "Label1": "lumet V1.0"}
# The face asked for and its TrueType twin, whichever the keyboard took.
FACES = ("MS Sans Serif", "Microsoft Sans Serif")


def session(dpi):
    with Desktop(width=1600, height=1200, dpi=dpi) as desktop, \
            WineSession(desktop, log_pixels=dpi) as wine:
        _, window = wine.start_keyboard()
        scale = dpi / 96
        keyboard = Keyboard(desktop, window, scale=scale)
        x, y = keyboard.center("Shape1")
        poll(lambda: desktop.pixel(int(x), int(y)) == (255, 255, 255), what="the first paint")

        names = list(keyboard.controls)
        controls = wine.probe().controls
        for label, text in LABELS.items():
            control = controls[names.index(label)]
            widths = []
            for face in FACES:
                out = wine.run(setting("WINDOW_PROBE"), "measure", face, str(-round(11 * scale)),
                               text).stdout
                widths.append(int(out.split("width=")[1].split()[0]))
            assert int(control["width"]) >= max(widths), f"{label} clips {text!r}: {control}"

        # The colours in the middle of the up arrow's key: the arrow and its ground, and at a
        # fractional scale the shades between.
        shot = desktop.screenshot(os.path.join(wine.home, "scaled.png"), window)
        row = keyboard.controls["SpeedButton4"]
        side = round(14 * scale)
        left = round((row["left"] + row["width"] / 2) * scale) - side // 2
        top = round((row["top"] + row["height"] / 2) * scale) - side // 2
        return colour_count(shot, left, top, side, side)


def main():
    assert session(144) > 8, "the glyph is not smoothed at 1.5x"
    assert session(192) <= 4, "the glyph is blurred at 2x"


if __name__ == "__main__":
    main()

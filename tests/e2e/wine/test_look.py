"""One look under Wine: the speed buttons (the glyph keys and the sticky modifiers) are drawn
like the native push buttons beside them, in Wine's visual style while it is on and in the
classic look once it is off."""

import os

from screen_pixels import pixels
from wine_session import Desktop, Keyboard, WineSession, poll

THEME_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager"
# A speed button and a push button of the same size, their faces' content centred.
SPEED, PUSH = "SpeedButton4", "Button88"


def frame(image, keyboard, name):
    """The button's outer three rows and columns on every side: its edges and corners."""
    row = keyboard.controls[name]
    face = pixels(image, row["left"], row["top"], row["width"], row["height"])
    return ([face[y] for y in (0, 1, 2, -3, -2, -1)],
            [[line[x] for line in face] for x in (0, 1, 2, -3, -2, -1)])


def look(themed):
    with Desktop() as desktop, WineSession(desktop) as wine:
        if not themed:
            wine.run("reg", "add", THEME_KEY, "/v", "ThemeActive", "/t", "REG_SZ", "/d", "0",
                     "/f")
        _, window = wine.start_keyboard()
        keyboard = Keyboard(desktop, window)
        x, y = keyboard.center("Shape1")
        poll(lambda: desktop.pixel(x, y) == (255, 255, 255), what="the first paint")
        shot = desktop.screenshot(os.path.join(wine.home, "look.png"), window)
        speed, push = frame(shot, keyboard, SPEED), frame(shot, keyboard, PUSH)
        assert speed == push, f"{SPEED} is not drawn like {PUSH} (themed={themed})"
        return push


def main():
    themed, classic = look(themed=True), look(themed=False)
    assert themed != classic, "the visual style did not change the buttons"


if __name__ == "__main__":
    main()

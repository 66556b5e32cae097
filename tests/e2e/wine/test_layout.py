"""The keyboard window under Wine at 96 dpi: its styles, place, outer and client size, every
control at its place with its text, the stay-on-top state and the icon as the window manager
sees them. Leaves a screenshot of the keyboard in the build tree."""

import os

from layout_check import check_layout
from wine_session import Desktop, WineSession, poll, setting


def main():
    with Desktop() as desktop, WineSession(desktop) as wine:
        wine.start_sink()
        _, window = wine.start_keyboard()
        check_layout(wine.probe(), desktop, window, scale=1)

        state = desktop.run(["xprop", "-id", str(window), "_NET_WM_STATE"])
        assert "_NET_WM_STATE_ABOVE" in state, state
        icon = desktop.run(["xprop", "-id", str(window), "-notype", "_NET_WM_ICON"])
        assert "Icon (16 x 16)" in icon and "Icon (32 x 32)" in icon, "no icon in the title bar"

        # The keyboard with its frame, once painted (its lamps are white then).
        x, y, width, height = desktop.geometry(window)
        poll(lambda: desktop.pixel(x + 526, y + 23) == (255, 255, 255), what="the first paint")
        extents = desktop.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        shot = os.path.join(setting("WINE_TEST_STATE"), "screenshot-windows.png")
        full = desktop.screenshot(shot + ".full.png")
        desktop.run(["convert", full, "-crop",
                     f"{width + left + right}x{height + top + bottom}+{x - left}+{y - top}",
                     "+repage", shot])
        os.remove(full)


if __name__ == "__main__":
    main()

"""The keyboard under Wine at 150 % on a 1280 x 800 screen: its scaled size does not fit below
its place, so it moves up, the least distance that puts all of it on the screen, and its keys
still type where they are drawn."""

from wine_session import Desktop, WineSession

WIDTH, HEIGHT = 1280, 800
LEFT = 234  # the place it asks for fits across, so it keeps it


def main():
    with Desktop(width=WIDTH, height=HEIGHT, dpi=144) as desktop, \
            WineSession(desktop, log_pixels=144) as wine:
        _, log, _ = wine.start_sink()
        _, window = wine.start_keyboard()
        form = wine.probe().form
        left, top, right, bottom = (int(form[k]) for k in ("left", "top", "right", "bottom"))
        assert (int(form["client_width"]), int(form["client_height"])) == (905, 269), form
        assert (left, bottom) == (LEFT, HEIGHT), form
        assert top >= 0 and right <= WIDTH, form

        # Button41 ("e") at 1.5 times its place in the client area.
        x, y, _, _ = desktop.geometry(window)
        desktop.click(x + round((95 + 25 / 2) * 1.5), y + round((58 + 23 / 2) * 1.5))
        assert [m[:2] for m in log.wait_for(3)] == [
            ("WM_KEYDOWN", 0x45), ("WM_CHAR", ord("e")), ("WM_KEYUP", 0x45)]


if __name__ == "__main__":
    main()

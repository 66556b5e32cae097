"""The keyboard under Wine on a 192-dpi screen: as it declares itself dpi-aware, it lays itself
out at twice the size instead of showing a tiny 603-pixel keyboard."""

from layout_check import check_layout
from wine_session import Desktop, Keyboard, WineSession


def main():
    with Desktop(width=1600, height=1200, dpi=192) as desktop, \
            WineSession(desktop, log_pixels=192) as wine:
        _, log, sink = wine.start_sink()
        _, window = wine.start_keyboard()
        check_layout(wine.probe(), desktop, window, scale=2)

        # The keys are where the doubled layout puts them.
        Keyboard(desktop, window, scale=2).click("Button41")
        assert [m[:4] for m in log.wait_for(3)] == [
            ("WM_KEYDOWN", 0x45, 0x12, 0), ("WM_CHAR", ord("e"), 0x12, 0),
            ("WM_KEYUP", 0x45, 0x12, 0)]


if __name__ == "__main__":
    main()

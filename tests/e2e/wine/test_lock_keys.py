"""The lock keys under Wine: each click toggles the system's lock, its lamp turns lime and back
to white (read from the screen), and Caps Lock switches the letter legends. A lock that another
program changes is followed the same way, with nothing clicked."""

from wine_session import Desktop, Keyboard, WineSession, poll

LIME, WHITE = (0, 255, 0), (255, 255, 255)

# Lock key, its lamp, and legends that change with it: (control, off, on).
LOCKS = [
    ("Button59", "Shape2", [("Button39", "q", "Q"), ("Button82", "m", "M"), ("Button18", "1", "1")]),
    ("Button34", "Shape1", [("Button39", "q", "q")]),
    ("Button15", "Shape3", [("Button39", "q", "q")]),
]


def main():
    with Desktop() as desktop, WineSession(desktop) as wine:
        _, log, sink = wine.start_sink()
        _, window = wine.start_keyboard()
        keyboard = Keyboard(desktop, window)
        names = list(keyboard.controls)

        def lamp(shape):
            x, y = keyboard.center(shape)
            return desktop.pixel(x, y)

        def legends(changes):
            controls = wine.probe().controls
            return [controls[names.index(name)]["text"] for name, _, _ in changes]

        for key, shape, changes in LOCKS:
            # Also waits for the first paint.
            poll(lambda: lamp(shape) == WHITE, what=f"{shape} white at the start")
            keyboard.click(key)
            poll(lambda: lamp(shape) == LIME, what=f"{shape} lime after {key}")
            assert legends(changes) == [on for _, _, on in changes]
            keyboard.click(key)
            poll(lambda: lamp(shape) == WHITE, what=f"{shape} white again after {key}")
            assert legends(changes) == [off for _, off, _ in changes]
            assert desktop.focused_window() == sink
        assert len(log.wait_for(4 * len(LOCKS))) == 4 * len(LOCKS)

        # Another program taps the lock keys: the lamps and legends follow, and the keyboard
        # sends nothing of its own.
        virtual_keys = {"Button59": "14", "Button34": "90", "Button15": "91"}
        for key, shape, changes in LOCKS:
            wine.probe("tap", virtual_keys[key])
            poll(lambda: lamp(shape) == LIME, what=f"{shape} lime after another program's tap")
            poll(lambda: legends(changes) == [on for _, _, on in changes],
                 what=f"the legends of {key} on")
            wine.probe("tap", virtual_keys[key])
            poll(lambda: lamp(shape) == WHITE, what=f"{shape} white after another program's tap")
            poll(lambda: legends(changes) == [off for _, off, _ in changes],
                 what=f"the legends of {key} off")
        taps = [m for m in log.messages()[4 * len(LOCKS):] if m[0] in ("WM_KEYDOWN", "WM_KEYUP")]
        assert len(taps) == 4 * len(LOCKS), taps


if __name__ == "__main__":
    main()

"""The sticky modifiers under Wine: a click holds the modifier for the keys that follow, a
second click lets it go, the toggle is drawn pressed while down and the legends follow Shift."""

from wine_session import Desktop, Keyboard, WineSession, poll

DOWN, UP, CHAR = "WM_KEYDOWN", "WM_KEYUP", "WM_CHAR"
SYSDOWN, SYSUP, SYSCHAR = "WM_SYSKEYDOWN", "WM_SYSKEYUP", "WM_SYSCHAR"

E = [(DOWN, 0x45, 0x12, 0), (CHAR, ord("e"), 0x12, 0), (UP, 0x45, 0x12, 0)]
A = [(DOWN, 0x41, 0x1E, 0), (CHAR, ord("a"), 0x1E, 0), (UP, 0x41, 0x1E, 0)]

# toggle, the key clicked while it is down, and the messages of: the first toggle click, the
# key, the second toggle click. After that the key types as it does alone.
# fmt: off
CASES = [
    ("LeftShift", "Button41", [(DOWN, 0x10, 0x2A, 0)],
     [(DOWN, 0x45, 0x12, 0), (CHAR, ord("E"), 0x12, 0), (UP, 0x45, 0x12, 0)],
     [(UP, 0x10, 0x2A, 0)], E),
    ("Rshift", "Button41", [(DOWN, 0x10, 0x2A, 0)],
     [(DOWN, 0x45, 0x12, 0), (CHAR, ord("E"), 0x12, 0), (UP, 0x45, 0x12, 0)],
     [(UP, 0x10, 0x2A, 0)], E),
    # Ctrl+A arrives as the combination: the control character 0x01.
    ("Lctrl", "Button60", [(DOWN, 0x11, 0x1D, 0)],
     [(DOWN, 0x41, 0x1E, 0), (CHAR, 0x01, 0x1E, 0), (UP, 0x41, 0x1E, 0)],
     [(UP, 0x11, 0x1D, 0)], A),
    ("Rctrl", "Button60", [(DOWN, 0x11, 0x1D, 0)],
     [(DOWN, 0x41, 0x1E, 0), (CHAR, 0x01, 0x1E, 0), (UP, 0x41, 0x1E, 0)],
     [(UP, 0x11, 0x1D, 0)], A),
    # With Alt held every key is a system key.
    ("Lalt", "Button60", [(SYSDOWN, 0x12, 0x38, 0)],
     [(SYSDOWN, 0x41, 0x1E, 0), (SYSCHAR, ord("a"), 0x1E, 0), (SYSUP, 0x41, 0x1E, 0)],
     [(UP, 0x12, 0x38, 0)], A),
    ("Ralt", "Button60", [(SYSDOWN, 0x12, 0x38, 0)],
     [(SYSDOWN, 0x41, 0x1E, 0), (SYSCHAR, ord("a"), 0x1E, 0), (SYSUP, 0x41, 0x1E, 0)],
     [(UP, 0x12, 0x38, 0)], A),
]
# fmt: on


class Session:
    def __init__(self, desktop, wine):
        self.desktop, self.wine = desktop, wine
        _, self.log, self.sink = wine.start_sink()
        _, window = wine.start_keyboard()
        self.keyboard = Keyboard(desktop, window)
        self.expected = []

    def click(self, name, messages):
        self.keyboard.click(name)
        self.expect(name, messages)

    def expect(self, what, messages):
        self.expected += messages
        received = [m[:4] for m in self.log.wait_for(len(self.expected))]
        got = received[len(self.expected) - len(messages):]
        assert got == messages, f"{what}: expected {messages}, got {got}"
        assert self.desktop.focused_window() == self.sink, f"{what}: the sink lost the focus"

    def face(self, name):
        """Two pixels of the toggle's face, side by side: the classic look checkers a button
        that stays down, a visual style draws it pressed in colours of its own."""
        row = self.keyboard.controls[name]
        x, y, _, _ = self.desktop.geometry(self.keyboard.window)
        left, top = x + row["left"] + 4, y + row["top"] + 4
        return self.desktop.pixel(left, top), self.desktop.pixel(left + 1, top)

    def legend(self, name):
        index = list(self.keyboard.controls).index(name)
        return self.wine.probe().controls[index]["text"]


def main():
    with Desktop() as desktop, WineSession(desktop) as wine:
        session = Session(desktop, wine)
        for toggle, key, press, combined, release, alone in CASES:
            up = session.face(toggle)
            session.click(toggle, press)
            poll(lambda: session.face(toggle) != up, what=f"{toggle} drawn down")
            down = session.face(toggle)
            session.click(key, combined)
            session.click(toggle, release)
            poll(lambda: session.face(toggle) != down, what=f"{toggle} drawn up")
            session.click(key, alone)

        # The legends follow Shift: upper case and the shifted symbols while it is down.
        for toggle in ("LeftShift", "Rshift"):
            session.click(toggle, [(DOWN, 0x10, 0x2A, 0)])
            assert (session.legend("Button41"), session.legend("Button18")) == ("E", "!")
            session.click(toggle, [(UP, 0x10, 0x2A, 0)])
            assert (session.legend("Button41"), session.legend("Button18")) == ("e", "1")

        # Pressed on a key and released elsewhere: nothing is sent, no toggle changes.
        keyboard = session.keyboard
        for name in ("Button41", "Lctrl"):
            x, y = keyboard.center(name)
            desktop.press_and_release_apart(x, y, x, y + 60)
        session.click("Lctrl", [(DOWN, 0x11, 0x1D, 0)])
        session.click("Lctrl", [(UP, 0x11, 0x1D, 0)])
        assert [m[:4] for m in session.log.messages()] == session.expected


if __name__ == "__main__":
    main()

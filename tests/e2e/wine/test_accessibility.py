"""What a screen reader reads of the keyboard under Wine, through MSAA from another process
(window_probe.exe accessible): every key by its full name while its legend stays short, the
held toggles pressed and checked, the lamps on or off, each following the clicks."""

import re

from wine_session import Desktop, Keyboard, WineSession, poll, setting

ROLE_PUSHBUTTON, ROLE_INDICATOR = 0x2B, 0x27
STATE_PRESSED, STATE_CHECKED = 0x8, 0x10

NAMES = {
    "Button75": "Escape", "Button2": "F1", "Button14": "Print Screen", "Button30": "Backspace",
    "Button32": "Home", "Button33": "Page Up", "Button54": "Page Down", "Button34": "Num Lock",
    "Button59": "Caps Lock", "Button38": "Tab", "Button41": "E", "Button18": "1",
    "Button17": "Grave accent", "Button51": "Backslash", "Button71": "Enter",
    "Button55": "Keypad 7", "Button91": "Keypad Enter", "LeftShift": "Left Shift",
    "Rctrl": "Right Control", "SpeedButton1": "Left Windows", "SpeedButton3": "Menu",
    "SpeedButton4": "Up Arrow", "Button95": "Space", "Shape1": "Num Lock light",
}


def read(wine, keyboard):
    """{control: (role, state, value, name)} as a screen reader reads them now."""
    out = wine.run(setting("WINDOW_PROBE"), "accessible").stdout
    lines = [line for line in out.splitlines() if line.startswith("accessible")]
    assert len(lines) == len(keyboard.controls), out
    found = {}
    for name, line in zip(keyboard.controls, lines):
        match = re.fullmatch(r"accessible role=(\w+) state=(\w+) value=(\S+) name=(.*)", line)
        assert match, f"{name}: {line}"
        role, state, value, spoken = match.groups()
        found[name] = (int(role, 16), int(state, 16), value, spoken)
    return found


def main():
    with Desktop() as desktop, WineSession(desktop) as wine:
        _, log, sink = wine.start_sink()
        _, window = wine.start_keyboard()
        keyboard = Keyboard(desktop, window)
        seen = read(wine, keyboard)

        for control, name in NAMES.items():
            assert seen[control][3] == name, f"{control} reads {seen[control][3]!r}, not {name!r}"
        keys = [row["name"] for row in keyboard.controls.values()
                if row["kind"] in ("TButton", "TSpeedButton") and row["top"] < 179]
        spoken = [seen[key][3] for key in keys]
        assert len(set(spoken)) == len(keys) == 104, "two keys read alike"
        assert all(seen[key][0] == ROLE_PUSHBUTTON for key in keys)
        # The legends on the screen stay as they were.
        legends = wine.probe().controls
        assert legends[list(keyboard.controls).index("Button33")]["text"] == "pup"

        # A held toggle is pressed and checked; the legends it changes are read as shown.
        assert not seen["LeftShift"][1] & (STATE_PRESSED | STATE_CHECKED)
        keyboard.click("LeftShift")
        poll(lambda: read(wine, keyboard)["LeftShift"][1] & STATE_PRESSED, what="Shift pressed")
        now = read(wine, keyboard)
        assert now["LeftShift"][1] & STATE_CHECKED
        assert (now["Button18"][3], now["Button41"][3], now["Button17"][3]) == (
            "Exclamation mark", "E", "Tilde")
        assert now["Rshift"][1] & STATE_PRESSED == 0, "the other Shift is held too"
        keyboard.click("LeftShift")
        poll(lambda: not read(wine, keyboard)["LeftShift"][1] & STATE_PRESSED,
             what="Shift let go")
        assert read(wine, keyboard)["Button18"][3] == "1"

        # A lamp is an indicator, on while its lock is.
        for lamp in ("Shape1", "Shape2", "Shape3"):
            role, state, value, _ = seen[lamp]
            assert (role, value, state & STATE_CHECKED) == (ROLE_INDICATOR, "off", 0), seen[lamp]
        keyboard.click("Button34")
        poll(lambda: read(wine, keyboard)["Shape1"][2] == "on", what="the Num lamp read as on")
        assert read(wine, keyboard)["Shape1"][1] & STATE_CHECKED
        keyboard.click("Button34")
        poll(lambda: read(wine, keyboard)["Shape1"][2] == "off", what="the Num lamp read as off")
        assert desktop.focused_window() == sink
        log.wait_for(4)


if __name__ == "__main__":
    main()

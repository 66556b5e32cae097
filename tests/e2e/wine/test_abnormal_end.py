"""What the keyboard leaves held when it ends other than by its close box, under Wine, read by
another process with GetAsyncKeyState: nothing after the session ends or after a crash, with
every toggle down, and the application in front is told so by the key-ups of a close; after a
forced end (taskkill /F) the system still holds Shift, and a restarted keyboard's Shift toggle
clicked twice releases it.

Wine itself clears the key state of a process that dies of a crash, but silently: only the
key-ups the keyboard sends tell the application in front that the modifiers went up."""

from wine_session import Desktop, Keyboard, WineSession, poll, setting, wait_for_exit

TOGGLES = ["LeftShift", "Rshift", "Lctrl", "Rctrl", "Lalt", "Ralt"]
# Shift, Ctrl and Alt, each also as its left-hand key.
MODIFIERS = {"10", "11", "12", "A0", "A2", "A4"}
# What closing sends: Alt, Shift, then Ctrl, as the application sees them.
CLOSE_KEY_UPS = [("WM_KEYUP", 0x12), ("WM_KEYUP", 0x10), ("WM_KEYUP", 0x11)]


def held(wine):
    line = wine.run(setting("WINDOW_PROBE"), "keys").stdout.strip()
    assert line.startswith("held="), line
    return set(filter(None, line[len("held="):].split(",")))


def start_with_toggles_down(desktop, wine, toggles):
    process, window = wine.start_keyboard()
    keyboard = Keyboard(desktop, window)
    for toggle in toggles:
        keyboard.click(toggle)
    poll(lambda: MODIFIERS <= held(wine) if len(toggles) > 1 else "A0" in held(wine),
         what="the toggles' keys held")
    return process, keyboard


def main():
    with Desktop() as desktop, WineSession(desktop) as wine:
        # A crash goes on to Wine's debugger, which is told to show no dialog.
        wine.run("reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog", "/t",
                 "REG_DWORD", "/d", "0", "/f")
        _, log, _ = wine.start_sink()

        def key_ups_since(count):
            return poll(lambda: [m[:2] for m in log.messages()[count:]] == CLOSE_KEY_UPS,
                        what="the key-ups of a close in the sink")

        # Log-off or shut-down: the session's end reaches the keyboard as WM_ENDSESSION. Sent
        # by the probe, the process lives on, so only the keyboard itself can have released.
        keyboard, _ = start_with_toggles_down(desktop, wine, TOGGLES)
        before = len(log.messages())
        assert wine.run(setting("WINDOW_PROBE"), "endsession").returncode == 0
        key_ups_since(before)
        assert not MODIFIERS & held(wine), held(wine)
        wine.probe("close")
        wait_for_exit(keyboard, 30, "the keyboard closed")

        # Wine's own end of the session, which ends every program, the sink too.
        keyboard, _ = start_with_toggles_down(desktop, wine, TOGGLES)
        wine.run("wineboot", "--end-session")
        poll(lambda: not MODIFIERS & held(wine), what="every modifier up after the session end")
        wine.run(setting("WINDOW_PROBE"), "close")  # should the keyboard live on
        wait_for_exit(keyboard, 30, "the keyboard after the session end")
        _, log, _ = wine.start_sink()

        # A crash: a thread that faults, started in the keyboard by another process.
        keyboard, _ = start_with_toggles_down(desktop, wine, TOGGLES)
        before = len(log.messages())
        wine.probe("crash")
        wait_for_exit(keyboard, 30, "the crashed keyboard")
        key_ups_since(before)
        assert not MODIFIERS & held(wine), held(wine)

        # A forced end runs nothing of the program: Shift stays held for everyone.
        keyboard, _ = start_with_toggles_down(desktop, wine, ["LeftShift"])
        wine.run("taskkill", "/F", "/IM", "onscreen-keyboard.exe")
        wait_for_exit(keyboard, 30, "the keyboard after taskkill /F")
        assert "A0" in held(wine), "a forced end released Shift"
        # What the README tells the user: start it again and click Shift twice.
        _, window = wine.start_keyboard()
        restarted = Keyboard(desktop, window)
        restarted.click("LeftShift")
        restarted.click("LeftShift")
        poll(lambda: not {"10", "A0"} & held(wine), what="Shift released by the restarted keyboard")


if __name__ == "__main__":
    main()

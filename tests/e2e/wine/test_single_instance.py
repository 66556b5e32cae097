"""A second copy under Wine: it shows no window, ends with 0, and surfaces the running copy,
restoring it when it was minimized."""

import time

from wine_session import Desktop, WineSession, keyboard_window, poll, setting, wait_for_exit


def windows_of(desktop, process):
    return set(desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                           check=False).split())


def start_second_copy(desktop, wine):
    """Runs a second copy to its end, watching that no window of it is ever mapped."""
    second = wine.start(setting("KEYBOARD_EXE"))
    shown = set()
    deadline = time.monotonic() + 20
    while second.poll() is None and time.monotonic() < deadline:
        shown.update(windows_of(desktop, second))
    assert wait_for_exit(second, 20, "the second copy") == 0
    assert not shown, f"the second copy showed windows {shown}"


def main():
    with Desktop() as desktop, WineSession(desktop) as wine:
        wine.start_sink()
        first, window = wine.start_keyboard()
        application = wine.probe().application["hwnd"]
        # The search that must find nothing of the second copy finds the first one's windows.
        assert str(window) in windows_of(desktop, first)

        # Running and visible: brought to the top and made the foreground window.
        start_second_copy(desktop, wine)
        probe = wine.probe()
        assert probe.foreground["hwnd"] == application, probe.text
        assert probe.form["visible"] == "1"
        stacking = desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).split("#")[1]
        assert int(stacking.split(",")[-1], 16) == window, "the keyboard is not on top"

        # Minimized: the application window is what is minimized, and the form goes with it.
        desktop.run(["xdotool", "windowminimize", str(window)])
        poll(lambda: wine.probe().application["iconic"] == "1", what="the keyboard minimized")
        assert wine.probe().form["visible"] == "0"
        poll(lambda: keyboard_window(desktop) is None, what="the form off the screen")

        start_second_copy(desktop, wine)
        probe = wine.probe()
        assert probe.application["iconic"] == "0" and probe.form["visible"] == "1", probe.text
        assert probe.foreground["hwnd"] == application, probe.text
        poll(lambda: keyboard_window(desktop), what="the form back on the screen")
        assert first.poll() is None, "the first copy ended"


if __name__ == "__main__":
    main()

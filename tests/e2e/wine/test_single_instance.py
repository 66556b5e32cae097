"""A second copy under Wine: it shows no window and ends with 0, and the running copy comes
back to the screen, on top, however it is surfaced (a second start, visible or minimized; a
restore from the taskbar; Alt+Tab), while the application being typed into keeps the foreground
and the focus, so the next click still types there."""

import os
import time

from wine_session import (TITLE, Desktop, Keyboard, WineSession, keyboard_window, poll,
                          setting, wait_for_exit)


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


def minimize(desktop, wine, window):
    desktop.run(["xdotool", "windowminimize", str(window)])
    poll(lambda: wine.probe().application["iconic"] == "1", what="the keyboard minimized")
    assert wine.probe().form["visible"] == "0"
    poll(lambda: keyboard_window(desktop) is None, what="the form off the screen")


def application_x_window(desktop, form_window):
    """The X window of the keyboard's application window, which carries the taskbar button."""
    others = [w for w in desktop.search(TITLE, visible_only=False) if w != form_window]
    assert len(others) == 1, others
    return others[0]


def main():
    with Desktop() as desktop, WineSession(desktop) as wine:
        _, log, sink = wine.start_sink()
        first, window = wine.start_keyboard()
        keyboard = Keyboard(desktop, window)
        application = wine.probe().application["hwnd"]
        sink_hwnd = f"{log.sink_window():X}"
        # The search that must find nothing of the second copy finds the first one's windows.
        assert str(window) in windows_of(desktop, first)

        def surfaced_and_still_typing(how):
            probe = poll(lambda: (p := wine.probe()).form["visible"] == "1" and p, timeout=20,
                         what=f"the keyboard back after {how}")
            assert probe.application["iconic"] == "0", probe.text
            poll(lambda: keyboard_window(desktop), what=f"the form on the screen after {how}")
            assert probe.foreground["hwnd"] == sink_hwnd, f"{how}: {probe.text}"
            assert desktop.focused_window() == sink, f"{how}: the sink lost the focus"
            stacking = desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).split("#")[1]
            assert int(stacking.split(",")[-1], 16) == keyboard_window(desktop), \
                f"{how}: the keyboard is not on top"
            keyboard.window = keyboard_window(desktop)
            before = len(log.messages())
            keyboard.click("Button41")
            events = log.wait_for(before + 3)[before:]
            assert [e[:2] for e in events] == [("WM_KEYDOWN", 0x45), ("WM_CHAR", ord("e")),
                                               ("WM_KEYUP", 0x45)], f"{how}: {events}"
            assert all(e[4] == log.sink_window() for e in events), f"{how}: {events}"

        start_second_copy(desktop, wine)
        surfaced_and_still_typing("a second start")

        # Minimized: the application window is what is minimized, and the form goes with it.
        minimize(desktop, wine, keyboard.window)
        start_second_copy(desktop, wine)
        surfaced_and_still_typing("a second start while minimized")

        # A taskbar asks the window manager to activate the window that carries the button.
        minimize(desktop, wine, keyboard.window)
        desktop.run(["xdotool", "windowactivate", str(application_x_window(desktop, window))],
                    check=False)
        surfaced_and_still_typing("a restore from the taskbar")

        # Alt+Tab as openbox binds it out of the box; the keys themselves reach the sink.
        config = os.path.join(wine.home, "xdg-config")
        os.makedirs(config)
        desktop.start(["openbox", "--replace"], env=dict(desktop.env, XDG_CONFIG_HOME=config))
        poll(lambda: "window id" in desktop.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                check=False), what="stock openbox")
        minimize(desktop, wine, keyboard.window)
        # The new openbox learns which window has the focus, so one Tab goes to the keyboard.
        desktop.run(["xdotool", "windowactivate", "--sync", str(sink)])
        desktop.run(["xdotool", "key", "alt+Tab"])
        time.sleep(0.5)  # the Alt and Tab messages reach the sink before the click's
        surfaced_and_still_typing("Alt+Tab")
        assert application == wine.probe().application["hwnd"]
        assert first.poll() is None, "the first copy ended"


if __name__ == "__main__":
    main()

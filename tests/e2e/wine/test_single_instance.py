"""A second copy under Wine: it shows no window and ends with 0, and the running copy comes
back to the screen, on top, however it is surfaced (a second start, visible or minimized; a
restore from the taskbar; Alt+Tab), while the application being typed into keeps the foreground
and the focus, so the next click still types there. Made the foreground window by another
program, as Windows' taskbar does, it gives the foreground straight back."""

import os
import signal
import time
import unittest

from harness.desktop import Desktop, Timeout, poll, wait_for_exit
from harness.settings import setting
from harness.wine import WineSession

TYPED_E = [("WM_KEYDOWN", 0x45), ("WM_CHAR", ord("e")), ("WM_KEYUP", 0x45)]


def windows_of(desktop, process):
    return set(desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                           check=False).split())


def managed_windows(desktop):
    """The window manager's windows in its focus order's terms: the focused one, then each
    window with its name and state, for a failure to show where Alt+Tab went."""
    listing = desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
    windows = [int(w, 16) for w in listing.split("#")[-1].replace(",", " ").split()
               if w.startswith("0x")]
    described = [(hex(w), desktop.run(["xdotool", "getwindowname", str(w)], check=False).strip(),
                  desktop.run(["xprop", "-id", str(w), "_NET_WM_STATE"], check=False).strip())
                 for w in windows]
    return f"focused {desktop.focused_window()}; {described}"


class SingleInstance(unittest.TestCase):
    def start_second_copy(self, desktop, wine):
        """Runs a second copy to its end, watching that no window of it is ever mapped."""
        second = wine.start(setting("OSK_PROGRAM"))
        shown = set()
        deadline = time.monotonic() + 20
        while second.poll() is None and time.monotonic() < deadline:
            shown.update(windows_of(desktop, second))
        self.assertEqual(wait_for_exit(second, 20, "the second copy"), 0)
        self.assertEqual(shown, set(), "the second copy showed windows")

    def minimize(self, desktop, wine, keyboard):
        desktop.run(["xdotool", "windowminimize", str(keyboard.window)])
        poll(lambda: wine.probe().application["iconic"] == "1", what="the keyboard minimized")
        self.assertEqual(wine.probe().form["visible"], "0")
        poll(lambda: wine.keyboard_window() is None, what="the form off the screen")

    def application_x_window(self, desktop, wine, form_window):
        """The X window of the application window, which carries the taskbar button."""
        others = [w for w in desktop.search(wine.layout.title, visible_only=False)
                  if w != form_window]
        self.assertEqual(len(others), 1, others)
        return others[0]

    def assert_surfaced_and_typing(self, how, desktop, wine, keyboard, sink, log):
        probe = poll(lambda: (p := wine.probe()).form["visible"] == "1" and p, timeout=20,
                     what=f"the keyboard back after {how}")
        self.assertEqual(probe.application["iconic"], "0", probe.text)
        keyboard.window = poll(wine.keyboard_window, what=f"the form on the screen after {how}")
        self.assertEqual(int(probe.foreground["hwnd"], 16), log.sink_window(), probe.text)
        self.assertEqual(desktop.focused_window(), sink, "the sink lost the focus")
        stacking = desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).split("#")[1]
        self.assertEqual(int(stacking.split(",")[-1], 16), keyboard.window,
                         "the keyboard is not on top")
        before = len(log.messages())
        keyboard.click("Button41")
        events = log.wait_for(before + 3)[before:]
        self.assertEqual([e[:2] for e in events], TYPED_E)
        self.assertTrue(all(e[4] == log.sink_window() for e in events), events)

    def test_every_way_of_surfacing_leaves_the_focus_where_it_is(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            _, sink, log = wine.start_sink()
            first, keyboard = wine.start_keyboard()
            form_window = keyboard.window
            # The search that must find nothing of the second copy finds the first one's windows.
            self.assertIn(str(form_window), windows_of(desktop, first))

            def check(how):
                with self.subTest(how):
                    self.assert_surfaced_and_typing(how, desktop, wine, keyboard, sink, log)

            self.start_second_copy(desktop, wine)
            check("a second start")

            # Minimized: the application window is what is minimized, and the form goes with it.
            self.minimize(desktop, wine, keyboard)
            self.start_second_copy(desktop, wine)
            check("a second start while minimized")

            # A taskbar asks the window manager to activate the window with the button.
            self.minimize(desktop, wine, keyboard)
            application = self.application_x_window(desktop, wine, form_window)
            desktop.run(["xdotool", "windowactivate", str(application)], check=False)
            check("a restore from the taskbar")

            # Windows' own taskbar makes the window with the button the foreground window; the
            # keyboard hands the foreground straight back.
            self.assertEqual(wine.run(setting("OSK_WINDOW_PROBE"), "activate").returncode, 0)
            poll(lambda: int(wine.probe().foreground["hwnd"], 16) == log.sink_window(),
                 what="the foreground back with the sink")
            check("the application window made the foreground")

            # Alt+Tab as openbox binds it out of the box; the keys themselves reach the sink.
            config = os.path.join(wine.home, "xdg-config")
            os.makedirs(config)
            # The window manager running already answers for the root window too: only the
            # command the new openbox runs once it is set up, its Alt+Tab bound, says it is.
            started = os.path.join(wine.home, "openbox-started")
            desktop.start(["openbox", "--replace", "--startup", f"touch {started}"],
                          env=dict(desktop.env, XDG_CONFIG_HOME=config))
            poll(lambda: os.path.exists(started), what="openbox")
            self.minimize(desktop, wine, keyboard)
            # The new openbox learns which window has the focus, so one Tab reaches the keyboard.
            desktop.run(["xdotool", "windowactivate", "--sync", str(sink)])
            desktop.run(["xdotool", "key", "alt+Tab"])
            try:
                poll(lambda: wine.probe().form["visible"] == "1",
                     what="the keyboard after Alt+Tab")
            except Timeout:
                raise AssertionError(f"Alt+Tab left the keyboard down; the window manager's "
                                     f"windows: {managed_windows(desktop)}") from None
            time.sleep(0.5)  # the Alt and Tab messages reach the sink before the click's
            check("Alt+Tab")
            self.assertIsNone(first.poll(), "the first copy ended")

    def test_the_foreground_goes_back_to_the_application_switched_to_last(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            _, first, first_log = wine.start_sink()
            _, keyboard = wine.start_keyboard()
            # A second application, started and clicked into after the keyboard.
            _, second, second_log = wine.start_sink("Second Sink")
            x, y, width, height = desktop.geometry(second)
            desktop.click(x + width // 2, y + height // 2)
            poll(lambda: int(wine.probe().foreground["hwnd"], 16) == second_log.sink_window(),
                 what="the second application in the foreground")
            keyboard.click("Button41")
            self.assertEqual([e[:2] for e in second_log.wait_for(3)], TYPED_E)
            # As the taskbar does: the keyboard's application window made the foreground.
            self.assertEqual(wine.run(setting("OSK_WINDOW_PROBE"), "activate").returncode, 0)
            poll(lambda: int(wine.probe().foreground["hwnd"], 16) == second_log.sink_window(),
                 what="the foreground back with the second application")
            keyboard.click("Button41")
            self.assertEqual([e[:2] for e in second_log.wait_for(6)], TYPED_E * 2)
            self.assertEqual([e[:2] for e in first_log.messages()], [])
            self.assertEqual(desktop.focused_window(), second)

    def test_a_second_start_ends_while_the_running_copy_does_not_answer(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            first, _ = wine.start_keyboard()
            first.send_signal(signal.SIGSTOP)
            try:
                second = wine.start(setting("OSK_PROGRAM"))
                started = time.monotonic()
                code = wait_for_exit(second, 20, "the second copy, the first one stopped")
                print(f"the second copy ended {time.monotonic() - started:.2f} s after its start")
            finally:
                first.send_signal(signal.SIGCONT)
            self.assertEqual(code, 0)
            self.assertIsNone(first.poll())
            self.assertEqual(wine.probe().form["visible"], "1")


if __name__ == "__main__":
    unittest.main()

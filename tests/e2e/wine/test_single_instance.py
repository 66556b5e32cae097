"""A second copy under Wine: it shows no window, ends with 0, and surfaces the running copy,
restoring it when it was minimized."""

import time
import unittest

from harness.desktop import Desktop, poll, wait_for_exit
from harness.settings import setting
from harness.wine import WineSession


def windows_of(desktop, process):
    return set(desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                           check=False).split())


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

    def test_a_second_copy_surfaces_and_restores_the_first(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            wine.start_sink()
            first, keyboard = wine.start_keyboard()
            window = keyboard.window
            application = wine.probe().application["hwnd"]
            # The search that must find nothing of the second copy finds the first one's windows.
            self.assertIn(str(window), windows_of(desktop, first))

            # Running and visible: brought to the top and made the foreground window.
            self.start_second_copy(desktop, wine)
            probe = wine.probe()
            self.assertEqual(probe.foreground["hwnd"], application, probe.text)
            self.assertEqual(probe.form["visible"], "1")
            stacking = desktop.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).split("#")[1]
            self.assertEqual(int(stacking.split(",")[-1], 16), window, "the keyboard is not on top")

            # Minimized: the application window is what is minimized, and the form goes with it.
            desktop.run(["xdotool", "windowminimize", str(window)])
            poll(lambda: wine.probe().application["iconic"] == "1", what="the keyboard minimized")
            self.assertEqual(wine.probe().form["visible"], "0")
            poll(lambda: wine.keyboard_window() is None, what="the form off the screen")

            self.start_second_copy(desktop, wine)
            probe = wine.probe()
            self.assertEqual((probe.application["iconic"], probe.form["visible"]), ("0", "1"),
                             probe.text)
            self.assertEqual(probe.foreground["hwnd"], application, probe.text)
            poll(wine.keyboard_window, what="the form back on the screen")
            self.assertIsNone(first.poll(), "the first copy ended")


if __name__ == "__main__":
    unittest.main()

"""What the keyboard leaves held when it ends other than by its close box, under Wine, read by
another process with GetAsyncKeyState: nothing after the session ends or after a crash, with
every toggle down, and the application in front is told so by the key-ups of a close; after a
forced end (taskkill /F) the system still holds Shift, and a restarted keyboard's Shift toggle
clicked twice releases it.

Wine itself clears the key state of a process that dies of a crash, but silently: only the
key-ups the keyboard sends tell the application in front that the modifiers went up."""

import unittest

from harness.desktop import Desktop, poll, wait_for_exit
from harness.settings import setting
from harness.wine import WineSession

TOGGLES = ["LeftShift", "Rshift", "Lctrl", "Rctrl", "Lalt", "Ralt"]
# Shift, Ctrl and Alt, each also as its left-hand key, as GetAsyncKeyState names them (hex).
MODIFIERS = {"10", "11", "12", "A0", "A2", "A4"}
# What closing sends: Alt, Shift, then Ctrl, as the application sees them.
CLOSE_KEY_UPS = [("WM_KEYUP", 0x12), ("WM_KEYUP", 0x10), ("WM_KEYUP", 0x11)]


def held(wine):
    result = wine.run(setting("OSK_WINDOW_PROBE"), "keys")
    line = result.stdout.strip()
    if not line.startswith("held="):
        raise AssertionError(f"the probe read no keys: {line!r} (exit {result.returncode}; "
                             f"{result.stderr[-2000:]!r})")
    return set(filter(None, line[len("held="):].split(",")))


class AbnormalEnd(unittest.TestCase):
    def start_with_toggles_down(self, wine, toggles):
        process, keyboard = wine.start_keyboard()
        for toggle in toggles:
            keyboard.click(toggle)
        wanted = MODIFIERS if len(toggles) > 1 else {"10", "A0"}
        poll(lambda: wanted <= held(wine), what="the toggles' keys held")
        return process, keyboard

    def test_what_each_kind_of_end_leaves_held(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            # A crash goes on to Wine's debugger, which is told to show no dialog.
            wine.run("reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog", "/t",
                     "REG_DWORD", "/d", "0", "/f")
            _, _, log = wine.start_sink()

            def assert_key_ups_since(count):
                poll(lambda: [m[:2] for m in log.messages()[count:]] == CLOSE_KEY_UPS,
                     what="the key-ups of a close in the sink")

            with self.subTest("the session ends"):
                # Sent by the probe, the messages leave the process running, so only the
                # keyboard itself can have released the keys.
                process, _ = self.start_with_toggles_down(wine, TOGGLES)
                before = len(log.messages())
                self.assertEqual(wine.run(setting("OSK_WINDOW_PROBE"), "endsession").returncode, 0)
                assert_key_ups_since(before)
                self.assertFalse(MODIFIERS & held(wine))
                # The end of the session closes the keyboard as a close does.
                wait_for_exit(process, 30, "the keyboard closed")

            with self.subTest("a crash"):
                # A thread that faults, started in the keyboard by another process.
                process, _ = self.start_with_toggles_down(wine, TOGGLES)
                before = len(log.messages())
                wine.probe("crash")
                wait_for_exit(process, 30, "the crashed keyboard")
                assert_key_ups_since(before)
                self.assertFalse(MODIFIERS & held(wine))

            with self.subTest("Wine ends the session"):
                # wineboot ends every program, the sink too.
                process, _ = self.start_with_toggles_down(wine, TOGGLES)
                wine.run("wineboot", "--end-session")
                poll(lambda: not MODIFIERS & held(wine), what="every modifier up")
                wine.run(setting("OSK_WINDOW_PROBE"), "close")  # should the keyboard live on
                wait_for_exit(process, 30, "the keyboard after the session end")

            with self.subTest("taskkill /F"):
                # A forced end runs nothing of the program: Shift stays held for everyone.
                process, _ = self.start_with_toggles_down(wine, ["LeftShift"])
                wine.run("taskkill", "/F", "/IM", "onscreen-keyboard.exe")
                wait_for_exit(process, 30, "the keyboard after taskkill /F")
                self.assertIn("A0", held(wine), "a forced end released Shift")
                # What the README tells the user: start it again and click Shift twice.
                _, restarted = wine.start_keyboard()
                restarted.click("LeftShift")
                restarted.click("LeftShift")
                poll(lambda: not {"10", "A0"} & held(wine), what="Shift released by a restart")


if __name__ == "__main__":
    unittest.main()

"""The Wayland keyboard under KDE Plasma's KWin, headless with its stock configuration: the
keyboard and the seat pointer, run as KWin's user as on a Plasma desktop, are each granted fake
input through their desktop entries, and the keyboard's memory stays closed to that user. It
shows as an on-screen display of KWin's own shell, which KWin never activates: sway's cases of
typing, toggles, locks, copies, the strip, the scales and every end run again here, the lamps
unread (KWin offers no wlr-screencopy), and a GTK editor is typed into; what KWin did is told
by a script of ours it runs."""

import os
import subprocess
import unittest

import test_applications
import test_sway
from harness.desktop import poll
from harness.wayland import STRIP_HEIGHT, KWinDesktop

SINK_APP = "wayland-keylog-sink"


class Typing(test_sway.Typing):
    desktop = KWinDesktop

    @classmethod
    def setUpClass(cls):
        cls.desk = cls.desktop().__enter__()
        cls.errors = os.path.join(cls.desk.tmp, "keyboard.err")
        with open(cls.errors, "w") as err:
            cls.program, cls.keyboard = cls.desk.start_keyboard(stderr=err)
        _, cls.log = cls.desk.start_sink()

    def as_its_user(self, argv):
        return subprocess.run(self.desk.as_its_user(argv), capture_output=True, text=True,
                              timeout=10)

    def test_granted_fake_input_it_runs_with_its_memory_closed_to_its_own_user(self):
        # KWin reads which program a client is from its /proc/PID/exe, which a process that
        # made itself undumpable hides from its own user: the keyboard closes it only once
        # connected, so KWin has read it by then and grants it fake input.
        self.assertIsNone(self.program.poll())
        with open(self.errors) as err:
            self.assertEqual(err.read(), "")
        pid = self.program.pid
        self.assertNotEqual(self.as_its_user(["readlink", f"/proc/{pid}/exe"]).returncode, 0)
        opened = self.as_its_user(["python3", "-c", f"open('/proc/{pid}/mem', 'rb')"])
        self.assertIn("PermissionError", opened.stderr)

    def test_it_stays_where_it_was_put_and_clicked_is_never_activated(self):
        left, top = self.desk.layout.origin
        width, height = self.desk.layout.client_size
        self.assertEqual(self.desk.keyboard_frame(), (left, top, width, STRIP_HEIGHT + height))
        before = len(self.log.keys())
        self.keyboard.click("Button60")
        self.log.wait_for_keys(before + 2)
        activated = [r["app"] for r in self.desk.window_reports() if r["event"] == "activated"]
        self.assertEqual(set(activated), {SINK_APP})


class Applications(test_applications.Applications):
    """A GTK editor on its Wayland backend. foot 1.13 ends with SIGFPE at its start on KWin's
    virtual output. FeatherPad (Qt 5) loses what is typed in the first moments after KWin has
    shown and activated it (a third of a second later it all arrives), and nothing KWin tells
    marks the moment it is ready."""

    desktop = KWinDesktop
    test_foot_reads_the_line_and_ctrl_c_interrupts_sleep = None
    test_a_qt_editor = None


class Fullscreen(unittest.TestCase):
    def test_the_keyboard_stays_above_a_focused_fullscreen_window_and_types_into_it(self):
        # KWin shows a focused full-screen window above panels and windows kept above others.
        with KWinDesktop() as desk:
            _, keyboard = desk.start_keyboard()
            _, log = desk.start_sink(fullscreen=True)
            poll(lambda: any(r["app"] == SINK_APP and r["fullscreen"]
                             for r in desk.window_reports()), what="the sink full screen")
            keyboard.click("Button60")
            self.assertEqual(log.wait_for_keys(2)[0]["text"], "a")
            self.assertEqual(log.focus_changes(), ["enter"])


class Scale(test_sway.Scale):
    desktop = KWinDesktop


class Strip(test_sway.Strip):
    desktop = KWinDesktop


class Ends(test_sway.Ends):
    desktop = KWinDesktop
    # Its probe holds keys through the wlroots virtual keyboard, which KWin does not offer.
    test_the_compositor_lets_go_of_what_a_killed_client_held = None


if __name__ == "__main__":
    unittest.main()

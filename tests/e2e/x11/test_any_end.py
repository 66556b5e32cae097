"""However the keyboard ends, no key stays held: signals it handles, signals it cannot, its
window destroyed by another client, its connection killed, the server gone."""

import signal
import subprocess
import unittest

from ending import alive, children, hold_every_toggle, no_core_dumps, open_files, stderr_of
from harness.desktop import poll, wait_for_exit
from harness.settings import setting
from harness.x11 import X11Desktop

class AnyEnd(unittest.TestCase):
    def start(self, desk):
        process, keyboard = desk.start_keyboard(stderr=subprocess.PIPE, text=True,
                                                preexec_fn=no_core_dumps)
        return process, keyboard

    def test_signals_leave_nothing_held(self):
        # (signal, whether the keyboard handles it and closes as usual)
        for number, handled in [(signal.SIGTERM, True), (signal.SIGINT, True),
                                (signal.SIGHUP, True), (signal.SIGKILL, False),
                                (signal.SIGSEGV, False), (signal.SIGABRT, False)]:
            with self.subTest(number.name), X11Desktop() as desk:
                process, keyboard = self.start(desk)
                hold_every_toggle(desk, keyboard)
                watchdogs = children(process.pid)
                self.assertEqual(len(watchdogs), 1)
                process.send_signal(number)
                self.assertEqual(wait_for_exit(process), 0 if handled else -number)
                poll(lambda: desk.held_keys() == [], what="every key released")
                poll(lambda: not alive(watchdogs[0]), what="the watchdog to end")
                self.assertEqual(stderr_of(process), "")

    def test_a_destroyed_window_ends_the_keyboard_and_the_next_start_shows_one(self):
        with X11Desktop() as desk:
            process, keyboard = self.start(desk)
            hold_every_toggle(desk, keyboard)
            desk.run(["xdotool", "windowclose", str(keyboard.window)])
            self.assertEqual(wait_for_exit(process), 1)
            self.assertEqual(stderr_of(process).splitlines(),
                             ["onscreen-keyboard: another client destroyed the keyboard window"])
            self.assertEqual(desk.held_keys(), [])
            second, window = desk.start_keyboard()
            self.assertIsNone(second.poll())
            self.assertEqual(desk.search(desk.layout.title), [window.window])

    def test_a_killed_connection_ends_the_keyboard_and_the_watchdog_releases(self):
        with X11Desktop() as desk:
            process, keyboard = self.start(desk)
            hold_every_toggle(desk, keyboard)
            desk.run(["xkill", "-id", str(keyboard.window)])
            self.assertEqual(wait_for_exit(process), 1)
            self.assertEqual(stderr_of(process).splitlines(),
                             [f"onscreen-keyboard: the X display {desk.display} closed the "
                              "connection"])
            poll(lambda: desk.held_keys() == [], what="the watchdog to release every key")

    def test_the_server_ending_ends_the_keyboard_and_its_watchdog(self):
        with X11Desktop() as desk:
            process, keyboard = self.start(desk)
            hold_every_toggle(desk, keyboard)
            watchdog = children(process.pid)[0]
            # The watchdog holds the read end of its pipe (on 0 and 1), the keyboard's stderr,
            # a handle on the keyboard's process and its own connection to the display, nothing
            # else of what the keyboard was started with.
            files = open_files(watchdog)
            pipe = files[0]
            self.assertTrue(pipe.startswith("pipe:"))
            self.assertEqual({fd: files[fd] for fd in (0, 1)}, dict.fromkeys((0, 1), pipe))
            self.assertEqual(files[2], open_files(process.pid)[2])
            self.assertEqual(len(files), 5)
            self.assertIn("anon_inode:[pidfd]", files.values())
            sockets = [f for f in files.values() if f.startswith("socket:")]
            self.assertEqual(len(sockets), 1)
            self.assertNotIn(sockets[0], open_files(process.pid).values())
            server = desk.processes[0]
            server.kill()
            server.wait()
            self.assertEqual(wait_for_exit(process), 1)
            self.assertEqual(stderr_of(process).splitlines(),
                             [f"onscreen-keyboard: the X display {desk.display} closed the "
                              "connection"])
            poll(lambda: not alive(watchdog), what="the watchdog to end")


class SyntheticClicks(unittest.TestCase):
    def test_clicks_sent_by_another_client_are_ignored(self):
        with X11Desktop() as desk:
            _, keyboard = desk.start_keyboard()
            _, _, log = desk.start_sink()
            x, y = keyboard.origin()
            for control in ("LeftShift", "Button41"):
                cx, cy = keyboard.centre(control)
                desk.run([setting("OSK_SEND_CLICK"), str(keyboard.window), str(cx - x),
                          str(cy - y)])
            # A real click afterwards arrives alone: the sent ones did nothing before it.
            keyboard.click("Button42")
            keys = log.wait_for_keys(2)
            self.assertEqual([(k["kind"], k["name"]) for k in keys],
                             [("press", "r"), ("release", "r")])
            self.assertEqual(desk.held_keys(), [])

if __name__ == "__main__":
    unittest.main()

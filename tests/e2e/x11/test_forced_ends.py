"""Ends forced on the keyboard from outside, as a session manager, a closing terminal or another
process of the same user brings them: nothing stays held that some process of ours can still
release, and a termination signal ends both processes promptly whatever the server does."""

import os
import signal
import subprocess
import unittest

from ending import alive, children, hold_every_toggle, no_core_dumps, open_files, stderr_of
from harness.desktop import poll, wait_for_exit
from harness.settings import setting
from harness.x11 import X11Desktop

NOBODY = 65534


def start(desk, **kwargs):
    kwargs.setdefault("stderr", subprocess.PIPE)
    return desk.start_keyboard(text=True, preexec_fn=no_core_dumps, **kwargs)


def released_by(desk, watchdog):
    """Waits for the watchdog to release every key and end."""
    poll(lambda: desk.held_keys() == [], what="the watchdog to release every key")
    poll(lambda: not alive(watchdog), what="the watchdog to end")


def watchdog_of(process):
    found = poll(lambda: [pid for pid in children(process.pid) if alive(pid)],
                 what="the keyboard's watchdog")
    return found[0]


class Groups(unittest.TestCase):
    def test_the_watchdog_stands_outside_the_keyboards_group_and_session(self):
        with X11Desktop() as desk:
            process, keyboard = start(desk, start_new_session=True)
            hold_every_toggle(desk, keyboard)
            watchdog = watchdog_of(process)
            self.assertNotEqual(os.getpgid(watchdog), os.getpgid(process.pid))
            self.assertNotEqual(os.getsid(watchdog), os.getsid(process.pid))
            # The whole group killed at once, as a session manager or a closing terminal does.
            os.killpg(process.pid, signal.SIGKILL)
            self.assertEqual(wait_for_exit(process), -signal.SIGKILL)
            released_by(desk, watchdog)

    def test_a_killed_watchdog_is_replaced_at_once(self):
        with X11Desktop() as desk:
            process, keyboard = start(desk)
            held = hold_every_toggle(desk, keyboard)
            first = watchdog_of(process)
            os.kill(first, signal.SIGKILL)
            poll(lambda: not alive(first), what="the first watchdog to end")
            second = watchdog_of(process)
            self.assertNotEqual(second, first)
            self.assertEqual(desk.held_keys(), held)
            process.kill()
            self.assertEqual(wait_for_exit(process), -signal.SIGKILL)
            released_by(desk, second)
            self.assertEqual(stderr_of(process), "")


class Proc(unittest.TestCase):
    def test_no_other_process_of_the_user_reads_either_through_proc(self):
        with X11Desktop() as desk:
            env = dict(desk.env, HOME=desk.tmp)
            process, keyboard = start(desk, env=env, user=NOBODY, group=NOBODY, extra_groups=[])
            hold_every_toggle(desk, keyboard)
            watchdog = watchdog_of(process)
            for pid in (process.pid, watchdog):
                # Another program of the same user: it may not open their descriptors.
                peek = subprocess.run(
                    ["python3", "-c", f"import os; print(os.listdir('/proc/{pid}/fd'))"],
                    user=NOBODY, group=NOBODY, extra_groups=[], capture_output=True, text=True)
                self.assertNotEqual(peek.returncode, 0, peek.stdout)
                self.assertIn("PermissionError", peek.stderr)
            process.terminate()
            self.assertEqual(wait_for_exit(process), 0)
            self.assertEqual(desk.held_keys(), [])

    def test_the_watchdog_releases_when_the_keyboard_is_gone_though_its_pipe_is_held(self):
        with X11Desktop() as desk:
            process, keyboard = start(desk)
            held = hold_every_toggle(desk, keyboard)
            watchdog = watchdog_of(process)
            pipe = open_files(watchdog)[0]
            write_end = [fd for fd, name in open_files(process.pid).items() if name == pipe][0]
            # Another process keeps the write end open.
            kept = os.open(f"/proc/{process.pid}/fd/{write_end}", os.O_WRONLY)
            try:
                self.assertEqual(desk.held_keys(), held)
                process.kill()
                self.assertEqual(wait_for_exit(process), -signal.SIGKILL)
                released_by(desk, watchdog)
            finally:
                os.close(kept)


class ClosedStandardFiles(unittest.TestCase):
    def test_a_start_with_standard_files_closed_runs_and_ends_as_usual(self):
        program = setting("OSK_PROGRAM")
        for closing in ("2>&-", ">&- 2>&-", "<&- >&- 2>&-"):
            with self.subTest(closing), X11Desktop() as desk:
                process = desk.start(["sh", "-c", f'exec "$0" {closing}', program])
                window = desk.wait_for_window(desk.layout.title)
                files = open_files(process.pid)
                for fd in range(3):
                    self.assertIn(fd, files)
                    self.assertFalse(files[fd].startswith(("socket:", "pipe:")), files[fd])
                desk.close_politely(window)
                self.assertEqual(wait_for_exit(process), 0)
                self.assertEqual(desk.held_keys(), [])


class StoppedServer(unittest.TestCase):
    def stop_server_and_end(self, desk, process):
        server = desk.processes[0]
        server.send_signal(signal.SIGSTOP)
        try:
            process.terminate()
            code = wait_for_exit(process, 5, "the keyboard, its server stopped")
        except BaseException:
            server.send_signal(signal.SIGCONT)
            raise
        return server, code

    def test_a_termination_signal_ends_the_keyboard_and_the_watchdog_releases_later(self):
        with X11Desktop() as desk:
            process, keyboard = start(desk)
            hold_every_toggle(desk, keyboard)
            watchdog = watchdog_of(process)
            server, code = self.stop_server_and_end(desk, process)
            server.send_signal(signal.SIGCONT)
            # It could not close as it should: the keys are left to the watchdog.
            self.assertEqual(code, 1)
            self.assertEqual(stderr_of(process).splitlines(),
                             [f"onscreen-keyboard: the X display {desk.display} does not answer; "
                              "the watchdog releases Shift, Ctrl and Alt once it does"])
            released_by(desk, watchdog)

    def test_a_termination_signal_ends_the_watchdog_too_and_it_says_what_stays_held(self):
        with X11Desktop() as desk:
            process, keyboard = start(desk)
            held = hold_every_toggle(desk, keyboard)
            watchdog = watchdog_of(process)
            server, _ = self.stop_server_and_end(desk, process)
            try:
                os.kill(watchdog, signal.SIGTERM)
                poll(lambda: not alive(watchdog), timeout=5, what="the watchdog to end")
            finally:
                server.send_signal(signal.SIGCONT)
            self.assertEqual(stderr_of(process).splitlines()[1:],
                             [f"onscreen-keyboard: the X display {desk.display} does not answer; "
                              "Shift, Ctrl and Alt may stay held there"])
            # What stays held depends on whether the resumed server still reads the key-ups the
            # keyboard had sent before it ended; nothing else is held.
            self.assertLessEqual(set(desk.held_keys()), set(held))


if __name__ == "__main__":
    unittest.main()

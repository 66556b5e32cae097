"""What other clients of the server can send or do to the keyboard's windows, and how a server
that refuses the keyboard is told."""

import os
import subprocess
import unittest

from ending import no_core_dumps
from harness.desktop import poll, wait_for_exit
from harness.settings import setting
from harness.x11 import X11Desktop

TOKEN = "_ONSCREEN_KEYBOARD_TOKEN On-Screen Keyboard"


def hostile(desk, *args):
    return desk.run([setting("OSK_HOSTILE_CLIENT"), *args]).strip()


class SyntheticEvents(unittest.TestCase):
    def test_sent_structure_events_are_ignored(self):
        with X11Desktop() as desk:
            process, keyboard = desk.start_keyboard(stderr=subprocess.PIPE, text=True)
            _, _, log = desk.start_sink()
            keyboard.click("Lalt")
            # The pointer stays over the keyboard, where Alt is held only around the keys; an
            # unmap would mean it had left.
            hostile(desk, "send", str(keyboard.window), "unmap")
            # A real click afterwards: the keyboard took the sent event before it.
            keyboard.click("Button42")
            keys = log.wait_for_keys(4)
            self.assertEqual([(k["kind"], k["name"]) for k in keys],
                             [("press", "Alt_L"), ("press", "r"), ("release", "r"),
                              ("release", "Alt_L")])
            self.assertEqual(desk.held_keys(), [])
            hostile(desk, "send", str(keyboard.window), "destroy")
            keyboard.click("Button42")
            log.wait_for_keys(8)
            self.assertIsNone(process.poll())
            keyboard.click("Lalt")
            desk.close_politely(keyboard.window)
            self.assertEqual(wait_for_exit(process), 0)
            self.assertEqual(process.stderr.read(), "")

    def test_the_token_holds_when_its_owner_window_is_destroyed(self):
        with X11Desktop() as desk:
            first, keyboard = desk.start_keyboard()
            owner = hostile(desk, "owner", TOKEN)
            hostile(desk, "destroy-owner", TOKEN)
            poll(lambda: hostile(desk, "owner", TOKEN) not in ("0", owner),
                 what="the running copy to take the token back")
            second = subprocess.run([setting("OSK_PROGRAM")], env=desk.env, capture_output=True,
                                    text=True, timeout=30, preexec_fn=no_core_dumps)
            self.assertEqual((second.returncode, second.stderr), (0, ""))
            self.assertEqual(desk.search(desk.layout.title, visible_only=False),
                             [keyboard.window])
            self.assertIsNone(first.poll())


class Refused(unittest.TestCase):
    def test_a_display_that_refuses_the_keyboard_is_named(self):
        cookies = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"osk-cookie-{os.getpid()}")
        open(cookies, "wb").close()
        subprocess.run(["xauth", "-q", "-f", cookies, "add", ":0", ".",
                        subprocess.run(["mcookie"], capture_output=True, text=True,
                                       check=True).stdout.strip()], check=True)
        try:
            with X11Desktop(window_manager=False, server_args=["-auth", cookies]) as desk:
                env = dict(desk.env, XAUTHORITY=os.devnull)
                result = subprocess.run([setting("OSK_PROGRAM")], env=env, capture_output=True,
                                        text=True, timeout=30, preexec_fn=no_core_dumps)
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(
                    f"onscreen-keyboard: the X display {desk.display} refuses the keyboard: "),
                    lines)
        finally:
            os.unlink(cookies)


if __name__ == "__main__":
    unittest.main()

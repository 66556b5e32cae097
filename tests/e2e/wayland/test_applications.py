"""Real Wayland applications typed into under headless sway: foot, a GTK editor and a Qt editor,
each on its Wayland backend. What was typed is read back from what the application did with it."""

import os
import unittest

from harness.desktop import poll
from harness.wayland import SwayDesktop

SENTENCE = "Hi, There! <a&b> {c|d} \"e\" 50% ~f_g"
# A line read by foot's program, then a sleep that only Ctrl+C ends. The program itself ignores
# the interrupt once the sleep runs: interrupted inside its wait, Python can lose the status of
# a child it has just reaped, and read the sleep's end as 0.
FOOT_PROGRAM = """import signal, subprocess, sys
marker = sys.argv[1]
open(marker, "w").write("ready\\n")
line = input()
open(marker, "a").write("line " + line + "\\n")
sleeper = subprocess.Popen(["sleep", "60"])
signal.signal(signal.SIGINT, signal.SIG_IGN)
open(marker, "a").write("sleeping\\n")
sleeper.wait()
open(marker, "a").write("sleep %d\\n" % sleeper.returncode)
"""


class Applications(unittest.TestCase):
    desktop = SwayDesktop

    def setUp(self):
        self.desk = self.desktop().__enter__()
        self.addCleanup(self.desk.__exit__, None, None, None)
        _, self.keyboard = self.desk.start_keyboard()
        self.enter = next(name for name, row in self.keyboard.layout.controls.items()
                          if row["accessible_name"] == "Enter")

    def chord(self, toggle, key):
        for control in (toggle, key, toggle):
            self.keyboard.click(control)

    def read(self, path):
        with open(path, encoding="utf-8") as file:
            return file.read()

    def test_foot_reads_the_line_and_ctrl_c_interrupts_sleep(self):
        marker = os.path.join(self.desk.tmp, "marker")
        self.desk.start(["foot", "python3", "-c", FOOT_PROGRAM, marker],
                        env=self.desk.application_env())
        poll(lambda: os.path.exists(marker) and "ready" in self.read(marker),
             what="foot's program")
        poll(lambda: self.desk.focused_app() == "foot", what="foot to have the focus")
        self.keyboard.type(SENTENCE)
        self.keyboard.click(self.enter)
        # Ctrl+C once the sleep runs: earlier it would interrupt the program, not the sleep.
        poll(lambda: "sleeping" in self.read(marker), what="the line in foot and the sleep")
        self.chord("Lctrl", "Button78")  # Ctrl+C
        poll(lambda: "sleep " in self.read(marker), what="sleep to end")
        self.assertEqual(self.read(marker), f"ready\nline {SENTENCE}\nsleeping\nsleep -2\n")

    def edit_and_save(self, argv, app_id, session_bus=False):
        path = os.path.join(self.desk.tmp, "typed.txt")
        open(path, "w").close()
        self.desk.hand_over(path)
        self.desk.start(argv + [path], env=self.desk.application_env(session_bus))
        poll(lambda: self.desk.focused_app() == app_id, timeout=20, what=f"{app_id} focused")
        self.keyboard.type(SENTENCE + " ")
        # Caps Lock: the letters between its two clicks arrive upper case.
        self.keyboard.click("Button59")
        self.keyboard.type("ab")
        self.keyboard.click("Button59")
        self.keyboard.type("c")
        self.chord("Lctrl", "Button61")  # Ctrl+S
        poll(lambda: self.read(path).strip(), what=f"{app_id} to save")
        self.assertEqual(self.read(path).rstrip("\n"), SENTENCE + " ABc")
        self.assertEqual(self.desk.focused_app(), app_id)

    def test_a_gtk_editor(self):
        self.edit_and_save(["mousepad"], "mousepad", session_bus=True)

    def test_a_qt_editor(self):
        self.edit_and_save(["featherpad"], "featherpad")


if __name__ == "__main__":
    unittest.main()

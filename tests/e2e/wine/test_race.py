"""Twenty copies of the keyboard started at the same moment under Wine: exactly one keyboard
window comes up, and every other copy ends with 0. How long each took to end is printed, not
checked: this machine is shared."""

import statistics
import subprocess
import time
import unittest

from harness.desktop import Desktop, poll
from harness.settings import setting
from harness.wine import WINE, WineSession, visible_window

COPIES = 20


class Race(unittest.TestCase):
    def test_copies_started_together_leave_one_keyboard(self):
        with Desktop() as desktop, WineSession(desktop) as wine:
            wine.run("cmd", "/c", "exit")  # the wineserver and its services, started once
            argv = [WINE, setting("OSK_PROGRAM")]
            started = []
            for _ in range(COPIES):
                process = subprocess.Popen(argv, env=wine.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                started.append((process, time.monotonic()))
            ended = {}
            deadline = time.monotonic() + 120
            while len(ended) < COPIES - 1 and time.monotonic() < deadline:
                for process, start in started:
                    if process not in ended and process.poll() is not None:
                        ended[process] = time.monotonic() - start
                time.sleep(0.005)
            try:
                self.assertEqual(len(ended), COPIES - 1, "not every other copy ended")
                self.assertEqual([p.returncode for p in ended], [0] * (COPIES - 1))
                runner = [p for p, _ in started if p not in ended]
                self.assertEqual(len(runner), 1)
                window = poll(wine.keyboard_window, timeout=60, what="the keyboard window")
                self.assertEqual(len([w for w in desktop.search(wine.layout.title)
                                      if desktop.geometry(w)[2] > 1]), 1)
                self.assertEqual(visible_window(desktop, wine.layout.title), window)
                times = sorted(ended.values())
                # Most of it is Wine starting twenty processes at once; one copy alone shows
                # what a start costs here.
                start = time.monotonic()
                self.assertEqual(subprocess.run(argv, env=wine.env, timeout=60).returncode, 0)
                alone = time.monotonic() - start
                print(f"{COPIES - 1} copies ended, from their start: median "
                      f"{statistics.median(times) * 1000:.0f} ms, slowest "
                      f"{times[-1] * 1000:.0f} ms; one more copy alone: {alone * 1000:.0f} ms")
            finally:
                for process, _ in started:
                    if process.poll() is None:
                        process.terminate()
                    process.wait(timeout=30)


if __name__ == "__main__":
    unittest.main()

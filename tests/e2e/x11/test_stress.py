"""Random clicks, toggles and lock keys among them, paced as a person clicks: the sink received
exactly the presses, releases and characters the clicks sent, each press had its release in
order, nothing stays held, nothing crashed. The full run, with memory, is
bench/x11_stress_bench.py."""

import os
import unittest

from harness import stress
from harness import x11_stress

CLICKS = int(os.environ.get("OSK_STRESS_CLICKS", "400"))


class Stress(unittest.TestCase):
    def test_every_click_arrives_and_nothing_stays_held(self):
        figures = x11_stress.run(CLICKS)
        stress.report(figures)
        self.assertEqual(figures["exit_code"], 0)
        self.assertEqual(stress.differences(figures), [])
        self.assertEqual(figures["faults"][:10], [])
        self.assertEqual(figures["held"], [])


if __name__ == "__main__":
    unittest.main()

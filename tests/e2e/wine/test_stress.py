"""Clicks on random keys under Wine, paced as a person clicks (harness/wine_stress.py; the seed
is printed, and OSK_STRESS_SEED replays one): the sink received exactly the key messages and
characters the clicks sent, each press before its release, nothing is held once the window has
closed, and the keyboard did not crash. Memory is measured by the full run,
bench/wine_stress.py."""

import os
import unittest

from harness import stress, wine_stress

CLICKS = int(os.environ.get("OSK_STRESS_CLICKS", "300"))


class Stress(unittest.TestCase):
    def test_every_click_arrives_and_nothing_stays_held(self):
        figures = wine_stress.run(CLICKS)
        stress.report(figures)
        self.assertTrue(figures["running"], "the keyboard ended during the clicks")
        self.assertEqual(figures["exit_code"], 0)
        self.assertEqual(stress.differences(figures), [])
        self.assertEqual(figures["faults"], [])
        self.assertEqual(figures["held"], set())


if __name__ == "__main__":
    unittest.main()

"""A few hundred clicks on random keys under Wine (see stress.py; the seed is printed, and
OSK_STRESS_SEED replays one): the sink saw a release for every press, in order, nothing is
held once the window has closed, and the keyboard did not crash. Memory is measured by the
full run, bench/wine_stress.py."""

import os
import unittest

import stress

CLICKS = 300


class Stress(unittest.TestCase):
    def test_random_clicks_leave_nothing_held(self):
        seed = os.environ.get("OSK_STRESS_SEED")
        figures = stress.run(CLICKS, int(seed) if seed else None)
        self.assertTrue(figures["running"], "the keyboard ended during the clicks")
        self.assertEqual(figures["exit_code"], 0)
        self.assertEqual(figures["faults"], [])
        self.assertEqual(figures["key_events"], figures["expected_key_events"],
                         "clicks lost or key events added")
        self.assertEqual(figures["held"], set())


if __name__ == "__main__":
    unittest.main()

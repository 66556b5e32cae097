"""A thousand random clicks, toggles and lock keys among them, as fast as they can be sent:
every press the target saw has its release, in order, nothing stays held, nothing crashes.
The full ten thousand, with memory, run in bench/x11_stress_bench.py."""

import os
import unittest

from harness import x11_stress as stress


class Stress(unittest.TestCase):
    def test_random_clicks_leave_every_key_released(self):
        result = stress.run(int(os.environ.get("OSK_STRESS_CLICKS", "1000")))
        print(f"stress: {result.clicks} clicks in {result.seconds:.1f} s; the target saw "
              f"{result.presses} presses and {result.releases} releases "
              f"({stress.orphan_releases(result.events)} releases whose press the server took)")
        self.assertEqual(result.exit_code, 0)
        self.assertEqual(stress.unpaired(result.events)[:10], [])
        self.assertEqual(result.held, [])


if __name__ == "__main__":
    unittest.main()

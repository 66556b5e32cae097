#!/usr/bin/env python3
"""The full stress of the Linux keyboard: random clicks (10,000 unless told), toggles and lock
keys among them, paced as a person clicks (harness/stress.py; OSK_STRESS_PACE_MS=2 for the bursts
a script sends); every press, release and character the target received against what was
clicked, and the keyboard's resident memory after the first and the last thousand clicks.

    python3 bench/x11_stress_bench.py build/linux [--clicks 10000] [--seed N]

Resident memory is shown whole and split into the program's own (anonymous) and the mapped
files'. It fails on any difference in the counts, on a press without its release, on a key held
after the close, and on growth of 1 % or more. The test command runs a short form
(tests/e2e/x11/test_stress.py). It needs the test packages (scripts/install-deps.sh test).
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", help="the Linux build tree, e.g. build/linux")
    parser.add_argument("--clicks", type=int, default=10000)
    parser.add_argument("--seed", type=int)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    os.environ.setdefault("OSK_PROGRAM", os.path.join(build, "platform/x11/onscreen-keyboard"))
    os.environ.setdefault("OSK_SINK", os.path.join(build, "tests/sink/x11/x11_keylog_sink"))
    os.environ.setdefault("OSK_KEYMAP_PROBE",
                          os.path.join(build, "tests/sink/x11/x11_keymap_probe"))
    os.environ.setdefault("OSK_CLOSER", os.path.join(build, "tests/sink/x11/x11_close_window"))
    os.environ.setdefault("OSK_LAYOUT", os.path.join(build, "form-layout.json"))
    from harness import stress, x11_stress  # the harness reads the paths above

    figures = x11_stress.run(args.clicks, args.seed)
    stress.report(figures)
    failures = stress.differences(figures) + [f"unpaired: {figures['faults'][:5]}"] * bool(
        figures["faults"])
    if figures["held"]:
        failures.append(f"held after the close: {figures['held']}")
    if figures["exit_code"] != 0:
        failures.append(f"exit code {figures['exit_code']}")
    failures += stress.memory_growth(figures, print)
    for failure in failures:
        print("FAIL:", failure)
    print("result: " + ("FAIL" if failures else "pass"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

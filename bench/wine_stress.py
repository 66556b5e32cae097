#!/usr/bin/env python3
"""The full stress run of the Windows keyboard under Wine: 2,000 clicks on random keys, paced as
a person clicks (harness/wine_stress.py), then the same counts and checks as the test, and
resident memory, which must grow by less than 1 % between the first and the last thousand
clicks.

    python3 bench/wine_stress.py build/linux build/win32 [--clicks 2000] [--seed N]

It needs the test packages (scripts/install-deps.sh test) and makes a fresh prefix. It exits
non-zero when a check fails.
"""

import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import harness.wine as ws  # noqa: E402
from harness import stress, wine_stress  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("linux_build")
    parser.add_argument("windows_build")
    parser.add_argument("--clicks", type=int, default=2000)
    parser.add_argument("--seed", type=int)
    args = parser.parse_args()
    state = tempfile.mkdtemp(prefix="wine-stress-", dir=os.path.abspath(args.linux_build))
    programs = os.path.join(args.windows_build, "tests", "sink", "win32")
    os.environ.update(
        OSK_WINE_PREFIX_TEMPLATE=os.path.join(state, "prefix"), OSK_WINE_STATE=state,
        OSK_PROGRAM=os.path.join(args.windows_build, "platform", "win32", "onscreen-keyboard.exe"),
        OSK_SINK=os.path.join(programs, "keylog_sink.exe"),
        OSK_WINDOW_PROBE=os.path.join(programs, "window_probe.exe"))
    os.environ.setdefault("OSK_LAYOUT", os.path.join(args.linux_build, "form-layout.json"))
    try:
        ws.make_prefix(os.environ["OSK_WINE_PREFIX_TEMPLATE"])
        figures = wine_stress.run(args.clicks, args.seed)
    finally:
        shutil.rmtree(state, ignore_errors=True)

    stress.report(figures)
    failures = stress.differences(figures) + figures["faults"][:20]
    if not figures["running"] or figures["exit_code"] != 0:
        failures.append(f"the keyboard crashed or failed (exit {figures['exit_code']})")
    if figures["held"]:
        failures.append(f"held after the close: {sorted(figures['held'])}")
    failures += stress.memory_growth(figures, print)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

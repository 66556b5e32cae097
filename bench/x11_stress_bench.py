#!/usr/bin/env python3
"""Ten thousand random clicks on the Linux keyboard, toggles and lock keys among them, as fast
as xdotool sends them; what the target saw, and the keyboard's resident memory after the first
and after the last thousand clicks.

    python3 bench/x11_stress_bench.py build/linux [--clicks 10000] [--seed N]

Resident memory is shown whole and split into the program's own (anonymous) and the mapped
files'. Bursts this fast leave the keyboard behind by up to some thousand events, and Xlib keeps
the queue entries they took for later events, so the heap keeps the high-water mark of the
longest backlog; when that comes after the first thousand clicks, the run shows it as growth.

The test command runs the same with a thousand clicks (tests/e2e/x11/test_stress.py) and checks
the events; memory is measured here only. It needs the test packages (scripts/install-deps.sh
test).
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
    os.environ.setdefault("OSK_PROGRAM", os.path.join(build, "platform/linux/onscreen-keyboard"))
    os.environ.setdefault("OSK_SINK", os.path.join(build, "tests/sink/x11/x11_keylog_sink"))
    os.environ.setdefault("OSK_KEYMAP_PROBE",
                          os.path.join(build, "tests/sink/x11/x11_keymap_probe"))
    os.environ.setdefault("OSK_CLOSER", os.path.join(build, "tests/sink/x11/x11_close_window"))
    os.environ.setdefault("OSK_LAYOUT", os.path.join(build, "form-layout.json"))
    from harness import x11_stress as stress  # the harness reads the paths above

    result = stress.run(args.clicks, args.seed)
    faults = stress.unpaired(result.events)
    (first, first_anon, first_file), (last, last_anon, last_file) = (result.resident[0],
                                                                      result.resident[-1])
    growth = (last - first) / first * 100
    print(f"clicks              {result.clicks} in {result.seconds:.1f} s "
          f"({result.clicks / result.seconds:.0f} a second)")
    print(f"target saw          {result.presses} presses, {result.releases} releases, "
          f"{stress.orphan_releases(result.events)} releases whose press the server took")
    print(f"unpaired presses    {len(faults)} {faults[:5]}")
    print(f"held after close    {result.held}")
    print(f"exit code           {result.exit_code}")
    print(f"resident memory     {first} kB after the first {stress.BATCH} clicks, {last} kB "
          f"after the last; growth {growth:+.2f} % (limit 1 %)")
    print(f"  of it anonymous   {first_anon} kB, then {last_anon} kB "
          f"({(last_anon - first_anon) / first_anon * 100:+.2f} %)")
    print(f"  of it mapped files {first_file} kB, then {last_file} kB "
          f"({(last_file - first_file) / first_file * 100:+.2f} %)")
    print(f"resident per batch  {[all_kb for all_kb, _, _ in result.resident]}")
    ok = not faults and not result.held and result.exit_code == 0 and growth < 1
    print("result              " + ("pass" if ok else "FAIL"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

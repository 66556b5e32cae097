#!/usr/bin/env python3
"""Start-up, memory, idle cost and a second start of the Windows keyboard under Wine, against a baseline.

The baseline is our Win32 key-logging sink: one plain window, nothing else. Both run in one
prefix with one wineserver on a private Xvfb with openbox, interleaved; the result is the
median of each and their ratio, as this machine is shared and noisy. Wine's own start-up is
in both.

    python3 bench/wine_bench.py build/linux build/win32 [--runs 7] [--idle-seconds 3]

It needs the test packages (scripts/install-deps.sh test) and makes a fresh prefix, about
ten seconds.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import harness.wine as ws  # noqa: E402
from desktop_bench import measure  # noqa: E402
from harness.desktop import Desktop  # noqa: E402
from harness.layout import Layout  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("linux_build")
    parser.add_argument("windows_build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=3.0)
    args = parser.parse_args()
    state = tempfile.mkdtemp(prefix="wine-bench-", dir=os.path.abspath(args.linux_build))
    template = os.path.join(state, "prefix")
    ws.make_prefix(template)
    os.environ["OSK_WINE_PREFIX_TEMPLATE"] = template
    os.environ["OSK_WINE_STATE"] = state
    layout = Layout(os.environ.get("OSK_LAYOUT") or
                    os.path.join(args.linux_build, "form-layout.json"))
    keyboard = os.path.join(args.windows_build, "platform", "win32", "onscreen-keyboard.exe")
    sink = os.path.join(args.windows_build, "tests", "sink", "win32", "keylog_sink.exe")
    log = ws.windows_path(os.path.join(state, "bench-keys.log"))
    subjects = {
        "keyboard": (keyboard, [], layout.title),
        "baseline": (sink, [log], ws.SINK_TITLE),
    }
    results = {name: [] for name in subjects}
    try:
        with Desktop() as d, ws.WineSession(d, layout=layout) as session:
            session.run("cmd", "/c", "exit")  # the wineserver and its services, started once
            for _ in range(args.runs):
                for name, (program, extra, title) in subjects.items():
                    results[name].append(measure(
                        lambda: session.start(program, *extra), lambda: ws.visible_window(d, title),
                        args.idle_seconds, name == "keyboard", timeout=60))
    finally:
        shutil.rmtree(state, ignore_errors=True)

    def median(name, index):
        return statistics.median(run[index] for run in results[name])

    print(f"{args.runs} interleaved runs under Wine on one Xvfb with openbox; medians")
    print(f"{'':36} {'keyboard':>10} {'baseline':>10} {'ratio':>6}")
    rows = [("start-up to visible window (ms)", 0, 1000, True),
            ("resident memory (KiB)", 1, 1, True),
            (f"CPU while idle {args.idle_seconds:g} s (ms)", 2, 1000, True),
            (f"wakeups while idle {args.idle_seconds:g} s", 3, 1, True),
            ("second start, until it ends (ms)", 4, 1000, False)]
    for label, index, scale, compared in rows:
        k = median("keyboard", index) * scale
        if compared:
            b = median("baseline", index) * scale
            ratio = f"{k / b:6.2f}" if b else f"{'-':>6}"
            print(f"{label:36} {k:10.1f} {b:10.1f} {ratio}")
        else:
            print(f"{label:36} {k:10.1f} {'-':>10} {'-':>6}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Start-up time, memory and idle cost of the Linux keyboard, each against a baseline.

Two baselines: a bare Xlib client (the key-logging sink: a window, no fonts) and a bare Xlib
window that opens one Xft font and draws on its first Expose, which pays fontconfig's start-up
as the keyboard does. All run on one private Xvfb with openbox, interleaved, and the result is
the median of each and the keyboard's ratio to each, as this machine is shared and noisy.

    python3 bench/desktop_bench.py build/linux [--runs 9] [--idle-seconds 3]

It needs the test packages (scripts/install-deps.sh test).
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import harness.desktop as desk  # noqa: E402
from harness.layout import Layout  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    raise KeyError(key)


def wakeups(pid):
    return status(pid, "voluntary_ctxt_switches") + status(pid, "nonvoluntary_ctxt_switches")


def measure(start, shown, idle_seconds, single_instance, timeout=20):
    """One run of a program: `start()` starts a copy, `shown()` tells whether its window is up.

    Returns start-up seconds, resident KiB, idle CPU seconds, idle wakeups, and the seconds a
    second start takes to end while the first runs (0 unless `single_instance`).
    """
    started = time.monotonic()
    process = start()
    desk.poll(shown, timeout=timeout, interval=0.002, what="the window")
    startup = time.monotonic() - started
    # Let the first paint settle, then watch it do nothing.
    time.sleep(0.3)
    rss = status(process.pid, "VmRSS")
    cpu, woke = cpu_seconds(process.pid), wakeups(process.pid)
    time.sleep(idle_seconds)
    idle_cpu = cpu_seconds(process.pid) - cpu
    idle_wakeups = wakeups(process.pid) - woke
    second_copy = 0.0
    if single_instance:
        started = time.monotonic()
        start().wait(timeout=timeout)
        second_copy = time.monotonic() - started
    process.terminate()
    process.wait(timeout=timeout)
    desk.poll(lambda: not shown(), timeout=timeout, what="the window to go")
    return startup, rss, idle_cpu, idle_wakeups, second_copy


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", help="the Linux build tree, e.g. build/linux")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-seconds", type=float, default=3.0)
    args = parser.parse_args()
    keyboard = os.path.join(args.build, "platform", "x11", "onscreen-keyboard")
    sink = os.path.join(args.build, "tests", "sink", "x11", "x11_keylog_sink")
    log = os.path.join(args.build, "bench-sink.log")
    xft = os.path.join(args.build, "bench", "xft_window_baseline")
    layout = Layout(os.environ.get("OSK_LAYOUT") or os.path.join(args.build, "form-layout.json"))
    subjects = {
        "keyboard": ([keyboard], layout.title),
        "bare Xlib": ([sink, log, "Bench Baseline"], "Bench Baseline"),
        "Xlib+Xft": ([xft], "Xft Baseline"),
    }
    results = {name: [] for name in subjects}
    with desk.Desktop() as d:
        for _ in range(args.runs):
            for name, (argv, title) in subjects.items():
                results[name].append(measure(lambda: d.start(argv), lambda: d.search(title),
                                             args.idle_seconds, name == "keyboard"))

    def median(name, index):
        return statistics.median(run[index] for run in results[name])

    print(f"{args.runs} interleaved runs on one Xvfb with openbox; medians")
    rows = [("start-up to mapped window (ms)", 0, 1000), ("resident memory (KiB)", 1, 1),
            (f"CPU while idle {args.idle_seconds:g} s (ms)", 2, 1000),
            (f"wakeups while idle {args.idle_seconds:g} s", 3, 1),
            ("second start, until it ends (ms)", 4, 1000)]
    baselines = [name for name in subjects if name != "keyboard"]
    print(f"{'':34} {'keyboard':>10}" + "".join(f" {b:>10} {'ratio':>6}" for b in baselines))
    for label, index, scale in rows:
        k = median("keyboard", index) * scale
        line = f"{label:34} {k:10.1f}"
        for name in baselines:
            b = median(name, index) * scale
            line += f" {b:10.1f} {k / b:6.2f}" if b else f" {'-':>10} {'-':>6}"
        print(line)


if __name__ == "__main__":
    main()

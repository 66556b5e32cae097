#!/usr/bin/env python3
"""Every benchmark of both programs, against floors measured in the same run, as one table.

    python3 bench/bench.py LINUX_BUILD [WINDOWS_BUILD] [--short]

Each figure is the median of repeated runs, the program and its floor alternating, all timed
from outside the process (bench/x11_bench_probe.cpp):
  start to complete paint  exec to the last drawing on the window before it stays still
                         (XDamage), against a bare Xft window of the same size (X11) or a
                         same-widget Win32 program (Wine); the first drawing is shown too
  memory                 as the system pays it: the process's high-water mark of resident
                         memory once it has painted, the private memory of the processes it
                         started (the X11 watchdog), and the pixmaps the X server holds for it
                         (X-Resource); each part is shown too
  idle                   CPU time and wake-ups (context switches, all threads) with the window
                         shown and nothing happening; the floors show what the system adds
  second start           exec to the end of a second copy, which brings the first to the front
  click to key           a click as a person makes it (press, held 80 ms, release) on a key, to
                         the key's arrival in the focused window (X11: its KeyPress; Wine: the
                         target's drawing on WM_KEYDOWN), timed from the release (judged) and
                         from the press, against the same click on a responder that only taps
                         one key; and the probe's own XTest tap, for scale
  click to last drawing  a Shift click and a plain key click, to the last drawing on the window
On Wayland (headless sway) a paint is a commit of a buffer to the surface, as a stamp of ours
preloaded into the client notes it from the messages' headers (bench/wayland_commit_stamp.cpp):
the start is timed to the first and to the last before the client is still for half a second,
with the number of pictures sent, against a bare layer-shell surface drawing the same glyphs
with the same painter (bench/wayland_layer_floor.cpp), timed the same way. A
click there is the seat pointer's button release (tests/sink/wayland) to the key's arrival in
the Wayland sink, against a layer-shell surface that taps one key per click
(bench/wayland_bare_responder.cpp).
--short runs everything once or a few times, so the command cannot rot; its figures mean
little.
"""


import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import harness.desktop as desk  # noqa: E402
import harness.wine as hw  # noqa: E402
import harness.wayland as hwl  # noqa: E402
from harness.layout import Layout  # noqa: E402

X11_FLOOR_TITLE = "X11 Xft Floor"
WIN32_FLOOR_TITLE = "Win32 Widget Floor"
RESPONDER_TITLE = "Bare Responder"
WIN32_TARGET_TITLE = "Bench Key Target"
# How long a person holds a key's button down.
HOLD_MS = 80
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# The keys clicked: "e" and the left Shift.
KEY_E = "Button41"
LEFT_SHIFT = "LeftShift"


def centre(layout, name):
    """A control's centre in client pixels at 96 dpi, as the benchmarks' desktops have."""
    row = layout[name]
    return row["left"] + row["width"] // 2, row["top"] + row["height"] // 2


class Settings:
    def __init__(self, short):
        self.runs = 1 if short else 7
        self.idle_runs = 1 if short else 3
        self.idle_seconds = 1.0 if short else 10.0
        self.clicks = 10 if short else 100
        self.settle_rounds = 2 if short else 15
        self.quiet_ms = 150 if short else 250


# Orphans of the probe (it starts a program and ends) come to us, so we can reap them.
def become_subreaper():
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def end(pid, timeout=30):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            done, _ = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            return
        if done:
            return
        time.sleep(0.01)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)


def tasks(pid):
    return os.listdir(f"/proc/{pid}/task")


def time_to_end(argv, env):
    """Runs a program to its end: (ms from the spawn to its exit, its exit status). The wait
    blocks, so it sees the end at once: subprocess.run with a timeout polls for it at intervals
    that double from 0.5 ms, which made a run of 4.1 ms read 7.5 and one of 8.6 read 15.5."""
    started = time.monotonic()
    process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    guard = threading.Timer(120, process.kill)
    guard.start()
    try:
        status = process.wait()
    finally:
        guard.cancel()
    return (time.monotonic() - started) * 1000, status


def cpu_seconds(pid):
    total = 0
    for task in tasks(pid):
        with open(f"/proc/{pid}/task/{task}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    return total / CLOCK_TICKS


def status_field(path, key):
    with open(path) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    raise KeyError(key)


def wakeups(pid):
    total = 0
    for task in tasks(pid):
        path = f"/proc/{pid}/task/{task}/status"
        total += status_field(path, "voluntary_ctxt_switches")
        total += status_field(path, "nonvoluntary_ctxt_switches")
    return total


def peak_memory_kib(pid):
    return status_field(f"/proc/{pid}/status", "VmHWM")


def descendants(pid):
    found = []
    for task in tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                children = [int(child) for child in f.read().split()]
        except FileNotFoundError:
            continue
        for child in children:
            found += [child] + descendants(child)
    return found


def private_memory_kib(pid):
    """What only this process holds: its private pages, clean and dirty."""
    total = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                total += int(line.split()[1])
    return total


class Probe:
    def __init__(self, linux_build, env):
        self.path = os.path.join(linux_build, "bench", "x11_bench_probe")
        self.env = env

    def run(self, *args, timeout=600):
        result = subprocess.run([self.path, *map(str, args)], env=self.env, capture_output=True,
                                text=True, timeout=timeout)
        if result.returncode != 0:
            raise RuntimeError(f"probe {args[0]} failed: {result.stderr.strip()}")
        return result.stdout

    def start(self, title, quiet_ms, argv):
        """pid, ms to the first drawing, ms to the complete paint."""
        pid, first, complete = self.run("start", title, quiet_ms, *argv).split()
        return int(pid), float(first), float(complete)

    def server_memory(self, pid):
        """Bytes of pixmaps, bytes of all resources, windows: what the server holds for it."""
        pixmaps, resources, windows = self.run("server-memory", pid).split()
        return int(pixmaps), int(resources), int(windows)

    def series(self, *args):
        lines = {}
        for line in self.run(*args).splitlines():
            name, *values = line.split()
            lines[name] = [float(v) for v in values]
        return lines


class Results:
    """Figures by (section, measure, subject), each a list of runs."""

    def __init__(self):
        self.figures = {}
        self.order = []

    def add(self, section, measure, subject, value):
        key = (section, measure)
        if key not in self.figures:
            self.figures[key] = {}
            self.order.append(key)
        self.figures[key].setdefault(subject, []).append(value)

    def extend(self, section, measure, subject, values):
        for value in values:
            self.add(section, measure, subject, value)

    def print_table(self, rows):
        print(f"{'':8} {'measure':38} {'keyboard':>10} {'floor':>10} {'ratio':>6} {'goal':>6}"
              f"  runs")
        for section, measure, floor_name, goal in rows:
            figures = self.figures.get((section, measure))
            if not figures:
                continue
            k = statistics.median(figures["keyboard"])
            line = f"{section:8} {measure:38} {k:10.2f}"
            if floor_name and floor_name in figures:
                f = statistics.median(figures[floor_name])
                ratio = f"{k / f:6.2f}" if f else f"{'-':>6}"
                line += f" {f:10.2f} {ratio}"
            else:
                line += f" {'':10} {'':6}"
            line += f" {goal:>6}  {len(figures['keyboard'])}"
            print(line)


def measure_program(probe, results, section, subject, title, argv, second_argv, settings,
                    idle_seconds, close):
    """One start of a program: its paint, then idle, memory and a second start."""
    pid, first, complete = probe.start(title, settings.quiet_ms, argv)
    results.add(section, "start to complete paint (ms)", subject, complete)
    results.add(section, "start to first paint (ms)", subject, first)
    try:
        time.sleep(0.3)  # what follows the paint settles
        if idle_seconds:
            cpu, woke = cpu_seconds(pid), wakeups(pid)
            time.sleep(idle_seconds)
            results.add(section, f"idle CPU over {idle_seconds:g} s (ms)", subject,
                        (cpu_seconds(pid) - cpu) * 1000)
            results.add(section, f"idle wake-ups over {idle_seconds:g} s", subject,
                        wakeups(pid) - woke)
        peak = peak_memory_kib(pid) / 1024
        others = sum(private_memory_kib(child) for child in descendants(pid)) / 1024
        pixmaps, _, windows = probe.server_memory(pid)
        results.add(section, "memory as the system pays it (MiB)", subject,
                    peak + others + pixmaps / 2**20)
        results.add(section, "  peak resident, the process (MiB)", subject, peak)
        results.add(section, "  private, processes it started (MiB)", subject, others)
        results.add(section, "  pixmaps in the X server (KiB)", subject, pixmaps / 1024)
        results.add(section, "  windows in the X server", subject, windows)
        ms, _ = time_to_end(second_argv, probe.env)
        results.add(section, "second start, to its end (ms)", subject, ms)
    finally:
        close(pid)


def window_origin(d, title):
    window = d.wait_for_window(title)
    x, y, _, _ = d.geometry(window)
    return x, y


def record_clicks(results, section, clicks):
    for moment in ("release", "press"):
        measure = f"click to key, from the {moment} (ms)"
        results.extend(section, measure, "keyboard", clicks[f"key-{moment}"])
        results.extend(section, measure, "floor", clicks[f"responder-{moment}"])
    results.extend(section, "XTest tap to key (ms)", "keyboard", clicks["direct"])


def bench_x11(args, settings, results, layout):
    build = args.linux_build
    keyboard = [os.path.join(build, "platform", "linux", "onscreen-keyboard")]
    floor = [os.path.join(build, "bench", "x11_xft_floor")]
    responder = [os.path.join(build, "bench", "x11_bare_responder")]
    with desk.Desktop() as d:
        env = dict(d.env, OSK_LAYOUT=layout.path)
        probe = Probe(build, env)
        for run in range(settings.runs):
            idle = settings.idle_seconds if run < settings.idle_runs else 0
            measure_program(probe, results, "X11", "keyboard", layout.title, keyboard, keyboard,
                            settings, idle, end)
            measure_program(probe, results, "X11", "floor", X11_FLOOR_TITLE, floor,
                            floor + ["--second"], settings, idle, end)

        process = d.start(keyboard, env=env)
        helper = d.start(responder, env=env)
        try:
            kx, ky = window_origin(d, layout.title)
            rx, ry = window_origin(d, RESPONDER_TITLE)
            ex, ey = centre(layout, KEY_E)
            clicks = probe.series("clicks", settings.clicks, HOLD_MS, kx + ex, ky + ey, rx + 50,
                                  ry + 30)
            record_clicks(results, "X11", clicks)
            settle(probe, results, "X11", settings, layout, kx, ky)
        finally:
            process.terminate()
            helper.terminate()
            process.wait(timeout=30)
            helper.wait(timeout=30)


def settle(probe, results, section, settings, layout, kx, ky):
    sx, sy = centre(layout, LEFT_SHIFT)
    ex, ey = centre(layout, KEY_E)
    series = probe.series("settle", settings.settle_rounds, settings.quiet_ms, layout.title,
                          kx + sx, ky + sy, kx + ex, ky + ey)
    results.extend(section, "Shift click to last drawing (ms)", "keyboard", series["point0"])
    results.extend(section, "key click to last drawing (ms)", "keyboard", series["point1"])
    # A Shift click is measured against a plain key click.
    results.extend(section, "Shift click to last drawing (ms)", "key click", series["point1"])


def first_commit(d, argv, build, scratch):
    """Starts a Wayland client with our stamp preloaded, and waits for its first commit of a
    picture to its surface: (the process, ms from exec to that commit on the wall clock, and a
    function that reads, once the client has been still, (ms to the last picture, pictures))."""
    stamp_file = os.path.join(scratch, "stamp")
    if os.path.exists(stamp_file):
        os.remove(stamp_file)
    env = dict(d.env, OSK_BENCH_COMMIT_STAMP=stamp_file,
               LD_PRELOAD=os.path.join(build, "bench", "wayland_commit_stamp.so"))
    started = time.time_ns() // 1000

    def read():
        try:
            with open(stamp_file) as f:
                fields = [int(field) for field in f.read().split()]
        except FileNotFoundError:
            return None
        return fields if len(fields) == 3 else None

    process = d.start(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while True:
        fields = read()
        if fields:
            def complete():
                _, last, pictures = read()
                return (last - started) / 1000, pictures
            return process, (fields[0] - started) / 1000, complete
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            process.wait()
            raise RuntimeError(f"{argv[0]} ended or hung before it painted")
        time.sleep(0.001)


def bench_wayland(args, settings, results, layout):
    build = args.linux_build
    keyboard = [os.path.join(build, "platform", "linux", "onscreen-keyboard")]
    floor = [os.path.join(build, "bench", "wayland_layer_floor")]
    sinks = os.path.join(build, "tests", "sink", "wayland")
    os.environ.setdefault("OSK_WAYLAND_SEAT_POINTER", os.path.join(sinks, "wayland_seat_pointer"))
    os.environ.setdefault("OSK_WAYLAND_SINK", os.path.join(sinks, "wayland_keylog_sink"))
    os.environ.setdefault("OSK_WAYLAND_PROGRAM", keyboard[0])
    with hwl.SwayDesktop(layout=layout) as d:
        for run in range(settings.runs):
            idle = settings.idle_seconds if run < settings.idle_runs else 0
            for subject, argv, second in (("keyboard", keyboard, keyboard),
                                          ("floor", floor, floor + ["--second"])):
                process, ms, complete = first_commit(d, argv, build, d.tmp)
                results.add("Wayland", "start to first paint (ms)", subject, ms)
                try:
                    time.sleep(0.5)
                    ms, pictures = complete()
                    results.add("Wayland", "start to complete paint (ms)", subject, ms)
                    results.add("Wayland", "pictures sent at start", subject, pictures)
                    if idle:
                        cpu, woke = cpu_seconds(process.pid), wakeups(process.pid)
                        time.sleep(idle)
                        results.add("Wayland", f"idle CPU over {idle:g} s (ms)", subject,
                                    (cpu_seconds(process.pid) - cpu) * 1000)
                        results.add("Wayland", f"idle wake-ups over {idle:g} s", subject,
                                    wakeups(process.pid) - woke)
                    results.add("Wayland", "peak memory (MiB)", subject,
                                peak_memory_kib(process.pid) / 1024)
                    ms, status = time_to_end(second, d.env)
                    # A copy that failed (to connect, say) ends sooner than one that did its
                    # work.
                    if status != 0:
                        raise RuntimeError(f"the second {subject} ended with status {status}")
                    results.add("Wayland", "second start, to its end (ms)", subject, ms)
                finally:
                    process.terminate()
                    process.wait(timeout=30)
        wayland_clicks(d, build, settings, results)
    # At scale 2 the keyboard draws four times the floor's pixels, so it is shown alone: that
    # its start still sends one picture, at the output's scale.
    with hwl.SwayDesktop(layout=layout, scale=2) as d:
        subject = "keyboard"
        for _ in range(settings.runs):
            process, _, complete = first_commit(d, keyboard, build, d.tmp)
            try:
                time.sleep(0.5)
                ms, pictures = complete()
                results.add("Wayland", "scale 2: start to complete paint (ms)", subject, ms)
                results.add("Wayland", "scale 2: pictures sent at start", subject, pictures)
            finally:
                process.terminate()
                process.wait(timeout=30)


def wayland_clicks(d, build, settings, results):
    """Click to key: from the seat pointer's button release to the key's arrival in the sink,
    both on the monotonic clock, on the keyboard's "e" and on the bare responder in turn."""
    responder_at = (100, 100)
    process, keyboard = d.start_keyboard()
    responder = d.start([os.path.join(build, "bench", "wayland_bare_responder"),
                         *map(str, responder_at)], stdout=subprocess.PIPE, text=True)
    with responder.stdout:
        responder.stdout.readline()
    target = (responder_at[0] + 50, responder_at[1] + 30)
    desk.poll(lambda: d.pixel(*target) == (128, 128, 128), what="the responder")
    _, log = d.start_sink()
    try:
        ex, ey = keyboard.centre(KEY_E)
        for _ in range(settings.clicks):
            for subject, (x, y) in (("keyboard", (ex, ey)), ("floor", target)):
                d.move_pointer(x, y)
                d.pointer_request("press")
                before = len(log.keys())
                sent = d.pointer_request("release")
                key = desk.poll(lambda: next((k for k in log.keys()[before:]
                                              if k["kind"] == "press"), None), what="the key")
                results.add("Wayland", "click to key (ms)", subject,
                            (key["micros"] - sent) / 1000)
    finally:
        process.terminate()
        process.wait(timeout=30)


def bench_wine(args, settings, results, layout):
    state = tempfile.mkdtemp(prefix="wine-bench-", dir=os.path.abspath(args.linux_build))
    template = os.path.join(state, "prefix")
    hw.make_prefix(template)
    os.environ["OSK_WINE_PREFIX_TEMPLATE"] = template
    os.environ["OSK_WINE_STATE"] = state
    keyboard = os.path.join(args.windows_build, "platform", "win32", "onscreen-keyboard.exe")
    floors = os.path.join(args.windows_build, "bench", "win32")
    floor = os.path.join(floors, "win32_widget_floor.exe")
    clicks_floor = os.path.join(floors, "win32_click_floor.exe")
    title = layout.title
    try:
        with desk.Desktop() as d, hw.WineSession(d, layout=layout) as session:
            session.run("cmd", "/c", "exit")  # the wineserver and its services, started once
            session.env["OSK_LAYOUT"] = hw.windows_path(layout.path)
            probe = Probe(args.linux_build, session.env)
            for run in range(settings.runs):
                idle = settings.idle_seconds if run < settings.idle_runs else 0
                measure_program(probe, results, "Wine", "keyboard", title, [hw.WINE, keyboard],
                                [hw.WINE, keyboard], settings, idle, end)
                measure_program(probe, results, "Wine", "floor", WIN32_FLOOR_TITLE,
                                [hw.WINE, floor], [hw.WINE, floor, "--second"], settings, idle,
                                end)
            helpers = [session.start(clicks_floor, "target")]
            target_window = d.wait_for_window(WIN32_TARGET_TITLE, timeout=60)
            desk.poll(lambda: d.focused_window() == target_window, timeout=20,
                      what="the target to take the focus")
            helpers.append(session.start(clicks_floor, "responder"))
            pid, _, _ = probe.start(title, settings.quiet_ms, [hw.WINE, keyboard])
            try:
                window = desk.poll(lambda: hw.visible_window(d, title), timeout=60,
                                   what="the keyboard")
                kx, ky, _, _ = d.geometry(window)
                rx, ry = window_origin(d, RESPONDER_TITLE)
                ex, ey = centre(layout, KEY_E)
                clicks = probe.series("clicks", settings.clicks, HOLD_MS, kx + ex, ky + ey,
                                      rx + 50, ry + 30, WIN32_TARGET_TITLE)
                record_clicks(results, "Wine", clicks)
                settle(probe, results, "Wine", settings, layout, kx, ky)
            finally:
                end(pid)
                for helper in helpers:
                    helper.terminate()
                    helper.wait(timeout=30)
    finally:
        shutil.rmtree(state, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("linux_build")
    parser.add_argument("windows_build", nargs="?")
    parser.add_argument("--short", action="store_true")
    parser.add_argument("--runs", type=int, help="starts of each program (default 7)")
    parser.add_argument("--idle-seconds", type=float, help="default 10")
    parser.add_argument("--clicks", type=int, help="clicks on each target (default 200)")
    parser.add_argument("--only", choices=("x11", "wayland", "wine"))
    args = parser.parse_args()
    settings = Settings(args.short)
    layout = Layout(os.path.join(args.linux_build, "form-layout.json"))
    for name in ("runs", "idle_seconds", "clicks"):
        if getattr(args, name) is not None:
            setattr(settings, name, getattr(args, name))
    become_subreaper()
    results = Results()
    started = time.monotonic()
    if args.only in (None, "x11"):
        bench_x11(args, settings, results, layout)
    if args.only in (None, "wayland"):
        bench_wayland(args, settings, results, layout)
    if args.windows_build and args.only in (None, "wine"):
        bench_wine(args, settings, results, layout)
    idle = f"{settings.idle_seconds:g} s"
    rows = []
    for section in ("X11", "Wine"):
        x11 = section == "X11"
        rows += [
            (section, "start to complete paint (ms)", "floor", "1.15" if x11 else "1.1"),
            (section, "start to first paint (ms)", "floor", ""),
            (section, "memory as the system pays it (MiB)", "floor", "1.2"),
            (section, "  peak resident, the process (MiB)", "floor", ""),
            (section, "  private, processes it started (MiB)", "floor", ""),
            (section, "  pixmaps in the X server (KiB)", "floor", ""),
            (section, "  windows in the X server", "floor", ""),
            (section, f"idle CPU over {idle} (ms)", "floor", "0"),
            (section, f"idle wake-ups over {idle}", "floor", "0"),
            (section, "second start, to its end (ms)", "floor", "1.3"),
            (section, "click to key, from the release (ms)", "floor", "1.2"),
            (section, "click to key, from the press (ms)", "floor", ""),
            (section, "XTest tap to key (ms)", None, ""),
            (section, "Shift click to last drawing (ms)", "key click", "1.3" if x11 else "3"),
            (section, "key click to last drawing (ms)", None, ""),
        ]
    rows += [
        ("Wayland", "start to complete paint (ms)", "floor", "1.2"),
        ("Wayland", "start to first paint (ms)", "floor", ""),
        ("Wayland", "pictures sent at start", "floor", ""),
        ("Wayland", "scale 2: start to complete paint (ms)", None, ""),
        ("Wayland", "scale 2: pictures sent at start", None, ""),
        ("Wayland", "peak memory (MiB)", "floor", "1.3"),
        ("Wayland", f"idle CPU over {idle} (ms)", "floor", "0"),
        ("Wayland", f"idle wake-ups over {idle}", "floor", "0"),
        ("Wayland", "second start, to its end (ms)", "floor", ""),
        ("Wayland", "click to key (ms)", "floor", "1.2"),
    ]
    print(f"medians of alternating runs, {time.monotonic() - started:.0f} s in all"
          + (" (short mode: the figures mean little)" if args.short else ""))
    results.print_table(rows)


if __name__ == "__main__":
    main()

"""Clicks on random keys of the keyboard under Wine, toggles and lock keys among them, as fast
as xdotool clicks, typing into the Win32 sink; then the keyboard is closed. What a run shows:
the seed (so a failure can be replayed), whether the sink saw a release for every press of
every key, in order, whether anything is held once the window has closed, the exit code, and
the keyboard's resident memory after each thousand clicks.

The short form runs in the tests (test_stress.py); the full one is a benchmark
(bench/wine_stress.py)."""

import os
import random
import time

from harness.desktop import Desktop, poll, wait_for_exit
from harness.settings import setting
from harness.wine import WineSession

PRESSES = ("WM_KEYDOWN", "WM_SYSKEYDOWN")
RELEASES = ("WM_KEYUP", "WM_SYSKEYUP")
# What the toggles hold, as the sink sees them: Shift, Ctrl, Alt. A toggle's press stays until
# its own release or the close's; two toggles of one key press it twice.
HELD_BY_TOGGLES = {0x10, 0x11, 0x12}


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for {pid}")


def unmatched_key_events(messages):
    """The key events out of order: a release with no press before it is allowed only for the
    toggles' keys (a second toggle's release, and the close's), and every other key's press is
    followed by its release before it is pressed again. Returns a list of faults."""
    faults = []
    pressed = {}
    for index, (name, key, *_rest) in enumerate(messages):
        if name in PRESSES:
            if pressed.get(key) and key not in HELD_BY_TOGGLES:
                faults.append(f"#{index}: {key:02X} pressed again before its release")
            pressed[key] = True
        elif name in RELEASES:
            if not pressed.get(key) and key not in HELD_BY_TOGGLES:
                faults.append(f"#{index}: {key:02X} released without a press")
            pressed[key] = False
    faults += [f"{key:02X} never released" for key, down in pressed.items() if down]
    return faults


def held_keys(wine):
    line = wine.run(setting("OSK_WINDOW_PROBE"), "keys").stdout.strip()
    if not line.startswith("held="):
        raise AssertionError(f"the probe read no keys: {line!r}")
    return set(filter(None, line[len("held="):].split(",")))


def settled(log):
    """The sink's messages once no more have come for a while."""
    count = -1
    while True:
        messages = log.messages()
        if len(messages) == count:
            return messages
        count = len(messages)
        time.sleep(1.0)


def run(clicks, seed=None, report=print):
    """One stress run; returns its figures."""
    seed = seed if seed is not None else int.from_bytes(os.urandom(4), "little")
    report(f"stress: {clicks} clicks, seed {seed}")
    chooser = random.Random(seed)
    with Desktop() as desktop, WineSession(desktop) as wine:
        _, _, log = wine.start_sink()
        process, keyboard = wine.start_keyboard()
        keys = [row["name"] for row in keyboard.layout.keys()]
        # Each key's place, read once: the window does not move during the run.
        places = {name: keyboard.centre(name) for name in keys}
        toggles = {row["name"] for row in keyboard.layout.keys() if row.get("group_index")}
        memory = []
        # A toggle's click sends one event, any other key's two; closing sends three.
        expected = 3
        for number in range(1, clicks + 1):
            name = chooser.choice(keys)
            expected += 1 if name in toggles else 2
            desktop.click(*places[name])
            if number % 1000 == 0 or number == clicks:
                memory.append((number, resident_kib(process.pid)))
        running = process.poll() is None
        wine.probe("close")
        exit_code = wait_for_exit(process, 60, "the keyboard after the stress")
        messages = settled(log)
        key_events = [m for m in messages if m[0] in PRESSES + RELEASES]
        figures = dict(seed=seed, clicks=clicks, running=running, exit_code=exit_code,
                       key_events=len(key_events), expected_key_events=expected,
                       faults=unmatched_key_events(messages),
                       held=held_keys(wine), memory=memory)
    report(f"stress: {figures['key_events']} key events of {expected} sent, faults {len(figures['faults'])}, "
           f"held after close {sorted(figures['held']) or 'none'}, exit {exit_code}, "
           f"resident memory {memory} (clicks, KiB)")
    return figures

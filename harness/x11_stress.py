"""Random clicks on the keyboard as fast as xdotool sends them, and what the target saw.

The test command runs a short form (tests/e2e/x11/test_stress.py); bench/x11_stress_bench.py
runs the full one and measures memory. Keys are chosen with a seeded generator; the seed is
printed, so a failing run can be repeated with OSK_STRESS_SEED.
"""

import os
import random
import time

from harness.desktop import poll, wait_for_exit
from harness.x11 import X11Desktop

# Button41 ("e") marks the end of each batch, so it is not among the random keys.
SENTINEL = "Button41"
BATCH = int(os.environ.get("OSK_STRESS_BATCH", "1000"))


# A stock openbox acts on these keys with Alt held (Alt+F4 closes the focused window, Alt+Tab and
# Alt+Escape move the focus, Alt+space opens the window menu, which takes the keyboard,
# Ctrl+Alt+arrows switch desktops), as it should. The stress cannot know for sure that no Alt
# is held (on a busy server openbox may take a click on an Alt toggle for the start of a window
# move), so it leaves them out: the target has to keep the focus it is checked through. Every
# one of them is clicked in the every-key test.
BOUND_WITH_ALT = ("Button5", "Button14", "Button38", "Button75", "Button95", "SpeedButton4",
                  "SpeedButton5", "SpeedButton6", "SpeedButton7")


def keys(layout):
    return [row["name"] for row in layout.keys()
            if row["name"] != SENTINEL and row["name"] not in BOUND_WITH_ALT]


def resident_kb(pid):
    """Resident memory in kB: all of it, the program's own (anonymous) and the mapped files'."""
    fields = {}
    with open(f"/proc/{pid}/status", encoding="utf-8") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                fields[key] = int(value.split()[0])
    return fields["VmRSS"], fields["RssAnon"], fields["RssFile"]


def unpaired(events):
    """Presses that a later press of the same key came before their release, and keys the
    target last saw pressed. A release with no press before it is the server's doing, not a
    fault: its own key actions (Ctrl+Alt+F1 ... switch the terminal) take the press."""
    pressed = {}
    faults = []
    for index, event in enumerate(events):
        keycode = event["keycode"]
        if event["kind"] == "press" and pressed.get(keycode):
            faults.append((index, event["name"], "pressed twice"))
        pressed[keycode] = event["kind"] == "press"
    faults += [(None, keycode, "still pressed") for keycode, down in pressed.items() if down]
    return faults


def orphan_releases(events):
    pressed = {}
    count = 0
    for event in events:
        if event["kind"] == "release" and not pressed.get(event["keycode"]):
            count += 1
        pressed[event["keycode"]] = event["kind"] == "press"
    return count


class Result:
    def __init__(self, seed, clicks, events, resident, exit_code, held, seconds):
        self.seed, self.clicks, self.events = seed, clicks, events
        self.resident = resident  # (all, anonymous, file) kB after each batch
        self.exit_code, self.held, self.seconds = exit_code, held, seconds

    @property
    def presses(self):
        return sum(event["kind"] == "press" for event in self.events)

    @property
    def releases(self):
        return sum(event["kind"] == "release" for event in self.events)


def run(clicks, seed=None):
    """Clicks `clicks` random keys in batches of BATCH, then closes the keyboard."""
    seed = int(os.environ.get("OSK_STRESS_SEED", seed if seed is not None else time.time_ns()
                              % 1_000_000))
    print(f"stress: seed {seed}, {clicks} clicks", flush=True)
    chooser = random.Random(seed)
    with X11Desktop() as desk:
        names = keys(desk.layout)
        process, keyboard = desk.start_keyboard()
        _, _, log = desk.start_sink()
        sentinel_keycode = None
        centres = {name: keyboard.centre(name) for name in names + [SENTINEL]}
        resident = []
        started = time.monotonic()
        done = 0
        batches = 0
        while done < clicks:
            count = min(BATCH, clicks - done)
            argv = ["xdotool"]
            for name in [chooser.choice(names) for _ in range(count)] + [SENTINEL]:
                x, y = centres[name]
                argv += ["mousemove", str(x), str(y), "mousedown", "1", "mouseup", "1"]
            desk.run(argv, timeout=600)
            done += count
            batches += 1

            def batch_seen():
                events = log.keys()
                ends = [e for e in events if e["kind"] == "release"
                        and e["keycode"] == (sentinel_keycode or e["keycode"])
                        and e["name"] in ("e", "E")]
                return events if len(ends) >= batches else None

            events = poll(batch_seen, timeout=120, interval=0.1, what=f"batch {batches}")
            if sentinel_keycode is None:
                sentinel_keycode = [e for e in events if e["name"] in ("e", "E")][0]["keycode"]
            resident.append(resident_kb(process.pid))
        seconds = time.monotonic() - started
        desk.close_politely(keyboard.window)
        exit_code = wait_for_exit(process, timeout=30)
        # The key-ups of the close come last; wait for the log to stop growing.
        previous = -1
        while True:
            events = log.keys()
            if len(events) == previous:
                break
            previous = len(events)
            time.sleep(0.5)
        return Result(seed, clicks, events, resident, exit_code, desk.held_keys(), seconds)


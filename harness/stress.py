"""What the stress runs share: random clicks paced as a person clicks, and what the target must
receive for them, counted click by click.

Each click is sent as a person makes one: the pointer moves onto the key, the button goes down,
is held a moment and comes up, then a short pause before the next key. OSK_STRESS_PACE_MS sets
the time from one click to the next (70 ms, about the fastest a person clicks; 2 for the bursts
a script sends) and OSK_STRESS_SEED replays a run.

`Expectation` follows the clicks as the keyboard does (the toggles, Caps Lock) and says what the
target must see: every press and release, and the character of each click whose character the
legends tell (the legend keys and the space bar while Ctrl is not held; Alt leaves the character
as it is, Ctrl makes control characters). The runs compare it with what the target logged and report every
difference.
"""

import os
import random
import time

PACE_MS = float(os.environ.get("OSK_STRESS_PACE_MS", "70"))
# Of each click's time, the button is held down this share (a person holds it some 30 ms).
HELD_SHARE = 0.4

PAIRS = {"LeftShift": "shift", "Rshift": "shift", "Lctrl": "ctrl", "Rctrl": "ctrl",
         "Lalt": "alt", "Ralt": "alt"}
CAPS_LOCK = "Button59"
# Under Ctrl+Alt the X server keeps some presses for itself (the function keys switch the virtual
# terminal, keypad plus and minus the video mode): their releases reach the client, their presses
# never do. The stress does not click them while both are held.
SERVER_KEYS_UNDER_CTRL_ALT = {f"Button{n}" for n in range(2, 14)} | {"Button37", "Button58"}


def seed_of(seed=None):
    chosen = os.environ.get("OSK_STRESS_SEED")
    if chosen:
        return int(chosen)
    return seed if seed is not None else int.from_bytes(os.urandom(4), "little") % 1_000_000


def xdotool_clicks(places, names, pace_ms=PACE_MS):
    """One xdotool command line that clicks the named keys in turn at the pace."""
    held = pace_ms * HELD_SHARE / 1000
    rest = pace_ms * (1 - HELD_SHARE) / 1000
    argv = ["xdotool"]
    for name in names:
        x, y = places[name]
        argv += ["mousemove", str(x), str(y), "mousedown", "1"]
        if held >= 0.001:
            argv += ["sleep", f"{held:.3f}"]
        argv += ["mouseup", "1"]
        if rest >= 0.001:
            argv += ["sleep", f"{rest:.3f}"]
    return argv


class Expectation:
    """The keyboard's visible state, click by click, and what the target must have received."""

    def __init__(self, layout, caps_on=False):
        self.toggles = {name: False for name in PAIRS}
        self.caps = caps_on
        self.clicks = 0
        # One entry per click that sends a key other than a toggle's: its control, and the
        # character it types, or None where the legends do not tell it.
        self.keys = []
        # The presses and releases of the toggles' keys (Shift, Ctrl, Alt) as the toggles send
        # them, for a target that hears every one (Windows).
        self.modifier_presses = 0
        self.modifier_releases = 0
        # Per key clicked, the held pairs around it (for X11, which holds them only around keys
        # while the pointer is over the keyboard).
        self.held_around_keys = 0
        self.legends = {}
        for row in layout.rows:
            base, shifted = row.get("caption"), row.get("shifted_legend")
            if shifted is None or base is None:
                continue
            base, shifted = base.replace("&&", "&"), shifted.replace("&&", "&")
            if len(base) == 1 and len(shifted) == 1:
                self.legends[row["name"]] = (base, shifted)
        space = [row["name"] for row in layout.keys() if row["accessible_name"] == "Space"]
        self.legends[space[0]] = (" ", " ")

    def held(self, pair):
        return any(down for name, down in self.toggles.items() if PAIRS[name] == pair)

    def allowed(self, name):
        """Whether the stress may click the key now."""
        return not (name in SERVER_KEYS_UNDER_CTRL_ALT and self.held("ctrl") and self.held("alt"))

    def click(self, name):
        self.clicks += 1
        if name in PAIRS:
            pair = PAIRS[name]
            was_held = self.held(pair)
            self.toggles[name] = not self.toggles[name]
            if self.toggles[name]:
                self.modifier_presses += 1
            elif not self.held(pair) and was_held:
                self.modifier_releases += 1
            return
        self.held_around_keys += sum(self.held(pair) for pair in ("shift", "ctrl", "alt"))
        self.keys.append((name, self.character(name)))
        if name == CAPS_LOCK:
            self.caps = not self.caps

    def character(self, name):
        if name not in self.legends or self.held("ctrl"):
            return None
        base, shifted = self.legends[name]
        shift = self.held("shift")
        if base.isalpha():
            return base.upper() if shift != self.caps else base
        return shifted if shift else base

    def close(self):
        """The close lets go of Alt, Shift and Ctrl, held or not."""
        self.modifier_releases += 3

    @property
    def characters(self):
        return "".join(character for _, character in self.keys if character is not None)


def choose(chooser, names, expectation):
    while True:
        name = chooser.choice(names)
        if expectation.allowed(name):
            return name


def random_clicks(seed, names, expectation, count):
    """`count` names chosen with the seeded generator, each noted in the expectation."""
    chooser = random.Random(seed)
    chosen = []
    for _ in range(count):
        name = choose(chooser, names, expectation)
        expectation.click(name)
        chosen.append(name)
    return chosen


def click_in_batches(desktop, places, names, seed, expectation, clicks, read, pid, batch=1000,
                     quiet=0.5):
    """Clicks `clicks` random keys in batches of `batch`, each noted in the expectation; after
    each batch waits for the target's log (`read()`) to stop growing and notes the keyboard's
    resident memory. Returns [(clicks so far, kB)] and the seconds the clicks took."""
    memory = []
    started = time.monotonic()
    done = 0
    while done < clicks:
        count = min(batch, clicks - done)
        chosen = random_clicks(seed + done, names, expectation, count)
        desktop.run(xdotool_clicks(places, chosen), timeout=3600)
        done += count
        settled(read, quiet=quiet)
        memory.append((done, resident_kb(pid)[0]))
    return memory, time.monotonic() - started


def settled(read, quiet=1.0, timeout=120.0):
    """What read() returns once it has stopped growing for `quiet` seconds."""
    deadline = time.monotonic() + timeout
    previous = None
    while True:
        current = read()
        if previous is not None and len(current) == len(previous):
            return current
        if time.monotonic() > deadline:
            return current
        previous = current
        time.sleep(quiet)


def differences(figures):
    """Every figure the target saw that is not the expected one, as lines."""
    lines = []
    for what in ("presses", "releases", "characters"):
        expected, received = figures[f"expected_{what}"], figures[f"received_{what}"]
        if expected != received:
            lines.append(f"{what}: expected {expected}, received {received}")
    if figures["expected_text"] != figures["received_text"]:
        expected, received = figures["expected_text"], figures["received_text"]
        at = next((i for i, (a, b) in enumerate(zip(expected, received)) if a != b),
                  min(len(expected), len(received)))
        lines.append(f"characters differ from the {at + 1}th on: expected "
                     f"{expected[at:at + 20]!r}, received {received[at:at + 20]!r}")
    return lines


def report(figures, out=print):
    memory = figures["memory"]
    out(f"stress: seed {figures['seed']}, {figures['clicks']} clicks at "
        f"{figures['pace_ms']:g} ms in {figures['seconds']:.1f} s; presses "
        f"{figures['received_presses']}/{figures['expected_presses']}, releases "
        f"{figures['received_releases']}/{figures['expected_releases']}, characters "
        f"{figures['received_characters']}/{figures['expected_characters']} (received/expected); "
        f"resident memory {memory[0][1] if memory else '-'} kB after {memory[0][0] if memory else '-'}"
        f" clicks, {memory[-1][1] if memory else '-'} kB after {memory[-1][0] if memory else '-'}")


def resident_kb(pid):
    """Resident memory in kB: all of it, the program's own (anonymous) and the mapped files'."""
    fields = {}
    with open(f"/proc/{pid}/status", encoding="utf-8") as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                fields[key] = int(value.split()[0])
    return fields["VmRSS"], fields["RssAnon"], fields["RssFile"]


def memory_growth(figures, out=print):
    """Prints the growth of resident memory from the first to the last thousand clicks; returns
    the failure, if it grew by 1 % or more."""
    memory = figures["memory"]
    if len(memory) < 2:
        return []
    (first_clicks, first), (last_clicks, last) = memory[0], memory[-1]
    growth = (last - first) / first * 100
    out(f"resident memory: {first} kB after {first_clicks} clicks, {last} kB after "
        f"{last_clicks}: {growth:+.2f} %; per thousand {[kb for _, kb in memory]}")
    return [f"resident memory grew by {growth:.2f} %"] if growth >= 1.0 else []

"""Random clicks on the Windows keyboard under Wine, toggles and lock keys among them, paced as
a person clicks, typing into the Win32 sink; then the keyboard is closed. Every key message and
character the sink received is counted against what the clicks sent (harness/stress.py): a
toggle's click sends its key-down, or its key-up once neither toggle of its pair is down, any
other key's click a press and a release, the close three key-ups. Also: each key's press is
followed by its release, nothing is held once the window has closed, the exit code, and the
keyboard's resident memory after each thousand clicks.

The short form runs in the tests (tests/e2e/wine/test_stress.py); the full one is a benchmark
(bench/wine_stress.py)."""

from harness import stress
from harness.desktop import Desktop, wait_for_exit
from harness.settings import setting
from harness.wine import WineSession

PRESSES = ("WM_KEYDOWN", "WM_SYSKEYDOWN")
RELEASES = ("WM_KEYUP", "WM_SYSKEYUP")
CHARACTERS = ("WM_CHAR", "WM_SYSCHAR")
# What the toggles hold, as the sink sees them: Shift, Ctrl, Alt. Two toggles of one key press
# it twice, and the close lets go of all three whether held or not.
HELD_BY_TOGGLES = {0x10, 0x11, 0x12}
BATCH = 1000


def unmatched_key_events(messages):
    """The key events out of order: a release with no press before it is allowed only for the
    toggles' keys (the close's), and every other key's press is followed by its release before
    it is pressed again. Returns a list of faults."""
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


def received_text(messages, expectation):
    """The characters of the clicks whose character is known: each is the characters that came
    between its press and the next key's press."""
    per_key = []
    for name, key, *_rest in messages:
        if name in PRESSES and key not in HELD_BY_TOGGLES:
            per_key.append("")
        elif name in CHARACTERS and per_key:
            per_key[-1] += chr(key)
    return "".join(text for text, (_, character) in zip(per_key, expectation.keys)
                   if character is not None)


def held_keys(wine):
    line = wine.run(setting("OSK_WINDOW_PROBE"), "keys").stdout.strip()
    if not line.startswith("held="):
        raise AssertionError(f"the probe read no keys: {line!r}")
    return set(filter(None, line[len("held="):].split(",")))


def run(clicks, seed=None):
    """One stress run; returns its figures."""
    seed = stress.seed_of(seed)
    print(f"stress: seed {seed}, {clicks} clicks at {stress.PACE_MS:g} ms", flush=True)
    with Desktop() as desktop, WineSession(desktop) as wine:
        _, _, log = wine.start_sink()
        process, keyboard = wine.start_keyboard()
        names = [row["name"] for row in keyboard.layout.keys()]
        # Each key's place, read once: the window does not move during the run.
        places = {name: keyboard.centre(name) for name in names}
        expectation = stress.Expectation(keyboard.layout)
        memory, seconds = stress.click_in_batches(desktop, places, names, seed, expectation,
                                                  clicks, log.messages, process.pid, BATCH,
                                                  quiet=1.0)
        desktop.forget_pointer()
        running = process.poll() is None
        wine.probe("close")
        expectation.close()
        exit_code = wait_for_exit(process, 60, "the keyboard after the stress")
        messages = stress.settled(log.messages, quiet=1.0)
        text = received_text(messages, expectation)
        return dict(
            seed=seed, clicks=clicks, pace_ms=stress.PACE_MS, seconds=seconds, running=running,
            exit_code=exit_code,
            expected_presses=len(expectation.keys) + expectation.modifier_presses,
            received_presses=sum(m[0] in PRESSES for m in messages),
            expected_releases=len(expectation.keys) + expectation.modifier_releases,
            received_releases=sum(m[0] in RELEASES for m in messages),
            expected_text=expectation.characters, received_text=text,
            expected_characters=len(expectation.characters), received_characters=len(text),
            faults=unmatched_key_events(messages), held=held_keys(wine), memory=memory)

"""Random clicks on the Linux keyboard, paced as a person clicks, typing into the key-logging
sink; every press, release and character the sink received, counted against what the clicks
must have sent (harness/stress.py), and the keyboard's memory after each thousand clicks.

The test command runs a short form (tests/e2e/x11/test_stress.py); bench/x11_stress_bench.py
runs the full one. The seed is printed, so a failing run can be repeated with OSK_STRESS_SEED.
"""

import os

from harness import stress
from harness.desktop import wait_for_exit
from harness.x11 import X11Desktop

BATCH = int(os.environ.get("OSK_STRESS_BATCH", "1000"))

# A stock openbox acts on these keys with Alt held (Alt+F4 closes the focused window, Alt+Tab and
# Alt+Escape move the focus, Alt+space opens the window menu, which takes the keyboard,
# Ctrl+Alt+arrows switch desktops), as it should. The stress cannot know for sure that no Alt
# is held (on a busy server openbox may take a click on an Alt toggle for the start of a window
# move), so it leaves them out: the target has to keep the focus it is checked through. Every
# one of them is clicked in the every-key test.
BOUND_WITH_ALT = ("Button5", "Button14", "Button38", "Button75", "Button95", "SpeedButton4",
                  "SpeedButton5", "SpeedButton6", "SpeedButton7")

MODIFIER_KEYSYMS = ("Shift_L", "Control_L", "Alt_L")


def keys(layout):
    return [row["name"] for row in layout.keys() if row["name"] not in BOUND_WITH_ALT]


def unpaired(events):
    """Presses of a key whose release did not come before the key's next press, releases with no
    press, and keys the target last saw pressed."""
    pressed = {}
    faults = []
    for index, event in enumerate(events):
        keycode = event["keycode"]
        down = event["kind"] == "press"
        if down == bool(pressed.get(keycode)):
            faults.append((index, event["name"], "pressed twice" if down else "released twice"))
        pressed[keycode] = down
    faults += [(None, keycode, "still pressed") for keycode, down in pressed.items() if down]
    return faults


def figures_of(seed, expectation, events, modifiers, memory, seconds, exit_code, held):
    """The counts: the toggles' keys go down in the server around each key clicked while one is
    held (the pointer is over the keyboard through the whole run), every other click is one press
    and one release, and a click's character is the text of its press."""
    keys_seen = [event for event in events if event["keycode"] not in modifiers]
    presses = [event for event in keys_seen if event["kind"] == "press"]
    received_text = "".join(
        press["text"] for press, (_, character) in zip(presses, expectation.keys)
        if character is not None)
    expected_text = expectation.characters
    return dict(
        seed=seed, clicks=expectation.clicks, pace_ms=stress.PACE_MS, seconds=seconds,
        expected_presses=len(expectation.keys) + expectation.held_around_keys,
        received_presses=sum(event["kind"] == "press" for event in events),
        expected_releases=len(expectation.keys) + expectation.held_around_keys,
        received_releases=sum(event["kind"] == "release" for event in events),
        expected_characters=len(expected_text), received_characters=len(received_text),
        expected_text=expected_text, received_text=received_text,
        faults=unpaired(events), memory=memory, exit_code=exit_code, held=held)


def run(clicks, seed=None):
    """Clicks `clicks` random keys in batches of BATCH, then closes the keyboard."""
    seed = stress.seed_of(seed)
    print(f"stress: seed {seed}, {clicks} clicks at {stress.PACE_MS:g} ms", flush=True)
    with X11Desktop() as desk:
        names = keys(desk.layout)
        process, keyboard = desk.start_keyboard()
        _, _, log = desk.start_sink()
        modifiers = {int(desk.probe("keycode", keysym)) for keysym in MODIFIER_KEYSYMS}
        expectation = stress.Expectation(desk.layout)
        places = {name: keyboard.centre(name) for name in names}
        memory, seconds = stress.click_in_batches(desk, places, names, seed, expectation, clicks,
                                                  log.keys, process.pid, BATCH)
        desk.close_politely(keyboard.window)
        expectation.close()
        exit_code = wait_for_exit(process, timeout=30)
        events = stress.settled(log.keys, quiet=0.5)
        return figures_of(seed, expectation, events, modifiers, memory, seconds, exit_code,
                          desk.held_keys())

#!/usr/bin/env python3
"""The keyboard at work where there is no display: a private Xvfb with openbox, the key-logging
sink as the target, and a sample sentence typed by clicking the keyboard's keys.

    python3 scripts/demo.py BUILD_DIR

Prints what the target received and where the screenshot went; ends with 0 only if the text
arrived intact.
"""

import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SENTENCE = "Hello, world! 123"

# The key of each character of the sentence, and whether Shift is needed for it.
KEYS = {"H": ("Button65", True), "e": ("Button41", False), "l": ("Button68", False),
        "o": ("Button47", False), ",": ("Button83", False), " ": ("Button95", False),
        "w": ("Button40", False), "r": ("Button42", False), "d": ("Button62", False),
        "!": ("Button18", True), "1": ("Button18", False), "2": ("Button19", False),
        "3": ("Button20", False)}


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/linux"))
    os.environ.update({
        "OSK_PROGRAM": os.path.join(build, "platform/x11/onscreen-keyboard"),
        "OSK_SINK": os.path.join(build, "tests/sink/x11/x11_keylog_sink"),
        "OSK_SOURCE_DIR": ROOT,
    })
    sys.path.insert(0, os.path.join(ROOT, "tests/e2e/x11"))
    from keyboard_session import KeyboardDesktop  # noqa: E402

    screenshot = os.path.join(build, "demo-screenshot.png")
    with KeyboardDesktop() as desk:
        print(f"Private desktop on display {desk.display}: openbox, a text target, the keyboard.")
        _, keyboard = desk.start_keyboard()
        _, _, log = desk.start_sink()
        print(f"Clicking the keys of {SENTENCE!r} ...")
        shifted = False
        for character in SENTENCE:
            control, shift = KEYS[character]
            if shift != shifted:
                desk.click_control(keyboard, "LeftShift")
                shifted = shift
            desk.click_control(keyboard, control)
        if shifted:
            desk.click_control(keyboard, "LeftShift")
        expected = sum(2 for _ in SENTENCE) + 2 * sum(1 for c in SENTENCE if KEYS[c][1])
        try:
            log.wait_for_keys(expected, "key events at the target")
        except AssertionError:
            pass
        received = "".join(key["text"] for key in log.keys() if key["kind"] == "press")
        desk.screenshot(screenshot)
    print(f"The target received: {received!r}")
    print(f"Screenshot of the desktop: {screenshot}")
    if received != SENTENCE:
        print("The text did NOT arrive intact.")
        return 1
    print("The text arrived intact.")
    return 0


if __name__ == "__main__":
    if shutil.which("Xvfb") is None or shutil.which("openbox") is None:
        sys.exit("The demo needs Xvfb and openbox: scripts/install-deps.sh demo")
    sys.exit(main())

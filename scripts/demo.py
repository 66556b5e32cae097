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


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/linux"))
    # The build writes the form layout beside the programs (the form_layout target).
    os.environ.update({
        "OSK_PROGRAM": os.path.join(build, "platform/linux/onscreen-keyboard"),
        "OSK_SINK": os.path.join(build, "tests/sink/x11/x11_keylog_sink"),
        # Moves the pointer between clicks once no button is down (see harness/keyboard.py).
        "OSK_KEYMAP_PROBE": os.path.join(build, "tests/sink/x11/x11_keymap_probe"),
        "OSK_LAYOUT": os.path.join(build, "form-layout.json"),
    })
    sys.path.insert(0, ROOT)
    from harness.x11 import X11Desktop  # noqa: E402

    screenshot = os.path.join(build, "demo-screenshot.png")
    with X11Desktop() as desk:
        print(f"Private desktop on display {desk.display}: openbox, a text target, the keyboard.")
        _, keyboard = desk.start_keyboard()
        _, _, log = desk.start_sink()
        print(f"Clicking the keys of {SENTENCE!r} ...")
        keyboard.type(SENTENCE)
        typing = desk.layout.typing()
        expected = 2 * len(SENTENCE) + 2 * sum(typing[c][1] for c in SENTENCE)
        try:
            log.wait_for_keys(expected, "key events at the target")
        except AssertionError:
            pass
        received = log.typed()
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

#!/usr/bin/env python3
"""Fails on an include that runs from a lower layer of the program to a higher one.

The layers, from the bottom: the window toolkit, the keys, the legends, the keyboard itself,
and on top the platform layers, which never include one another. The core includes no header
of a window system. Tests, tools and benchmarks sit above everything and are not checked."""
import pathlib
import re
import sys

LAYERS = ["toolkit", "keys", "legends", "keyboard", "platform"]
WINDOW_SYSTEM_HEADERS = re.compile(r"^(windows|winuser|commctrl|X11/.*)\.h$", re.IGNORECASE)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def platform_of(path):
    parts = path.split("/")
    return parts[1] if parts[0] == "platform" and len(parts) > 2 else None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    faults = []
    for layer in LAYERS:
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            name = source.relative_to(root).as_posix()
            own = layer_of(name)
            for number, line in enumerate(source.read_text().splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, included = match.groups()
                where = f"{name}:{number}: includes {included}"
                if quote == "<":
                    if own < LAYERS.index("platform") and WINDOW_SYSTEM_HEADERS.match(included):
                        faults.append(f"{where}, a window system's header, in the core")
                    continue
                target = layer_of(included)
                if target is None:
                    faults.append(f"{where}, which is in no layer")
                elif target > own:
                    faults.append(f"{where}, from the higher layer {LAYERS[target]}")
                elif platform_of(name) and platform_of(included) not in (None, platform_of(name)):
                    faults.append(f"{where}, another platform's file")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

"""Pixels of a screenshot, read through ImageMagick."""

import re
import subprocess


def pixels(image, x, y, width, height):
    """The (r, g, b) of a rectangle of `image`, row by row."""
    out = subprocess.run(["convert", image, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                          "-depth", "8", "txt:-"], check=True, capture_output=True,
                         text=True).stdout
    found = {}
    for line in out.splitlines()[1:]:
        match = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
        if match:
            px, py, r, g, b = (int(v) for v in match.groups())
            found[(px, py)] = (r, g, b)
    return [[found[(px, py)] for px in range(width)] for py in range(height)]


def colour_count(image, x, y, width, height):
    return len({pixel for row in pixels(image, x, y, width, height) for pixel in row})

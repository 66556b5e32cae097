"""The Wayland keyboard under a second wlroots compositor, Phosh's phoc, headless with its stock
configuration, clicked through a virtual pointer as a touch screen clicks (phoc has no command
for the seat's pointer): sway's cases of typing, toggles, locks, copies, the strip and every
end, run again here."""

import unittest

import test_sway
from harness.wayland import PhocDesktop


class Typing(test_sway.Typing):
    desktop = PhocDesktop


class Strip(test_sway.Strip):
    desktop = PhocDesktop


class Ends(test_sway.Ends):
    desktop = PhocDesktop


if __name__ == "__main__":
    unittest.main()

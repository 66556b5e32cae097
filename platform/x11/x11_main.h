#pragma once

// The keyboard on the X display named by DISPLAY; returns the exit status.
int X11Main();

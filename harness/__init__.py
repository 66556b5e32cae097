"""The programs on a private X desktop, for the end-to-end tests, the benchmarks and the demo.

desktop   Xvfb with openbox, xdotool, and polling with a deadline
settings  the paths a run is given through the environment
layout    the form layout the build writes (form-layout.json), and what each character types
keyboard  clicks on the keyboard's controls by name
sinks     the logs of the two key-logging sinks
x11       the Linux program and its helpers on a desktop
wine      the Windows programs under Wine, each test on its own copy of a prepared prefix
"""

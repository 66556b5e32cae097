"""What the tests of endings share: toggles held down, a program started without core dumps,
and the processes a keyboard left behind."""

import os
import resource

from harness.desktop import poll

TOGGLES = ("LeftShift", "Rshift", "Lctrl", "Rctrl", "Lalt", "Ralt")


def no_core_dumps():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def hold_every_toggle(desk, keyboard):
    """Puts the six toggles down; returns the keycodes the server then holds."""
    for toggle in TOGGLES:
        keyboard.click(toggle)
    # The server holds Shift and Ctrl once the pointer is off the keyboard (Alt only around the
    # keys sent), each held by two toggles: two keys down.
    desk.move_pointer(5, 5)
    return poll(lambda: (lambda held: held if len(held) == 2 else None)(desk.held_keys()),
                what="two modifiers held by the six toggles")


def children(pid):
    """The pids whose parent is pid (the keyboard's watchdog)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def stderr_of(process):
    """What an ended process wrote on its stderr pipe."""
    with process.stderr:
        return process.stderr.read()


def open_files(pid):
    """What a process's file descriptors refer to: {fd: "pipe:[...]", "socket:[...]", path}."""
    folder = f"/proc/{pid}/fd"
    return {int(fd): os.readlink(os.path.join(folder, fd)) for fd in os.listdir(folder)}

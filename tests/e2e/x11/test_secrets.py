"""Keystrokes are secrets: through a typing session under strace, the keyboard and its watchdog
open no file for writing, write nowhere but to their display connections and the watchdog's
pipe, put no typed key in that pipe, and read no file but what Xlib, fontconfig and the cursor
theme read."""

import codecs
import os
import re
import unittest

from harness.desktop import poll, wait_for_exit
from harness.settings import setting
from harness.keyboard import Keyboard
from harness.x11 import X11Desktop

# What the libraries read: the loader, fontconfig, Xlib's locale, error database and resources
# (~/.Xdefaults, when the server has none), the cursor
# theme. "~" is the session's home.
READ_PREFIXES = ("/etc/ld.so.", "/lib/", "/lib64/", "/usr/lib/", "/etc/fonts/", "/usr/share/fonts",
                 "/usr/share/fontconfig/", "/usr/local/share/fonts", "/var/cache/fontconfig/",
                 "/usr/share/X11/", "/usr/share/icons/", "/usr/share/pixmaps/",
                 "~/.cache/fontconfig", "~/.config/fontconfig", "~/.fontconfig", "~/.fonts",
                 "~/.local/share/fonts", "~/.icons/", "~/.local/share/icons", "~/.Xauthority",
                 "~/.Xdefaults")
# Directories fontconfig looks at, and the link by which a library finds the program itself.
READ_EXACT = ("/usr/share", "/usr/local/share", "~", "~/.local/share", "/proc/self/exe")
WRITE_CALLS = ("write", "writev", "pwrite64", "pwritev", "pwritev2", "sendto", "sendmsg",
               "sendmmsg")
CHANGE_CALLS = ("mkdir", "mkdirat", "unlink", "unlinkat", "rename", "renameat", "renameat2",
                "link", "linkat", "symlink", "symlinkat", "truncate", "chmod", "fchmodat",
                "chown", "fchownat", "utimensat", "creat")
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
TRACED = ",".join(("%file", "pipe2", "clone", "clone3", "fork", "connect") + WRITE_CALLS)

CALL = re.compile(r"^(\d+) +(\w+)\((.*)$")
PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')
FD = re.compile(r"^(\d+)<([^>]*)>")


def written_bytes(arguments):
    """The buffer of a write() as strace -x shows it."""
    return codecs.escape_decode(PATH.search(arguments)[1])[0]


def whole_calls(lines):
    """The trace with each call on one line: strace splits a call that another thread's call
    came in the middle of into its unfinished start and its resumed end."""
    started, whole = {}, []
    for line in lines:
        unfinished = re.match(r"^(\d+) +(.*) <unfinished \.\.\.>$", line)
        if unfinished:
            started[unfinished[1]] = unfinished[2]
            continue
        resumed = re.match(r"^(\d+) +<\.\.\. \w+ resumed>(.*)$", line)
        if resumed and resumed[1] in started:
            whole.append(f"{resumed[1]} {started.pop(resumed[1])}{resumed[2]}")
            continue
        whole.append(line)
    return whole


def thread_ids(lines):
    """The ids of the threads that clone() made in the trace, whose calls are their process's."""
    threads, cloning = set(), set()
    for line in lines:
        pid, _, rest = line.partition(" ")
        rest = rest.lstrip()
        made = re.search(r"= (\d+)$", rest)
        if re.match(r"clone3?\(", rest) and "CLONE_THREAD" in rest:
            if made:
                threads.add(int(made[1]))
            else:
                cloning.add(pid)
        elif rest.startswith("<... clone") and pid in cloning:
            cloning.discard(pid)
            if made:
                threads.add(int(made[1]))
    return threads


class Secrets(unittest.TestCase):
    def test_a_typing_session_writes_and_reads_nothing_of_its_own(self):
        with X11Desktop() as desk:
            home = os.path.join(desk.tmp, "home")
            os.mkdir(home)
            trace = os.path.join(desk.tmp, "trace")
            env = dict(desk.env, HOME=home)
            env.pop("XAUTHORITY", None)
            tracer = desk.start(["strace", "-f", "-yy", "-x", "-s", "64", "-o", trace, "-e",
                                 f"trace={TRACED}", setting("OSK_PROGRAM")], env=env)
            keyboard = Keyboard(desk, desk.wait_for_window(desk.layout.title, timeout=60),
                                desk.layout)
            desk.wait_until_viewable(keyboard.window)
            _, _, log = desk.start_sink()
            modifiers = set()
            # Over the keyboard a toggle's key goes down only around the next key.
            for toggle, modifier, key in (("LeftShift", "Shift_L", "Button41"),
                                          ("Lctrl", "Control_L", "Button42"),
                                          ("Ralt", "Alt_L", "Button43")):
                keyboard.click(toggle)
                modifiers.add(desk.probe("keycode", modifier))
                keyboard.click(key)
                keyboard.click(toggle)
            keyboard.click("Button59")
            keyboard.click("Button59")
            modifiers = {int(keycode) for keycode in modifiers}
            typed = {event["keycode"] for event in log.wait_for_keys(14)} - modifiers
            desk.close_politely(keyboard.window)
            self.assertEqual(wait_for_exit(tracer, timeout=30), 0)
            with open(trace, encoding="utf-8", errors="replace") as lines:
                lines = lines.read().splitlines()
        calls = [(int(m[1]), m[2], m[3]) for m in map(CALL.match, whole_calls(lines)) if m]

        def path_of(arguments):
            found = PATH.search(arguments)
            path = found[1] if found else ""
            return "~" + path[len(home):] if path.startswith(home) else path

        # strace names each thread by its own id; the keyboard's threads are the keyboard.
        programs = {pid for pid, _, _ in calls} - thread_ids(lines)
        self.assertEqual(len(programs), 2, "the keyboard and its watchdog")
        # The watchdog's pipe is the one made just before the watchdog's process.
        display_sockets, watchdog_pipe, last_pipe = set(), None, None
        for pid, name, arguments in calls:
            if name == "connect" and ".X11-unix/X" in arguments:
                display_sockets.add(re.search(r"\[(\d+)", arguments)[1])
            if name == "pipe2":
                last_pipe = re.search(r"pipe:\[(\d+)\]", arguments)[1]
            if (name in ("clone", "clone3") and "CLONE_THREAD" not in arguments and
                    watchdog_pipe is None):
                watchdog_pipe = last_pipe

        opened, written, pipe_keycodes, faults = set(), set(), set(), []
        for pid, name, arguments in calls:
            if name in CHANGE_CALLS or (name.startswith("open") and
                                        any(flag in arguments for flag in WRITE_FLAGS)):
                faults.append(f"{name} {path_of(arguments)}")
            elif name in WRITE_CALLS:
                fd = FD.match(arguments)
                target = fd[2] if fd else arguments[:40]
                inode = re.search(r"\[(\d+)", target)
                if target.startswith("UNIX-STREAM") and inode and inode[1] in display_sockets:
                    written.add("display")
                elif target == f"pipe:[{watchdog_pipe}]":
                    written.add("watchdog pipe")
                    record = written_bytes(arguments.split(">", 1)[1])
                    pipe_keycodes |= set(record[0::2])
                else:
                    faults.append(f"{name} to {target}")
            elif name not in ("execve", "pipe2", "clone", "clone3", "connect"):
                path = path_of(arguments)
                if path and not (path.startswith(READ_PREFIXES) or path in READ_EXACT):
                    opened.add(f"{name} {path}")
        self.assertEqual(faults, [])
        self.assertEqual(sorted(opened), [])
        self.assertEqual(written, {"display", "watchdog pipe"})
        self.assertEqual(pipe_keycodes, modifiers)
        self.assertEqual(pipe_keycodes & typed, set())


if __name__ == "__main__":
    unittest.main()

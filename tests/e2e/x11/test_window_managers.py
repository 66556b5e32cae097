"""What the window manager decides, under each one our users run (OSK_WINDOW_MANAGER), with the
configuration its package installs:

- no click on the keyboard takes the focus from the application typed into (xterm, a GTK and a
  Qt editor): not a key, the frame's title bar, the ground between the keys, a lamp or its
  label, nor a second start;
- a tap that moves the pointer onto the keyboard and presses in the same request, as a touch
  screen sends it, reaches the keyboard with every toggle held, with and without CPU load;
- the keyboard is on every workspace.
"""

import json
import os
import re
import subprocess
import time
import unittest

from harness.desktop import poll, wait_for_exit
from harness.settings import setting
from harness.x11 import X11Desktop

WINDOW_MANAGER = os.environ.get("OSK_WINDOW_MANAGER") or "openbox"
SHIFT_MASK, CONTROL_MASK, MOD1_MASK = 0x1, 0x4, 0x8
TOGGLES = {"LeftShift": ("Shift_L", SHIFT_MASK), "Rshift": ("Shift_L", SHIFT_MASK),
           "Lctrl": ("Control_L", CONTROL_MASK), "Rctrl": ("Control_L", CONTROL_MASK),
           "Lalt": ("Alt_L", MOD1_MASK), "Ralt": ("Alt_L", MOD1_MASK)}
MODIFIER_NAMES = {"Shift_L", "Control_L", "Alt_L"}
# The letter tapped, and the one clicked after: i3 binds Alt with most other letters, as a
# physical Alt+letter would reach it.
LETTER, MARKER = "Button45", "Button47"
WHITE = (255, 255, 255)

# The editors keep no session bus or accessibility bus of their own here: without a bus they
# start as a single window, as they do when their first copy is the only one.
EDITOR_ENVIRONMENT = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent", "NO_AT_BRIDGE": "1"}
EDITORS = {"mousepad": "Untitled 1 - Mousepad", "featherpad": "Untitled"}


def root_child(desk, window):
    """The window's frame: its ancestor that is a child of the root (itself if unframed)."""
    while True:
        out = desk.run(["xwininfo", "-tree", "-id", str(window)])
        fields = dict(line.strip().split(":", 1) for line in out.splitlines()
                      if line.strip().startswith(("Root window id", "Parent window id")))
        root, parent = (int(fields[key].split()[0], 16)
                        for key in ("Root window id", "Parent window id"))
        if parent == root:
            return window
        window = parent


def ground_point(layout):
    """A point of the client area (layout pixels) on no control."""
    width, height = layout.client_size
    for y in range(1, height, 2):
        for x in range(1, width, 2):
            if not any(row["left"] <= x < row["left"] + row["width"]
                       and row["top"] <= y < row["top"] + row["height"] for row in layout.rows):
                return x, y
    raise AssertionError("the form has no ground")


def descendants(pids):
    """The processes and every process they started that is still their descendant."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                    parent = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], list(pids)
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


class Focus(unittest.TestCase):
    """One keyboard, and each application focused in turn under it."""

    @classmethod
    def setUpClass(cls):
        cls.desk = X11Desktop(window_manager=WINDOW_MANAGER).__enter__()
        _, cls.keyboard = cls.desk.start_keyboard()

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def actions(self):
        """Every click on the keyboard's window and its frame that must leave the focus alone."""
        desk, keyboard = self.desk, self.keyboard
        x, y, width, _ = desk.geometry(keyboard.window)
        frame = desk.geometry(root_child(desk, keyboard.window))
        ground = ground_point(desk.layout)

        def second_start():
            process = desk.start([setting("OSK_PROGRAM")])
            self.assertEqual(wait_for_exit(process, what="the second copy"), 0)

        # fluxbox shades a window whose title bar is clicked within its double-click time of
        # another click, wherever that one landed.
        def title_bar():
            time.sleep(0.5)
            desk.click(x + width // 3, (frame[1] + y) // 2)
            time.sleep(0.5)

        yield "a key", lambda: keyboard.click("Button76")
        # i3 draws no title over a window it tiles; the keyboard floats, with a title bar. jwm
        # binds a press there to a move, which under this test's clicks opens its root menu.
        if frame[1] < y and WINDOW_MANAGER != "jwm":
            yield "the title bar", title_bar
        yield "the ground", lambda: desk.click(*keyboard.at(*ground))
        yield "a lamp", lambda: keyboard.click("Shape2")
        yield "a lamp's label", lambda: keyboard.click("Label3")
        yield "a second start", second_start

    def check_focus_stays(self, window, typed):
        """Each action, then "e"; `typed()` says how many the application has had."""
        for count, (what, act) in enumerate(self.actions(), start=1):
            with self.subTest(what):
                act()
                self.keyboard.click("Button41")
                poll(lambda: typed() >= count, what=f"the key after {what} to arrive")
                self.assertEqual(self.desk.focused_window(), window, f"focus moved by {what}")

    def test_xterm_keeps_the_focus(self):
        desk = self.desk
        path = os.path.join(desk.tmp, "typed.txt")
        process = desk.start([setting("OSK_XTERM"), "-T", "osk-xterm", "-geometry", "60x10+40+40",
                              "-e", "sh", "-c", f"stty raw; cat > '{path}'"])
        try:
            window = desk.wait_for_window("osk-xterm")
            poll(lambda: os.path.exists(path), what="cat to start")
            poll(lambda: desk.focused_window() == window, what="xterm to have the focus")

            def typed():
                with open(path, "rb") as file:
                    return file.read().count(b"e")

            self.check_focus_stays(window, typed)
            with open(path, "rb") as file:
                self.assertEqual(file.read(), b"z" + b"e" * len(list(self.actions())))
        finally:
            process.terminate()
            process.wait()

    def test_the_gtk_and_qt_editors_keep_the_focus(self):
        desk = self.desk
        # Qt makes a runtime folder in TMPDIR when the session names none.
        runtime = os.path.join(desk.tmp, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(desk.env, **EDITOR_ENVIRONMENT, HOME=desk.tmp, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(desk.tmp, "config"))
        for editor, title in EDITORS.items():
            with self.subTest(editor):
                process = desk.start([editor], env=env)
                try:
                    window = desk.wait_for_window(title)
                    poll(lambda: desk.focused_window() == window, what=f"{editor} focused")
                    # The title marks the document changed once the first key has arrived.
                    self.keyboard.click("Button41")
                    changed = r"\*" + re.escape(title)
                    poll(lambda: desk.search(changed), what=f"the key to reach {editor}")
                    for what, act in self.actions():
                        act()
                        self.keyboard.click("Button41")
                        poll(lambda: desk.focused_window() == window, timeout=2,
                             what=f"{editor} to keep the focus after {what}")
                finally:
                    process.terminate()
                    process.wait()
                poll(lambda: not desk.search(changed), what=f"{editor} to close")


class Taps(unittest.TestCase):
    """Touch taps: the press comes in the request that brings the pointer onto the keyboard."""

    @classmethod
    def setUpClass(cls):
        cls.desk = X11Desktop(window_manager=WINDOW_MANAGER).__enter__()
        _, cls.keyboard = cls.desk.start_keyboard()
        _, cls.sink, cls.log = cls.desk.start_sink()
        x, y, width, height = cls.desk.geometry(cls.sink)
        cls.away = (x + width // 2, y + height // 2)

    @classmethod
    def tearDownClass(cls):
        cls.desk.__exit__(None, None, None)

    def tap(self, control):
        x, y = self.keyboard.centre(control)
        ox, oy = self.keyboard.origin()
        self.desk.run(["xdotool", "mousemove", "--window", str(self.keyboard.window),
                       str(x - ox), str(y - oy), "click", "1", "getmouselocation"])
        self.desk.forget_pointer()

    def letters_until_o(self):
        """The letters pressed since the last call, once "o" has come and gone."""
        new = self.log.keys_up_to("o", self.before)
        self.before += len(new)
        return [(k["name"].lower(), k["state"] & (SHIFT_MASK | CONTROL_MASK | MOD1_MASK))
                for k in new if k["kind"] == "press" and k["name"] not in MODIFIER_NAMES]

    def lost_taps(self):
        """For each toggle, a tap on it that lets it go and a tap on a letter with it held;
        returns the taps that did not reach the keyboard."""
        lost = []
        for toggle, (_, mask) in TOGGLES.items():
            for onto in (toggle, LETTER):
                self.keyboard.click(toggle)
                self.desk.move_pointer(*self.away)
                self.tap(onto)
                self.keyboard.click(MARKER)
                if onto == LETTER:
                    self.keyboard.click(toggle)
                letters = self.letters_until_o()
                if onto == toggle:
                    reached = letters == [("o", 0)]
                else:
                    reached = letters == [("u", mask), ("o", mask)]
                if not reached:
                    lost.append((toggle, onto, letters))
                    # Set back: the toggle that stayed held is let go.
                    if onto == toggle:
                        self.keyboard.click(toggle)
                self.assertEqual(self.desk.focused_window(), self.sink)
        self.assertEqual(self.desk.held_keys(), [])
        return lost

    def test_taps_reach_the_keyboard(self):
        self.before = len(self.log.keys())
        self.assertEqual(self.lost_taps(), [])

    # The server, the window manager and the keyboard share one processor with a program that
    # never sleeps, as on a busy machine, whatever the number of processors.
    def test_taps_reach_the_keyboard_under_load(self):
        self.before = len(self.log.keys())
        processor = {min(os.sched_getaffinity(0))}
        everywhere = os.sched_getaffinity(0)
        desktop = descendants([process.pid for process in self.desk.processes])
        busy = subprocess.Popen(["sh", "-c", "while :; do :; done"])
        try:
            for pid in desktop + [busy.pid]:
                os.sched_setaffinity(pid, processor)
            lost = self.lost_taps()
        finally:
            busy.kill()
            busy.wait()
            for pid in desktop:
                try:
                    os.sched_setaffinity(pid, everywhere)
                except ProcessLookupError:
                    pass
        self.assertEqual(lost, [])


class Workspaces(unittest.TestCase):
    def test_the_keyboard_is_on_every_workspace(self):
        with X11Desktop(window_manager=WINDOW_MANAGER) as desk:
            _, keyboard = desk.start_keyboard()
            lamp = keyboard.centre("Shape1")
            poll(lambda: desk.pixel(*lamp) == WHITE, what="the keyboard drawn")

            def i3_focused_workspace():
                workspaces = json.loads(desk.run(["i3-msg", "-t", "get_workspaces"]))
                return [w["name"] for w in workspaces if w["focused"]]

            def switch(number):
                # i3 makes a workspace when it is first asked for, by name, and drops one left
                # empty; the others number theirs from 0.
                if WINDOW_MANAGER == "i3":
                    desk.run(["i3-msg", "workspace", "number", str(number + 1)])
                    poll(lambda: i3_focused_workspace() == [str(number + 1)],
                         what=f"workspace {number + 1}")
                    return
                desk.run(["wmctrl", "-s", str(number)])
                poll(lambda: f"= {number}" in desk.run(
                    ["xprop", "-root", "_NET_CURRENT_DESKTOP"]), what=f"workspace {number}")

            for number in (1, 0, 1):
                with self.subTest(workspace=number):
                    switch(number)
                    poll(lambda: "IsViewable" in desk.run(["xwininfo", "-id",
                                                          str(keyboard.window)]),
                         what="the keyboard mapped on the workspace")
                    poll(lambda: desk.pixel(*lamp) == WHITE, what="the keyboard on screen")


if __name__ == "__main__":
    unittest.main()

"""The logs of the two key-logging sinks (tests/sink): what the focused target received."""

from harness.desktop import poll


class SinkLog:
    """A log the sink appends to; a line counts once its newline is written."""

    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, encoding="utf-8") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        return [line for line in text.split("\n")[:-1] if line]


class X11SinkLog(SinkLog):
    """The X11 sink's lines: key events as dicts, and focus changes."""

    def keys(self):
        events = []
        for words in (line.split() for line in self.lines()):
            if words[0] in ("press", "release"):
                fields = dict(word.split("=", 1) for word in words[1:])
                # XLookupString's text, which is Latin-1 outside a UTF-8 locale.
                raw = b"" if fields["text"] == "-" else bytes.fromhex(fields["text"])
                try:
                    text = raw.decode()
                except UnicodeDecodeError:
                    text = raw.decode("latin-1")
                events.append({"kind": words[0], "keycode": int(fields["keycode"]),
                               "name": fields["name"], "state": int(fields["state"], 16),
                               "text": text})
        return events

    def focus_changes(self):
        return [line.split()[0] for line in self.lines() if line.startswith("focus")]

    def wait_for_keys(self, count, what="key events"):
        return poll(lambda: (lambda keys: keys if len(keys) >= count else None)(self.keys()),
                    what=f"{count} {what}")

    def typed(self):
        return "".join(key["text"] for key in self.keys() if key["kind"] == "press")


class Win32SinkLog(SinkLog):
    """The Win32 sink's lines: the keyboard messages its window received, in order."""

    def sink_window(self):
        for line in self.lines():
            if line.startswith("ready hwnd="):
                return int(line.split("=")[1], 16)
        return None

    def activated(self):
        return any(line == "WM_ACTIVATE state=1" for line in self.lines())

    def messages(self):
        """(message, wparam, scan, extended, foreground) for every keyboard message."""
        found = []
        for line in self.lines():
            if not line.startswith(("WM_KEY", "WM_SYSKEY", "WM_CHAR", "WM_SYSCHAR",
                                    "WM_DEADCHAR")):
                continue
            name, *fields = line.split()
            values = dict(field.split("=") for field in fields)
            found.append((name, int(values["wparam"], 16), int(values["scan"], 16),
                          int(values["ext"]), int(values["fg"], 16)))
        return found

    def wait_for(self, count, timeout=10.0):
        """The first `count` messages, once they have all arrived."""
        poll(lambda: len(self.messages()) >= count, timeout=timeout,
             what=f"{count} keyboard messages in the sink")
        return self.messages()[:count]

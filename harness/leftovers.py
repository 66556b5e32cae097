"""What a test run leaves behind, and how the harness tells it apart from other runs.

ctest gives every run a marker that each of its processes inherits (OSK_TEST_RUN) and a
temporary folder of its own (TMPDIR; see cmake/test-run.cmake). Some programs put files where
they always do, whatever TMPDIR says (Xvfb its lock in /tmp, dbus-daemon its socket); the
harness notes each of those in the run's ledger, so the check after the run looks at exactly
those and at nothing another run made.
"""

import os
import signal
import time

MARKER = "OSK_TEST_RUN"
LEDGER = ".made-elsewhere"


def run_folder():
    """The run's temporary folder, or None outside a ctest run."""
    if not os.environ.get(MARKER):
        return None
    return os.environ.get("TMPDIR")


def note_made_elsewhere(path, pid=None):
    """Records a file a program of this run makes outside the run's folder; with `pid`, the
    file is that process's lock file, holding its pid."""
    folder = run_folder()
    if folder is None:
        return
    with open(os.path.join(folder, LEDGER), "a", encoding="utf-8") as ledger:
        ledger.write(f"{path}\t{pid or ''}\n")


def made_elsewhere(folder):
    try:
        with open(os.path.join(folder, LEDGER), encoding="utf-8") as ledger:
            lines = ledger.read().splitlines()
    except FileNotFoundError:
        return []
    return [tuple(line.split("\t", 1)) for line in lines if line]


def still_ours(path, pid):
    """Whether a noted file is still there and still the one this run's program made."""
    try:
        if not pid:
            return os.path.lexists(path)
        with open(path, encoding="ascii", errors="replace") as file:
            return file.read().strip() == pid
    except OSError:
        return False


def _stat(pid):
    """(state, parent, process group) of a process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as file:
            fields = file.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return fields[0], int(fields[1]), int(fields[2])


def living_processes():
    """{pid: (state, parent, process group)} of every process but the zombies."""
    found = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            stat = _stat(int(name))
            if stat and stat[0] != "Z":
                found[int(name)] = stat
    return found


def group_members(group):
    return [pid for pid, (_, _, pgid) in living_processes().items() if pgid == group]


def end_group(group, grace=5.0):
    """Ends every process of a process group, however far from its leader: SIGTERM first, so
    each can clean up (a D-Bus daemon removes its socket), then SIGKILL what is left."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(group, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + grace
        while group_members(group) and time.monotonic() < deadline:
            time.sleep(0.02)
        if not group_members(group):
            return


def environment_of(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as file:
            entries = file.read().split(b"\0")
    except OSError:
        return {}
    return dict(entry.decode(errors="replace").partition("=")[::2] for entry in entries if entry)

"""`start`: makes the run's temporary folder, before any other test. `check`: after every other
test, fails if a process of this run is still alive outside ctest's own tree of running tests,
if anything is left in the run's folder, or if a file the harness noted outside it is still
there. What it finds it then ends and removes, so a failed check leaves nothing either.

usage: run_leftovers.py start|check
"""

import os
import shutil
import signal
import sys
import time

from harness.leftovers import (LEDGER, MARKER, environment_of, living_processes, made_elsewhere,
                               run_folder, still_ours)

GRACE = 10.0  # for what is ending as the last test ends


def outliving_processes(marker):
    """Processes of this run that no running test owns: neither this check, nor ctest, nor
    anything still below ctest."""
    processes = living_processes()
    ctest = os.getppid()

    def below_ctest(pid):
        seen = set()
        while pid in processes and pid not in seen:
            if pid == ctest:
                return True
            seen.add(pid)
            pid = processes[pid][1]
        return False

    return [pid for pid in processes if pid != os.getpid() and not below_ctest(pid)
            and environment_of(pid).get(MARKER) == marker]


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as file:
            return file.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "(gone)"


def leftovers(folder, marker):
    processes = outliving_processes(marker)
    names = os.listdir(folder) if os.path.isdir(folder) else []
    files = sorted(os.path.join(folder, name) for name in names if name != LEDGER)
    elsewhere = [path for path, pid in made_elsewhere(folder) if still_ours(path, pid)]
    return processes, files, elsewhere


def check(folder, marker):
    deadline = time.monotonic() + GRACE
    while True:
        processes, files, elsewhere = leftovers(folder, marker)
        if not (processes or files or elsewhere) or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    report = [f"process {pid} still runs: {command_line(pid)}" for pid in processes]
    report += [f"left in the run's temporary folder: {path}" for path in files]
    report += [f"left behind: {path}" for path in elsewhere]
    for pid in processes:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    for path in elsewhere:
        try:
            os.unlink(path)
        except OSError:
            pass
    shutil.rmtree(folder, ignore_errors=True)
    if report:
        print("The run left behind:\n  " + "\n  ".join(report))
        return 1
    print("Nothing of the run is left: no process, no temporary file.")
    return 0


def main():
    marker, folder = os.environ.get(MARKER), run_folder()
    if not marker or not folder:
        print(f"{MARKER} is not set: run this through ctest")
        return 1
    if sys.argv[1] == "start":
        os.makedirs(folder, exist_ok=True)
        print(f"run {marker}: temporary files in {folder}")
        return 0
    return check(folder, marker)


if __name__ == "__main__":
    sys.exit(main())

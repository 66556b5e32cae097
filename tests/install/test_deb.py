"""The .deb that CPack makes is one lintian finds no error or warning in, installs the program
where the desktop finds it, with its manual page, metainfo, copyright and changelog, and removes
it without a trace. Needs root, as dpkg does; elsewhere it skips.

usage: test_deb.py CPACK BUILD_DIR SOURCE_DIR WORK_DIR VERSION
"""

import glob
import os
import shutil
import subprocess
import sys
import time

from installed_files import check_packaged

SKIP = 77
PACKAGE = "onscreen-keyboard"


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], capture_output=True,
                            text=True).stdout
    return status.endswith("installed") and "not-installed" not in status


def main():
    cpack, build, source, work, version = sys.argv[1:6]
    if os.geteuid() != 0:
        print("SKIPPED: dpkg -i and dpkg -r need root; run the tests as root to try the .deb")
        return SKIP
    if installed():
        print(f"SKIPPED: {PACKAGE} is installed on this machine already; it is left as it is")
        return SKIP
    out = os.path.join(work, "deb")
    shutil.rmtree(out, ignore_errors=True)
    try:
        subprocess.run([cpack, "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                       check=True, capture_output=True)
        (deb,) = glob.glob(os.path.join(out, "*.deb"))
        assert os.path.basename(deb) == f"{PACKAGE}_{version}-1_amd64.deb", deb
        # Errors and warnings; what lintian calls information or pedantry is not asked for.
        # lintian leaves a file of its own in TMPDIR, so it gets one that goes with the package.
        lintian_tmp = os.path.join(out, "lintian-tmp")
        os.makedirs(lintian_tmp)
        linted = subprocess.run(["lintian", "--fail-on", "error,warning", deb],
                                capture_output=True, text=True,
                                env=dict(os.environ, TMPDIR=lintian_tmp))
        complaints = [line for line in linted.stdout.splitlines() if line[:2] in ("E:", "W:")]
        assert linted.returncode == 0 and not complaints, linted.stdout + linted.stderr
        dpkg("-i", deb)
        try:
            assert installed()
            check_packaged("/usr", source, version)
            files = subprocess.run(["dpkg", "-L", PACKAGE], check=True, capture_output=True,
                                   text=True).stdout.split()
            owned = [f for f in files if os.path.isfile(f)]
        finally:
            dpkg("-r", PACKAGE)
        assert not installed(), "still installed after dpkg -r"
        left = [f for f in owned if os.path.exists(f)]
        assert not left, f"left behind: {left}"
    finally:
        shutil.rmtree(out, ignore_errors=True)
    return 0


def dpkg(*args):
    """dpkg with its complaint in the failure; while apt or another dpkg holds the database
    (an upgrade in the background), it waits for it instead of failing."""
    deadline = time.monotonic() + 120
    while True:
        done = subprocess.run(["dpkg", *args], capture_output=True, text=True)
        if done.returncode == 0:
            return
        locked = "lock" in done.stderr and "locked by another process" in done.stderr
        if not locked or time.monotonic() > deadline:
            raise AssertionError(f"dpkg {' '.join(args)}: {done.stderr.strip()}")
        time.sleep(1)


if __name__ == "__main__":
    sys.exit(main())
